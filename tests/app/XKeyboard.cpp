#include "XKeyboard.h"

#include <QGuiApplication>

// After Qt: Xlib's macros (KeyPress, Bool, None...) would clash with Qt's names.
#if DA1_TEST_X11 && QT_CONFIG(xcb)
#include <X11/XKBlib.h>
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

}  // namespace apptest
