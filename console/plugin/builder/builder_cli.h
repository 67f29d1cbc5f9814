#pragma once
// The dictionary builder's command line, as a library so that tests run it in process.
//
//   glyph_dictionary_builder font --font FILE [--family NAME | --face N] --size PIXELS
//       [--anti-aliased [--threshold 1-255]] [--characters SETS | --characters-file FILE]
//       --output FILE
//     Builds a dictionary from a font face. SETS: names joined by "," from default, gb2312-1,
//     gb2312-2, ascii, punctuation (default: GB2312 levels 1 and 2, ASCII and the full-width
//     punctuation). A face's built-in bitmaps of that size are used where it has them.
//
//   glyph_dictionary_builder learn --screenshot FILE.bmp --text TEXT --colours DESCRIPTION
//       --dictionary FILE
//     Learns the glyphs of a screenshot of one text line that shows TEXT (UTF-8) and adds
//     them to the dictionary file, which is made when it does not exist.
#include <ostream>
#include <string>
#include <vector>

namespace plugin::builder {

// The exit status: 0 done, 1 failed (a line on err says why), 2 bad arguments (with the usage).
int runDictionaryBuilder(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);

}  // namespace plugin::builder
