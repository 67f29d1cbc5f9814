// The question line's recognition beside Tesseract, in one run: a few hundred lines of
// "题目：" and a random word of 1 to 4 characters from GB2312 level 1, drawn the way the test game
// draws them (the default dictionary's font, black on the question field's #fef89a, in the web
// edition's 193 x 22 question area), read by our recogniser with the shipped dictionary and by
// Tesseract (chi_sim, model loaded once, single-line mode, one thread). Then the same on
// anti-aliased 14-pixel lines of Noto Sans CJK SC with a dictionary the builder makes from that
// font. Then lines Chromium draws itself (on a fresh Xvfb): "题目：<word>" in an HTML element of
// three families (Noto Sans CJK SC, Noto Serif CJK SC, WenQuanYi Zen Hei) at 14, 16 and 20 px,
// cut from a screenshot, read with the dictionary the builder makes for the face fontconfig gives
// the browser (a plain anti-aliased build and one with the browser's hinting), and with the
// dictionary cut from Chromium's drawing (without a window) of a sheet of every character in the
// same style. Whole
// lines must be exact; Tesseract's text is compared after mapping full-width forms to ASCII and
// dropping spaces, which it mixes up freely, ours exactly. The last line sums up every line.
#include <tesseract/baseapi.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "common/text936.h"
#include "console/plugin/builder/fontconfig_dictionary.h"
#include "console/plugin/builder/character_sheet.h"
#include "platform/backend.h"
#include "tests/support/browser_text_lines.h"
#include "tests/support/xvfb_display.h"
#include "console/plugin/builder/character_set.h"
#include "console/plugin/builder/dictionary_builder.h"
#include "console/plugin/builder/line_renderer.h"
#include "console/plugin/colour_description.h"
#include "console/plugin/text_recogniser.h"
#include "console/question_reading/browser_dictionary.h"

