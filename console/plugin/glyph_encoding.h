#pragma once
// One iconv conversion kept open for many short texts (a dictionary's characters), and the
// characters of a code page 936 text.
#include <iconv.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plugin {

class EncodingConverter {
public:
    EncodingConverter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~EncodingConverter() {
        if (ok()) iconv_close(cd_);
    }
    EncodingConverter(const EncodingConverter&) = delete;
    EncodingConverter& operator=(const EncodingConverter&) = delete;
    bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

    // The whole text converted, or nullopt when any of it does not convert.
    std::optional<std::string> convert(std::string_view text) {
        if (!ok()) return std::nullopt;
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        std::string out(text.size() * 4 + 8, '\0');
        char* in = const_cast<char*>(text.data());
        size_t inLeft = text.size();
        char* dst = out.data();
        size_t dstLeft = out.size();
        if (iconv(cd_, &in, &inLeft, &dst, &dstLeft) == static_cast<size_t>(-1) || inLeft != 0) return std::nullopt;
        if (iconv(cd_, nullptr, nullptr, &dst, &dstLeft) == static_cast<size_t>(-1)) return std::nullopt;
        out.resize(static_cast<size_t>(dst - out.data()));
        return out;
    }

private:
    iconv_t cd_;
};

// The characters of a code page 936 text (a byte of 0x80 or more starts a two-byte character);
// nullopt when a two-byte character is cut off at the end.
inline std::optional<std::vector<std::string>> splitCp936(std::string_view text) {
    std::vector<std::string> characters;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t n = static_cast<unsigned char>(text[i]) >= 0x80 ? 2 : 1;
        if (i + n > text.size()) return std::nullopt;
        characters.emplace_back(text.substr(i, n));
        i += n;
    }
    return characters;
}

// The characters a line showing `text` draws: its characters without the spaces, which leave no
// ink. nullopt as splitCp936.
inline std::optional<std::vector<std::string>> drawnCharacters(std::string_view text) {
    auto characters = splitCp936(text);
    if (characters) std::erase(*characters, std::string(" "));
    return characters;
}

}  // namespace plugin
