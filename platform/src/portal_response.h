#pragma once
// The screenshot service's answer, the Request's Response signal: its values as read from the
// message, and what they say, a local file that holds the picture or why there is none. Apart
// from the bus, so that an answer of any shape can be tried on it.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/screen.h"

typedef struct DBusMessage DBusMessage;

namespace platform::portal {

struct ScreenshotResponse {
    std::uint32_t code = 2;  // 0: taken; 1: cancelled; anything else: refused
    std::string uri;         // the results' "uri" when it is a string; empty otherwise
};

// The Response's values; a signal of another shape reads as refused, without a picture.
ScreenshotResponse readScreenshotResponse(DBusMessage* signal);

struct ScreenshotFile {
    std::string path;  // the local file with the picture; empty when there is none
    ScreenCaptureFailure failure = ScreenCaptureFailure::ServiceFailed;  // when there is none
    std::string why;
};

// What the answer says: the service's file, or the failure to throw.
ScreenshotFile screenshotFile(const ScreenshotResponse& response);

// A local file's path from its file: address; nothing for any other address.
std::optional<std::string> localPath(std::string_view uri);

}  // namespace platform::portal
