/*
 * Turns the raw bytes of a mail into a subject and a body in code page 936. readMail cuts the mail
 * with splitMail, passes the subject through decodeHeaderValue and the body through textOfPart,
 * which calls itself for the parts of a multipart mail. Both paths first undo base64 or
 * quoted-printable and then convert the resulting bytes with textAsCp936. Headers and parts are
 * handed on largely as views, so the mail's text and the Headers vector must outlive them.
 * Malformed input is skipped, kept as it stands or reported as no text.
 */
#include "console/mail/mail_reader.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <utility>
#include <vector>

#include "common/ascii_text.h"
#include "common/error.h"
#include "common/text936.h"

namespace console::mail {
namespace {

// Multipart mails nest; deeper than this is not a mail anyone writes.
constexpr int kMaxNesting = 16;

using Headers = std::vector<std::pair<std::string, std::string>>;  // lower-case name, unfolded value

// One line at a time; the line break ("\r\n" or "\n") is not part of the line.
struct LineReader {
    std::string_view text;
    std::size_t position = 0;

    bool done() const { return position >= text.size(); }
    // The next line and where it started.
    std::string_view next(std::size_t* start = nullptr) {
        if (start) *start = position;
        std::size_t end = text.find('\n', position);
        std::string_view line;
        // A last line without a break still counts as a line; position moves to the end so that
        // done() becomes true.
        if (end == std::string_view::npos) {
            line = text.substr(position);
            position = text.size();
        } else {
            line = text.substr(position, end - position);
            position = end + 1;
        }
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        return line;
    }
};

// Splits a mail (or a part) into its unfolded headers and its body.
std::pair<Headers, std::string_view> splitMail(std::string_view mail) {
    Headers headers;
    LineReader reader{mail};
    while (!reader.done()) {
        std::string_view line = reader.next();
        // The empty line ends the headers and has already been read, so reader.position is now the
        // first byte of the body.
        if (line.empty()) break;
        if ((line.front() == ' ' || line.front() == '\t')) {
            // A folded line continues the header before it; only the line break goes.
            if (!headers.empty()) headers.back().second.append(line);
            continue;
        }
        const std::size_t colon = line.find(':');
        if (colon == std::string_view::npos) continue;  // an mbox "From " line or other noise
        // The name is lowered for header(), which compares exactly. The value keeps its leading
        // blank, which the callers trim.
        headers.emplace_back(common::lowerAscii(common::trimBlanks(line.substr(0, colon))), std::string(line.substr(colon + 1)));
    }
    return {std::move(headers), mail.substr(std::min(reader.position, mail.size()))};
}

// The first header of that name wins. name must be given in lower case, and the view returned
// points into headers.
std::optional<std::string_view> header(const Headers& headers, std::string_view name) {
    for (const auto& [key, value] : headers)
        if (key == name) return std::string_view(value);
    return std::nullopt;
}

// The defaults apply when a mail or part has no Content-Type, so such a part is read as plain
// text.
struct ContentType {
    std::string type = "text";
    std::string subtype = "plain";
    std::string charset;
    std::string boundary;
};

// type/subtype; parameter; parameter="quoted \"value\"" ...
ContentType parseContentType(std::optional<std::string_view> value) {
    ContentType result;
    if (!value) return result;
    std::string_view rest = *value;
    std::size_t semicolon = rest.find(';');
    std::string_view mediaType = common::trimBlanks(rest.substr(0, semicolon));
    rest = semicolon == std::string_view::npos ? std::string_view{} : rest.substr(semicolon + 1);
    if (std::size_t slash = mediaType.find('/'); slash != std::string_view::npos) {
        result.type = common::lowerAscii(common::trimBlanks(mediaType.substr(0, slash)));
        result.subtype = common::lowerAscii(common::trimBlanks(mediaType.substr(slash + 1)));
    } else if (!mediaType.empty()) {
        result.type = common::lowerAscii(mediaType);
        result.subtype.clear();
    }
    // Each turn takes one name=value pair and cuts rest just after the next semicolon, so the loop
    // ends when no semicolon or no "=" is left.
    while (!rest.empty()) {
        std::size_t i = 0;
        while (i < rest.size() && (std::isspace(static_cast<unsigned char>(rest[i])) || rest[i] == ';')) ++i;
        std::size_t equals = rest.find('=', i);
        if (equals == std::string_view::npos) break;
        std::string name = common::lowerAscii(common::trimBlanks(rest.substr(i, equals - i)));
        std::size_t j = equals + 1;
        while (j < rest.size() && std::isspace(static_cast<unsigned char>(rest[j]))) ++j;
        std::string parameter;
        // A quoted value may hold semicolons, so the next separator is searched only after the
        // closing quote: "a;b" stays one value. A backslash is dropped and the character after it
        // is kept.
        if (j < rest.size() && rest[j] == '"') {
            for (++j; j < rest.size() && rest[j] != '"'; ++j) {
                if (rest[j] == '\\' && j + 1 < rest.size()) ++j;
                parameter += rest[j];
            }
            if (j < rest.size()) ++j;
            std::size_t next = rest.find(';', j);
            rest = next == std::string_view::npos ? std::string_view{} : rest.substr(next + 1);
        } else {
            std::size_t next = rest.find(';', j);
            parameter = std::string(common::trimBlanks(rest.substr(j, next == std::string_view::npos ? std::string_view::npos : next - j)));
            rest = next == std::string_view::npos ? std::string_view{} : rest.substr(next + 1);
        }
        // Charset names are compared in lower case, but a boundary must match its delimiter lines
        // byte for byte and keeps its case. A repeated parameter overwrites the earlier one.
        if (name == "charset") result.charset = common::lowerAscii(parameter);
        else if (name == "boundary") result.boundary = parameter;
    }
    return result;
}

// The Q encoding of encoded words: quoted-printable with "_" for a space.
std::string decodeQ(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        std::optional<char> escaped;
        if (c == '_') {
            out += ' ';
        } else if (c == '=' && (escaped = common::hexByteAt(text, i + 1))) {
            out += *escaped;
            // Skips the two hex digits, and the loop's own step skips the "=". When the digits are
            // not valid, the "=" goes through the last branch unchanged.
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

// The bytes are out of base64 or Q but still in the word's own charset; decodeHeaderValue converts
// them after joining neighbouring words.
struct EncodedWord {
    std::string charset;
    std::string bytes;
    std::size_t end = 0;  // just past "?="
};

// An encoded word starting at text[start] ("=?"), or nothing when it is not one.
std::optional<EncodedWord> encodedWordAt(std::string_view text, std::size_t start) {
    if (text.compare(start, 2, "=?") != 0) return std::nullopt;
    std::size_t charsetEnd = text.find('?', start + 2);
    // The charset must not be empty, and the encoding letter and the "?" after it must lie inside
    // the text before they are read below.
    if (charsetEnd == std::string_view::npos || charsetEnd == start + 2 || charsetEnd + 2 >= text.size()) return std::nullopt;
    const char encoding = static_cast<char>(std::toupper(static_cast<unsigned char>(text[charsetEnd + 1])));
    if ((encoding != 'B' && encoding != 'Q') || text[charsetEnd + 2] != '?') return std::nullopt;
    std::size_t textStart = charsetEnd + 3;
    // The search starts after the third "?", since in =?gbk?Q?=41?= that mark and the "=" of the
    // first escape would otherwise look like the end.
    std::size_t textEnd = text.find("?=", textStart);
    if (textEnd == std::string_view::npos) return std::nullopt;
    std::string_view encoded = text.substr(textStart, textEnd - textStart);
    for (char c : encoded)
        if (c == ' ' || c == '\t') return std::nullopt;  // encoded words hold no white space
    EncodedWord word;
    std::string_view charset = text.substr(start + 2, charsetEnd - start - 2);
    if (std::size_t star = charset.find('*'); star != std::string_view::npos) charset = charset.substr(0, star);  // language
    word.charset = common::lowerAscii(charset);
    word.bytes = encoding == 'B' ? decodeBase64(encoded) : decodeQ(encoded);
    // In =?gbk?B?1tA=?= the encoded text starts at 8 and "?=" stands at 12, so end is 14; the
    // bytes are D6 D0.
    word.end = textEnd + 2;
    return word;
}

// Bytes in these charsets are taken as code page 936 already and need no conversion; a missing
// charset is treated the same way.
bool isCp936Compatible(std::string_view charset) {
    return charset.empty() || charset == "us-ascii" || charset == "ascii" || charset == "gbk" || charset == "gb2312" ||
           charset == "cp936" || charset == "x-gbk" || charset == "euc-cn" || charset == "windows-936";
}

// iconv is asked only for plain charset names.
bool isPlainCharsetName(std::string_view charset) {
    // The slash is not among the allowed characters, so a name cannot carry an iconv suffix such
    // as //TRANSLIT.
    if (charset.empty() || charset.size() > 40) return false;
    return std::all_of(charset.begin(), charset.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == '.' || c == ':';
    });
}

std::optional<std::string> textOfPart(const Headers& headers, std::string_view body, int depth);

// The parts of a multipart body, without preamble and epilogue.
std::vector<std::string_view> multipartParts(std::string_view body, std::string_view boundary) {
    std::vector<std::string_view> parts;
    const std::string delimiter = "--" + std::string(boundary);
    LineReader reader{body};
    // Unset until the first delimiter line, which is how the preamble is left out.
    std::optional<std::size_t> partStart;
    std::size_t previousLineEnd = 0;  // where the line break before the current line starts
    while (!reader.done()) {
        std::size_t lineStart = 0;
        std::string_view line = reader.next(&lineStart);
        if (line.substr(0, delimiter.size()) == delimiter) {
            std::string_view after = line.substr(delimiter.size());
            const bool closing = after.substr(0, 2) == "--";
            // A line that only begins like the delimiter is ordinary text: with boundary "ab", the
            // line "--abc" leaves "c" and is no delimiter. For two delimiters in a row
            // previousLineEnd lies before partStart, and the max below makes that an empty part
            // instead of a negative length.
            if (closing || common::trimBlanks(after).empty()) {
                // The line break before a delimiter belongs to the delimiter.
                if (partStart) parts.push_back(body.substr(*partStart, std::max(previousLineEnd, *partStart) - *partStart));
                // Returning here leaves the epilogue unread.
                if (closing) return parts;
                partStart = reader.position;
            }
        }
        // For "--x\r\nhi\r\n--x--" the part starts at 5. The line "hi" ends at position 9, which
        // steps back to 7, so the part is the two bytes "hi".
        previousLineEnd = reader.position;
        // Step back over this line's break so that previousLineEnd is where it begins.
        if (previousLineEnd > lineStart && body[previousLineEnd - 1] == '\n') {
            --previousLineEnd;
            if (previousLineEnd > lineStart && body[previousLineEnd - 1] == '\r') --previousLineEnd;
        }
    }
    // No closing delimiter: the last part runs to the end.
    if (partStart && *partStart <= body.size()) parts.push_back(body.substr(*partStart));
    return parts;
}

std::optional<std::string> textOfPart(const Headers& headers, std::string_view body, int depth) {
    const ContentType type = parseContentType(header(headers, "content-type"));
    if (type.type == "multipart") {
        // The whole mail has depth 0, so multiparts are opened at depths 0 to 15. Without a
        // boundary the parts cannot be told apart.
        if (depth >= kMaxNesting || type.boundary.empty()) return std::nullopt;
        for (std::string_view part : multipartParts(body, type.boundary)) {
            auto [partHeaders, partBody] = splitMail(part);
            // The first part that yields text wins, even when that text is empty; nothing means
            // the part holds no text and the search goes on.
            if (auto text = textOfPart(partHeaders, partBody, depth + 1)) return text;
        }
        return std::nullopt;
    }
    // Only the main type counts, so text/html is taken as text too, with its tags left in.
    if (type.type != "text") return std::nullopt;
    // Any other encoding, such as 7bit or 8bit, or none at all, leaves the body's bytes as they
    // are.
    const std::string encoding = common::lowerAscii(common::trimBlanks(header(headers, "content-transfer-encoding").value_or("")));
    std::string decoded;
    if (encoding == "base64")
        decoded = decodeBase64(body);
    else if (encoding == "quoted-printable")
        decoded = decodeQuotedPrintable(body);
    else
        decoded = std::string(body);
    return textAsCp936(decoded, type.charset);
}

}  // namespace

std::string decodeBase64(std::string_view text) {
    std::string out;
    // Room for three bytes for every four characters, with three more for an incomplete last
    // group.
    out.reserve(text.size() / 4 * 3 + 3);
    unsigned accumulator = 0;
    int bits = 0;
    // The first "=" ends the decoding, whatever follows it.
    for (char c : text) {
        int value;
        if (c >= 'A' && c <= 'Z') value = c - 'A';
        else if (c >= 'a' && c <= 'z') value = c - 'a' + 26;
        else if (c >= '0' && c <= '9') value = c - '0' + 52;
        else if (c == '+') value = 62;
        else if (c == '/') value = 63;
        else if (c == '=') break;
        else continue;
        // Bits already written out may stay above the waiting ones; the unsigned shift drops them
        // at the top, and the 0xFF mask below keeps them out of the output.
        accumulator = (accumulator << 6) | static_cast<unsigned>(value);
        bits += 6;
        // Fewer than 8 bits wait after each turn. For "QUI=" the count runs 6, 12 (writes "A",
        // leaves 4), 10 (writes "B", leaves 2), and the 2 left over are dropped.
        if (bits >= 8) {
            bits -= 8;
            out += static_cast<char>((accumulator >> bits) & 0xFF);
        }
    }
    return out;
}

std::string decodeQuotedPrintable(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c != '=') {
            out += c;
            continue;
        }
        // A soft line break: "=" with only blanks before the line's end.
        std::size_t j = i + 1;
        while (j < text.size() && (text[j] == ' ' || text[j] == '\t')) ++j;
        // A carriage return counts as a line's end only together with the line feed after it.
        if (j < text.size() && (text[j] == '\n' || (text[j] == '\r' && j + 1 < text.size() && text[j + 1] == '\n'))) {
            // i is left on the last character of the break, so the loop's step lands on the first
            // one of the next line.
            i = text[j] == '\r' ? j + 1 : j;
            continue;
        }
        if (j == text.size()) break;  // "=" at the very end: a soft break before the end
        if (const std::optional<char> escaped = common::hexByteAt(text, i + 1)) {
            out += *escaped;
            i += 2;
        } else {
            out += c;  // a broken escape stays as it is
        }
    }
    return out;
}

