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

bool xReturnTapsLosingTheFirstRelease(const QString& display, int gapMs) {
#if DA1_TEST_XTEST
    Display* d = XOpenDisplay(display.toLocal8Bit().constData());
    if (!d) return false;
    int event = 0, error = 0, major = 0, minor = 0;
    const KeyCode code = XKeysymToKeycode(d, XK_Return);
    bool sent = XTestQueryExtension(d, &event, &error, &major, &minor) && code != 0;
    if (sent) {
        // One connection: the server takes the requests in this order, each fake
        // event's delay counted from when it took the one before.
        constexpr unsigned long kHeld = 12;
        sent = XTestFakeKeyEvent(d, code, True, CurrentTime);
        const bool grabbed =
            XGrabKeyboard(d, DefaultRootWindow(d), False, GrabModeAsync, GrabModeAsync, CurrentTime) == GrabSuccess;
        sent = XTestFakeKeyEvent(d, code, False, kHeld) && sent;
        XUngrabKeyboard(d, CurrentTime);
        sent = XTestFakeKeyEvent(d, code, True, static_cast<unsigned long>(gapMs) - kHeld) && sent;
        sent = XTestFakeKeyEvent(d, code, False, kHeld) && sent && grabbed;
    }
    XSync(d, False);
    XCloseDisplay(d);
    return sent;
#else
    (void)display;
    (void)gapMs;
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
