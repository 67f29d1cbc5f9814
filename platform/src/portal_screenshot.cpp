#include "src/portal_screenshot.h"
#include "src/portal_response.h"

#include <dbus/dbus.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "common/png.h"
#include "common/regular_file.h"
#include "platform/screen.h"

namespace platform {
namespace {

constexpr const char* kService = "org.freedesktop.portal.Desktop";
constexpr const char* kObject = "/org/freedesktop/portal/desktop";
constexpr const char* kScreenshot = "org.freedesktop.portal.Screenshot";
constexpr const char* kRequest = "org.freedesktop.portal.Request";

using Clock = std::chrono::steady_clock;

[[noreturn]] void fail(ScreenCaptureFailure failure, const std::string& why) {
    throw ScreenCaptureError(failure, "the desktop's screenshot service: " + why);
}

// libdbus wants an error initialized before use and freed afterwards. Copying is off because two
// copies would free the same strings.
struct BusError {
    DBusError error;
    BusError() { dbus_error_init(&error); }
    ~BusError() { dbus_error_free(&error); }
    BusError(const BusError&) = delete;
    BusError& operator=(const BusError&) = delete;
    std::string text() const { return std::string(error.name ? error.name : "") + ": " + (error.message ? error.message : ""); }
};

// Owns one reference to a message and drops it on every way out, including the exceptions thrown
// by fail. Null is allowed, as a failed call has no reply.
struct Message {
    DBusMessage* message = nullptr;
    explicit Message(DBusMessage* m) : message(m) {}
    ~Message() {
        if (message) dbus_message_unref(message);
    }
    Message(const Message&) = delete;
    Message& operator=(const Message&) = delete;
};

// A private connection of its own: the toolkit may hold the shared one.
class Bus {
public:
    Bus() {
        const std::string address = sessionBusAddress();
        BusError error;
        connection_ = dbus_connection_open_private(address.c_str(), &error.error);
        if (!connection_) fail(ScreenCaptureFailure::ServerRefused, "no session bus at " + address + " (" + error.text() + ")");
        // A private connection is not registered by opening it; registering gives it the unique
        // name that requestPath reads.
        if (!dbus_bus_register(connection_, &error.error))
            fail(ScreenCaptureFailure::ServerRefused, "the session bus refused us (" + error.text() + ")");
    }
    ~Bus() {
        if (!connection_) return;
        // libdbus requires a private connection to be closed before its last reference is dropped.
        dbus_connection_close(connection_);
        dbus_connection_unref(connection_);
    }
    Bus(const Bus&) = delete;
    Bus& operator=(const Bus&) = delete;
    DBusConnection* get() const { return connection_; }

private:
    // The session's bus as the environment names it, else the user's bus in the runtime folder;
    // never a bus started for us (a stray bus would have no service).
    static std::string sessionBusAddress() {
        // A variable that is set but empty counts as unset and falls through to the runtime
        // folder.
        if (const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS"); address && *address) return address;
        if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime) {
            const std::filesystem::path bus = std::filesystem::path(runtime) / "bus";
            std::error_code ignored;
            if (std::filesystem::exists(bus, ignored)) return "unix:path=" + bus.string();
        }
        fail(ScreenCaptureFailure::ServerRefused, "no session bus");
    }

