#include "console/window/page_engine_choice.h"

#include "platform/errors.h"

namespace console {

platform::PageEngine choosePageEngine(const common::Settings& settings,
                                      const std::function<platform::PageEngine()>& makeWeb) {
    const std::optional<std::string> value = settings.value(common::Settings::kPageEngine);
    if (value && *value != "web" && *value != "static")
        platform::reportError("setting page_engine: \"" + *value + "\" is neither web nor static; static is used");
    if (value == "web" && makeWeb) return makeWeb();
    return platform::staticPageEngine();
}

}  // namespace console
