// "打开帮助说明" opens "更新说明.txt" in the working folder, and the programs run from their own
// folder: the notes ship there, in Chinese, and guide a new player through every hotkey.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "drawtool/window/texts.h"

namespace {

std::string notesText() {
    const std::filesystem::path path =
        std::filesystem::path(ZORVEX_BIN_DIR) / std::filesystem::u8path(drawtool::texts::kNotesFile.toStdString());
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

bool validUtf8(const std::string& text) {
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        const int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        if (extra < 0 || i + extra >= text.size()) return false;
        for (int k = 1; k <= extra; ++k)
            if ((static_cast<unsigned char>(text[i + k]) >> 6) != 2) return false;
        i += 1 + extra;
    }
    return true;
}

TEST(NotesFile, ShipsBesideTheProgramAsChineseText) {
    const std::string text = notesText();
    ASSERT_FALSE(text.empty()) << "no 更新说明.txt beside the programs";
    EXPECT_TRUE(validUtf8(text));
    EXPECT_NE(text.find("更新说明"), std::string::npos);
    EXPECT_NE(text.find(drawtool::texts::kVersion.toStdString()), std::string::npos);
}

TEST(NotesFile, GuidesThroughEveryHotkeyAndTheHandOff) {
    const std::string text = notesText();
    for (const char* mention : {"F4", "F2", "F3", "Alt+2", "Ctrl+1", "Ctrl+2", "F1", "F5", "F6", "timu.bmp",
                                "F6截图后处理", "↖图片转到绘画窗口", "启动游戏", "打开", "网络搜图", "屏幕切图"})
        EXPECT_NE(text.find(mention), std::string::npos) << mention;
    // The keys' own lines, one per global key, so that none is only named in passing.
    for (const char* line : {"\n  F4 ", "\n  F2 ", "\n  F3 ", "\n  Alt+2 ", "\n  Ctrl+1 ", "\n  Ctrl+2 "})
        EXPECT_NE(text.find(line), std::string::npos) << line;
}

}  // namespace
