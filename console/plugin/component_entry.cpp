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
#include "platform/component_values.h"

namespace plugin {
namespace {
using platform::Variant;

void answer(const Variant& result, ZxResultSink sink, void* context) {
    // Without a sink the result is dropped, and invoke still reports the call as done.
    if (!sink) return;
    std::string text;
    // Both text and out end with this function, so the sink must copy what it wants to keep before
    // it returns.
    const ZxValue out = platform::toComponentValue(result, text);
    sink(context, &out);
}

ZxObject* create(const char* className) {
    if (!className || std::strcmp(className, kScreenClassName) != 0) return nullptr;
    // The host's handle is the ScreenObject pointer itself under another type; invoke and destroy
    // cast it back. Failed allocation gives null.
    return reinterpret_cast<ZxObject*>(new (std::nothrow) ScreenObject);
}

int invoke(ZxObject* object, int32_t member, const ZxValue* args, size_t argCount, ZxResultSink sink,
           void* sinkContext) {
    if (!object) return ZX_INVOKE_FAILED;
    // The try also covers converting the arguments and running the sink, so a failure can be
    // reported after the member has already run.
    try {
        std::vector<Variant> values;
        values.reserve(argCount);
        for (size_t i = 0; i < argCount; ++i) values.push_back(platform::fromComponentValue(args[i]));
        answer(reinterpret_cast<ScreenObject*>(object)->invoke(member, values), sink, sinkContext);
        return ZX_INVOKE_DONE;
    } catch (...) {
        // Nothing leaves the component: the caller sees an empty answer.
        return ZX_INVOKE_FAILED;
    }
}

void destroy(ZxObject* object) { delete reinterpret_cast<ScreenObject*>(object); }

// The count in kComponent must equal the number of names here.
const char* const kClassNames[] = {kScreenClassName};
const ZxComponent kComponent{ZX_COMPONENT_VERSION, 1, kClassNames, create, invoke, destroy};

}  // namespace
}  // namespace plugin

// A host built for another version gets null instead of a table it could misread. The table is
// static, so the host must not free it.
extern "C" __attribute__((visibility("default"))) const ZxComponent* zx_component_entry(uint32_t hostVersion) {
    return hostVersion == ZX_COMPONENT_VERSION ? &plugin::kComponent : nullptr;
}
