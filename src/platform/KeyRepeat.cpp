#include "platform/KeyRepeat.h"

#include <QGuiApplication>

// After Qt: Xlib's macros (KeyPress, Bool, None...) would clash with Qt's names.
#if DA1_HAVE_X11 && QT_CONFIG(xcb)
#include <X11/XKBlib.h>
#endif

namespace KeyRepeat {

bool repeatWithPressesOnly() {
#if DA1_HAVE_X11 && QT_CONFIG(xcb)
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->display()) return false;
    // "Detectable auto-repeat": the server leaves out the release of each repeat pair.
    Bool supported = False;
    return XkbSetDetectableAutoRepeat(x11->display(), True, &supported) && supported;
#else
    return false;
#endif
}

}  // namespace KeyRepeat
