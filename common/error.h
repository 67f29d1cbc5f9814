#pragma once
// An error raised inside a command: it ends the command and its text is shown
// in the window's error box, as the framework would show it.
#include <stdexcept>
#include <string>

namespace common {

class Error : public std::runtime_error {
public:
    explicit Error(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace common
