/*
 * Acts as a second X client beside the layer under test, so that windows, key grabs and keymap
 * changes reach the layer through the server as another program's would. Xlib only buffers
 * requests, so methods end in XSync, and those that cause events for the layer also pump its queue
 * before they return. Top-level windows, the first keymap and the script files are remembered as
 * they are made or changed. The destructor uses these records to put the shared server and the
 * program directory back for the next case.
 */
#include "tests/platform/contract/x11_test_desktop.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <thread>

#include "platform/event_source.h"
#include "platform/hotkeys.h"
#include "platform/input.h"
#include "tests/support/xvfb_display.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

namespace contract {
namespace {

using namespace std::chrono_literals;

// Lets the layer read what the server has sent it meanwhile.
void letEventsArrive() {
    // Twenty rounds of 25 ms give the server and the layer at least half a second; dispatching in
    // each round lets an event that follows from an earlier one be handled too.
    for (int i = 0; i < 20; ++i) {
        std::this_thread::sleep_for(25ms);
        platform::dispatchPlatformEvents();
    }
}

// Gives the name that both xdotool and XStringToKeysym understand, so pressing and grabbing mean
// the same key. 0x73 gives 0x73 - 0x70 + 1 = 4, hence "F4". Letters become lower case because the
// upper-case name stands for the shifted symbol. Other keys throw instead of pressing something
// unintended.
std::string keyName(std::uint32_t virtualKey) {
    if (virtualKey >= 0x70 && virtualKey <= 0x87) return "F" + std::to_string(virtualKey - 0x70 + 1);
    if ((virtualKey >= '0' && virtualKey <= '9')) return std::string(1, static_cast<char>(virtualKey));
    if (virtualKey >= 'A' && virtualKey <= 'Z') return std::string(1, static_cast<char>(virtualKey - 'A' + 'a'));
    throw std::invalid_argument("no key name for virtual key " + std::to_string(virtualKey));
}

KeySym keysymOf(std::uint32_t virtualKey) { return XStringToKeysym(keyName(virtualKey).c_str()); }

// Alt and the Windows key are taken as Mod1 and Mod4, the usual X assignment. Lock bits are left
// out, so a grab with this mask matches only while Num Lock and Caps Lock are off.
unsigned maskOf(std::uint32_t modifiers) {
    unsigned mask = 0;
    if (modifiers & platform::kModAlt) mask |= Mod1Mask;
    if (modifiers & platform::kModControl) mask |= ControlMask;
    if (modifiers & platform::kModShift) mask |= ShiftMask;
    if (modifiers & platform::kModWin) mask |= Mod4Mask;
    return mask;
}

}  // namespace

X11TestDesktop::X11TestDesktop() {
    // A connection of its own is essential: X refuses a key grab only when a different client
    // holds the same one. The null name takes the display from the DISPLAY variable.
    other_ = XOpenDisplay(nullptr);
    if (!other_) throw std::runtime_error("the test desktop cannot open the display");
}

X11TestDesktop::~X11TestDesktop() {
    for (Window w : made_) XDestroyWindow(other_, w);
    // The keymap belongs to the server and would outlive this connection, so a changed one is
    // written back whole. With 248 key codes of 7 symbols the vector holds 1736 entries, and 1736
    // / 7 gives the count again. The pump lets the layer take in the restored map before the next
    // case.
    if (!firstKeymap_.empty()) {
        const int count = static_cast<int>(firstKeymap_.size()) / symbolsPerKey_;
        XChangeKeyboardMapping(other_, firstKeyCode_, symbolsPerKey_, firstKeymap_.data(), count);
        XSync(other_, False);
        letEventsArrive();
    }
    XCloseDisplay(other_);
    for (const std::string& path : programs_) std::filesystem::remove(path);
}

platform::WindowHandle X11TestDesktop::makeWindow(platform::WindowHandle parent, const std::string& className,
                                                  const std::string& title, std::uint32_t processId) {
    // The window is never mapped: it exists to be found by its class, title or process, so its
    // size and place do not matter.
    Window w = XCreateSimpleWindow(other_, parent ? parent : DefaultRootWindow(other_), 0, 0, 10, 10, 0, 0, 0);
    if (!className.empty()) {
        // XClassHint takes pointers to non-const characters, hence the local copies.
        std::string instance = "contract";
        std::string klass = className;
        XClassHint hint{instance.data(), klass.data()};
        XSetClassHint(other_, w, &hint);
    }
    if (!title.empty()) {
        XChangeProperty(other_, w, XInternAtom(other_, "_NET_WM_NAME", False),
                        XInternAtom(other_, "UTF8_STRING", False), 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(title.data()), static_cast<int>(title.size()));
    }
    if (processId != 0) {
        // Xlib reads format 32 property data as an array of long, even where long has 64 bits, so
        // the 32-bit id must be widened first.
        long pid = processId;
        XChangeProperty(other_, w, XInternAtom(other_, "_NET_WM_PID", False), XA_CARDINAL, 32, PropModeReplace,
                        reinterpret_cast<unsigned char*>(&pid), 1);
    }
    XSync(other_, False);
    // Children are not recorded: the server destroys them with their parent, and destroying one
    // again would be an X error.
    if (parent == 0) made_.push_back(w);
    return static_cast<platform::WindowHandle>(w);
}

platform::WindowHandle X11TestDesktop::showWindow(platform::WindowHandle parent, int left, int top, int width,
                                                  int height, common::Colour colour, const std::string& className) {
    // The colour holds red in its lowest byte and the pixel holds it in the third, so the two swap
    // places: 0x00112233 becomes 0x00332211. As the background is a window attribute, the server
    // paints it without any drawing here.
    XSetWindowAttributes attributes{};
    // 0x00RRGGBB on a 24-bit TrueColor screen.
    attributes.background_pixel = ((colour & 0xFF) << 16) | (colour & 0xFF00) | ((colour >> 16) & 0xFF);
    // For a child, left and top count from the parent's corner, not from the screen's.
    const Window parentWindow = parent ? static_cast<Window>(parent) : DefaultRootWindow(other_);
    Window w = XCreateWindow(other_, parentWindow, left, top, static_cast<unsigned>(width),
                             static_cast<unsigned>(height), 0, CopyFromParent, InputOutput, CopyFromParent, CWBackPixel,
                             &attributes);
    if (!className.empty()) {
        std::string instance = "contract";
        std::string klass = className;
        XClassHint hint{instance.data(), klass.data()};
        XSetClassHint(other_, w, &hint);
    }
    if (parent == 0) {
        // Placed where the user asked: a window manager keeps that position.
        XSizeHints hints{};
        hints.flags = USPosition | USSize;
        hints.x = left;
        hints.y = top;
        hints.width = width;
        hints.height = height;
        // The hints must be set before the window is mapped, because a window manager reads them
        // when it places the window.
        XSetWMNormalHints(other_, w, &hints);
        made_.push_back(w);
    }
    XMapWindow(other_, w);
    XSync(other_, False);
    // Mapping may pass through the window manager, so XSync alone does not prove the window is up.
    // The loop asks for up to 5 seconds (200 times 25 ms) and then goes on without an error. A
    // child turns viewable only once all its ancestors are mapped.
    for (int i = 0; i < 200; ++i) {
        XWindowAttributes state{};
        if (XGetWindowAttributes(other_, w, &state) && state.map_state == IsViewable) break;
        std::this_thread::sleep_for(25ms);
    }
    // The window manager may still move its frame into place, and the server paints the background.
    std::this_thread::sleep_for(150ms);
    return static_cast<platform::WindowHandle>(w);
}

void X11TestDesktop::destroyWindow(platform::WindowHandle window) {
    XDestroyWindow(other_, window);
    XSync(other_, False);
    // Forgetting the window keeps the destructor from destroying it a second time; for a child,
    // which was never recorded, this changes nothing.
    std::erase(made_, static_cast<Window>(window));
}

void X11TestDesktop::pressKeys(std::uint32_t modifiers, std::uint32_t virtualKey) {
    // Control and Alt with 0x73 make "ctrl+alt+F4", which xdotool presses and releases as one
    // chord. The pump afterwards means the layer's handler has had its chance to run when this
    // returns.
    std::string combination;
    if (modifiers & platform::kModControl) combination += "ctrl+";
    if (modifiers & platform::kModAlt) combination += "alt+";
    if (modifiers & platform::kModShift) combination += "shift+";
    if (modifiers & platform::kModWin) combination += "super+";
    combination += keyName(virtualKey);
    if (testsupport::runProgram("xdotool", {"key", combination}) != 0)
        throw std::runtime_error("xdotool could not press " + combination);
    letEventsArrive();
}

void X11TestDesktop::holdKeysElsewhere(std::uint32_t modifiers, std::uint32_t virtualKey) {
    KeyCode key = XKeysymToKeycode(other_, keysymOf(virtualKey));
    // The asynchronous modes keep the keyboard from freezing if the combination is pressed. The
    // sync puts the grab in force before the case tries to register the same keys through the
    // layer.
    XGrabKey(other_, key, maskOf(modifiers), DefaultRootWindow(other_), False, GrabModeAsync, GrabModeAsync);
    XSync(other_, False);
}

void X11TestDesktop::releaseKeysElsewhere(std::uint32_t modifiers, std::uint32_t virtualKey) {
    // The key code is looked up anew, so the keymap must not have moved this key since the grab,
    // or the ungrab would name another one.
    KeyCode key = XKeysymToKeycode(other_, keysymOf(virtualKey));
    XUngrabKey(other_, key, maskOf(modifiers), DefaultRootWindow(other_));
    XSync(other_, False);
}

void X11TestDesktop::keepFirstKeymap() {
    // Only the first call copies the map; a later copy would hold this desktop's own changes and
    // the destructor would restore those.
    if (!firstKeymap_.empty()) return;
    int minCode = 0;
    int maxCode = 0;
    XDisplayKeycodes(other_, &minCode, &maxCode);
    KeySym* symbols = XGetKeyboardMapping(other_, static_cast<KeyCode>(minCode), maxCode - minCode + 1, &symbolsPerKey_);
    firstKeymap_.assign(symbols, symbols + (maxCode - minCode + 1) * symbolsPerKey_);
    XFree(symbols);
    firstKeyCode_ = minCode;
}

// Gives the key this one symbol and clears its other levels; NoSymbol empties the key.
// keepFirstKeymap must have run, since it sets symbolsPerKey_. The caller does the sync.
void X11TestDesktop::setKeySymbol(int keycode, unsigned long keysym) {
    std::vector<KeySym> row(static_cast<std::size_t>(symbolsPerKey_), NoSymbol);
    row[0] = keysym;
    XChangeKeyboardMapping(other_, keycode, symbolsPerKey_, row.data(), 1);
}

void X11TestDesktop::moveKeyInKeymap(std::uint32_t virtualKey) {
    keepFirstKeymap();
    const KeySym symbol = keysymOf(virtualKey);
    const KeyCode from = XKeysymToKeycode(other_, symbol);
    // The highest key code the first map leaves empty.
    int to = 0;
    const int count = static_cast<int>(firstKeymap_.size()) / symbolsPerKey_;
    // The index counts from firstKeyCode_: with a first code of 8, index 240 is key code 248. A
    // code counts as free only if every one of its symbols is empty.
    for (int code = count - 1; code >= 0 && to == 0; --code) {
        auto begin = firstKeymap_.begin() + code * symbolsPerKey_;
        if (std::all_of(begin, begin + symbolsPerKey_, [](unsigned long s) { return s == NoSymbol; }))
            to = firstKeyCode_ + code;
    }
    // A second move of the same key finds it already on the chosen code, as the search reads the
    // first map, and throws here too.
    if (from == 0 || to == 0 || to == from) throw std::runtime_error("no free key code to move the key to");
    // The old key is emptied before the new one is filled, so the symbol never sits on two keys at
    // once.
    setKeySymbol(from, NoSymbol);
    setKeySymbol(to, symbol);
    XSync(other_, False);
    letEventsArrive();
}

void X11TestDesktop::takeKeyOffKeymap(std::uint32_t virtualKey) {
    keepFirstKeymap();
    // Several keys may carry the symbol, so the lookup repeats until it answers 0. The sync in
    // each round has the server apply the change before the next lookup.
    for (KeyCode code; (code = XKeysymToKeycode(other_, keysymOf(virtualKey))) != 0;) {
        setKeySymbol(code, NoSymbol);
        XSync(other_, False);
    }
    letEventsArrive();
}

void X11TestDesktop::placeCursor(platform::Point p) {
    // With no source window and the root as destination, p is an absolute screen position.
    XWarpPointer(other_, None, DefaultRootWindow(other_), 0, 0, 0, 0, p.x, p.y);
    XSync(other_, False);
}

bool X11TestDesktop::leftButtonDown() {
    // A round trip on the layer's connection: the server has applied what it sent before.
    platform::cursorPosition();
    Window rootReturn = 0, child = 0;
    int rootX = 0, rootY = 0, x = 0, y = 0;
    unsigned mask = 0;
    // The mask is the server's own view of the buttons, independent of what the layer believes it
    // holds.
    XQueryPointer(other_, DefaultRootWindow(other_), &rootReturn, &child, &rootX, &rootY, &x, &y, &mask);
    return (mask & Button1Mask) != 0;
}

platform::Point X11TestDesktop::screenExtent() const {
    int screen = DefaultScreen(other_);
    return {DisplayWidth(other_, screen), DisplayHeight(other_, screen)};
}

void X11TestDesktop::showColour(int left, int top, int width, int height, common::Colour colour) {
    XSetWindowAttributes attributes{};
    // A window manager leaves such a window alone, so it appears without a frame exactly at left
    // and top.
    attributes.override_redirect = True;
    // 0x00RRGGBB on a 24-bit TrueColor screen.
    attributes.background_pixel = ((colour & 0xFF) << 16) | (colour & 0xFF00) | ((colour >> 16) & 0xFF);
    Window w = XCreateWindow(other_, DefaultRootWindow(other_), left, top, static_cast<unsigned>(width),
                             static_cast<unsigned>(height), 0, CopyFromParent, InputOutput, CopyFromParent,
                             CWOverrideRedirect | CWBackPixel, &attributes);
    XMapWindow(other_, w);
    XSync(other_, False);
    // Recorded like the other top-level windows, so the colour stays on screen until the desktop
    // is destroyed.
    made_.push_back(w);
    std::this_thread::sleep_for(200ms);
}

void X11TestDesktop::provideProgram(const std::string& fileName) {
    const std::string path = std::string(ZORVEX_BIN_DIR) + "/" + fileName;
    {
        std::ofstream script(path);
        script << "#!/bin/sh\nexit 0\n";
    }
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
    programs_.push_back(path);
}

}  // namespace contract
