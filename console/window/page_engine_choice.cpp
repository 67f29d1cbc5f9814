#include "console/window/page_engine_choice.h"

#include "platform/errors.h"

namespace console {

platform::PageEngine choosePageEngine(const common::Settings& settings,
                                      const std::function<platform::PageEngine()>& makeWeb) {
    const std::optional<std::string> value = settings.value(common::Settings::kPageEngine);
    if (value && *value != "web" && *value != "static")
        platform::reportError("setting page_engine: \"" + *value + "\" is neither web nor static; static is used");
    // Result pages build their picture lists with scripts: only the web engine shows what a
    // browser shows, so it is the default wherever the program has it.
    if (value != "static" && makeWeb) return makeWeb();
    return platform::staticPageEngine();
}

}  // namespace console
