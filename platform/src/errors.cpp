/*
 * Passes error messages to a replaceable sink, or to stderr when none is set or the sink throws.
 */
#include "platform/errors.h"

#include <cstdio>
#include <mutex>

namespace platform {
namespace {
std::mutex sinkMutex;
ErrorSink currentSink;
}  // namespace

void setErrorSink(ErrorSink sink) {
    std::lock_guard lock(sinkMutex);
    currentSink = std::move(sink);
}

void reportError(const std::string& message) {
    ErrorSink sink;
    {
        std::lock_guard lock(sinkMutex);
        // Copied so the sink runs unlocked and may call setErrorSink itself.
        sink = currentSink;
    }
    try {
        if (sink) {
            sink(message);
            return;
        }
    } catch (...) {
    }
    std::fprintf(stderr, "platform: %s\n", message.c_str());
}

}  // namespace platform
