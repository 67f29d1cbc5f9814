/*
 * Looks up windows through the backend and numbers message names from one table shared by the
 * whole process. sendMessageTimeout accepts a single registered message and passes the window to
 * answerPageDocumentRequest, whose token becomes the result.
 */
#include "platform/windows.h"

#include <map>
#include <mutex>

#include "common/program_seams.h"
#include "platform/page_documents.h"
#include "src/internal.h"

namespace platform {
namespace {
struct MessageTable {
    std::mutex mutex;
    std::map<std::string, std::uint32_t, std::less<>> numbers;
    // Wider than 16 bits so that it can step past 0xFFFF and stay there: the first name gets
    // 0xC000, the second 0xC001.
    std::uint32_t next = 0xC000;
};

MessageTable& messageTable() {
    static MessageTable table;
    return table;
}
}  // namespace

WindowHandle windowFromPoint(int x, int y) { return backend().windowFromPoint(Point{x, y}); }

// An empty class name or title matches any window, so two empty ones return the first window
// found.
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
    // Zero is refused separately because registerWindowMessage also returns 0 when its numbers run
    // out, and the two would compare equal.
    if (!isWindow(window) || message == 0 || message != registerWindowMessage(common::seams::kPageDocumentRequest))
        return false;
    std::uintptr_t token = answerPageDocumentRequest(window);
    if (token == 0) return false;
    if (result) *result = token;
    return true;
}

}  // namespace platform
