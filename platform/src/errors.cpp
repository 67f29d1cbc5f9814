#include "platform/errors.h"

#include <cstdio>
#include <mutex>

namespace platform {
namespace {
std::mutex sinkMutex;
ErrorSink currentSink;
}  // namespace

const char* errorKindName(ErrorKind kind) {
    switch (kind) {
        case ErrorKind::Desktop: return "desktop";
        case ErrorKind::Component: return "component";
        case ErrorKind::Page: return "page";
        case ErrorKind::Worker: return "worker";
        case ErrorKind::Program: break;
    }
    return "program";
}

std::string errorLine(const std::string& program, ErrorKind kind, const std::string& message) {
    return program + ": " + errorKindName(kind) + ": " + message + "\n";
}

void setErrorSink(ErrorSink sink) {
    std::lock_guard lock(sinkMutex);
    currentSink = std::move(sink);
}

void reportError(ErrorKind kind, const std::string& message) {
    ErrorSink sink;
    {
        std::lock_guard lock(sinkMutex);
        sink = currentSink;
    }
    try {
        if (sink) {
            sink(kind, message);
            return;
        }
    } catch (...) {
    }
    std::fprintf(stderr, "platform: %s\n", message.c_str());
}

void reportError(const std::string& message) { reportError(ErrorKind::Program, message); }

}  // namespace platform
