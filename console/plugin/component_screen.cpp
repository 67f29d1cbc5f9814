/*
 * Serves the numbered calls of one screen object: a call comes in through invoke, which takes the
 * object's lock and hands the arguments to the method for that number. Dictionaries, pictures, the
 * data folder and the bound window are kept between calls, so the folder has to be set before
 * files are named without a full path, and a window bound before anything is read from it. Reading
 * text and finding pictures both fetch their pixels through readBoundRectangle and then pass them
 * to the recogniser or the picture search. Failures become the member's empty or zero answer, with
 * an optional report through fail.
 */
#include "console/plugin/component_screen.h"

#include <filesystem>
#include <system_error>

#include "common/bmp.h"
#include "console/plugin/colour_description.h"
#include "console/plugin/picture_find.h"
#include "console/plugin/text_recogniser.h"
#include "platform/errors.h"
#include "platform/window_pixels.h"

namespace plugin {
namespace {
using platform::Variant;

const Variant kDone(1);
const Variant kNotDone(0);
// Has the same three fields as a real answer, "index|x|y", so a caller can split both alike.
const char* const kNotFound = "-1|-1|-1";

// A missing argument reads as an empty Variant instead of running past the span. The static one is
// there so that a reference can be returned in both cases.
const Variant& argument(std::span<const Variant> args, std::size_t i) {
    static const Variant empty;
    return i < args.size() ? args[i] : empty;
}

// A 32-bit argument; values beyond the range read as out of range rather than wrapping.
std::optional<int> integerArgument(std::span<const Variant> args, std::size_t i) {
    const Variant& value = argument(args, i);
    if (value.isEmpty()) return std::nullopt;
    const std::int64_t n = value.toInteger();
    // Without this check the cast would fold a value such as 4294967301 (2^32 + 5) into 5, a
    // coordinate or index nobody asked for.
    if (n < INT32_MIN || n > INT32_MAX) return std::nullopt;
    return static_cast<int>(n);
}

bool oneOf(const std::string& text, std::initializer_list<const char*> allowed) {
    for (const char* a : allowed)
        if (text == a) return true;
    return false;
}

// Empty parts are kept, so positions in the result match positions in the text: "a||b" gives "a",
// "", "b", and an empty text gives one empty part.
std::vector<std::string> splitAtBars(const std::string& text) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t bar = text.find('|', start);
        parts.push_back(text.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
        if (bar == std::string::npos) break;
        start = bar + 1;
    }
    return parts;
}

}  // namespace

// The lock is held for the whole call, and the methods called from here rely on it and do not lock
// themselves. The mutex is not recursive, so none of them may call invoke again.
Variant ScreenObject::invoke(int member, std::span<const Variant> args) {
    std::lock_guard lock(mutex_);
    switch (member) {
    case member::kFailureReports: return setFailureReports(args);
    case member::kDataFolder: return setDataFolder(args);
    case member::kLoadDictionary: return loadDictionary(args);
    case member::kBindWindow: return bindWindow(args);
    case member::kReadText: return readText(args);
    case member::kFindPicture: return findPicture(args);
    case member::kUnbindWindow:
        bound_ = 0;
        return kDone;
    case member::kRelease:
        // Every field but the mutex goes back to its initial value; a field added to the class
        // needs its reset here too.
        reportFailures_ = false;
        dataFolder_.clear();
        for (auto& dictionary : dictionaries_) dictionary.reset();
        pictures_.clear();
        bound_ = 0;
        return kDone;
    default: return {};
    }
}

Variant ScreenObject::setFailureReports(std::span<const Variant> args) {
    reportFailures_ = argument(args, 0).toInteger() != 0;
    return kDone;
}

Variant ScreenObject::setDataFolder(std::span<const Variant> args) {
    // Stored before it is checked, so a folder created later works without being set again.
    // Dictionaries already loaded stay as they are.
    dataFolder_ = argument(args, 0).toText();
    // Pictures of another folder are other pictures.
    pictures_.clear();
    std::error_code error;
    if (std::filesystem::is_directory(dataFolder_, error)) return kDone;
    fail("the data folder \"" + dataFolder_ + "\" is not a folder");
    return kNotDone;
}

