#include "picsearch/page_test.h"

#include "common/text936.h"
#include "picsearch/capture/page_capture.h"
#include "platform/windows.h"

namespace picsearch {

bool ListServerWindows(platform::WindowHandle parent, std::vector<platform::WindowHandle>& list) {
    for (platform::WindowHandle child = platform::findChildWindow(parent, 0); child != 0;
         child = platform::findChildWindow(parent, child)) {
        if (platform::windowClassName(child) == "Internet Explorer_Server") list.push_back(child);
        ListServerWindows(child, list);
    }
    return !list.empty();
}

std::string ReadPageAddress(const platform::ObjectRef& document) {
    return common::utf8ToCp936(platform::getProperty(document, "location").toText());
}

int PageIsOpen(std::string_view text) {
    std::vector<platform::WindowHandle> servers;
    ListServerWindows(0, servers);
    for (platform::WindowHandle server : servers) {
        platform::ObjectRef document = pagecapture::GetPageDocument(server);
        if (!document) continue;
        std::string address = ReadPageAddress(document);
        document.reset();
        if (common::occursIn(address, text)) return 1;
    }
    return 0;
}

}  // namespace picsearch
