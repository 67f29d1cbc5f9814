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
    std::string_view moreUsage = {};  // options of the program's own after the usage line's ("[--send KEY]")
};

// The product's version, as the package carries it.
std::string_view productVersion();

// The programs take no arguments but these. The first argument decides: --help (-h) or
// --version (-V) prints the answer to out and returns 0; anything else prints what was not
// understood and the usage line to err and returns 2. Nothing when there are no arguments, and
// the program goes on.
std::optional<int> answerInfoOptions(int argc, char** argv, const ProgramTexts& texts, std::FILE* out,
                                     std::FILE* err = stderr);

// The usage line, in the locale's language.
void printUsage(const ProgramTexts& texts, std::FILE* to);

// The one line a program prints when it cannot open the X display it needs (reason: what the
// connection said), in the locale's language.
void reportNoDisplay(const ProgramTexts& texts, std::string_view reason, std::FILE* err);

}  // namespace common
