#pragma once
// What the component's tests share: KEplugin.so loaded through the layer, a KEdata folder of the
// test's own (the give-up button, another picture and a small dictionary), and the calls as the
// console makes them.
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "common/picture.h"
#include "console/plugin/glyph_dictionary.h"
#include "platform/automation.h"
#include "platform/types.h"
#include "common/non_copyable.h"

namespace plugin::testing {

// The question field's colour and what text shows in.
inline constexpr common::Colour kField = 0x9AF8FE;  // #fef89a
inline constexpr common::Colour kTextColour = 0x000000;

// The dictionary of the test's folder: "A" and "题" (7 pixels high).
GlyphDictionary smallDictionary();
// Draws a code page 936 text with smallDictionary()'s glyphs (one blank column between them).
common::Picture drawnText(const std::string& cp936, common::Colour background = kField);

// A KEdata folder in the temporary folder: giveup.bmp, other.bmp (a different 6 x 4 picture)
// and kestDMtext.txt; removed at the end.
class DataFolder : common::NonCopyable {
public:
    DataFolder();
    ~DataFolder();
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// Loads KEplugin.so once for the test program (ASSERTs it loads).
void registerComponent();

// A new object of the component's class.
platform::ObjectRef newScreenObject();

// The console's calls.
platform::Variant call(const platform::ObjectRef& object, int member, std::initializer_list<platform::Variant> args = {});
// Start-up configuration as the console makes it on one object: 59, 10, 115.
void configure(const platform::ObjectRef& object, const std::string& dataFolder);
platform::Variant bindTo(const platform::ObjectRef& object, std::int64_t window);
std::string findGiveUp(const platform::ObjectRef& object, int x1, int y1, int x2, int y2, std::int64_t direction = 2);
std::string readText(const platform::ObjectRef& object, int x1, int y1, int x2, int y2);

}  // namespace plugin::testing
