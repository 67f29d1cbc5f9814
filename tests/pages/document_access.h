#pragma once
// Short reads of a page document's objects, as the page tests walk them: every missing object
// reads as null, every missing value as empty.
#include <cstdint>
#include <string>

#include "platform/automation.h"

namespace documentaccess {

using platform::callMethod;
using platform::getProperty;
using platform::ObjectRef;
using platform::Variant;

inline ObjectRef object(const Variant& v) { return v.toObject(); }
inline std::string text(const ObjectRef& o, const char* name) { return platform::getProperty(o, name).toText(); }
inline std::int64_t length(const ObjectRef& collection) {
    return platform::getProperty(collection, "length").toInteger();
}
inline ObjectRef tags(const ObjectRef& collection, const char* name) {
    return object(platform::callMethod(collection, "tags", {name}));
}
inline ObjectRef item(const ObjectRef& collection, int index) {
    return object(platform::callMethod(collection, "item", {double(index)}));
}
inline ObjectRef allOf(const ObjectRef& document) {
    return object(platform::getProperty(object(platform::getProperty(document, "body")), "all"));
}
inline ObjectRef imagesOf(const ObjectRef& document) { return object(platform::getProperty(document, "images")); }

}  // namespace documentaccess
