/*
 * Builds the image-search address in UTF-8: the code page 936 word is converted first, because the
 * suffix is a UTF-8 literal.
 */
#include "console/search/search_address.h"

#include "common/program_seams.h"
#include "common/text936.h"

namespace console {

std::optional<std::string> searchAddress(std::string_view host, std::string_view wordCp936, bool simpleDrawings) {
    std::string word = common::cp936ToUtf8(wordCp936);
    if (simpleDrawings) word += "简笔画";
    return common::searchAddress(host, word);
}

}  // namespace console
