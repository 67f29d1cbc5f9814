#pragma once
// Late-bound automation objects: properties and methods reached by name at call time, or
// members invoked by number. A failing read or call gives an empty value, never an exception
// across the interface. Texts are UTF-8.
//
// Classes of objects are created by name, as a late-bound caller creates a registered class:
// built into the process (registerAutomationClass) or made by a component library loaded at
// run time (registerComponentLibrary, platform/component_abi.h).
//
// Thread rule: a Variant is a plain value for any thread. An object is used on the thread that
// made it (the page documents: the window thread), except a component's objects, which any
// thread may call at any time: the component serialises the calls on one object. The class
// registry is safe from any thread.
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace platform {

class AutomationObject;
using ObjectRef = std::shared_ptr<AutomationObject>;

class Variant {
public:
    enum class Kind { Empty, Integer, Real, Text, Object };

    Variant() = default;
    Variant(int value) : value_(static_cast<std::int64_t>(value)) {}
    Variant(std::int64_t value) : value_(value) {}
    Variant(double value) : value_(value) {}
    Variant(std::string text) : value_(std::move(text)) {}
    Variant(const char* text) : value_(std::string(text ? text : "")) {}
    Variant(ObjectRef object);

    Kind kind() const { return static_cast<Kind>(value_.index()); }
    bool isEmpty() const { return kind() == Kind::Empty; }

    // Conversions as a late-bound caller reads them: numbers from numeric texts, texts from
    // numbers, 0 / "" / null for what does not convert.
    double toReal() const;
    std::int64_t toInteger() const;  // reals truncated toward zero
    std::string toText() const&;
    std::string toText() &&;  // a text value is moved out, not copied
    ObjectRef toObject() const&;
    ObjectRef toObject() &&;

private:
    std::variant<std::monostate, std::int64_t, double, std::string, ObjectRef> value_;
};

class AutomationObject {
public:
    virtual ~AutomationObject() = default;
    virtual Variant get(std::string_view name) = 0;
    // Returns false when the object has no such property or refuses the value.
    virtual bool put(std::string_view name, const Variant& value) = 0;
    virtual Variant call(std::string_view name, std::span<const Variant> args) = 0;
    // A member by its number; objects that only have names answer empty.
    virtual Variant invoke(int member, std::span<const Variant> args);
};

// The same calls on an object that may be missing: a missing object fails like a missing name.
Variant getProperty(const ObjectRef& object, std::string_view name);
bool putProperty(const ObjectRef& object, std::string_view name, const Variant& value);
Variant callMethod(const ObjectRef& object, std::string_view name, std::span<const Variant> args = {});
Variant callMethod(const ObjectRef& object, std::string_view name, std::initializer_list<Variant> args);
Variant invokeMember(const ObjectRef& object, int member, std::span<const Variant> args = {});
Variant invokeMember(const ObjectRef& object, int member, std::initializer_list<Variant> args);

// A class of automation objects, created by name as a late-bound caller creates a registered class.
using ObjectFactory = std::function<ObjectRef()>;
// Registers (or replaces) a class made by a factory in this process (tests, built-in classes).
void registerAutomationClass(std::string className, ObjectFactory factory);
// Loads a component library (a shared library exporting the component entry point, see
// platform/component_abi.h) and registers the classes it names. False, with a line through the
// error sink, when it cannot be loaded or is not a component; nothing is registered then.
bool registerComponentLibrary(const std::string& path);
// A new object of the class; null when the class is not registered or its component refuses.
ObjectRef createAutomationObject(std::string_view className);

}  // namespace platform