Variant ScreenObject::loadDictionary(std::span<const Variant> args) {
    const std::optional<int> index = integerArgument(args, 0);
    // Checked while still signed, since a negative number cast to size_t below would index far
    // outside the array.
    if (!index || *index < 0 || *index >= kDictionaries) {
        fail("no dictionary number " + argument(args, 0).toText());
        return kNotDone;
    }
    std::optional<GlyphDictionary>& slot = dictionaries_[static_cast<std::size_t>(*index)];
    // Emptied first, so a failed load leaves no glyphs of the earlier file behind to be read with.
    slot.reset();
    // This text stands only when load is not called; a failing load puts its own reason in its
    // place.
    std::string error = "no data folder is set";
    const std::string path = inDataFolder(argument(args, 1).toText());
    if (!path.empty()) slot = GlyphDictionary::load(path, &error);
    if (slot) return kDone;
    fail("dictionary " + std::to_string(*index) + ": " + error);
    return kNotDone;
}

Variant ScreenObject::bindWindow(std::span<const Variant> args) {
    // A new binding replaces the old one whatever comes of it.
    bound_ = 0;
    const std::int64_t handle = argument(args, 0).toInteger();
    const std::string display = argument(args, 1).toText();
    const std::string mouse = argument(args, 2).toText();
    const std::string keyboard = argument(args, 3).toText();
    if (!oneOf(display, {"gdi", "normal"}) || !oneOf(mouse, {"windows", "normal"}) ||
        !oneOf(keyboard, {"windows", "normal"}) || argument(args, 4).toInteger() != 0) {
        fail("binding modes \"" + display + "\", \"" + mouse + "\", \"" + keyboard + "\", " +
             argument(args, 4).toText() + " are not ours");
        return kNotDone;
    }
    // Handles are 32 bits wide; any other number names no window.
    const auto window = static_cast<platform::WindowHandle>(handle);
    common::Picture probe;
    // Reading a one-pixel rectangle at the window's corner is the test that the handle names a
    // readable window. The range checks come first and stop the evaluation, so a handle cut to 32
    // bits by the cast above is never tried.
    if (handle <= 0 || handle > UINT32_MAX || !platform::readWindowPixels(window, 0, 0, 1, 1, probe)) {
        fail("no window " + std::to_string(handle) + " to bind");
        return kNotDone;
    }
    bound_ = window;
    return kDone;
}

// The member name only opens the failure line. On success the first four arguments are known to be
// present and within int, which findPicture relies on afterwards.
std::optional<common::Picture> ScreenObject::readBoundRectangle(std::span<const Variant> args, const char* member) {
    if (bound_ == 0) {
        fail(std::string(member) + ": no window is bound");
        return std::nullopt;
    }
    const std::optional<int> x1 = integerArgument(args, 0), y1 = integerArgument(args, 1),
                             x2 = integerArgument(args, 2), y2 = integerArgument(args, 3);
    common::Picture area;
    if (!x1 || !y1 || !x2 || !y2 || !platform::readWindowPixels(bound_, *x1, *y1, *x2, *y2, area)) {
        fail(std::string(member) + ": the rectangle of window " + std::to_string(bound_) + " cannot be read");
        return std::nullopt;
    }
    return area;
}

// The text is read with dictionary 0 alone, whatever other numbers are loaded. Colours and
// dictionary are checked before the window, so a call that cannot succeed reads no pixels.
Variant ScreenObject::readText(std::span<const Variant> args) {
    const std::optional<GlyphDictionary>& dictionary = dictionaries_[0];
    const std::string description = argument(args, 4).toText();
    const std::optional<ColourDescription> colours = ColourDescription::parse(description);
    if (!colours) {
        fail("text: the colour description \"" + description + "\" is not one");
        return Variant(std::string());
    }
    if (!dictionary) {
        fail("text: no dictionary is loaded");
        return Variant(std::string());
    }
    const std::optional<common::Picture> area = readBoundRectangle(args, "text");
    if (!area) return Variant(std::string());
    return Variant(recogniseText(*area, *colours, *dictionary, argument(args, 5).toReal()));
}

