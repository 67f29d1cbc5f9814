#include "console/window/page_engine_choice.h"

#include "platform/errors.h"

namespace console {

platform::PageEngine choosePageEngine(const common::Settings& settings,
                                      const std::function<platform::PageEngine()>& makeWeb) {
    const std::optional<std::string> value = settings.value(common::Settings::kPageEngine);
    if (value == "static") return platform::staticPageEngine();
    if (value && *value != "web")
        platform::reportError("setting page_engine: \"" + *value + "\" is neither web nor static; web is used");
    return makeWeb ? makeWeb() : platform::staticPageEngine();
}

}  // namespace console
