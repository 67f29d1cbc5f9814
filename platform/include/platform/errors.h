#pragma once
// All platform errors pass through one sink, so a program decides once where they go.
#include <functional>
#include <stdexcept>
#include <string>

namespace platform {

class PlatformError : public std::runtime_error {
public:
    explicit PlatformError(const std::string& message) : std::runtime_error(message) {}
};

using ErrorSink = std::function<void(const std::string& message)>;

// Replaces the sink; an empty sink restores the default (a line on standard error).
void setErrorSink(ErrorSink sink);

// Sends a message to the sink. Never throws.
void reportError(const std::string& message);

}  // namespace platform
