#include "platform/hotkeys.h"

#include <charconv>
#include <map>
#include <mutex>
#include <string>

#include "src/internal.h"

namespace platform {
namespace {

struct AtomEntry {
    std::string text;
    int references = 0;
};

// Atoms are process-wide, as the system's global atom table is one per desktop session.
struct AtomTable {
    std::mutex lock;
    std::map<Atom16, AtomEntry> entries;
    Atom16 next = 0xC000;
};

AtomTable& atoms() {
    static AtomTable table;
    return table;
}

// "#123" below 0xC000 names an integer atom: its value is the number.
bool integerAtom(std::string_view text, Atom16& value) {
    if (text.size() < 2 || text.front() != '#') return false;
    text.remove_prefix(1);
    unsigned number = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (ec != std::errc() || end != text.data() + text.size()) return false;
    if (number == 0 || number >= 0xC000) return false;
    value = static_cast<Atom16>(number);
    return true;
}

HotKeyHandler& handlerSlot() {
    static HotKeyHandler handler;
    return handler;
}

}  // namespace

Atom16 globalAddAtom(std::string_view text) {
    if (text.empty()) return 0;
    Atom16 number = 0;
    if (integerAtom(text, number)) return number;
    AtomTable& t = atoms();
    std::lock_guard guard(t.lock);
    for (auto& [atom, entry] : t.entries) {
        if (entry.text == text) {
            ++entry.references;
            return atom;
        }
    }
    // Reuse freed values so the 16-bit range never runs out.
    for (unsigned tries = 0; tries < 0x4000; ++tries) {
        Atom16 candidate = t.next;
        t.next = t.next == 0xFFFF ? 0xC000 : static_cast<Atom16>(t.next + 1);
        if (!t.entries.count(candidate)) {
            t.entries.emplace(candidate, AtomEntry{std::string(text), 1});
            return candidate;
        }
    }
    return 0;
}

Atom16 globalDeleteAtom(Atom16 atom) {
    if (atom != 0 && atom < 0xC000) return 0;  // integer atoms are never stored
    AtomTable& t = atoms();
    std::lock_guard guard(t.lock);
    auto found = t.entries.find(atom);
    if (found == t.entries.end()) return atom;
    if (--found->second.references == 0) t.entries.erase(found);
    return 0;
}

void setHotKeyHandler(HotKeyHandler handler) { handlerSlot() = std::move(handler); }

void deliverHotKey(WindowHandle window, int id, std::uint32_t lParam) {
    // A copy: the handler may replace itself while it runs (a drawing runs inside it).
    HotKeyHandler handler = handlerSlot();
    if (handler) handler(window, id, lParam);
}

}  // namespace platform
