// The setting page_engine chooses the engine of the console's page control.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/window/page_engine_choice.h"
#include "platform/errors.h"

namespace {

// Each settings text goes through choosePageEngine with a sink that records errors and a maker
// that counts its calls, so the engine, the number of makes and the exact message are checked
// together.
TEST(PageEngineChoice, TheSettingChoosesTheEngineAndTheWebEngineIsTheDefault) {
    struct Case { const char* settings; bool web; const char* reported; };
    const Case cases[] = {
        {"", true, nullptr},
        {"page_engine = web", true, nullptr},
        {"page_engine = static", false, nullptr},
        // Unknown: said so, naming the engine that really runs.
        {"page_engine = chromium", true, "setting page_engine: \"chromium\" is neither web nor static; web is used"},
        // Bytes that are no text are shown, not printed raw; well-formed text stays as it is.
        {"page_engine = w\xff\x01" "b\xe7\xbd\x91", true,
         "setting page_engine: \"w\\xFF\\x01b\xe7\xbd\x91\" is neither web nor static; web is used"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> errors;
        platform::setErrorSink([&](const std::string& m) { errors.push_back(m); });
        // The static case expects an engine that differs from this one, so the check relies on
        // staticPageEngine() giving a separate object on each call.
        const platform::PageEngine web = platform::staticPageEngine();  // stands for the web engine
        int made = 0;
        const platform::PageEngine chosen =
            console::choosePageEngine(common::Settings::fromText(c.settings), [&] { ++made; return web; });
        // The sink refers to this turn's `errors`, so it is taken away before the ASSERT below can
        // leave the test and before the vector ends.
        platform::setErrorSink({});
        ASSERT_TRUE(chosen) << c.settings;
        EXPECT_EQ(chosen == web, c.web) << c.settings;
        EXPECT_EQ(made, c.web ? 1 : 0) << c.settings;
        if (c.reported) EXPECT_EQ(errors, std::vector<std::string>{c.reported}) << c.settings;
        else EXPECT_TRUE(errors.empty()) << c.settings;
    }
}

TEST(PageEngineChoice, AProgramWithoutTheWebEngineLoadsWithTheStaticOne) {
    // An empty maker stands for a program without the web engine. The static engine steps in even
    // where the setting asks for web.
    EXPECT_TRUE(console::choosePageEngine(common::Settings::fromText(""), {}));
    EXPECT_TRUE(console::choosePageEngine(common::Settings::fromText("page_engine = web"), {}));
    std::vector<std::string> errors;
    platform::setErrorSink([&](const std::string& m) { errors.push_back(m); });
    // The message names the engine that runs, so here it ends with "static is used".
    EXPECT_TRUE(console::choosePageEngine(common::Settings::fromText("page_engine = chromium"), {}));
    platform::setErrorSink({});
    EXPECT_EQ(errors, std::vector<std::string>{
                          "setting page_engine: \"chromium\" is neither web nor static; static is used"});
}

}  // namespace
