// The setting page_engine chooses the engine of the console's page control.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/window/page_engine_choice.h"
#include "platform/errors.h"

namespace {

TEST(PageEngineChoice, TheSettingChoosesTheEngineAndTheWebEngineIsTheDefault) {
    struct Case { const char* settings; bool web; bool reported; };
    const Case cases[] = {
        {"", true, false},
        {"page_engine = web", true, false},
        {"page_engine = static", false, false},
        {"page_engine = chromium", true, true},  // unknown: said so, and the default is used
    };
    for (const Case& c : cases) {
        std::vector<std::string> errors;
        platform::setErrorSink([&](const std::string& m) { errors.push_back(m); });
        const platform::PageEngine web = platform::staticPageEngine();  // stands for the web engine
        int made = 0;
        const platform::PageEngine chosen =
            console::choosePageEngine(common::Settings::fromText(c.settings), [&] { ++made; return web; });
        platform::setErrorSink({});
        ASSERT_TRUE(chosen) << c.settings;
        EXPECT_EQ(chosen == web, c.web) << c.settings;
        EXPECT_EQ(made, c.web ? 1 : 0) << c.settings;
        EXPECT_EQ(!errors.empty(), c.reported) << c.settings;
    }
}

TEST(PageEngineChoice, AProgramWithoutTheWebEngineLoadsWithTheStaticOne) {
    EXPECT_TRUE(console::choosePageEngine(common::Settings::fromText(""), {}));
    EXPECT_TRUE(console::choosePageEngine(common::Settings::fromText("page_engine = web"), {}));
}

}  // namespace
