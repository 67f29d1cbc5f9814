#pragma once
// The dictionary that reads a game's question text exactly when the game runs in the player's
// browser: the character sheets (console/plugin/builder/character_sheet.h) drawn by that
// browser's own program without a window, cut into glyphs and saved where the console loads
// its dictionary. Only the Chromium family draws a page into a picture without a window when
// asked on its command line; for any other browser the console tells the player so.
//
// The browser program is chosen by dictionary_browser.h.
//
// Thread rule: nothing here touches a window: any thread; building runs the browser for seconds
// and belongs on a worker (platform/workers.h), with the worker's cancelled flag as its stop.
#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "console/plugin/builder/character_sheet.h"
#include "console/plugin/colour_description.h"

namespace console::question_reading {

// Whether the program file is a browser of the Chromium family, which draws pages without a
// window (Chromium, Google Chrome: /usr/lib/chromium/chromium, /opt/google/chrome/chrome): its
// file name holds "chromium" or "chrome", in any case.
bool isChromiumBrowser(std::string_view programFile);

// The characters of a browser dictionary (code page 936): the GB2312 level 1 hanzi, which
// question words are made of, and the full-width punctuation of the question line's "题目：".
std::vector<std::string> browserDictionaryCharacters();

// How long the browser may take for one sheet page before it counts as hung.
inline constexpr std::chrono::seconds kSheetPageTimeLimit{60};

// What the browser is given to draw folder/page.html at width x height into folder/page.png,
// without a window, with a fresh profile in folder/profile. asRoot: the process runs as root,
// where Chromium starts only without its sandbox.
std::vector<std::string> headlessScreenshotArguments(const std::filesystem::path& folder, int width, int height,
                                                     bool asRoot);

// Sheet pages as the browser program draws them without a window (headless, a screenshot of the
// page's first screen at scale 1), each in a private folder (0700) removed afterwards. A page
// fails (nullopt and a line of plain English in *error) when the browser cannot be started,
// takes more than kSheetPageTimeLimit, makes no picture, or *stop (when given; it must outlive
// the function) is raised meanwhile, which ends the browser at once.
plugin::builder::SheetPagePicture headlessBrowserPagePicture(std::string browserProgram,
                                                             const std::atomic<bool>* stop = nullptr);

// What a browser dictionary is built for.
struct BrowserDictionaryRequest {
    std::string browserProgram;      // the browser's program file (chooseBrowser)
    std::string family;              // the CSS font family of the game's question line
    int pixelSize = 16;              // its CSS px
    plugin::ColourDescription colours;   // those the console reads the question area with
    std::vector<std::string> characters; // code page 936; empty: browserDictionaryCharacters()
    plugin::builder::SheetColours sheetColours;  // the question line's background and text colours
};

// Builds the dictionary that reads the browser's text and writes it to path whole
// (common::replaceFile: a reader sees the old file or the new one). "" when saved, else a line
// of plain English for the log; the file is then left as it was. A minute or so for the
// browser set of characters; stop as for headlessBrowserPagePicture.
std::string saveBrowserDictionary(const BrowserDictionaryRequest& request, const std::string& path,
                                  const std::atomic<bool>* stop = nullptr);

}  // namespace console::question_reading