Variant ScreenObject::findPicture(std::span<const Variant> args) {
    const std::string tolerance = argument(args, 5).toText();
    const std::optional<ColourTolerance> parsed = ColourTolerance::parse(tolerance);
    if (!parsed) {
        fail("picture: the colour tolerance \"" + tolerance + "\" is not \"RRGGBB\"");
        return Variant(kNotFound);
    }
    const std::optional<common::Picture> area = readBoundRectangle(args, "picture");
    if (!area) return Variant(kNotFound);
    std::vector<common::Picture> pictures;
    // A name that cannot be read still takes its place as an empty picture, so the index counts
    // names as the caller wrote them: in "a.bmp|b.bmp" the second stays 1 even when the first is
    // missing. The pictures are copied because a later call of picture may replace or erase the
    // kept entry.
    for (const std::string& name : splitAtBars(argument(args, 4).toText())) pictures.push_back(picture(name));
    const std::optional<PictureMatch> found =
        findFirstPicture(*area, pictures, *parsed, argument(args, 6).toReal(),
                         searchDirectionOf(argument(args, 7).toInteger()));
    if (!found) return Variant(kNotFound);
    // In the window's pixels: the rectangle's corner plus the place in it.
    const long long x = static_cast<long long>(*integerArgument(args, 0)) + found->x;
    const long long y = static_cast<long long>(*integerArgument(args, 1)) + found->y;
    return Variant(std::to_string(found->index) + "|" + std::to_string(x) + "|" + std::to_string(y));
}

// The reference points into pictures_ or to the shared empty picture, so it holds only until the
// entry is replaced, erased or cleared; copy the picture to keep it longer.
const common::Picture& ScreenObject::picture(const std::string& fileName) {
    static const common::Picture none;
    if (fileName.empty()) return none;
    const std::string path = inDataFolder(fileName);
    if (path.empty()) {
        fail("picture \"" + fileName + "\": no data folder is set");
        return none;
    }
    // Read again when the file has changed since: a give-up button the player marked anew.
    std::error_code timeError, sizeError;
    // Time and size are taken before the file is read, so a file rewritten during the read differs
    // from the kept stamp and is read again next time. The error_code forms report a missing file
    // without throwing.
    const auto written = std::filesystem::last_write_time(path, timeError);
    const auto size = std::filesystem::file_size(path, sizeError);
    auto known = pictures_.find(fileName);
    if (known != pictures_.end() && !timeError && !sizeError && known->second.written == written &&
        known->second.size == size)
        return known->second.picture;
    try {
        // The entry exists before the read, so when readBmpFile throws, an empty or outdated one
        // is left in the map and the handler has to erase it.
        KnownPicture& kept = pictures_[fileName];
        kept = {common::readBmpFile(path), written, size};
        return kept.picture;
    } catch (const std::exception& error) {
        // Not kept: a picture put there later is found then.
        pictures_.erase(fileName);
        fail("picture \"" + fileName + "\": " + error.what());
        return none;
    }
}

// Full paths pass through unchanged. Folders "/data" and "/data/" both turn "a.bmp" into
// "/data/a.bmp".
std::string ScreenObject::inDataFolder(const std::string& fileName) const {
    if (fileName.empty() || fileName.front() == '/') return fileName;
    // Without a data folder a bare name names nothing (never a file of the working folder).
    if (dataFolder_.empty()) return {};
    return dataFolder_.back() == '/' ? dataFolder_ + fileName : dataFolder_ + "/" + fileName;
}

void ScreenObject::fail(const std::string& what) const {
    if (reportFailures_) platform::reportError("Kest.Screen: " + what);
}

}  // namespace plugin
