// The component's entry point (platform/component_abi.h): class "Kest.Screen" made of
// ScreenObject, its members called by number with the layer's values.
#include <cstring>
#include <exception>
#include <new>
#include <string>
#include <vector>

#include "console/plugin/component_names.h"
#include "console/plugin/component_screen.h"
#include "platform/component_abi.h"

namespace plugin {
namespace {
using platform::Variant;

Variant toVariant(const ZxValue& value) {
    switch (value.kind) {
    case ZX_VALUE_INTEGER: return Variant(value.integer);
    case ZX_VALUE_REAL: return Variant(value.real);
    case ZX_VALUE_TEXT: return Variant(value.text ? std::string(value.text, value.textLength) : std::string());
    default: return Variant();
    }
}

void answer(const Variant& result, ZxResultSink sink, void* context) {
    if (!sink) return;
    ZxValue out{};
    std::string text;
    switch (result.kind()) {
    case Variant::Kind::Integer:
        out.kind = ZX_VALUE_INTEGER;
        out.integer = result.toInteger();
        break;
    case Variant::Kind::Real:
        out.kind = ZX_VALUE_REAL;
        out.real = result.toReal();
        break;
    case Variant::Kind::Text:
        text = result.toText();
        out.kind = ZX_VALUE_TEXT;
        out.text = text.data();
        out.textLength = text.size();
        break;
    default: out.kind = ZX_VALUE_EMPTY; break;
    }
    sink(context, &out);
}

ZxObject* create(const char* className) {
    if (!className || std::strcmp(className, kScreenClassName) != 0) return nullptr;
    return reinterpret_cast<ZxObject*>(new (std::nothrow) ScreenObject);
}

int invoke(ZxObject* object, int32_t member, const ZxValue* args, size_t argCount, ZxResultSink sink,
           void* sinkContext) {
    if (!object) return ZX_INVOKE_FAILED;
    try {
        std::vector<Variant> values;
        values.reserve(argCount);
        for (size_t i = 0; i < argCount; ++i) values.push_back(toVariant(args[i]));
        answer(reinterpret_cast<ScreenObject*>(object)->invoke(member, values), sink, sinkContext);
        return ZX_INVOKE_DONE;
    } catch (...) {
        // Nothing leaves the component: the caller sees an empty answer.
        return ZX_INVOKE_FAILED;
    }
}

void destroy(ZxObject* object) { delete reinterpret_cast<ScreenObject*>(object); }

const char* const kClassNames[] = {kScreenClassName};
const ZxComponent kComponent{ZX_COMPONENT_VERSION, 1, kClassNames, create, invoke, destroy};

}  // namespace
}  // namespace plugin

extern "C" __attribute__((visibility("default"))) const ZxComponent* zx_component_entry(uint32_t hostVersion) {
    return hostVersion == ZX_COMPONENT_VERSION ? &plugin::kComponent : nullptr;
}
