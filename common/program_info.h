#pragma once
// --help and --version of the programs: answered before any window or display is opened, in
// Chinese when the locale's messages are Chinese (LC_ALL, else LC_MESSAGES, else LANG, the
// first one set, starting with "zh") and in English otherwise.
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

namespace common {

enum class MessageLanguage { English, Chinese };

// The language of the locale's messages, from the environment.
MessageLanguage messageLanguage();

struct ProgramTexts {
    std::string_view name;      // "zorvex"
    std::string_view english;   // the help text after the usage line
    std::string_view chinese;
};

// The product's version, as the package carries it.
std::string_view productVersion();

// When argv asks for --help (-h) or --version (-V), prints the answer to out and returns the
// exit status (0); nothing otherwise, and the program goes on (other arguments belong to it or
// to the window toolkit).
std::optional<int> answerInfoOptions(int argc, char** argv, const ProgramTexts& texts, std::FILE* out);

}  // namespace common
