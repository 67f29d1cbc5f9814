#include "console/plugin/builder/builder_cli.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "common/bmp.h"
#include "common/error.h"
#include "common/regular_file.h"
#include "console/plugin/builder/character_set.h"
#include "console/plugin/builder/dictionary_builder.h"
#include "console/plugin/builder/font_face.h"
#include "console/plugin/colour_description.h"
#include "console/plugin/glyph_encoding.h"

namespace plugin::builder {
namespace {

constexpr const char* kUsage =
    "usage: glyph_dictionary_builder font --font FILE [--family NAME | --face N] --size PIXELS\n"
    "           [--anti-aliased [--threshold 1-255]] [--characters SETS | --characters-file FILE]\n"
    "           --output FILE\n"
    "       glyph_dictionary_builder learn --screenshot FILE.bmp --text TEXT --colours DESCRIPTION\n"
    "           --dictionary FILE\n"
    "SETS: default, gb2312-1, gb2312-2, ascii, punctuation, joined by \",\"\n";

// One parsed command line, with options keyed by their full name including the dashes. A flag is
// stored with an empty value, so has is the way to test it. get throws when the option is absent;
// callers either require the option first or ask has.
struct Arguments {
    std::string mode;
    std::map<std::string, std::string> values;
    bool has(const std::string& name) const { return values.count(name) != 0; }
    const std::string& get(const std::string& name) const { return values.at(name); }
};

// Options with a value, and flags without one, of each mode.
const std::map<std::string, std::pair<std::vector<std::string>, std::vector<std::string>>> kModes = {
    {"font", {{"--font", "--family", "--face", "--size", "--threshold", "--characters", "--characters-file", "--output"},
              {"--anti-aliased"}}},
    {"learn", {{"--screenshot", "--text", "--colours", "--dictionary"}, {}}},
};

// Checks only the mode, the option names and that values are present; what the values mean is left
// to runFont and runLearn. On an empty result, why holds the reason.
std::optional<Arguments> parseArguments(const std::vector<std::string>& arguments, std::string& why) {
    if (arguments.empty() || !kModes.count(arguments[0])) {
        why = arguments.empty() ? "no mode given" : "unknown mode \"" + arguments[0] + "\"";
        return std::nullopt;
    }
    Arguments parsed;
    parsed.mode = arguments[0];
    const auto& [withValue, flags] = kModes.at(parsed.mode);
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        const std::string& name = arguments[i];
        const bool isFlag = std::find(flags.begin(), flags.end(), name) != flags.end();
        const bool takesValue = std::find(withValue.begin(), withValue.end(), name) != withValue.end();
        if (!isFlag && !takesValue) {
            why = "unknown option \"" + name + "\"";
            return std::nullopt;
        }
        // A repeated option is an error, so neither value silently wins over the other.
        if (parsed.has(name)) {
            why = "\"" + name + "\" given twice";
            return std::nullopt;
        }
        if (isFlag) {
            parsed.values[name] = "";
        } else {
            if (i + 1 >= arguments.size()) {
                why = "\"" + name + "\" needs a value";
                return std::nullopt;
            }
            // Stepping i here keeps the value from being read as the next option name. The next
            // word is taken whatever it looks like: in "--size --output", "--output" becomes the
            // size, which parseInt later rejects.
            parsed.values[name] = arguments[++i];
        }
    }
    return parsed;
}

// The whole text must be a number from low to high. For "12px" stoi stops with used at 2 of 4
// characters, so the result is false; text without digits or too large for an int makes it throw,
// which also gives false. value may already be overwritten on false (300 against a limit of 255),
// so use it only after true.
bool parseInt(const std::string& text, int low, int high, int& value) {
    try {
        std::size_t used = 0;
        value = std::stoi(text, &used);
        return used == text.size() && value >= low && value <= high;
    } catch (const std::exception&) {
        return false;
    }
}

int runFont(const Arguments& args, std::ostream& out, std::ostream& err) {
    for (const char* required : {"--font", "--size", "--output"})
        if (!args.has(required)) {
            err << "font: " << required << " is required\n" << kUsage;
            return 2;
        }
    if (args.has("--family") && args.has("--face")) {
        err << "font: give --family or --face, not both\n" << kUsage;
        return 2;
    }
    if (args.has("--characters") && args.has("--characters-file")) {
        err << "font: give --characters or --characters-file, not both\n" << kUsage;
        return 2;
    }
    int size = 0, faceIndex = 0;
    FontGlyphOptions options;
    options.antiAliased = args.has("--anti-aliased");
    if (!parseInt(args.get("--size"), 1, 256, size)) {
        err << "font: --size must be a number of pixels from 1 to 256\n";
        return 2;
    }
    if (args.has("--face") && !parseInt(args.get("--face"), 0, 65535, faceIndex)) {
        err << "font: --face must be a face number\n";
        return 2;
    }
    if (args.has("--threshold")) {
        if (!options.antiAliased) {
            err << "font: --threshold applies to --anti-aliased only\n";
            return 2;
        }
        if (!parseInt(args.get("--threshold"), 1, 255, options.threshold)) {
            err << "font: --threshold must be 1 to 255\n";
            return 2;
        }
    }

    std::string error;
    std::optional<std::vector<std::string>> characters;
    if (args.has("--characters-file")) {
        const common::RegularFileRead text =
            common::readRegularFile(args.get("--characters-file"), common::kMaxTextFileBytes);
        if (!text.ok()) {
            err << "font: cannot read " << text.why << "\n";
            return 1;
        }
        characters = characterSetFromText(text.bytes, &error);
    } else {
        characters = characterSetByNames(args.has("--characters") ? args.get("--characters") : "default", &error);
    }
    if (!characters) {
        err << "font: " << error << "\n";
        return 1;
    }

    auto face = args.has("--family") ? FontFace::openFamily(args.get("--font"), args.get("--family"), &error)
                                     : FontFace::open(args.get("--font"), faceIndex, &error);
    if (!face || !face->setPixelSize(size, &error)) {
        err << "font: " << error << "\n";
        return 1;
    }
    BuildReport report;
    GlyphDictionary dictionary;
    try {
        dictionary = buildDictionary(*face, *characters, options, &report);
    } catch (const std::invalid_argument& e) {
        err << "font: " << e.what() << "\n";
        return 1;
    }
    if (dictionary.empty()) {
        err << "font: the face draws none of the characters\n";
        return 1;
    }
    if (!dictionary.save(args.get("--output"), &error)) {
        err << "font: " << error << "\n";
        return 1;
    }
    out << "glyph dictionary " << args.get("--output") << ": " << report.added << " glyphs from \""
        << face->familyName() << "\" (face " << face->faceIndex() << ") at " << size << " pixels, "
        << (face->usesBitmapStrike() ? "its built-in bitmaps" : options.antiAliased ? "anti-aliased outlines" : "outlines")
        << "; " << report.missing << " missing, " << report.blank << " blank, " << report.duplicates
        << " drawn like an earlier character\n";
    return 0;
}

// Adds to a dictionary that may already exist: load, learn, merge, then save to the same path.
int runLearn(const Arguments& args, std::ostream& out, std::ostream& err) {
    for (const char* required : {"--screenshot", "--text", "--colours", "--dictionary"})
        if (!args.has(required)) {
            err << "learn: " << required << " is required\n" << kUsage;
            return 2;
        }
    std::string error;
    auto colours = ColourDescription::parse(args.get("--colours"), &error);
    if (!colours) {
        err << "learn: " << error << "\n";
        return 2;
    }
    // The command line gives UTF-8, while learnGlyphs is handed the text in code page 936. A
    // character without a code there fails the conversion and counts as a bad argument.
    EncodingConverter toCp936("CP936", "UTF-8");
    const auto text = toCp936.convert(args.get("--text"));
    if (!text) {
        err << "learn: the text is not UTF-8 that code page 936 can hold\n";
        return 2;
    }
    common::Picture screenshot;
    try {
        screenshot = common::readBmpFile(args.get("--screenshot"));
    } catch (const common::Error& e) {
        err << "learn: " << args.get("--screenshot") << ": " << e.what() << "\n";
        return 1;
    }
    const std::string& dictionaryPath = args.get("--dictionary");
    GlyphDictionary dictionary;
    std::error_code ec;
    // The error_code form does not throw. With no file there, the dictionary starts empty and the
    // save creates it.
    if (std::filesystem::exists(dictionaryPath, ec)) {
        auto loaded = GlyphDictionary::load(dictionaryPath, &error);
        // An existing file that does not load ends the run, so the save below cannot overwrite it.
        if (!loaded) {
            err << "learn: " << error << "\n";
            return 1;
        }
        dictionary = std::move(*loaded);
    }
    auto glyphs = learnGlyphs(screenshot, *colours, *text, &error);
    if (!glyphs) {
        err << "learn: " << error << "\n";
        return 1;
    }
    int added = 0, known = 0;
    for (auto& glyph : *glyphs) {
        // The lookup runs against the growing dictionary, so it also sees glyphs added earlier in
        // this loop. It must come before the move below, which gives the glyph away.
        if (dictionary.contains(glyph)) {
            ++known;
            continue;
        }
        try {
            dictionary.add(std::move(glyph));
        } catch (const std::invalid_argument& e) {
            // Glyphs added before this point exist only in memory and are dropped with it; the
            // file gets all the new glyphs or none.
            err << "learn: " << e.what() << "\n";
            return 1;
        }
        ++added;
    }
    if (!dictionary.save(dictionaryPath, &error)) {
        err << "learn: " << error << "\n";
        return 1;
    }
    out << "glyph dictionary " << dictionaryPath << ": learnt " << added << " glyphs, " << known
        << " already known, " << dictionary.glyphs().size() << " in all\n";
    return 0;
}

}  // namespace

int runDictionaryBuilder(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
    std::string why;
    auto args = parseArguments(arguments, why);
    if (!args) {
        err << why << "\n" << kUsage;
        return 2;
    }
    // parseArguments lets through only the modes in kModes, so whatever is not "font" is "learn"
    // here. A third mode in that table needs its own branch, or it would run as learn.
    return args->mode == "font" ? runFont(*args, out, err) : runLearn(*args, out, err);
}

}  // namespace plugin::builder
