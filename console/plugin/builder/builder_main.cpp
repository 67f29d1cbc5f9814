// glyph_dictionary_builder: builds the text recogniser's dictionary from a font, or learns glyphs
// from a screenshot; see builder_cli.h.
#include <iostream>

#include "console/plugin/builder/builder_cli.h"

int main(int argc, char** argv) {
    return plugin::builder::runDictionaryBuilder(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
