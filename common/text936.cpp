#include "common/text936.h"

#include <iconv.h>

#include <cerrno>
#include <cstring>

#include "common/error.h"

namespace common {
namespace {

bool isAscii(std::string_view text) {
    for (unsigned char c : text)
        if (c >= 0x80) return false;
    return true;
}

// Makes room for at least one more byte of output, keeping what was written.
void growOutput(std::string& out, char*& dst, size_t& dstLeft) {
    const size_t used = static_cast<size_t>(dst - out.data());
    out.resize(out.size() * 2);
    dst = out.data() + used;
    dstLeft = out.size() - used;
}

// Converts with iconv; bytes that do not convert become '?' so that a text never fails whole.
std::string convert(std::string_view text, const char* to, const char* from) {
    if (text.empty()) return {};
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) throw Error(std::string("iconv cannot convert from ") + from + " to " + to);
    const bool fromUtf8 = std::strcmp(from, "UTF-8") == 0;
    std::string out;
    out.resize(text.size() * 2 + 16);
    char* in = const_cast<char*>(text.data());
    size_t inLeft = text.size();
    char* dst = out.data();
    size_t dstLeft = out.size();
    while (inLeft > 0) {
        size_t rc = iconv(cd, &in, &inLeft, &dst, &dstLeft);
        if (rc != static_cast<size_t>(-1)) break;
        if (errno == E2BIG) {
            growOutput(out, dst, dstLeft);
            continue;
        }
        // EILSEQ or EINVAL (an invalid, unconvertible or cut-off sequence): replace the
        // character with '?' and go on; from UTF-8 its continuation bytes go with it. Some
        // converters (EUC-CN) have already taken a cut-off last byte: then nothing is left.
        if (inLeft > 0) {
            ++in;
            --inLeft;
        }
        if (fromUtf8) {
            while (inLeft > 0 && (static_cast<unsigned char>(*in) & 0xC0) == 0x80) {
                ++in;
                --inLeft;
            }
        }
        if (dstLeft == 0) growOutput(out, dst, dstLeft);
        *dst++ = '?';
        --dstLeft;
    }
    // Flush any shift state, with room for it.
    while (iconv(cd, nullptr, nullptr, &dst, &dstLeft) == static_cast<size_t>(-1) && errno == E2BIG)
        growOutput(out, dst, dstLeft);
    out.resize(static_cast<size_t>(dst - out.data()));
    iconv_close(cd);
    return out;
}

}  // namespace

// ASCII reads the same in code page 936 and UTF-8; most addresses are ASCII.
std::string utf8ToCp936(std::string utf8) {
    return isAscii(utf8) ? utf8 : convert(utf8, "CP936", "UTF-8");
}

std::string cp936ToUtf8(std::string_view cp936) {
    return isAscii(cp936) ? std::string(cp936) : convert(cp936, "UTF-8", "CP936");
}

std::string convertEncoding(std::string_view text, const char* to, const char* from) {
    return convert(text, to, from);
}

int findOccurrence(std::string_view searched, std::string_view wanted) {
    const size_t n = searched.size();
    if (n == 0) return 0;
    if (wanted.empty()) return 1;
    const size_t m = wanted.size();
    size_t pos = 0;
    while (pos < n) {
        if (m <= n - pos && std::memcmp(searched.data() + pos, wanted.data(), m) == 0) {
            return static_cast<int>(pos + 1);
        }
        // A byte of 0x80 or more begins a two-byte character: the next start is after its second byte.
        pos += static_cast<unsigned char>(searched[pos]) >= 0x80 ? 2 : 1;
    }
    return 0;
}

}  // namespace common
