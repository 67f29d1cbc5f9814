#include "x11/x11_hotkeys.h"

#include <X11/XKBlib.h>
#include <X11/keysym.h>

#include <algorithm>
#include <vector>

#include "platform/hotkeys.h"
#include "src/internal.h"
#include "x11/x11_connection.h"

namespace platform::x11 {
namespace {

HotKeyState& hotkeys() { return state().hotkeys; }

KeySym keysymFor(std::uint32_t vk) {
    if (vk >= 0x70 && vk <= 0x87) return XK_F1 + (vk - 0x70);
    if (vk >= '0' && vk <= '9') return XK_0 + (vk - '0');
    if (vk >= 'A' && vk <= 'Z') return XK_a + (vk - 'A');
    return NoSymbol;
}

unsigned maskFor(std::uint32_t modifiers) {
    unsigned mask = 0;
    if (modifiers & kModAlt) mask |= Mod1Mask;
    if (modifiers & kModControl) mask |= ControlMask;
    if (modifiers & kModShift) mask |= ShiftMask;
    if (modifiers & kModWin) mask |= Mod4Mask;
    return mask;
}

unsigned numLockMask(Display* d) {
    unsigned mask = 0;
    KeyCode numLock = XKeysymToKeycode(d, XK_Num_Lock);
    XModifierKeymap* map = XGetModifierMapping(d);
    if (!map) return 0;
    for (int modifier = 0; modifier < 8 && numLock; ++modifier)
        for (int k = 0; k < map->max_keypermod; ++k)
            if (map->modifiermap[modifier * map->max_keypermod + k] == numLock) mask = 1u << modifier;
    XFreeModifiermap(map);
    return mask;
}

// The same combination with NumLock and CapsLock in every state.
std::vector<unsigned> lockVariants(Display* d, unsigned mask) {
    unsigned numLock = numLockMask(d);
    std::vector<unsigned> variants{mask, mask | LockMask};
    if (numLock) {
        variants.push_back(mask | numLock);
        variants.push_back(mask | numLock | LockMask);
    }
    return variants;
}

void ungrab(Display* d, Grab& grab) {
    ErrorTrap trap;
    for (unsigned variant : grab.grabbedMasks) XUngrabKey(d, grab.keycode, variant, root());
    grab.grabbedMasks.clear();
}

// Grabs grab.keycode in every lock variant; false (and nothing held) when another client
// holds the combination.
bool grabKeyCode(Display* d, Grab& grab) {
    ErrorTrap trap;
    grab.grabbedMasks = lockVariants(d, grab.mask);
    for (unsigned variant : grab.grabbedMasks)
        XGrabKey(d, grab.keycode, variant, root(), False, GrabModeAsync, GrabModeAsync);
    if (trap.failed()) {
        ungrab(d, grab);
        return false;
    }
    return true;
}

KeyCode keyCodeFor(Display* d, std::uint32_t virtualKey) {
    KeySym sym = keysymFor(virtualKey);
    return sym == NoSymbol ? 0 : XKeysymToKeycode(d, sym);
}

}  // namespace

bool handleHotKeyEvent(XEvent& event) {
    if (event.type != KeyPress && event.type != KeyRelease) return false;
    if (event.xkey.window != root()) return false;
    unsigned relevant = event.xkey.state & (ShiftMask | ControlMask | Mod1Mask | Mod4Mask);
    for (const Grab& grab : hotkeys().grabs) {
        if (grab.keycode == 0 || grab.keycode != event.xkey.keycode || grab.mask != relevant) continue;
        // The release of a grabbed key is ours too, but it carries no message.
        if (event.type == KeyPress) {
            Grab hit = grab;  // the handler may unregister
            deliverHotKey(hit.window, hit.id, hotKeyLParam(hit.modifiers, hit.virtualKey));
        }
        return true;
    }
    return false;
}


bool registerHotKey(WindowHandle window, int id, std::uint32_t modifiers, std::uint32_t virtualKey) {
    Display* d = display();
    HotKeyState& s = hotkeys();
    auto sameId = [&](const Grab& g) { return g.window == window && g.id == id; };
    if (std::any_of(s.grabs.begin(), s.grabs.end(), sameId)) return false;
    KeyCode keycode = keyCodeFor(d, virtualKey);
    if (keycode == 0) return false;

    Grab grab{window, id, modifiers & 0xFFFF, virtualKey, keycode, maskFor(modifiers), {}};
    auto sameKey = [&](const Grab& g) { return g.virtualKey == grab.virtualKey && g.mask == grab.mask; };
    if (std::any_of(s.grabs.begin(), s.grabs.end(), sameKey)) return false;
    // Another client holds the combination: leave no half grab behind.
    if (!grabKeyCode(d, grab)) return false;
    s.grabs.push_back(grab);
    XFlush(d);
    return true;
}

bool unregisterHotKey(WindowHandle window, int id) {
    HotKeyState& s = hotkeys();
    auto found = std::find_if(s.grabs.begin(), s.grabs.end(),
                              [&](const Grab& g) { return g.window == window && g.id == id; });
    if (found == s.grabs.end()) return false;
    Display* d = display();
    if (found->keycode != 0) ungrab(d, *found);
    s.grabs.erase(found);
    XFlush(d);
    return true;
}

bool hotKeyHasKey(std::uint32_t virtualKey) { return keyCodeFor(display(), virtualKey) != 0; }

bool handleKeymapEvent(XEvent& event) {
    if (event.type != MappingNotify) return false;
    if (event.xmapping.request == MappingPointer) return true;
    // Xlib's own tables first: the key codes below are looked up in them.
    XRefreshKeyboardMapping(&event.xmapping);
    Display* d = display();
    for (Grab& grab : hotkeys().grabs) {
        // The grab is let go under the masks it was made with: NumLock may have moved.
        if (grab.keycode != 0) ungrab(d, grab);
        grab.keycode = keyCodeFor(d, grab.virtualKey);
        // A key the map lacks, or one another client took meanwhile, waits for a later map.
        if (grab.keycode != 0 && !grabKeyCode(d, grab)) grab.keycode = 0;
    }
    XFlush(d);
    return true;
}

}  // namespace platform::x11
