/*
 * Answers --help and --version on the command line and prints the usage, unknown-option and
 * no-display lines. Functions with two wordings ask messageLanguage at each call, so no language
 * is kept between them. answerInfoOptions gives a number once it has printed something and nothing
 * when the program should go on. The help answer and the unknown-option answer both take their
 * usage line from printUsageLine.
 */
#include "common/program_info.h"

#include <cstdlib>

namespace common {

MessageLanguage messageLanguage() {
    // An empty variable counts as unset and the search goes on, but the first one with text
    // settles it: LC_ALL=C with LANG=zh_CN.UTF-8 gives English.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value && *value) {
            return std::string_view(value).starts_with("zh") ? MessageLanguage::Chinese : MessageLanguage::English;
        }
    }
    return MessageLanguage::English;
}

std::string_view productVersion() { return ZORVEX_VERSION; }

namespace {

void printUsageLine(const ProgramTexts& texts, bool chinese, std::FILE* to) {
    // Both formats must take the same arguments in the same order. A string_view need not end in a
    // zero byte, so each goes out as %.*s with its length. Name "zorvex" with moreUsage "[--send
    // KEY]" prints "Usage: zorvex [--help] [--version] [--send KEY]"; an empty moreUsage leaves no
    // trailing blank.
    std::fprintf(to, chinese ? "用法：%.*s [--help] [--version]%s%.*s\n" : "Usage: %.*s [--help] [--version]%s%.*s\n",
                 int(texts.name.size()), texts.name.data(), texts.moreUsage.empty() ? "" : " ",
                 int(texts.moreUsage.size()), texts.moreUsage.data());
}

}  // namespace

std::optional<int> answerInfoOptions(int argc, char** argv, const ProgramTexts& texts, std::FILE* out,
                                     std::FILE* err) {
    if (argc < 2) return std::nullopt;
    const bool chinese = messageLanguage() == MessageLanguage::Chinese;
    const std::string_view argument = argv[1];
    if (argument == "--version" || argument == "-V") {
        std::fprintf(out, "%.*s %.*s\n", int(texts.name.size()), texts.name.data(),
                     int(productVersion().size()), productVersion().data());
        return 0;
    }
    if (argument == "--help" || argument == "-h") {
        const std::string_view text = chinese ? texts.chinese : texts.english;
        printUsageLine(texts, chinese, out);
        std::fprintf(out, "%.*s", int(text.size()), text.data());
        return 0;
    }
    // A mistyped option is said at once rather than passed on to the window toolkit, which
    // would ignore it without a word.
    std::fprintf(err, chinese ? "%.*s：未知的选项“%.*s”\n" : "%.*s: unknown option '%.*s'\n",
                 int(texts.name.size()), texts.name.data(), int(argument.size()), argument.data());
    printUsageLine(texts, chinese, err);
    return 2;
}

void printUsage(const ProgramTexts& texts, std::FILE* to) {
    printUsageLine(texts, messageLanguage() == MessageLanguage::Chinese, to);
}

void reportNoDisplay(const ProgramTexts& texts, std::string_view reason, std::FILE* err) {
    const bool chinese = messageLanguage() == MessageLanguage::Chinese;
    std::fprintf(err, chinese ? "%.*s：需要 X 显示，但无法连接（%.*s）\n" : "%.*s: needs an X display, none could be opened (%.*s)\n",
                 int(texts.name.size()), texts.name.data(), int(reason.size()), reason.data());
}

}  // namespace common