std::string textAsCp936(std::string_view text, std::string_view charset) {
    const std::string name = common::lowerAscii(common::trimBlanks(charset));
    // A name unfit for iconv is treated like a compatible one: the bytes pass through unchanged.
    if (isCp936Compatible(name) || !isPlainCharsetName(name)) return std::string(text);
    try {
        return common::convertEncoding(text, "CP936", name.c_str());
    } catch (const common::Error&) {
        // A charset iconv does not know, or bytes it cannot convert, must not fail the whole mail,
        // so the original bytes are returned.
        return std::string(text);
    }
}

std::string decodeHeaderValue(std::string_view value) {
    std::string out;
    std::string pendingBytes, pendingCharset;
    bool havePending = false;
    // Converts all joined bytes in one go. The charset may stay behind, since it is set again
    // before havePending next becomes true.
    auto flush = [&] {
        if (havePending) out += textAsCp936(pendingBytes, pendingCharset);
        pendingBytes.clear();
        havePending = false;
    };
    std::size_t i = 0;
    std::string literal;  // text since the last encoded word
    while (i < value.size()) {
        if (auto word = encodedWordAt(value, i)) {
            // White space alone between two encoded words is dropped; anything else stays.
            const bool onlySpace = std::all_of(literal.begin(), literal.end(),
                                               [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; });
            // Written in the order of the header: first the words waiting, then the text after
            // them. Blanks before the first word are kept, because nothing is pending yet.
            if (!(havePending && onlySpace)) {
                flush();
                out += literal;
            }
            literal.clear();
            // Words of one charset are joined before conversion: a character may be split
            // between two of them.
            if (havePending && word->charset != pendingCharset) flush();
            pendingCharset = word->charset;
            // The words =?gbk?B?1g==?= and =?gbk?B?0A==?= give D6 and D0, which only together form
            // one character.
            pendingBytes += word->bytes;
            havePending = true;
            i = word->end;
        } else {
            // A "=?" that starts no valid encoded word ends up here and is kept byte by byte.
            literal += value[i];
            ++i;
        }
    }
    // The last words must be written before the literal, which holds the text that followed them.
    flush();
    out += literal;
    return out;
}

MailText readMail(std::string_view mail) {
    auto [headers, body] = splitMail(mail);
    MailText result;
    // Trimmed again after decoding, because an encoded word can itself hold blanks at its ends;
    // FetchMarkedMail compares the subject with its marker exactly.
    result.subject = std::string(common::trimBlanks(decodeHeaderValue(common::trimBlanks(header(headers, "subject").value_or("")))));
    std::optional<std::string> text = textOfPart(headers, body, 0);
    // Keeps a mail without readable text apart from one whose text is empty; FetchMarkedMail
    // reports the two as different outcomes.
    result.hasText = text.has_value();
    result.body = std::move(text).value_or(std::string());
    // The line break that ends every mail's last line is not part of its text.
    while (!result.body.empty() && (result.body.back() == '\n' || result.body.back() == '\r')) result.body.pop_back();
    return result;
}

}  // namespace console::mail
