#pragma once
// The objects of class "Kest.Screen": bound to a window, they read what the player sees of it,
// recognise text in it and find pictures in it. The console calls them late-bound by member
// number (the numbers are those of component_names.h; arguments and answers are
// platform::Variant):
//
//   59  (integer mode)                  How failures are told. 0: quietly, as the console asks
//                                        (a failing call only answers its empty result);
//                                        otherwise each failure also sends a line through the
//                                        layer's error sink. Answers 1.
//   10  (text folder)                   The data folder ("KEdata") where dictionaries and
//                                        pictures are looked up. Answers 1 when it is a folder,
//                                        else 0 (it is kept either way).
//   115 (integer index, text file)      Loads glyph dictionary `index` (0-9) from the file in
//                                        the data folder (a full path is taken as it is).
//                                        Answers 1, or 0 when it cannot be read (the index is
//                                        then empty).
//   169 (integer window, text display, text mouse, text keyboard, integer mode)
//                                        Binds to the window. Display "gdi" or "normal" (what
//                                        shows on the screen), mouse and keyboard "windows" or
//                                        "normal", mode 0. Answers 1; 0 for a handle that is no
//                                        window or modes we do not have, which leaves the object
//                                        unbound.
//   11  (integers x1, y1, x2, y2, text colours, real similarity)
//                                        The text in the rectangle of the bound window, read
//                                        against dictionary 0 (colour descriptions as
//                                        console/plugin/colour_description.h says), in code page
//                                        936; "" when unbound, nothing is read or it is not there.
//   151 (integers x1, y1, x2, y2, text pictures, text tolerance, real similarity, integer direction)
//                                        Finds a picture of the data folder (several names joined
//                                        by "|") in the rectangle: "index|x|y" with the index in
//                                        that list and x, y in the bound window's pixels, or
//                                        "-1|-1|-1". Tolerance "RRGGBB" and the directions as
//                                        console/plugin/picture_find.h says.
//   39  ()                               Unbinds. Answers 1.
//   1   ()                               Releases what the object holds (binding, folder,
//                                        dictionaries, pictures): it is as new. Answers 1.
//
// Rectangles are x1, y1 top-left (inclusive) to x2, y2 bottom-right (exclusive), in pixels of
// the bound window; only that rectangle is read. Any other member answers empty.
//
// Thread rule: any thread; the calls on one object are serialised, so no call sees half a
// binding, and a reading runs while no other call changes the object.
#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "common/picture.h"
#include "console/plugin/component_names.h"
#include "console/plugin/glyph_dictionary.h"
#include "platform/automation.h"
#include "platform/types.h"

namespace plugin {

class ScreenObject {
public:
    static constexpr int kDictionaries = 10;

    platform::Variant invoke(int member, std::span<const platform::Variant> args);

private:
    platform::Variant setFailureReports(std::span<const platform::Variant> args);
    platform::Variant setDataFolder(std::span<const platform::Variant> args);
    platform::Variant loadDictionary(std::span<const platform::Variant> args);
    platform::Variant bindWindow(std::span<const platform::Variant> args);
    platform::Variant readText(std::span<const platform::Variant> args);
    platform::Variant findPicture(std::span<const platform::Variant> args);

    // The bound window's pixels in the rectangle of the first four arguments; nothing when
    // unbound, the rectangle is empty or the window has gone.
    std::optional<common::Picture> readBoundRectangle(std::span<const platform::Variant> args, const char* member);
    // A picture of the data folder (or a full path), read once and again whenever its file has
    // changed; empty when it cannot be read.
    const common::Picture& picture(const std::string& fileName);
    std::string inDataFolder(const std::string& fileName) const;
    void fail(const std::string& what) const;

    std::mutex mutex_;
    bool reportFailures_ = false;
    std::string dataFolder_;
    std::array<std::optional<GlyphDictionary>, kDictionaries> dictionaries_;
    struct KnownPicture {
        common::Picture picture;
        std::filesystem::file_time_type written;
        std::uintmax_t size = 0;
    };
    std::map<std::string, KnownPicture> pictures_;
    platform::WindowHandle bound_ = 0;
};

}  // namespace plugin
