#include "src/portal_response.h"

#include <dbus/dbus.h>

#include "common/ascii_text.h"

namespace platform::portal {

ScreenshotResponse readScreenshotResponse(DBusMessage* signal) {
    ScreenshotResponse response;
    DBusMessageIter arguments;
    if (!dbus_message_iter_init(signal, &arguments) || dbus_message_iter_get_arg_type(&arguments) != DBUS_TYPE_UINT32)
        return response;
    dbus_message_iter_get_basic(&arguments, &response.code);
    if (!dbus_message_iter_next(&arguments) || dbus_message_iter_get_arg_type(&arguments) != DBUS_TYPE_ARRAY)
        return response;
    DBusMessageIter results;
    dbus_message_iter_recurse(&arguments, &results);
    for (; dbus_message_iter_get_arg_type(&results) == DBUS_TYPE_DICT_ENTRY; dbus_message_iter_next(&results)) {
        DBusMessageIter entry, variant;
        dbus_message_iter_recurse(&results, &entry);
        // Anyone on the bus may send a Response: an entry of another shape (a number for the
        // key, a value that is no variant) is passed over, never read as a string.
        if (dbus_message_iter_get_arg_type(&entry) != DBUS_TYPE_STRING) continue;
        const char* key = nullptr;
        dbus_message_iter_get_basic(&entry, &key);
        if (!dbus_message_iter_next(&entry) || dbus_message_iter_get_arg_type(&entry) != DBUS_TYPE_VARIANT) continue;
        dbus_message_iter_recurse(&entry, &variant);
        if (std::string(key) == "uri" && dbus_message_iter_get_arg_type(&variant) == DBUS_TYPE_STRING) {
            const char* uri = nullptr;
            dbus_message_iter_get_basic(&variant, &uri);
            response.uri = uri;
        }
    }
    return response;
}

ScreenshotFile screenshotFile(const ScreenshotResponse& response) {
    ScreenshotFile file;
    if (response.code == 1) {
        file.failure = ScreenCaptureFailure::ServiceRefused;
        file.why = "the screenshot was cancelled";
    } else if (response.code != 0) {
        file.failure = ScreenCaptureFailure::ServiceRefused;
        file.why = "the screenshot was refused";
    } else if (response.uri.empty()) {
        file.why = "an answer without a picture";
    } else if (const std::optional<std::string> path = localPath(response.uri)) {
        file.path = *path;
    } else {
        file.why = "a picture at " + response.uri + ", not a local file";
    }
    return file;
}

std::optional<std::string> localPath(std::string_view uri) {
    constexpr std::string_view kScheme = "file://";
    if (!uri.starts_with(kScheme)) return std::nullopt;
    std::string path = common::percentDecoded(uri.substr(kScheme.size()));
    // A NUL (%00) would cut the path short: the file read, and removed, would be another.
    if (path.empty() || path[0] != '/' || path.find('\0') != std::string::npos) return std::nullopt;
    return path;
}

}  // namespace platform::portal