    DBusConnection* connection_ = nullptr;
};

// Adds one key with a variant value to an open a{sv} dictionary. The value is passed by address,
// so for a string it is the address of a char pointer, not the text itself. Containers are closed
// innermost first, as libdbus demands.
void appendEntry(DBusMessageIter* dictionary, const char* key, int type, const void* value) {
    DBusMessageIter entry, variant;
    const char signature[] = {static_cast<char>(type), '\0'};
    dbus_message_iter_open_container(dictionary, DBUS_TYPE_DICT_ENTRY, nullptr, &entry);
    dbus_message_iter_append_basic(&entry, DBUS_TYPE_STRING, &key);
    dbus_message_iter_open_container(&entry, DBUS_TYPE_VARIANT, signature, &variant);
    dbus_message_iter_append_basic(&variant, type, value);
    dbus_message_iter_close_container(&entry, &variant);
    dbus_message_iter_close_container(dictionary, &entry);
}

// The object the service announces the answer on: the request path built from our bus name and
// the token, as the portal builds it.
std::string requestPath(DBusConnection* connection, const std::string& token) {
    // With the bus name :1.42 and the token abc1 the path ends in /request/1_42/abc1: the colon
    // goes and dots become underscores, as neither may stand in an object path.
    std::string sender = dbus_bus_get_unique_name(connection);
    if (!sender.empty() && sender[0] == ':') sender.erase(0, 1);
    for (char& c : sender)
        if (c == '.') c = '_';
    return std::string(kObject) + "/request/" + sender + "/" + token;
}

struct Request {
    std::string handle;   // the object path the service answers on
    std::string service;  // the service's own name on the bus, which sends the answer
};

// Sends the request.
Request askForScreenshot(DBusConnection* connection, const std::string& token, Clock::time_point deadline) {
    Message call(dbus_message_new_method_call(kService, kObject, kScreenshot, "Screenshot"));
    const char* parent = "";
    DBusMessageIter arguments, options;
    dbus_message_iter_init_append(call.message, &arguments);
    dbus_message_iter_append_basic(&arguments, DBUS_TYPE_STRING, &parent);
    dbus_message_iter_open_container(&arguments, DBUS_TYPE_ARRAY, "{sv}", &options);
    const char* tokenText = token.c_str();
    appendEntry(&options, "handle_token", DBUS_TYPE_STRING, &tokenText);
    const dbus_bool_t interactive = FALSE;
    appendEntry(&options, "interactive", DBUS_TYPE_BOOLEAN, &interactive);
    dbus_message_iter_close_container(&arguments, &options);

    const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    BusError error;
    Message reply(dbus_connection_send_with_reply_and_block(connection, call.message, static_cast<int>(std::max<long long>(wait, 1)),
                                                            &error.error));
    if (!reply.message) {
        const bool missing = dbus_error_has_name(&error.error, DBUS_ERROR_SERVICE_UNKNOWN) ||
                             dbus_error_has_name(&error.error, DBUS_ERROR_UNKNOWN_METHOD) ||
                             dbus_error_has_name(&error.error, DBUS_ERROR_UNKNOWN_INTERFACE) ||
                             dbus_error_has_name(&error.error, DBUS_ERROR_UNKNOWN_OBJECT);
        fail(missing ? ScreenCaptureFailure::ServerRefused : ScreenCaptureFailure::ServiceFailed,
             "the request failed (" + error.text() + ")");
    }
    const char* handle = nullptr;
    if (!dbus_message_get_args(reply.message, &error.error, DBUS_TYPE_OBJECT_PATH, &handle, DBUS_TYPE_INVALID))
        fail(ScreenCaptureFailure::ServiceFailed, "an answer of the wrong shape (" + error.text() + ")");
    const char* service = dbus_message_get_sender(reply.message);
    return {handle, service ? service : ""};
}

// Waits for the service's Response signal on one of the paths. Any program on the session bus may
// send a signal on them: only the service's own counts, since the file it names is read and
// removed.
portal::ScreenshotResponse awaitResponse(DBusConnection* connection, const std::string& service,
                                         const std::vector<std::string>& paths, Clock::time_point deadline) {
    while (Clock::now() < deadline) {
        const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (!dbus_connection_read_write(connection, static_cast<int>(std::clamp<long long>(wait, 1, 200))))
            fail(ScreenCaptureFailure::ServiceFailed, "the session bus went away");
        while (DBusMessage* incoming = dbus_connection_pop_message(connection)) {
            Message message(incoming);
            if (!dbus_message_is_signal(incoming, kRequest, "Response")) continue;
            const char* sender = dbus_message_get_sender(incoming);
            if (!sender || service != sender) continue;
            const char* path = dbus_message_get_path(incoming);
            for (const std::string& p : paths)
                if (path && p == path) return portal::readScreenshotResponse(incoming);
        }
    }
    fail(ScreenCaptureFailure::ServiceFailed, "no answer in time");
}

common::Picture readPicture(const std::string& path) {
    const common::RegularFileRead file = common::readRegularFile(path, common::PictureLimits{}.maxFileBytes());
    // Taken for this cut alone: it leaves nothing behind in the player's pictures.
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
    common::Picture picture;
    if (!file.ok() || file.bytes.empty() || !common::decodePng(file.data(), picture))
        fail(ScreenCaptureFailure::ServiceFailed, "its picture " + path + " cannot be read");
    return picture;
}

}  // namespace

common::Picture portalScreenshot(std::chrono::milliseconds limit) {
    const Clock::time_point deadline = Clock::now() + limit;
    Bus bus;
    static int requests = 0;
    const std::string token = "zorvex" + std::to_string(++requests);
    const std::string expected = requestPath(bus.get(), token);
    // Listening before asking: the answer may come before the request's reply.
    const std::string rule = std::string("type='signal',interface='") + kRequest + "',member='Response'";
    dbus_bus_add_match(bus.get(), rule.c_str(), nullptr);
    const Request request = askForScreenshot(bus.get(), token, deadline);
    const portal::ScreenshotFile file =
        portal::screenshotFile(awaitResponse(bus.get(), request.service, {expected, request.handle}, deadline));
    if (file.path.empty()) fail(file.failure, file.why);
    return readPicture(file.path);
}

}  // namespace platform
