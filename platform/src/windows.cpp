#include "platform/windows.h"

#include <map>
#include <mutex>

#include "memory/memory_windows.h"
#include "platform/backend.h"
#include "platform/page_documents.h"
#include "x11/x11_windows.h"

namespace platform {
namespace {
bool onX11() { return activeBackend() == BackendKind::X11; }
bool onMemory() { return activeBackend() == BackendKind::Memory; }

struct MessageTable {
    std::mutex mutex;
    std::map<std::string, std::uint32_t, std::less<>> numbers;
    std::uint32_t next = 0xC000;
};

MessageTable& messageTable() {
    static MessageTable table;
    return table;
}
}  // namespace

WindowHandle findChildWindow(WindowHandle parent, WindowHandle after) {
    if (onX11()) return x11::findChildWindow(parent, after);
    if (onMemory()) return memory::findChildWindow(parent, after);
    return 0;
}

bool isWindow(WindowHandle window) {
    if (onX11()) return x11::isWindow(window);
    if (onMemory()) return memory::isWindow(window);
    return false;
}

std::string windowClassName(WindowHandle window) {
    if (onX11()) return x11::windowClassName(window);
    if (onMemory()) return memory::windowClassName(window);
    return {};
}

std::string windowTitle(WindowHandle window) {
    if (onX11()) return x11::windowTitle(window);
    if (onMemory()) return memory::windowTitle(window);
    return {};
}

bool setWindowTitle(WindowHandle window, std::string_view utf8) {
    if (onX11()) return x11::setWindowTitle(window, utf8);
    if (onMemory()) return memory::setWindowTitle(window, utf8);
    return false;
}

std::uint32_t windowProcessId(WindowHandle window) {
    if (onX11()) return x11::windowProcessId(window);
    if (onMemory()) return memory::windowProcessId(window);
    return 0;
}

WindowHandle findTopLevelWindow(std::string_view className, std::string_view title) {
    for (WindowHandle w = findChildWindow(0, 0); w != 0; w = findChildWindow(0, w)) {
        if (!className.empty() && windowClassName(w) != className) continue;
        if (!title.empty() && windowTitle(w) != title) continue;
        return w;
    }
    return 0;
}

std::uint32_t registerWindowMessage(std::string_view name) {
    if (name.empty()) return 0;
    MessageTable& table = messageTable();
    std::lock_guard lock(table.mutex);
    auto it = table.numbers.find(name);
    if (it != table.numbers.end()) return it->second;
    if (table.next > 0xFFFF) return 0;  // the range of registered messages is used up
    std::uint32_t number = table.next++;
    table.numbers.emplace(std::string(name), number);
    return number;
}

bool sendMessageTimeout(WindowHandle window, std::uint32_t message, std::uintptr_t, std::intptr_t,
                        unsigned, unsigned, std::uintptr_t* result) {
    if (result) *result = 0;
    if (!isWindow(window) || message == 0 || message != registerWindowMessage("WM_HTML_GETOBJECT"))
        return false;
    std::uintptr_t token = answerPageDocumentRequest(window);
    if (token == 0) return false;
    if (result) *result = token;
    return true;
}

}  // namespace platform
