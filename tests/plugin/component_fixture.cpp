/*
 * Builds small inputs with known content for the component's tests and wraps the component's
 * numbered members in named calls. The same two glyphs serve both sides: smallDictionary() is
 * saved into the data folder for the component to read with, and drawnText() stamps them into
 * pictures, so text drawn here can match exactly. A test registers the library, creates an object,
 * configures it with a DataFolder's path and binds it to a window before searching or reading.
 */
#include "tests/plugin/component_fixture.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <stdexcept>

#include "common/bmp.h"
#include "console/plugin/component_names.h"
#include "console/plugin/giveup_picture.h"
#include "tests/plugin/recogniser_fixture.h"

namespace plugin::testing {

GlyphDictionary smallDictionary() {
    GlyphDictionary dictionary;
    dictionary.add(glyphFromRows("A", {
                                          "..#..",
                                          ".#.#.",
                                          "#...#",
                                          "#####",
                                          "#...#",
                                          "#...#",
                                          ".....",
                                      }));
    dictionary.add(glyphFromRows("题", {
                                           "#.#####",
                                           ".......",
                                           "##.#.#.",
                                           "#..###.",
                                           "#.#.#.#",
                                           "##..#..",
                                           "#.#####",
                                       }));
    return dictionary;
}

common::Picture drawnText(const std::string& cp936, common::Colour background) {
    const GlyphDictionary dictionary = smallDictionary();
    std::vector<const Glyph*> glyphs;
    int width = 0;
    for (std::size_t i = 0; i < cp936.size();) {
        // A byte from 0x81 up leads a two-byte character, so "题A" is three bytes and is taken as
        // two, then one.
        const std::size_t length = static_cast<unsigned char>(cp936[i]) >= 0x81 ? 2 : 1;
        const std::string character = cp936.substr(i, length);
        i += length;
        // A character with no glyph in the dictionary is skipped and takes no width.
        for (const Glyph& g : dictionary.glyphs())
            if (g.text == character) {
                glyphs.push_back(&g);
                width += g.width + 1;
            }
    }
    // Each glyph adds its width plus one blank column, the last one too: "题A" gives 7 + 1 + 5 + 1
    // = 14. Empty text still gives a picture one pixel wide.
    common::Picture picture = filled(std::max(width, 1), 7, background);
    int x = 0;
    for (const Glyph* g : glyphs) {
        stamp(picture, *g, x, 0, kTextColour);
        x += g->width + 1;
    }
    return picture;
}

DataFolder::DataFolder() {
    // The process id separates test programs running at once, and the counter separates several
    // folders within one program.
    static std::atomic<int> made{0};
    path_ = (std::filesystem::temp_directory_path() /
             ("KEdata-" + std::to_string(::getpid()) + "-" + std::to_string(made++)))
                .string();
    std::filesystem::create_directories(path_);
    common::writeBmpFile(path_ + "/giveup.bmp", drawGiveUpButton());
    common::Picture other = filled(6, 4, 0x00FF00);
    other.setPixel(2, 1, 0x0000FF);
    common::writeBmpFile(path_ + "/other.bmp", other);
    std::string error;
    if (!smallDictionary().save(path_ + "/kestDMtext.txt", &error)) throw std::runtime_error(error);
}

DataFolder::~DataFolder() {
    // The error_code overload reports a failed removal here instead of throwing out of the
    // destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

void registerComponent() {
    // The static is initialised on the first call only, so later calls assert the stored result
    // and a failed load is not tried again.
    static const bool loaded = platform::registerComponentLibrary(KEPLUGIN_PATH);
    ASSERT_TRUE(loaded) << KEPLUGIN_PATH;
}

platform::ObjectRef newScreenObject() { return platform::createAutomationObject(kScreenClassName); }

platform::Variant call(const platform::ObjectRef& object, int member, std::initializer_list<platform::Variant> args) {
    return platform::invokeMember(object, member, args);
}

// The folder (10) must be set before the dictionary (115), whose bare file name is looked up in
// it. Member 59 with 0 keeps failures quiet.
void configure(const platform::ObjectRef& object, const std::string& dataFolder) {
    EXPECT_EQ(call(object, 59, {0}).toInteger(), 1);
    EXPECT_EQ(call(object, 10, {dataFolder}).toInteger(), 1);
    EXPECT_EQ(call(object, 115, {0, "kestDMtext.txt"}).toInteger(), 1);
}

platform::Variant bindTo(const platform::ObjectRef& object, std::int64_t window) {
    return call(object, 169, {platform::Variant(window), "gdi", "windows", "windows", 0});
}

// The answer is "index|x|y" in window pixels, such as "0|600|140", or "-1|-1|-1" when nothing is
// found.
std::string findGiveUp(const platform::ObjectRef& object, int x1, int y1, int x2, int y2, std::int64_t direction) {
    return call(object, 151, {x1, y1, x2, y2, "giveup.bmp", "000000", 1.0, platform::Variant(direction)}).toText();
}

std::string readText(const platform::ObjectRef& object, int x1, int y1, int x2, int y2) {
    return call(object, 11, {x1, y1, x2, y2, "b@fef89a-000000", 1.0}).toText();
}

}  // namespace plugin::testing
