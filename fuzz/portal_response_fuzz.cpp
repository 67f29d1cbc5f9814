// fuzz_portal_response: the screenshot service's answer. The input is a whole D-Bus message as
// it comes over the bus (anyone on the session bus can send a Response signal); what demarshals
// is read as a Response and judged. The input is also taken as the answer's uri.
#include <dbus/dbus.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "src/portal_response.h"

namespace {

// A file the answer names is a local path: absolute, and one the file calls can name whole.
void checkPath(const std::string& path) {
    if (path.empty()) return;
    if (path[0] != '/' || path.find('\0') != std::string::npos) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (const auto path = platform::portal::localPath(bytes)) {
        if (path->empty()) __builtin_trap();
        checkPath(*path);
    }

    DBusError error;
    dbus_error_init(&error);
    DBusMessage* message = dbus_message_demarshal(bytes.data(), static_cast<int>(size), &error);
    dbus_error_free(&error);
    if (!message) return 0;
    const platform::portal::ScreenshotResponse response = platform::portal::readScreenshotResponse(message);
    dbus_message_unref(message);
    const platform::portal::ScreenshotFile file = platform::portal::screenshotFile(response);
    checkPath(file.path);
    if (file.path.empty() == file.why.empty()) __builtin_trap();  // a file, or why there is none
    if (!file.path.empty() && response.code != 0) __builtin_trap();
    return 0;
}
