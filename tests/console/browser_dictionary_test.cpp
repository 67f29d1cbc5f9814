// The browser dictionary's pieces that need no browser: which program files are of the Chromium
// family, what the browser is asked to do, and a sheet page drawn by a stand-in browser program
// (a script that copies a picture to where it is asked to put its screenshot, or fails): the
// page's private folder, its removal, and each way a page fails. Chromium itself draws the
// sheets in tests/console/x11/browser_dictionary_x11_test.cpp.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "common/text936.h"
#include "console/plugin/builder/character_set.h"
#include "console/question_reading/browser_dictionary.h"
#include "tests/support/test_pictures.h"

namespace console::question_reading {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

TEST(BrowserDictionary, ChromiumFamilyByTheProgramFilesName) {
    struct Case {
        const char* program;
        bool chromium;
    };
    const Case cases[] = {
        {"/usr/lib/chromium/chromium", true},                          // Debian
        {"/usr/lib/chromium-browser/chromium-browser", true},
        {"/opt/google/chrome/chrome", true},                           // Google Chrome
        {"/snap/chromium/2890/usr/lib/chromium-browser/chrome", true},
        {"/opt/Chromium/Chromium", true},
        {"/usr/lib/firefox-esr/firefox-esr", false},
        {"/opt/chrome/firefox", false},  // the folder's name tells nothing
        {"/usr/bin/epiphany", false},
        {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(isChromiumBrowser(c.program), c.chromium) << c.program;
}

TEST(BrowserDictionary, TheCharactersHoldTheQuestionLineAndTheCommonHanzi) {
    const auto characters = browserDictionaryCharacters();
    for (const char* utf8 : {"题", "目", "：", "长", "颈", "鹿"})
        EXPECT_NE(std::find(characters.begin(), characters.end(), common::utf8ToCp936(utf8)), characters.end()) << utf8;
    EXPECT_EQ(characters.size(), plugin::builder::charactersOf(plugin::builder::CharacterRange::Gb2312Level1).size() +
                                     plugin::builder::charactersOf(plugin::builder::CharacterRange::Punctuation).size());
}

// Everything the browser reads or writes is in the page's folder, at scale 1 and the page's
// size; the sandbox is left out only for root, where Chromium refuses to start with it.
TEST(BrowserDictionary, TheBrowserDrawsThePageInItsFolderWithAFreshProfile) {
    const fs::path folder = "/tmp/pictaro_sheet_abc";
    for (const bool asRoot : {false, true}) {
        const auto arguments = headlessScreenshotArguments(folder, 2048, 1536, asRoot);
        const auto has = [&](const std::string& a) {
            return std::find(arguments.begin(), arguments.end(), a) != arguments.end();
        };
        EXPECT_TRUE(has("--headless"));
        EXPECT_TRUE(has("--force-device-scale-factor=1"));
        EXPECT_TRUE(has("--window-size=2048,1536"));
        EXPECT_TRUE(has("--user-data-dir=/tmp/pictaro_sheet_abc/profile"));
        EXPECT_TRUE(has("--screenshot=/tmp/pictaro_sheet_abc/page.png"));
        EXPECT_EQ(arguments.back(), "file:///tmp/pictaro_sheet_abc/page.html") << "the page comes last";
        EXPECT_EQ(has("--no-sandbox"), asRoot);
    }
}

// A stand-in browser program in a folder of the test's own: it notes the folder it is asked to
// draw in, with that folder's permissions, and then does what the script says.
class StandInBrowser : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() / ("pictaro_browser_test_" + std::to_string(::getpid()));
        fs::create_directories(folder_);
        common::Picture page(64, 48);
        for (int x = 0; x < 64; ++x) page.setPixel(x, 10, 0x123456);
        picture_ = page;
        std::ofstream(folder_ / "page.png", std::ios::binary) << testpictures::encodePng(page);
    }
    void TearDown() override { fs::remove_all(folder_); }

    // The program; then runs with $out the screenshot's path, after the folder is noted.
    std::string browser(const std::string& then) {
        const fs::path program = folder_ / "chromium";
        std::ofstream(program) << "#!/bin/sh\n"
                                  "for a in \"$@\"; do case \"$a\" in --screenshot=*) out=\"${a#--screenshot=}\";; esac; done\n"
                                  "dir=$(dirname \"$out\")\n"
                                  "echo \"$dir $(stat -c %a \"$dir\") $(cat \"$dir/page.html\")\" > '"
                               << (folder_ / "noted").string() << "'\n"
                               << then << "\n";
        fs::permissions(program, fs::perms::owner_all);
        return program.string();
    }
    // The page's folder as the browser saw it, its permissions and the page it found there.
    std::vector<std::string> noted() const {
        std::ifstream in(folder_ / "noted");
        std::vector<std::string> words;
        for (std::string w; in >> w;) words.push_back(w);
        return words;
    }

    static plugin::builder::SheetPage page() {
        plugin::builder::SheetPage page;
        page.html = "<p>sheet</p>";
        page.width = 64;
        page.height = 48;
        return page;
    }

    fs::path folder_;
    common::Picture picture_;
};

TEST_F(StandInBrowser, DrawsThePageInAPrivateFolderRemovedAfterwards) {
    const auto draw = headlessBrowserPagePicture(browser("cp '" + (folder_ / "page.png").string() + "' \"$out\""));
    std::string error;
    const auto picture = draw(page(), &error);
    ASSERT_TRUE(picture) << error;
    EXPECT_EQ(*picture, picture_);
    const auto words = noted();
    ASSERT_EQ(words.size(), 3u);
    EXPECT_EQ(words[1], "700") << "the page and the profile are ours alone";
    EXPECT_EQ(words[2], "<p>sheet</p>");
    EXPECT_FALSE(fs::exists(words[0])) << "the folder is removed with all the browser left there";
}

struct FailureCase {
    const char* name;
    const char* script;  // what the stand-in does; nullptr: no such program
    bool stop;           // the stop flag is raised while it runs
    const char* said;    // in the error
};

void PrintTo(const FailureCase& c, std::ostream* out) { *out << c.name; }

class PageFails : public StandInBrowser, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(PageFails, WithALineForTheLogAndNoFolderLeft) {
    const FailureCase& c = GetParam();
    const std::string program = c.script ? browser(c.script) : (folder_ / "no-such-browser").string();
    std::atomic<bool> stop{false};
    std::thread raiser;
    if (c.stop) raiser = std::thread([&] {
        std::this_thread::sleep_for(500ms);
        stop = true;
    });
    std::string error;
    const auto picture = headlessBrowserPagePicture(program, &stop)(page(), &error);
    if (raiser.joinable()) raiser.join();
    EXPECT_FALSE(picture);
    EXPECT_NE(error.find(c.said), std::string::npos) << error;
    const auto words = noted();
    if (!words.empty()) {
        EXPECT_FALSE(fs::exists(words[0]));
    }
}

INSTANTIATE_TEST_SUITE_P(
    BrowserDictionary, PageFails,
    ::testing::Values(FailureCase{"NoBrowser", nullptr, false, "could not be started"},
                      FailureCase{"NoPicture", "echo 'cannot open display' >&2; exit 1", false,
                                  "exited with status 1 without a picture of the page: cannot open display"},
                      FailureCase{"NotAPicture", "echo text > \"$out\"", false, "without a picture"},
                      FailureCase{"Stopped", "sleep 30", true, "stopped"}),
    [](const auto& info) { return std::string(info.param.name); });

// A sheet the browser did not draw makes no dictionary, and the file there stays as it was.
TEST_F(StandInBrowser, AFailedBuildLeavesTheSavedDictionaryAsItWas) {
    const fs::path saved = folder_ / "kestDMtext.txt";
    std::ofstream(saved) << "before";
    BrowserDictionaryRequest request;
    request.family = "Noto Sans CJK SC";
    request.characters = {common::utf8ToCp936("题"), common::utf8ToCp936("目")};
    request.colours = *plugin::ColourDescription::parse("b@fef89a-3f3f3f");
    for (const std::string& script : {std::string("exit 1"), "cp '" + (folder_ / "page.png").string() + "' \"$out\""}) {
        request.browserProgram = browser(script);
        const std::string error = saveBrowserDictionary(request, saved.string());
        EXPECT_FALSE(error.empty()) << script;
        std::ifstream in(saved);
        EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()), "before");
    }
}

