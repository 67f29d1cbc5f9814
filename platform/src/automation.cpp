/*
 * Converts a Variant between kinds and guards calls into automation objects. A conversion that
 * makes no sense answers zero, empty text or null instead of failing. The free functions do
 * likewise: a null object or an exception gives an empty Variant, or false from putProperty, so
 * callers can't tell a failure from an empty answer.
 */
#include "platform/automation.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

namespace platform {

Variant::Variant(ObjectRef object) {
    // A null reference is not stored, so the Variant stays empty rather than becoming an object
    // that is null.
    if (object) value_ = std::move(object);
}

double Variant::toReal() const {
    switch (kind()) {
    case Kind::Integer: return static_cast<double>(std::get<std::int64_t>(value_));
    case Kind::Real: return std::get<double>(value_);
    case Kind::Text: {
        const std::string& t = std::get<std::string>(value_);
        char* end = nullptr;
        double v = std::strtod(t.c_str(), &end);
        // A leading number is enough: "12abc" gives 12. Text without one gives 0, as do "inf",
        // "nan" and "1e999", which are not finite.
        return (end && end != t.c_str() && std::isfinite(v)) ? v : 0.0;
    }
    default: return 0.0;
    }
}

std::int64_t Variant::toInteger() const {
    // Not through double, which would round large values: 9007199254740993 would come back as
    // 9007199254740992.
    if (kind() == Kind::Integer) return std::get<std::int64_t>(value_);
    double v = toReal();
    // The bounds lie just inside the 64-bit range, as casting a double beyond it is undefined.
    // Written as a negation so that NaN gives 0 too.
    if (!(v > -9.2e18 && v < 9.2e18)) return 0;
    return static_cast<std::int64_t>(std::trunc(v));
}

std::string Variant::toText() && {
    if (kind() == Kind::Text) return std::move(std::get<std::string>(value_));
    return std::as_const(*this).toText();
}

std::string Variant::toText() const& {
    switch (kind()) {
    case Kind::Integer: return std::to_string(std::get<std::int64_t>(value_));
    case Kind::Real: {
        char buf[64];
        // The shortest digits that read back as the same double, whatever the locale: 0.1 gives
        // "0.1".
        auto [end, ec] = std::to_chars(buf, buf + sizeof buf, std::get<double>(value_));
        return ec == std::errc() ? std::string(buf, end) : std::string();
    }
    case Kind::Text: return std::get<std::string>(value_);
    default: return {};
    }
}

ObjectRef Variant::toObject() const& {
    return kind() == Kind::Object ? std::get<ObjectRef>(value_) : nullptr;
}

ObjectRef Variant::toObject() && {
    return kind() == Kind::Object ? std::move(std::get<ObjectRef>(value_)) : nullptr;
}

Variant AutomationObject::invoke(int, std::span<const Variant>) { return {}; }

// Objects behind the interface are other components' code: whatever they throw stays here.
Variant getProperty(const ObjectRef& object, std::string_view name) {
    if (!object) return {};
    try {
        return object->get(name);
    } catch (...) {
        return {};
    }
}

bool putProperty(const ObjectRef& object, std::string_view name, const Variant& value) {
    if (!object) return false;
    try {
        return object->put(name, value);
    } catch (...) {
        return false;
    }
}

Variant callMethod(const ObjectRef& object, std::string_view name, std::span<const Variant> args) {
    if (!object) return {};
    try {
        return object->call(name, args);
    } catch (...) {
        return {};
    }
}

Variant callMethod(const ObjectRef& object, std::string_view name, std::initializer_list<Variant> args) {
    // The vector holds the arguments for the whole call, since the span only points at them.
    std::vector<Variant> list(args);
    return callMethod(object, name, std::span<const Variant>(list));
}

Variant invokeMember(const ObjectRef& object, int member, std::span<const Variant> args) {
    if (!object) return {};
    try {
        return object->invoke(member, args);
    } catch (...) {
        return {};
    }
}

Variant invokeMember(const ObjectRef& object, int member, std::initializer_list<Variant> args) {
    std::vector<Variant> list(args);
    return invokeMember(object, member, std::span<const Variant>(list));
}

}  // namespace platform
