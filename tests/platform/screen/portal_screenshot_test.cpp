// The screenshot service asked on a private session bus (dbus-daemon), where a stand-in service
// owns the portal's name and answers the request; another program on the bus sends a Response of
// its own first, naming a file of the player's. Only the service's answer is taken: its picture
// comes back and its file is removed, the other file stays.
#include <gtest/gtest.h>

#include <dbus/dbus.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "src/portal_screenshot.h"
#include "tests/support/test_pictures.h"

namespace {

namespace fs = std::filesystem;

// dbus-daemon on a socket in a folder of its own, ended with the test.
class PrivateBus {
public:
    explicit PrivateBus(const fs::path& folder) {
        address_ = "unix:path=" + (folder / "bus").string();
        const pid_t parent = ::getpid();
        pid_ = ::fork();
        if (pid_ == 0) {
            ::prctl(PR_SET_PDEATHSIG, SIGTERM);
            if (::getppid() != parent) ::_exit(127);
            const std::string listen = "--address=" + address_;
            ::execlp("dbus-daemon", "dbus-daemon", "--session", "--nofork", "--nopidfile", listen.c_str(),
                     static_cast<char*>(nullptr));
            ::_exit(127);
        }
        for (int i = 0; i < 200 && !fs::exists(folder / "bus"); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ~PrivateBus() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
    }
    const std::string& address() const { return address_; }
    static bool available() { return std::system("command -v dbus-daemon >/dev/null 2>&1") == 0; }

private:
    std::string address_;
    pid_t pid_ = -1;
};

DBusConnection* connect(const std::string& address) {
    DBusError error;
    dbus_error_init(&error);
    DBusConnection* connection = dbus_connection_open_private(address.c_str(), &error);
    if (connection && !dbus_bus_register(connection, &error)) {
        dbus_connection_close(connection);
        dbus_connection_unref(connection);
        connection = nullptr;
    }
    dbus_error_free(&error);
    return connection;
}

void close(DBusConnection* connection) {
    dbus_connection_close(connection);
    dbus_connection_unref(connection);
}

void sendResponse(DBusConnection* connection, const std::string& path, const std::string& uri) {
    DBusMessage* signal = dbus_message_new_signal(path.c_str(), "org.freedesktop.portal.Request", "Response");
    DBusMessageIter arguments, results, entry, variant;
    const dbus_uint32_t code = 0;
    const char* key = "uri";
    const char* value = uri.c_str();
    dbus_message_iter_init_append(signal, &arguments);
    dbus_message_iter_append_basic(&arguments, DBUS_TYPE_UINT32, &code);
    dbus_message_iter_open_container(&arguments, DBUS_TYPE_ARRAY, "{sv}", &results);
    dbus_message_iter_open_container(&results, DBUS_TYPE_DICT_ENTRY, nullptr, &entry);
    dbus_message_iter_append_basic(&entry, DBUS_TYPE_STRING, &key);
    dbus_message_iter_open_container(&entry, DBUS_TYPE_VARIANT, "s", &variant);
    dbus_message_iter_append_basic(&variant, DBUS_TYPE_STRING, &value);
    dbus_message_iter_close_container(&entry, &variant);
    dbus_message_iter_close_container(&results, &entry);
    dbus_message_iter_close_container(&arguments, &results);
    dbus_connection_send(connection, signal, nullptr);
    dbus_connection_flush(connection);
    dbus_message_unref(signal);
}

// The stand-in service: owns the portal's name, answers Screenshot with its request's path; before
// its own Response, another connection sends one naming otherFile.
void serveOneScreenshot(const std::string& address, const std::string& serviceFile, const std::string& otherFile,
                        std::atomic<bool>& ready, std::atomic<bool>& stop) {
    DBusConnection* service = connect(address);
    DBusConnection* other = connect(address);
    DBusError error;
    dbus_error_init(&error);
    dbus_bus_request_name(service, "org.freedesktop.portal.Desktop", DBUS_NAME_FLAG_DO_NOT_QUEUE, &error);
    dbus_error_free(&error);
    ready = true;
    while (!stop) {
        dbus_connection_read_write(service, 20);
        DBusMessage* call = dbus_connection_pop_message(service);
        if (!call) continue;
        if (dbus_message_is_method_call(call, "org.freedesktop.portal.Screenshot", "Screenshot")) {
            std::string sender = dbus_message_get_sender(call) + 1;
            for (char& c : sender)
                if (c == '.') c = '_';
            DBusMessageIter arguments, options;
            dbus_message_iter_init(call, &arguments);
            dbus_message_iter_next(&arguments);
            dbus_message_iter_recurse(&arguments, &options);
            std::string token;
            for (; dbus_message_iter_get_arg_type(&options) == DBUS_TYPE_DICT_ENTRY; dbus_message_iter_next(&options)) {
                DBusMessageIter entry, variant;
                dbus_message_iter_recurse(&options, &entry);
                const char* key = nullptr;
                dbus_message_iter_get_basic(&entry, &key);
                dbus_message_iter_next(&entry);
                dbus_message_iter_recurse(&entry, &variant);
                if (std::string(key) == "handle_token" && dbus_message_iter_get_arg_type(&variant) == DBUS_TYPE_STRING) {
                    const char* text = nullptr;
                    dbus_message_iter_get_basic(&variant, &text);
                    token = text;
                }
            }
            const std::string path = "/org/freedesktop/portal/desktop/request/" + sender + "/" + token;
            DBusMessage* reply = dbus_message_new_method_return(call);
            const char* handle = path.c_str();
            dbus_message_append_args(reply, DBUS_TYPE_OBJECT_PATH, &handle, DBUS_TYPE_INVALID);
            dbus_connection_send(service, reply, nullptr);
            dbus_connection_flush(service);
            dbus_message_unref(reply);
            sendResponse(other, path, "file://" + otherFile);
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            sendResponse(service, path, "file://" + serviceFile);
        }
        dbus_message_unref(call);
    }
    close(other);
    close(service);
}

TEST(PortalScreenshot, OnlyTheServicesOwnAnswerIsTaken) {
    if (!PrivateBus::available()) GTEST_SKIP() << "dbus-daemon is not installed";
    const fs::path folder = fs::temp_directory_path() / ("portal_test_" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    PrivateBus bus(folder);
    const char* earlier = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    const std::string kept = earlier ? earlier : "";
    ::setenv("DBUS_SESSION_BUS_ADDRESS", bus.address().c_str(), 1);

    const common::Picture shot = testpictures::samplePicture(7, 5), players = testpictures::samplePicture(3, 2);
    const std::string serviceFile = (folder / "Screenshot.png").string(), playersFile = (folder / "holiday.png").string();
    std::ofstream(serviceFile, std::ios::binary) << testpictures::encodePng(shot);
    std::ofstream(playersFile, std::ios::binary) << testpictures::encodePng(players);

    std::atomic<bool> ready{false}, stop{false};
    std::thread service(serveOneScreenshot, bus.address(), serviceFile, playersFile, std::ref(ready), std::ref(stop));
    while (!ready) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    common::Picture taken;
    EXPECT_NO_THROW(taken = platform::portalScreenshot(std::chrono::seconds(10)));
    stop = true;
    service.join();
    if (earlier)
        ::setenv("DBUS_SESSION_BUS_ADDRESS", kept.c_str(), 1);
    else
        ::unsetenv("DBUS_SESSION_BUS_ADDRESS");

    EXPECT_EQ(taken, shot);
    EXPECT_FALSE(fs::exists(serviceFile)) << "the service's file is removed once read";
    EXPECT_TRUE(fs::exists(playersFile)) << "another program's answer named it";
    fs::remove_all(folder);
}

}  // namespace