// Colours that take the sheet's field for text make every square the same glyph: a failure,
// never a dictionary of one glyph saved as a success.
TEST_F(StandInBrowser, ASheetWhoseColoursMatchNoCharacterIsNoDictionary) {
    const fs::path saved = folder_ / "browser_text.txt";
    BrowserDictionaryRequest request;
    request.family = "Noto Sans CJK SC";
    request.characters = {common::utf8ToCp936("题"), common::utf8ToCp936("目"), common::utf8ToCp936("长")};
    request.colours = *plugin::ColourDescription::parse("b@dcebff-3f3f3f");
    // The browser's drawing of the sheet: its whole field in the sheet's yellow.
    const auto pages = plugin::builder::characterSheet(request.family, request.pixelSize, request.characters);
    common::Picture field(pages[0].width, pages[0].height);
    for (int y = 0; y < field.height(); ++y)
        for (int x = 0; x < field.width(); ++x) field.setPixel(x, y, 0x9af8fe);
    std::ofstream(folder_ / "field.png", std::ios::binary) << testpictures::encodePng(field);
    request.browserProgram = browser("cp '" + (folder_ / "field.png").string() + "' \"$out\"");
    const std::string error = saveBrowserDictionary(request, saved.string());
    EXPECT_NE(error.find("1 glyphs for 3 characters"), std::string::npos) << error;
    EXPECT_FALSE(fs::exists(saved));
}

}  // namespace
}  // namespace console::question_reading
