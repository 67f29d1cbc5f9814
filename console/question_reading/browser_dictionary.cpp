/*
 * Turns a list of characters into a saved glyph dictionary by having a browser process draw sheet
 * pages and handing the pictures to the dictionary builder. saveBrowserDictionary drives the run:
 * the builder gets a callback from headlessBrowserPagePicture, and each call of it goes through
 * drawPage, which writes the HTML, runs the program and decodes the screenshot. Failures come back
 * as text, and the target file is touched only after the glyph count has been checked. The stop
 * flag is the one state shared with the caller, passed by pointer down to runProgram.
 */
#include "console/question_reading/browser_dictionary.h"

#include <stdlib.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <system_error>
#include <utility>

#include "common/ascii_text.h"
#include "common/png.h"
#include "common/regular_file.h"
#include "common/replace_file.h"
#include "console/plugin/builder/character_set.h"
#include "platform/processes.h"

namespace console::question_reading {
namespace {

// The private folder of one page, removed with all the browser left in it.
class PageFolder {
public:
    // mkdtemp fills in the six X's inside pattern itself, so the string must be writable, and it
    // is copied to path_ only on success. An empty path_ is the sign of failure, which drawPage
    // checks before it uses the folder.
    PageFolder() {
        std::error_code ignored;
        std::string pattern = (std::filesystem::temp_directory_path(ignored) / "pictaro_sheet_XXXXXX").string();
        if (::mkdtemp(pattern.data())) path_ = pattern;  // 0700: the page and profile are ours alone
    }
    // With the error_code a file that cannot be removed is passed over; an exception leaving a
    // destructor would end the process.
    ~PageFolder() {
        if (path_.empty()) return;
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    // Two copies would both remove the same folder, the first while the other still uses it.
    PageFolder(const PageFolder&) = delete;
    PageFolder& operator=(const PageFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// The browser's last words, for the log.
std::string lastLine(const std::string& output) {
    // Trailing line breaks are skipped before the line's start is looked for. For "a\nbc\r\n" end
    // is 3 and the break before it is at 1, so two characters from 2 are taken: "bc". Output of
    // nothing but line breaks gives "".
    std::size_t end = output.find_last_not_of("\r\n");
    if (end == std::string::npos) return {};
    const std::size_t start = output.find_last_of('\n', end);
    return output.substr(start == std::string::npos ? 0 : start + 1, end - (start == std::string::npos ? 0 : start + 1) + 1);
}

std::optional<common::Picture> drawPage(const std::string& program, const plugin::builder::SheetPage& page,
                                        const std::atomic<bool>* stop, std::string* error) {
    const auto fail = [error](std::string why) -> std::optional<common::Picture> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    // Lives until the function returns, so page.png is decoded into memory before the folder goes,
    // and failing paths remove it too.
    const PageFolder folder;
    if (folder.path().empty()) return fail("cannot make a private folder for the character sheet");
    {
        // The inner block closes the page before the browser opens it; the flush brings out a
        // write error, such as a full disk, while it can still be reported.
        std::ofstream html(folder.path() / "page.html", std::ios::binary);
        html << page.html;
        if (!html.flush()) return fail("cannot write the character sheet page");
    }
    const platform::ProgramRun run = platform::runProgram(
        program, headlessScreenshotArguments(folder.path(), page.width, page.height, ::geteuid() == 0),
        kSheetPageTimeLimit, stop);
    using Ending = platform::ProgramRun::Ending;
    // Only these three endings fail by themselves; any other run is judged by the picture it left.
    if (run.ending == Ending::CouldNotStart) return fail("the browser " + program + " could not be started");
    if (run.ending == Ending::Stopped) return fail("stopped");
    if (run.ending == Ending::TimedOut)
        return fail("the browser " + program + " took more than " + std::to_string(kSheetPageTimeLimit.count()) +
                    " s for a character sheet page");
    // Whatever its status, the screenshot tells whether it drew the page.
    const common::RegularFileRead shot =
        common::readRegularFile((folder.path() / "page.png").string(), common::PictureLimits{}.maxFileBytes());
    common::Picture picture;
    if (!shot.ok() || shot.bytes.empty() || !common::decodePng(shot.data(), picture)) {
        const std::string said = lastLine(run.output);
        return fail("the browser " + program + " " + platform::describe(run) + " without a picture of the page" +
                    (said.empty() ? "" : ": " + said));
    }
    return picture;
}

}  // namespace

// Only the part after the last slash counts: "/opt/chrome/viewer" gives "viewer" and is no match,
// while "google-chrome-stable" is one. Without a slash the whole text is the name.
bool isChromiumBrowser(std::string_view programFile) {
    const std::size_t slash = programFile.rfind('/');
    const std::string name = common::lowerAscii(programFile.substr(slash == std::string_view::npos ? 0 : slash + 1));
    return name.find("chromium") != std::string::npos || name.find("chrome") != std::string::npos;
}

std::vector<std::string> browserDictionaryCharacters() {
    using plugin::builder::CharacterRange;
    std::vector<std::string> characters = plugin::builder::charactersOf(CharacterRange::Gb2312Level1);
    for (std::string& c : plugin::builder::charactersOf(CharacterRange::Punctuation)) characters.push_back(std::move(c));
    return characters;
}

std::vector<std::string> headlessScreenshotArguments(const std::filesystem::path& folder, int width, int height,
                                                     bool asRoot) {
    // The page, the profile and the screenshot share one folder, and the two file names must stay
    // the same as those drawPage writes and reads. Scale factor 1 makes one CSS pixel one picture
    // pixel, so the glyphs come out at the size asked for.
    std::vector<std::string> arguments{
        "--headless", "--disable-gpu", "--hide-scrollbars", "--force-device-scale-factor=1",
        // A fresh profile of its own: nothing of the player's browser (extensions, zoom, a
        // running copy it would hand the page to) changes the drawing, and nothing is fetched.
        "--no-first-run", "--disable-extensions", "--disable-background-networking", "--disable-component-update",
        "--user-data-dir=" + (folder / "profile").string(),
        "--window-size=" + std::to_string(width) + "," + std::to_string(height),
        "--screenshot=" + (folder / "page.png").string(),
        "file://" + (folder / "page.html").string(),
    };
    if (asRoot) arguments.insert(arguments.begin(), "--no-sandbox");
    return arguments;
}

plugin::builder::SheetPagePicture headlessBrowserPagePicture(std::string browserProgram, const std::atomic<bool>* stop) {
    // The function holds its own copy of the program path because it is called after this one has
    // returned; stop is kept as a bare pointer.
    return [program = std::move(browserProgram), stop](const plugin::builder::SheetPage& page, std::string* error) {
        return drawPage(program, page, stop, error);
    };
}

std::string saveBrowserDictionary(const BrowserDictionaryRequest& request, const std::string& path,
                                  const std::atomic<bool>* stop) {
    // The size of this list is also the measure of the result below: for 3000 characters 1499
    // glyphs are refused (2998 < 3000) and 1500 pass.
    const std::vector<std::string> characters =
        request.characters.empty() ? browserDictionaryCharacters() : request.characters;
    std::string error;
    const auto dictionary = plugin::builder::buildBrowserDictionary(
        request.family, request.pixelSize, characters, request.colours,
        headlessBrowserPagePicture(request.browserProgram, stop), &error, request.sheetColours);
    // An empty return means success to the caller, so a build that fails without a text is given
    // one here.
    if (!dictionary) return error.empty() ? "the browser's character sheet made no dictionary" : error;
    // A sheet whose squares count as text (colours that do not tell its characters from their
    // field) gives one glyph for all of them: no dictionary to read with, and not a success.
    if (dictionary->glyphs().size() * 2 < characters.size())
        return "the character sheet gave " + std::to_string(dictionary->glyphs().size()) + " glyphs for " +
               std::to_string(characters.size()) + " characters: the colours do not tell its characters apart";
    std::string why;
    if (!common::replaceFile(path, dictionary->serialise(), common::FileAccess::Shared, &why))
        return "cannot write " + path + ": " + why;
    return {};
}

}  // namespace console::question_reading
