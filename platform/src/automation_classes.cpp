// The registry of automation classes, and the objects of component libraries seen through the
// late-bound interface.
#include <dlfcn.h>

#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/automation.h"
#include "platform/component_abi.h"
#include "platform/component_values.h"
#include "platform/errors.h"

namespace platform {
namespace {

// The mutex guards factories. std::less<> lets a string_view be looked up without making a string.
struct ClassRegistry {
    std::mutex mutex;
    std::map<std::string, ObjectFactory, std::less<>> factories;
};

ClassRegistry& registry() {
    // Made at the first call, so a class may be registered even while other static objects are
    // being set up.
    static ClassRegistry classes;
    return classes;
}

// The callback a component hands its result to; context is the Variant in ComponentObject::invoke.
// Text is copied here, so the component's buffer need not outlive the callback. A null result
// leaves the Variant empty.
void keepResult(void* context, const ZxValue* result) {
    if (result) *static_cast<Variant*>(context) = fromComponentValue(*result);
}

// An object of a component: members by number only; names answer empty.
class ComponentObject final : public AutomationObject {
public:
    // Takes over the object, which goes back to its component's destroy at the end. The component
    // table is only pointed to and must outlive this.
    ComponentObject(const ZxComponent* component, ZxObject* object) : component_(component), object_(object) {}
    ~ComponentObject() override { component_->destroy(object_); }

    Variant get(std::string_view) override { return {}; }
    bool put(std::string_view, const Variant&) override { return false; }
    Variant call(std::string_view, std::span<const Variant>) override { return {}; }

    Variant invoke(int member, std::span<const Variant> args) override {
        // The values point into these strings, so both vectors get their full size at once and
        // live until the component returns; growing texts later could move short strings and leave
        // those pointers dangling.
        std::vector<std::string> texts(args.size());
        std::vector<ZxValue> values(args.size());
        for (std::size_t i = 0; i < args.size(); ++i) values[i] = toComponentValue(args[i], texts[i]);
        Variant result;
        component_->invoke(object_, member, values.data(), values.size(), keepResult, &result);
        return result;
    }

private:
    const ZxComponent* component_;
    ZxObject* object_;
};

bool validComponent(const ZxComponent* c) {
    // The version is compared before the other members are read, as they are only known to mean
    // the same in a matching version. classNames may be null only when there are no classes.
    return c && c->version == ZX_COMPONENT_VERSION && c->create && c->invoke && c->destroy &&
           (c->classCount == 0 || c->classNames);
}

}  // namespace

// A text result points into textStore, which must stay alive and unchanged while the value is
// used.
ZxValue toComponentValue(const Variant& value, std::string& textStore) {
    ZxValue out{};
    switch (value.kind()) {
    case Variant::Kind::Integer:
        out.kind = ZX_VALUE_INTEGER;
        out.integer = value.toInteger();
        break;
    case Variant::Kind::Real:
        out.kind = ZX_VALUE_REAL;
        out.real = value.toReal();
        break;
    case Variant::Kind::Text:
        textStore = value.toText();
        out.kind = ZX_VALUE_TEXT;
        out.text = textStore.data();
        out.textLength = textStore.size();
        break;
    // An object can't cross to a component and arrives as an empty value, like an empty Variant.
    default: out.kind = ZX_VALUE_EMPTY; break;
    }
    return out;
}

Variant fromComponentValue(const ZxValue& value) {
    switch (value.kind) {
    case ZX_VALUE_INTEGER: return Variant(value.integer);
    case ZX_VALUE_REAL: return Variant(value.real);
    // The length is given, so text may contain zero bytes. A null pointer still gives a text, an
    // empty one.
    case ZX_VALUE_TEXT: return Variant(value.text ? std::string(value.text, value.textLength) : std::string());
    default: return Variant();
    }
}

void registerAutomationClass(std::string className, ObjectFactory factory) {
    ClassRegistry& classes = registry();
    std::lock_guard lock(classes.mutex);
    // Registering a name again replaces its factory; objects already made are unaffected.
    classes.factories.insert_or_assign(std::move(className), std::move(factory));
}

bool registerComponentLibrary(const std::string& path) {
    // RTLD_LOCAL: a component's own symbols never stand in for the program's.
    void* library = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        const char* why = ::dlerror();
        reportError(ErrorKind::Component, "cannot load the component \"" + path + "\": " + (why ? why : "unknown error"));
        return false;
    }
    auto entry = reinterpret_cast<ZxComponentEntry>(::dlsym(library, ZX_COMPONENT_ENTRY));
    const ZxComponent* component = entry ? entry(ZX_COMPONENT_VERSION) : nullptr;
    if (!validComponent(component)) {
        reportError(ErrorKind::Component, "\"" + path + "\" is not a component of this program's version");
        ::dlclose(library);
        return false;
    }
    // The library stays loaded for the rest of the run: its objects may outlive any caller.
    for (std::uint32_t i = 0; i < component->classCount; ++i) {
        const char* name = component->classNames[i];
        if (!name || !*name) continue;
        std::string className(name);
        registerAutomationClass(className, [component, className]() -> ObjectRef {
            ZxObject* object = component->create(className.c_str());
            if (!object) return nullptr;
            return std::make_shared<ComponentObject>(component, object);
        });
    }
    return true;
}

ObjectRef createAutomationObject(std::string_view className) {
    ObjectFactory factory;
    {
        ClassRegistry& classes = registry();
        std::lock_guard lock(classes.mutex);
        auto found = classes.factories.find(className);
        if (found == classes.factories.end()) return nullptr;
        // Copied out so that the factory runs without the lock: it may itself register or create a
        // class, which would deadlock on this mutex.
        factory = found->second;
    }
    try {
        // An empty factory, one that throws and an unknown name look the same to the caller: null.
        return factory ? factory() : nullptr;
    } catch (...) {
        return nullptr;
    }
}

}  // namespace platform