namespace {

using Clock = std::chrono::steady_clock;
namespace builder = plugin::builder;

constexpr int kLines = 300;
constexpr int kOurRepeats = 20;  // our reading is timed over this many passes of all lines
constexpr int kAreaWidth = 193, kAreaHeight = 22;
constexpr common::Colour kField = 0x9AF8FE;  // #fef89a
constexpr const char* kColours = "b@fef89a-000000";
constexpr const char* kNotoFile = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";
constexpr int kScreenWidth = 1920, kScreenHeight = 1080;
constexpr const char* kBrowserFamilies[] = {"Noto Sans CJK SC", "Noto Serif CJK SC", "WenQuanYi Zen Hei"};
constexpr int kBrowserSizes[] = {14, 16, 20};
constexpr int kBrowserLines = 100;  // per family and size
constexpr int kBrowserLineWidth = 180;
// Chromium's faint fringes (coverage below a quarter) are not text: WenQuanYi Zen Hei's
// characters touch through them, and a line cannot be cut where characters share columns.
constexpr const char* kBrowserColours = "b@fef89a-3f3f3f";

struct Line {
    std::string cp936;
    common::Picture area;
};

std::vector<std::string> randomWords(int count, unsigned seed = 20261214) {
    const auto level1 = builder::charactersOf(builder::CharacterRange::Gb2312Level1);
    std::mt19937 random(seed);
    std::vector<std::string> words;
    for (int i = 0; i < count; ++i) {
        std::string word;
        const int length = 1 + static_cast<int>(random() % 4);
        for (int c = 0; c < length; ++c) word += level1[random() % level1.size()];
        words.push_back(word);
    }
    return words;
}

std::vector<Line> drawLines(const builder::LineRenderer& renderer, const std::vector<std::string>& words) {
    const std::string prefix = common::utf8ToCp936("题目：");
    std::vector<Line> lines;
    for (const std::string& word : words) {
        Line line{prefix + word, common::Picture(kAreaWidth, kAreaHeight)};
        for (int y = 0; y < kAreaHeight; ++y)
            for (int x = 0; x < kAreaWidth; ++x) line.area.setPixel(x, y, kField);
        renderer.draw(line.area, 3, (kAreaHeight - renderer.cellHeight()) / 2, line.cp936, common::kBlack);
        lines.push_back(std::move(line));
    }
    return lines;
}

// Spaces dropped and full-width forms mapped to ASCII, in UTF-8.
std::string normalised(const std::string& utf8) {
    std::u32string text;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        const int n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        char32_t cp = n == 1 ? c : n == 2 ? c & 0x1F : n == 3 ? c & 0x0F : c & 0x07;
        for (int k = 1; k < n && i + k < utf8.size(); ++k) cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        i += n;
        if (cp == U' ' || cp == U'\n' || cp == U'\t' || cp == U'\r' || cp == 0x3000) continue;
        if (cp >= 0xFF01 && cp <= 0xFF5E) cp = cp - 0xFF01 + 0x21;
        text += cp;
    }
    std::string out;
    for (char32_t cp : text) {
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    return out;
}

struct Result {
    double oursMs = 0, tesseractMs = 0;
    int oursExact = 0, tesseractExact = 0, lines = 0;
    double speedup() const { return tesseractMs / oursMs; }
    Result& operator+=(const Result& o) {
        // Times per line, weighted by lines.
        oursMs = (oursMs * lines + o.oursMs * o.lines) / (lines + o.lines);
        tesseractMs = (tesseractMs * lines + o.tesseractMs * o.lines) / (lines + o.lines);
        oursExact += o.oursExact;
        tesseractExact += o.tesseractExact;
        lines += o.lines;
        return *this;
    }
};

std::string percent(int part, int whole) {
    char text[32];
    const double value = 100.0 * part / whole;
    if (part == whole || part == 0)
        std::snprintf(text, sizeof text, "%.0f%%", value);
    else
        std::snprintf(text, sizeof text, "%.1f%%", value);
    return text;
}

Result measure(const std::vector<Line>& lines, const plugin::GlyphDictionary& dictionary,
               tesseract::TessBaseAPI* tesseract, const char* colourDescription = kColours) {
    const auto colours = *plugin::ColourDescription::parse(colourDescription);
    Result result;
    result.lines = static_cast<int>(lines.size());

    // Ours: one untimed pass (it builds the dictionary's index once), then the timed passes.
    int shown = 0;
    for (const Line& line : lines) {
        const std::string read = plugin::recogniseText(line.area, colours, dictionary, 1.0);
        if (read == line.cp936)
            ++result.oursExact;
        else if (tesseract && shown++ < 3)
            std::printf("  misread \"%s\" as \"%s\"\n", common::cp936ToUtf8(line.cp936).c_str(),
                        common::cp936ToUtf8(read).c_str());
    }
    std::size_t sink = 0;
    const auto start = Clock::now();
    for (int r = 0; r < kOurRepeats; ++r)
        for (const Line& line : lines) sink += plugin::recogniseText(line.area, colours, dictionary, 1.0).size();
    result.oursMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count() / (kOurRepeats * lines.size());
    if (sink == 0) std::printf("(nothing read)\n");
    if (!tesseract) return result;

    // Tesseract on the same pictures, as 24-bit RGB.
    std::vector<unsigned char> rgb;
    double tesseractTotal = 0;
    for (const Line& line : lines) {
        const int w = line.area.width(), h = line.area.height();
        rgb.resize(static_cast<std::size_t>(w) * h * 3);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const common::Colour c = line.area.pixel(x, y);
                unsigned char* p = &rgb[(static_cast<std::size_t>(y) * w + x) * 3];
                p[0] = c & 0xFF;
                p[1] = (c >> 8) & 0xFF;
                p[2] = (c >> 16) & 0xFF;
            }
        const auto t0 = Clock::now();
        tesseract->SetImage(rgb.data(), w, h, 3, w * 3);
        tesseract->SetSourceResolution(96);
        char* text = tesseract->GetUTF8Text();
        tesseractTotal += std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
        const std::string read = text ? text : "";
        delete[] text;
        if (normalised(read) == normalised(common::cp936ToUtf8(line.cp936))) ++result.tesseractExact;
    }
    result.tesseractMs = tesseractTotal / lines.size();
    return result;
}

