#include "common/program_info.h"

#include <cstdlib>

namespace common {

MessageLanguage messageLanguage() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value && *value) {
            return std::string_view(value).starts_with("zh") ? MessageLanguage::Chinese : MessageLanguage::English;
        }
    }
    return MessageLanguage::English;
}

std::string_view productVersion() { return ZORVEX_VERSION; }

std::optional<int> answerInfoOptions(int argc, char** argv, const ProgramTexts& texts, std::FILE* out) {
    const bool chinese = messageLanguage() == MessageLanguage::Chinese;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--version" || argument == "-V") {
            std::fprintf(out, "%.*s %.*s\n", int(texts.name.size()), texts.name.data(),
                         int(productVersion().size()), productVersion().data());
            return 0;
        }
        if (argument == "--help" || argument == "-h") {
            const std::string_view text = chinese ? texts.chinese : texts.english;
            std::fprintf(out, chinese ? "用法：%.*s [--help] [--version]\n" : "Usage: %.*s [--help] [--version]\n",
                         int(texts.name.size()), texts.name.data());
            std::fprintf(out, "%.*s", int(text.size()), text.data());
            return 0;
        }
    }
    return std::nullopt;
}

}  // namespace common
