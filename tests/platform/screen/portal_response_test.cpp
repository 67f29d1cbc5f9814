// The screenshot service's answer as the Response signal brings it: the picture's file when the
// service took one, the failure otherwise; an answer of another shape (anyone on the session bus
// may send one) never reads a number as a text, and never names a file other than its own.
#include <gtest/gtest.h>

#include <dbus/dbus.h>

#include <cstdint>
#include <optional>
#include <string>

#include "src/portal_response.h"

namespace {

using platform::ScreenCaptureFailure;
using platform::portal::ScreenshotResponse;

// A Response signal with the code and a results dictionary: first an entry whose key is a
// number (when asked), then "uri" with a text.
DBusMessage* responseSignal(std::uint32_t code, const char* uri, bool numberKeyFirst) {
    DBusMessage* signal = dbus_message_new_signal("/org/freedesktop/portal/desktop/request/1_2/zorvex1",
                                                  "org.freedesktop.portal.Request", "Response");
    DBusMessageIter arguments, results, entry, variant;
    dbus_message_iter_init_append(signal, &arguments);
    dbus_message_iter_append_basic(&arguments, DBUS_TYPE_UINT32, &code);
    dbus_message_iter_open_container(&arguments, DBUS_TYPE_ARRAY, numberKeyFirst ? "{xv}" : "{sv}", &results);
    if (numberKeyFirst) {
        const dbus_int64_t key = 0x41414141;
        dbus_message_iter_open_container(&results, DBUS_TYPE_DICT_ENTRY, nullptr, &entry);
        dbus_message_iter_append_basic(&entry, DBUS_TYPE_INT64, &key);
        dbus_message_iter_open_container(&entry, DBUS_TYPE_VARIANT, "s", &variant);
        dbus_message_iter_append_basic(&variant, DBUS_TYPE_STRING, &uri);
        dbus_message_iter_close_container(&entry, &variant);
        dbus_message_iter_close_container(&results, &entry);
    } else {
        const char* key = "uri";
        dbus_message_iter_open_container(&results, DBUS_TYPE_DICT_ENTRY, nullptr, &entry);
        dbus_message_iter_append_basic(&entry, DBUS_TYPE_STRING, &key);
        dbus_message_iter_open_container(&entry, DBUS_TYPE_VARIANT, "s", &variant);
        dbus_message_iter_append_basic(&variant, DBUS_TYPE_STRING, &uri);
        dbus_message_iter_close_container(&entry, &variant);
        dbus_message_iter_close_container(&results, &entry);
    }
    dbus_message_iter_close_container(&arguments, &results);
    return signal;
}

TEST(PortalResponse, TheSignalsValuesAreReadAndAKeyThatIsNoTextIsPassedOver) {
    DBusMessage* taken = responseSignal(0, "file:///tmp/shot.png", false);
    const ScreenshotResponse read = platform::portal::readScreenshotResponse(taken);
    dbus_message_unref(taken);
    EXPECT_EQ(read.code, 0u);
    EXPECT_EQ(read.uri, "file:///tmp/shot.png");

    DBusMessage* odd = responseSignal(0, "file:///tmp/shot.png", true);
    const ScreenshotResponse passedOver = platform::portal::readScreenshotResponse(odd);
    dbus_message_unref(odd);
    EXPECT_EQ(passedOver.code, 0u);
    EXPECT_EQ(passedOver.uri, "") << "no uri entry";

    DBusMessage* empty = dbus_message_new_signal("/p", "org.freedesktop.portal.Request", "Response");
    EXPECT_EQ(platform::portal::readScreenshotResponse(empty).code, 2u) << "no code reads as refused";
    dbus_message_unref(empty);
}

TEST(PortalResponse, TheAnswerNamesTheServicesLocalFileOrWhyThereIsNone) {
    struct Case {
        std::uint32_t code;
        std::string uri;
        std::string path;  // empty: none
        ScreenCaptureFailure failure;
    };
    const Case cases[] = {
        {0, "file:///home/p/Pictures/Screenshot%20from%202027.png", "/home/p/Pictures/Screenshot from 2027.png", {}},
        {0, "file:///tmp/%E6%88%AA%E5%9B%BE.png", "/tmp/截图.png", {}},
        {0, "file:///tmp/a%2", "/tmp/a%2", {}},
        {1, "file:///tmp/shot.png", "", ScreenCaptureFailure::ServiceRefused},
        {2, "file:///tmp/shot.png", "", ScreenCaptureFailure::ServiceRefused},
        {0, "", "", ScreenCaptureFailure::ServiceFailed},
        {0, "https://example.test/shot.png", "", ScreenCaptureFailure::ServiceFailed},
        {0, "file://localhost/tmp/shot.png", "", ScreenCaptureFailure::ServiceFailed},
        {0, "file:relative.png", "", ScreenCaptureFailure::ServiceFailed},
        {0, "file:///home/p/.bashrc%00.png", "", ScreenCaptureFailure::ServiceFailed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.uri + " code " + std::to_string(c.code));
        const platform::portal::ScreenshotFile file = platform::portal::screenshotFile({c.code, c.uri});
        EXPECT_EQ(file.path, c.path);
        if (c.path.empty()) {
            EXPECT_EQ(file.failure, c.failure);
            EXPECT_FALSE(file.why.empty());
        }
    }
}

}  // namespace