void report(const char* name, const Result& r) {
    std::printf("%s: ours %.4f ms/line, exact %d/%d (%s); Tesseract %.2f ms/line, exact %d/%d (%s)\n", name, r.oursMs,
                r.oursExact, r.lines, percent(r.oursExact, r.lines).c_str(), r.tesseractMs, r.tesseractExact, r.lines,
                percent(r.tesseractExact, r.lines).c_str());
}

}  // namespace

int main(int, char** argv) {
    // Tesseract's OpenMP threads: one. The OpenMP runtime reads its settings when it is loaded,
    // before main, so the program starts itself again with them set.
    if (const char* limit = std::getenv("OMP_THREAD_LIMIT"); !limit || std::string(limit) != "1") {
        setenv("OMP_THREAD_LIMIT", "1", 1);
        execv("/proc/self/exe", argv);
        std::fprintf(stderr, "cannot restart with one OpenMP thread\n");
        return 1;
    }
    tesseract::TessBaseAPI tesseract;
    if (tesseract.Init(nullptr, "chi_sim") != 0) {
        std::fprintf(stderr, "Tesseract cannot load chi_sim (Debian tesseract-ocr-chi-sim)\n");
        return 1;
    }
    tesseract.SetPageSegMode(tesseract::PSM_SINGLE_LINE);

    // The shipped dictionary and the test game's font.
    std::string error;
    const std::string shipped = std::string(ZORVEX_BIN_DIR) + "/KEdata/kestDMtext.txt";
    auto dictionary = plugin::GlyphDictionary::load(shipped, &error);
    auto renderer = builder::LineRenderer::openDefault(&error);
    if (!dictionary || !renderer) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    const auto words = randomWords(kLines);
    std::printf("question OCR: %d lines of \"题目：\" + 1-4 random GB2312 level 1 characters, %d x %d pixels on #fef89a, "
                "read with \"%s\" at similarity 1.0\n", kLines, kAreaWidth, kAreaHeight, kColours);
    std::printf("Tesseract %s: chi_sim loaded once, single line (PSM 7), one thread; its text compared after mapping "
                "full-width forms to ASCII and dropping spaces, ours compared exactly; ours timed over %d passes\n",
                tesseract.Version(), kOurRepeats);
    const Result wenquanyi = measure(drawLines(*renderer, words), *dictionary, &tesseract);
    report("WenQuanYi Zen Hei Sharp 12 px bitmaps, shipped KEdata dictionary", wenquanyi);

    // Anti-aliased lines of another CJK font with a dictionary built from it.
    auto noto = builder::FontFace::openFamily(kNotoFile, "Noto Sans CJK SC", &error);
    if (!noto || !noto->setPixelSize(14, &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    builder::FontGlyphOptions antiAliased;
    antiAliased.antiAliased = true;
    const plugin::GlyphDictionary notoDictionary = builder::buildDictionary(*noto, builder::defaultCharacterSet(), antiAliased);
    const builder::LineRenderer notoRenderer(std::move(*noto), true);
    const Result notoResult = measure(drawLines(notoRenderer, words), notoDictionary, &tesseract);
    report("Noto Sans CJK SC 14 px anti-aliased, dictionary built from it (threshold 1)", notoResult);

    std::printf("anti-aliased Noto Sans CJK SC 14 px: speedup vs Tesseract: %.1fx, exact lines %s vs %s\n",
                notoResult.speedup(), percent(notoResult.oursExact, notoResult.lines).c_str(),
                percent(notoResult.tesseractExact, notoResult.lines).c_str());
    Result all = wenquanyi;
    all += notoResult;

    // Chromium's own text: every face and size on one screen of lines at a time.
    std::unique_ptr<testsupport::XvfbDisplay> display;
    std::unique_ptr<testsupport::BrowserTextLines> browser;
    try {
        display = std::make_unique<testsupport::XvfbDisplay>(kScreenWidth, kScreenHeight);
        platform::openBackend(platform::BackendKind::X11);
        browser = std::make_unique<testsupport::BrowserTextLines>(kScreenWidth, kScreenHeight);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "Chromium on Xvfb: %s\n", e.what());
        return 1;
    }
    // The sheet: GB2312 level 1 and the full-width punctuation ("：" among them).
    std::vector<std::string> sheetCharacters = builder::charactersOf(builder::CharacterRange::Gb2312Level1);
    for (auto& c : builder::charactersOf(builder::CharacterRange::Punctuation)) sheetCharacters.push_back(c);
    const char* browserColours = kBrowserColours;
    const auto colours = *plugin::ColourDescription::parse(browserColours);
    unsigned seed = 1;
    for (const char* family : kBrowserFamilies) {
        for (const int size : kBrowserSizes) {
            const auto browserWords = randomWords(kBrowserLines, seed++);
            std::vector<std::string> utf8;
            for (const auto& word : browserWords) utf8.push_back("题目：" + common::cp936ToUtf8(word));
            std::vector<Line> lines;
            try {
                auto pictures = browser->show({family, size}, utf8, kBrowserLineWidth, 2 * size);
                for (std::size_t i = 0; i < pictures.size(); ++i)
                    lines.push_back({common::utf8ToCp936(utf8[i]), std::move(pictures[i])});
            } catch (const std::exception& e) {
                std::fprintf(stderr, "%s %d px: %s\n", family, size, e.what());
                return 1;
            }
            // Dictionaries from the face fontconfig gives the browser, drawn by FreeType: plain
            // anti-aliased, and with the browser's hinting.
            const auto font = builder::matchFont(family, size, &error);
            auto face = font ? builder::openBrowserFace(*font, size, &error) : std::nullopt;
            if (!face) {
                std::fprintf(stderr, "%s\n", error.c_str());
                return 1;
            }
            const Result plain = measure(lines, builder::buildDictionary(*face, sheetCharacters, antiAliased), nullptr);
            const auto hinted = builder::buildFontconfigDictionary(family, size, sheetCharacters, &error);
            if (!hinted) {
                std::fprintf(stderr, "%s\n", error.c_str());
                return 1;
            }
            const Result fromFreeType = measure(lines, *hinted, nullptr);

            // The dictionary as Chromium draws it: its drawing, without a window, of the sheet of
            // every character, each alone in its square.
            const auto start = Clock::now();
            const auto sheetDictionary = builder::buildBrowserDictionary(
                family, size, sheetCharacters, colours,
                console::question_reading::headlessBrowserPagePicture("chromium"), &error);
            if (!sheetDictionary) {
                std::fprintf(stderr, "%s %d px character sheet: %s\n", family, size, error.c_str());
                return 1;
            }
            const double sheetMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            const Result after = measure(lines, *sheetDictionary, &tesseract, browserColours);
            std::printf("Chromium %s %d px (%s, face %d): FreeType dictionaries plain %s, browser's hinting %s exact\n",
                        family, size, font->file.c_str(), font->faceIndex, percent(plain.oursExact, plain.lines).c_str(),
                        percent(fromFreeType.oursExact, fromFreeType.lines).c_str());
            char name[200];
            std::snprintf(name, sizeof name, "Chromium %s %d px, dictionary from Chromium's drawing of the character sheet (%zu glyphs, %.1f s)",
                          family, size, sheetDictionary->glyphs().size(), sheetMs / 1000);
            report(name, after);
            all += after;
        }
    }
    browser.reset();
    platform::closeBackend();
    display.reset();

    std::printf("question OCR speedup vs Tesseract: %.1fx, exact lines %s vs %s\n", all.speedup(),
                percent(all.oursExact, all.lines).c_str(), percent(all.tesseractExact, all.lines).c_str());
    return 0;
}
