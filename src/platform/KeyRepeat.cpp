#include "platform/KeyRepeat.h"

#include <QGuiApplication>
#include <algorithm>
#include <utility>

// After Qt: Xlib's macros (KeyPress, Bool, None...) would clash with Qt's names.
#if DA1_HAVE_X11 && QT_CONFIG(xcb)
#include <X11/XKBlib.h>
#include <X11/keysym.h>
#endif

namespace KeyRepeat {

namespace {
#if DA1_HAVE_X11 && QT_CONFIG(xcb)
Display* xDisplay() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->display() : nullptr;
}
#endif
}  // namespace

bool repeatWithPressesOnly() {
#if DA1_HAVE_X11 && QT_CONFIG(xcb)
    Display* display = xDisplay();
    if (!display) return false;
    // "Detectable auto-repeat": the server leaves out the release of each repeat pair.
    Bool supported = False;
    return XkbSetDetectableAutoRepeat(display, True, &supported) && supported;
#else
    return false;
#endif
}

std::optional<bool> isDown(int qtKey) {
#if DA1_HAVE_X11 && QT_CONFIG(xcb)
    Display* display = xDisplay();
    if (!display) return std::nullopt;
    KeySym sym = NoSymbol;
    if (qtKey == Qt::Key_Return) sym = XK_Return;
    if (qtKey == Qt::Key_Enter) sym = XK_KP_Enter;
    if (sym == NoSymbol) return std::nullopt;
    const KeyCode code = XKeysymToKeycode(display, sym);
    if (code == 0) return false;  // no such key on this keyboard
    char keys[32] = {};
    XQueryKeymap(display, keys);
    return (keys[code / 8] & (1 << (code % 8))) != 0;
#else
    (void)qtKey;
    return std::nullopt;
#endif
}

namespace {
// The keyboard's repeat delay and interval, as the X server has them.
std::optional<std::pair<int, int>> repeatTimes() {
#if DA1_HAVE_X11 && QT_CONFIG(xcb)
    Display* display = xDisplay();
    if (!display) return std::nullopt;
    XkbDescPtr keyboard = XkbAllocKeyboard();
    if (!keyboard) return std::nullopt;
    std::optional<std::pair<int, int>> times;
    if (XkbGetControls(display, XkbRepeatKeysMask, keyboard) == Success && keyboard->ctrls)
        times = std::pair<int, int>(keyboard->ctrls->repeat_delay, keyboard->ctrls->repeat_interval);
    XkbFreeKeyboard(keyboard, 0, True);
    return times;
#else
    return std::nullopt;
#endif
}
}  // namespace

std::optional<int> longestRepeatGapMs() {
    const auto times = repeatTimes();
    if (!times) return std::nullopt;
    return std::max(times->first, times->second);
}

std::optional<int> repeatDelayMs() {
    const auto times = repeatTimes();
    if (!times) return std::nullopt;
    return times->first;
}

}  // namespace KeyRepeat
