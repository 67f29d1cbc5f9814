// A small component for the registry's tests: class "Test.Echo" answers member 7 with its
// arguments joined by "|" (texts as they are, numbers as text), counts the objects alive in
// member 8, and throws inside member 9 (which must not leave the component). Class
// "Test.Refuses" is named but never made.
#include <atomic>
#include <cstring>
#include <stdexcept>
#include <string>

#include "platform/component_abi.h"

namespace {

std::atomic<int> alive{0};

struct Echo {};

std::string textOf(const ZxValue& value) {
    switch (value.kind) {
    case ZX_VALUE_INTEGER: return std::to_string(value.integer);
    case ZX_VALUE_REAL: return std::to_string(value.real);
    case ZX_VALUE_TEXT: return std::string(value.text, value.textLength);
    default: return "empty";
    }
}

ZxObject* create(const char* className) {
    if (std::strcmp(className, "Test.Echo") != 0) return nullptr;
    ++alive;
    return reinterpret_cast<ZxObject*>(new Echo);
}

int invoke(ZxObject*, int32_t member, const ZxValue* args, size_t argCount, ZxResultSink sink, void* context) {
    try {
        if (member == 7) {
            std::string joined;
            for (size_t i = 0; i < argCount; ++i) joined += (i ? "|" : "") + textOf(args[i]);
            ZxValue result{};
            result.kind = ZX_VALUE_TEXT;
            result.text = joined.data();
            result.textLength = joined.size();
            sink(context, &result);
            return ZX_INVOKE_DONE;
        }
        if (member == 8) {
            ZxValue result{};
            result.kind = ZX_VALUE_INTEGER;
            result.integer = alive.load();
            sink(context, &result);
            return ZX_INVOKE_DONE;
        }
        if (member == 9) throw std::runtime_error("inside the component");
        return ZX_INVOKE_NO_SUCH_MEMBER;
    } catch (...) {
        return ZX_INVOKE_FAILED;
    }
}

void destroy(ZxObject* object) {
    delete reinterpret_cast<Echo*>(object);
    --alive;
}

const char* const classNames[] = {"Test.Echo", "Test.Refuses"};
const ZxComponent component{ZX_COMPONENT_VERSION, 2, classNames, create, invoke, destroy};

}  // namespace

extern "C" __attribute__((visibility("default"))) const ZxComponent* zx_component_entry(uint32_t hostVersion) {
    return hostVersion == ZX_COMPONENT_VERSION ? &component : nullptr;
}
