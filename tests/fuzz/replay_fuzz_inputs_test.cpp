// The kept inputs of every fuzz target, run through that target's checks: a reader that crashes
// or breaks a check on one fails here (under ASan in the sanitizer build, where an out-of-bounds
// read is caught as the fuzzer caught it).
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" {
// C linkage keeps these names unmangled, so each definition must also be extern "C" with this
// exact signature for the linker to match it.
int zorvex_replay_bmp(const std::uint8_t*, std::size_t);
int zorvex_replay_jpeg(const std::uint8_t*, std::size_t);
int zorvex_replay_page(const std::uint8_t*, std::size_t);
int zorvex_replay_page_pictures(const std::uint8_t*, std::size_t);
int zorvex_replay_mail(const std::uint8_t*, std::size_t);
int zorvex_replay_glyph_dictionary(const std::uint8_t*, std::size_t);
int zorvex_replay_text(const std::uint8_t*, std::size_t);
int zorvex_replay_page_charset(const std::uint8_t*, std::size_t);
#ifdef ZORVEX_WEB_ANSWERS
// Declared under the same condition as the matching entries in the Targets list below, so a build
// without ZORVEX_WEB_ANSWERS does not ask the linker for them.
int zorvex_replay_live_document(const std::uint8_t*, std::size_t);
int zorvex_replay_settle_probe(const std::uint8_t*, std::size_t);
int zorvex_replay_cookie_lines(const std::uint8_t*, std::size_t);
#endif
int zorvex_replay_notice(const std::uint8_t*, std::size_t);
int zorvex_replay_portal_response(const std::uint8_t*, std::size_t);
int zorvex_replay_web_address(const std::uint8_t*, std::size_t);
int zorvex_replay_x11_properties(const std::uint8_t*, std::size_t);
int zorvex_replay_settings(const std::uint8_t*, std::size_t);
int zorvex_replay_palette(const std::uint8_t*, std::size_t);
}

namespace {

namespace fs = std::filesystem;

// One target to replay. The name does two jobs: "bmp" selects the folder bmp_seeds and also
// becomes the suffix of the test's name.
struct Target {
    const char* name;
    int (*entry)(const std::uint8_t*, std::size_t);
};

class KeptInputs : public ::testing::TestWithParam<Target> {};

// Binary mode keeps line endings as stored, and istreambuf_iterator, unlike istream_iterator, does
// not skip whitespace. A file that cannot be opened reads as an empty vector.
std::vector<std::uint8_t> bytesOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST_P(KeptInputs, RunThroughTheTargetsChecks) {
    const fs::path folder = fs::path(ZORVEX_FUZZ_DIR) / (std::string(GetParam().name) + "_seeds");
    // Stops here when the folder is missing, since the throwing directory_iterator below would
    // otherwise end the test with an exception instead of this message.
    ASSERT_TRUE(fs::is_directory(folder)) << folder;
    int replayed = 0;
    for (const fs::directory_entry& file : fs::directory_iterator(folder)) {
        if (!file.is_regular_file()) continue;
        // Adds the input's file name to each failure reported during this pass of the loop,
        // including one raised after the entry has returned.
        SCOPED_TRACE(file.path().filename().string());
        const std::vector<std::uint8_t> bytes = bytesOf(file.path());
        // The exact size, so that a read past the input's end is one past the allocation.
        auto exact = std::make_unique<std::uint8_t[]>(bytes.size());
        // A vector may own more capacity than its size, which would hide a short overrun. An empty
        // file still gives a valid, non-null pointer, passed with size 0.
        std::copy(bytes.begin(), bytes.end(), exact.get());
        // EXPECT rather than ASSERT, so one failing input does not keep the rest of the folder
        // from being replayed.
        EXPECT_EQ(GetParam().entry(exact.get(), bytes.size()), 0);
        ++replayed;
    }
    // Without this count an empty folder would pass with nothing checked. Subfolders and other
    // non-regular entries do not add to it.
    EXPECT_GT(replayed, 0) << "no inputs kept in " << folder;
}

// The last argument names each instance after its target. GoogleTest needs those names to be
// unique and made of letters, digits and underscores, so a new target's name must keep to that.
INSTANTIATE_TEST_SUITE_P(Targets, KeptInputs,
                         ::testing::Values(Target{"bmp", zorvex_replay_bmp}, Target{"jpeg", zorvex_replay_jpeg},
                                           Target{"page", zorvex_replay_page},
                                           Target{"page_pictures", zorvex_replay_page_pictures},
                                           Target{"mail", zorvex_replay_mail},
                                           Target{"glyph_dictionary", zorvex_replay_glyph_dictionary},
                                           Target{"text", zorvex_replay_text},
                                           Target{"palette", zorvex_replay_palette},
                                           Target{"settings", zorvex_replay_settings},
                                           Target{"x11_properties", zorvex_replay_x11_properties},
                                           Target{"notice", zorvex_replay_notice},
                                           Target{"portal_response", zorvex_replay_portal_response},
                                           Target{"web_address", zorvex_replay_web_address},
                                           Target{"page_charset", zorvex_replay_page_charset}
#ifdef ZORVEX_WEB_ANSWERS
                                           ,
                                           Target{"live_document", zorvex_replay_live_document},
                                           Target{"settle_probe", zorvex_replay_settle_probe},
                                           Target{"cookie_lines", zorvex_replay_cookie_lines}
#endif
                                           ),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
