// fuzz_settings: the settings file and what is read from its values. The first line is a store
// ("key = value"), the rest a settings file. The file is read; the store's line rewrite keeps
// every other key's value and gives the stored one, and doing it twice changes nothing more; the
// hotkey settings and the 自定义 edition's areas, colours and font size are read from the file,
// and what they read is written back and read again the same.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/ascii_text.h"
#include "common/settings.h"
#include "console/question_reading/custom_edition.h"
#include "drawtool/state/hotkey_settings.h"

namespace {

void check(bool holds) {
    if (!holds) __builtin_trap();
}

// A key and value storeSettingInFile takes, as it takes them.
bool storable(std::string_view key, std::string_view value) {
    return !key.empty() && key.find_first_of("=\r\n") == std::string_view::npos && key.front() != ';' &&
           key.front() != '#' && key.front() != '[' && value.find_first_of("\r\n") == std::string_view::npos;
}

void checkStore(std::string_view text, std::string_view store) {
    const std::size_t equals = store.find('=');
    if (equals == std::string_view::npos) return;
    const std::string_view key = common::trimBlanks(store.substr(0, equals));
    const std::string_view value = common::trimBlanks(store.substr(equals + 1));
    if (!storable(key, value)) return;
    const std::string written = common::settingsTextWithValue(text, key, value);
    const common::Settings before = common::Settings::fromText(text);
    const common::Settings after = common::Settings::fromText(written);
    check(after.value(key) == (value.empty() ? std::nullopt : std::optional<std::string>(value)));
    // Every other key keeps its value: every key the rewritten file sets, the old one set alike.
    std::string_view rest = written;
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        const std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
        const std::size_t at = line.find('=');
        if (at == std::string_view::npos) continue;
        const std::string_view other = common::trimBlanks(line.substr(0, at));
        if (other.empty() || other == key) continue;
        check(after.value(other) == before.value(other));
    }
    check(common::settingsTextWithValue(written, key, value) == written);
}

void checkHotkeys(const common::Settings& settings) {
    const drawtool::HotKeySetup setup = drawtool::configuredHotKeys(settings);
    for (const drawtool::ConfiguredHotKey& hotkey : setup.hotkeys) {
        check(drawtool::parseKeyCombination(hotkey.name) == hotkey.keys);
        check(drawtool::actionForPress(setup, hotkey.keys).has_value());
    }
    for (const drawtool::HotKeyActionInfo& action : drawtool::hotKeyActions()) {
        const std::optional<std::string> text = settings.value(action.setting);
        if (!text) continue;
        if (const auto keys = drawtool::parseKeyCombination(*text))
            check(drawtool::parseKeyCombination(drawtool::keyCombinationName(*keys)) == keys);
    }
}

void checkCustomEdition(const common::Settings& settings) {
    using namespace console::question_reading;
    const CustomEdition edition = CustomEditionFrom(settings);
    for (const auto& area : {edition.questionArea, edition.giveUpArea}) {
        if (!area) continue;
        check(area->x1 >= 0 && area->y1 >= 0 && area->x1 < area->x2 && area->y1 < area->y2);
        check(ParseGameArea(GameAreaText(*area)) == area);
        const GameArea around = GiveUpSearchArea(*area);
        check(around.x1 <= area->x1 && around.y1 <= area->y1 && around.x2 >= area->x2 && around.y2 >= area->y2);
    }
    check(edition.fontSize >= 6 && edition.fontSize <= 96);
    (void)FieldColourOf(edition.textColours);
    (void)QuestionWordAfterPrefix(edition.prefix, edition.prefix);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t lineEnd = input.find('\n');
    const std::string_view store = input.substr(0, lineEnd);
    const std::string_view text = lineEnd == std::string_view::npos ? std::string_view{} : input.substr(lineEnd + 1);
    checkStore(text, store);
    const common::Settings settings = common::Settings::fromText(text);
    checkHotkeys(settings);
    checkCustomEdition(settings);
    // Loose values read as the parsers read them, whatever key they sit under.
    (void)common::parseYesNo(store);
    (void)drawtool::parseKeyCombination(store);
    (void)console::question_reading::ParseGameArea(store);
    (void)console::question_reading::ParseColour(store);
    return 0;
}
