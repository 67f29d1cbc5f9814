/*
 * Lists the browser windows of the whole desktop first, then takes each one's document in turn and
 * looks for the text in its location, converted to code page 936. The first match ends the search.
 */
#include "picsearch/page_open_check.h"

#include "common/text936.h"
#include "picsearch/capture/browser_windows.h"
#include "picsearch/capture/page_capture.h"

namespace picsearch {

bool ListServerWindows(platform::WindowHandle parent, std::vector<platform::WindowHandle>& list) {
    walkServerWindows(parent, {}, [&](platform::WindowHandle window) {
        list.push_back(window);
        return true;
    });
    return !list.empty();
}

std::string ReadPageAddress(const platform::ObjectRef& document) {
    return common::utf8ToCp936(platform::getProperty(document, "location").toText());
}

int PageIsOpen(std::string_view text) {
    std::vector<platform::WindowHandle> servers;
    ListServerWindows(0, servers);
    for (platform::WindowHandle server : servers) {
        platform::ObjectRef document = GetPageDocument(server);
        if (!document) continue;
        std::string address = ReadPageAddress(document);
        // Only the copied address is needed from here on, so this reference to the page is dropped
        // before the comparison.
        document.reset();
        if (common::occursIn(address, text)) return 1;
    }
    return 0;
}

}  // namespace picsearch
