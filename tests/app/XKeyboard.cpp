#include "XKeyboard.h"

#include <QGuiApplication>

// After Qt: Xlib's macros (KeyPress, Bool, None...) would clash with Qt's names.
#if DA1_TEST_X11 && QT_CONFIG(xcb)
#include <X11/XKBlib.h>
#include <X11/keysym.h>
#endif
#if DA1_TEST_X11
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif
#if DA1_TEST_XTEST
#include <X11/extensions/XTest.h>
#endif

namespace apptest {

std::optional<bool> xRepeatsWithPressesOnly() {
#if DA1_TEST_X11 && QT_CONFIG(xcb)
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->display()) return std::nullopt;
    // Asks only: the state the server keeps for the connection, whoever set it.
    Bool supported = False;
    return XkbGetDetectableAutoRepeat(x11->display(), &supported) && supported;
#else
    return std::nullopt;
#endif
}

bool setXRepeatsWithPressesOnly(bool pressesOnly) {
#if DA1_TEST_X11 && QT_CONFIG(xcb)
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->display()) return false;
    Bool supported = False;
    XkbSetDetectableAutoRepeat(x11->display(), pressesOnly ? True : False, &supported);
    return supported;
#else
    (void)pressesOnly;
    return false;
#endif
}

bool xReturnKey(const QString& display, bool press) {
#if DA1_TEST_XTEST
    // A connection of its own for each key: the test process is no Qt client of that
    // server, and XTest's keys are the server's, whoever sends them.
    Display* d = XOpenDisplay(display.toLocal8Bit().constData());
    if (!d) return false;
    int event = 0, error = 0, major = 0, minor = 0;
    const KeyCode code = XKeysymToKeycode(d, XK_Return);
    const bool sent = XTestQueryExtension(d, &event, &error, &major, &minor) && code != 0 &&
                      XTestFakeKeyEvent(d, code, press ? True : False, CurrentTime);
    XSync(d, False);
    XCloseDisplay(d);
    return sent;
#else
    (void)display;
    (void)press;
    return false;
#endif
}

namespace {

#if DA1_TEST_XTEST
// Return on a connection of its own, its key events made by XTest and timed by the
// server: the server takes the requests in this order, each fake event's delay counted
// from when it took the one before.
class XReturnTaps {
public:
    explicit XReturnTaps(const QString& display) : m_display(XOpenDisplay(display.toLocal8Bit().constData())) {
        int event = 0, error = 0, major = 0, minor = 0;
        m_code = m_display ? XKeysymToKeycode(m_display, XK_Return) : 0;
        m_ok = m_display && m_code != 0 && XTestQueryExtension(m_display, &event, &error, &major, &minor);
    }
    ~XReturnTaps() {
        if (!m_display) return;
        XUngrabKeyboard(m_display, CurrentTime);
        XSync(m_display, False);
        XCloseDisplay(m_display);
    }
    XReturnTaps(const XReturnTaps&) = delete;
    XReturnTaps& operator=(const XReturnTaps&) = delete;

    void key(bool press, unsigned long afterMs) {
        m_ok = m_ok && XTestFakeKeyEvent(m_display, m_code, press ? True : False, afterMs);
    }
    // From now on the keys reach no window of the editor, until let go.
    void grab() {
        m_ok = m_ok && XGrabKeyboard(m_display, DefaultRootWindow(m_display), False, GrabModeAsync, GrabModeAsync,
                                     CurrentTime) == GrabSuccess;
    }
    void letGo() {
        if (m_ok) XUngrabKeyboard(m_display, CurrentTime);
    }
    bool sent() {
        if (m_display) XSync(m_display, False);
        return m_ok;
    }

private:
    Display* m_display;
    KeyCode m_code = 0;
    bool m_ok = false;
};
#endif

constexpr unsigned long kHeldMs = 12;

}  // namespace

bool xReturnTapsLosingTheFirstRelease(const QString& display, int gapMs, bool andTheSecondPress) {
#if DA1_TEST_XTEST
    XReturnTaps taps(display);
    taps.key(true, 0);
    taps.grab();
    taps.key(false, kHeldMs);
    if (!andTheSecondPress) taps.letGo();
    taps.key(true, static_cast<unsigned long>(gapMs) - kHeldMs);
    if (andTheSecondPress) taps.letGo();
    taps.key(false, kHeldMs);
    return taps.sent();
#else
    (void)display;
    (void)gapMs;
    (void)andTheSecondPress;
    return false;
#endif
}

bool xReturnTap(const QString& display, XTapLoses loses) {
#if DA1_TEST_XTEST
    XReturnTaps taps(display);
    if (loses == XTapLoses::Press) taps.grab();
    taps.key(true, 0);
    if (loses == XTapLoses::Press) taps.letGo();
    if (loses == XTapLoses::Release) taps.grab();
    taps.key(false, kHeldMs);
    return taps.sent();  // let go as it closes
#else
    (void)display;
    (void)loses;
    return false;
#endif
}

bool xFocusWindow(const QString& display, const QString& title) {
#if DA1_TEST_X11
    Display* d = XOpenDisplay(display.toLocal8Bit().constData());
    if (!d) return false;
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int n = 0;
    Window found = 0;
    if (XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &n)) {
        for (unsigned int i = 0; i < n && !found; ++i) {
            char* name = nullptr;
            if (XFetchName(d, children[i], &name) && name) {
                if (QString::fromUtf8(name) == title) found = children[i];
                XFree(name);
            }
        }
        if (children) XFree(children);
    }
    if (found) XSetInputFocus(d, found, RevertToParent, CurrentTime);
    XSync(d, False);
    XCloseDisplay(d);
    return found != 0;
#else
    (void)display;
    (void)title;
    return false;
#endif
}

std::optional<unsigned long> xServerTime(const QString& display) {
#if DA1_TEST_X11
    // The server stamps the notice of a property change with its time.
    Display* d = XOpenDisplay(display.toLocal8Bit().constData());
    if (!d) return std::nullopt;
    const Window w = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0);
    XSelectInput(d, w, PropertyChangeMask);
    const Atom name = XInternAtom(d, "DA1_TEST_TIME", False);
    XChangeProperty(d, w, name, XA_STRING, 8, PropModeReplace, reinterpret_cast<const unsigned char*>(""), 0);
    XEvent e;
    XWindowEvent(d, w, PropertyChangeMask, &e);
    const unsigned long time = e.xproperty.time;
    XDestroyWindow(d, w);
    XCloseDisplay(d);
    return time;
#else
    (void)display;
    return std::nullopt;
#endif
}

}  // namespace apptest
