#include "platform/KeyRepeat.h"

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QPointer>
#include <QWindow>
#include <QSocketNotifier>
#include <algorithm>
#include <array>
#include <utility>

// After Qt: Xlib's macros (KeyPress, Bool, None...) would clash with Qt's names.
#if DA1_HAVE_X11 && QT_CONFIG(xcb)
#include <X11/XKBlib.h>
#include <X11/keysym.h>
#include <xcb/xcb.h>
#endif
#if DA1_HAVE_X11 && DA1_HAVE_XI2 && QT_CONFIG(xcb)
#include <X11/extensions/XInput2.h>
#define DA1_RAW_KEYS 1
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

namespace {

#if DA1_RAW_KEYS
// The X server's raw key presses, read over a connection of its own: a press the
// server made for a key going down has one of its time and key code, a repeat none.
class RawKeyPresses final : public QObject {
public:
    // Null where the server has no XInput 2.1 (whose raw events come whatever window
    // or grab has the keyboard) or can't be reached.
    static RawKeyPresses* start(QObject* app, const char* displayName) {
        Display* display = XOpenDisplay(displayName);
        if (!display) return nullptr;
        int opcode = 0, event = 0, error = 0, major = 2, minor = 1;
        if (!XQueryExtension(display, "XInputExtension", &opcode, &event, &error) ||
            XIQueryVersion(display, &major, &minor) != Success || (major == 2 && minor < 1)) {
            XCloseDisplay(display);
            return nullptr;
        }
        unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
        XISetMask(bits, XI_RawKeyPress);
        XIEventMask mask{XIAllMasterDevices, int(sizeof bits), bits};
        XISelectEvents(display, DefaultRootWindow(display), &mask, 1);
        XSync(display, False);  // selected before any window of ours can take a key
        return new RawKeyPresses(app, display, opcode);
    }
    ~RawKeyPresses() override { XCloseDisplay(m_display); }

    std::optional<quint64> lastWentDown(quint32 code, quint64 time) {
        std::optional<quint32> last = latest(code, time);
        if (last != quint32(time)) {
            // The server sends a key's raw event before it delivers the key itself: once
            // this connection has the answer to a request made now, it holds the raw
            // event of every key the application already has.
            XSync(m_display, False);
            read();
            last = latest(code, time);
        }
        if (last) return *last;
        // None held: unless older than the oldest held, there was none since.
        const bool full = m_count == m_presses.size();
        if (full && qint32(quint32(time) - m_presses[m_next].time) < 0) return std::nullopt;
        return 0;
    }

private:
    RawKeyPresses(QObject* app, Display* display, int opcode)
        : QObject(app),
          m_display(display),
          m_opcode(opcode),
          m_readable(ConnectionNumber(display), QSocketNotifier::Read) {
        // Read as they come, so that the server keeps nothing waiting for us.
        connect(&m_readable, &QSocketNotifier::activated, this, [this] { read(); });
    }

    void read() {
        while (XPending(m_display) > 0) {
            XEvent e;
            XNextEvent(m_display, &e);
            XGenericEventCookie* cookie = &e.xcookie;
            if (cookie->type != GenericEvent || cookie->extension != m_opcode || !XGetEventData(m_display, cookie))
                continue;
            if (cookie->evtype == XI_RawKeyPress) {
                const auto* raw = static_cast<const XIRawEvent*>(cookie->data);
                m_presses[m_next] = {quint32(raw->detail), quint32(raw->time)};
                m_next = (m_next + 1) % m_presses.size();
                m_count = std::min(m_count + 1, m_presses.size());
            }
            XFreeEventData(m_display, cookie);
        }
    }

    // The latest press of the key held that is not later than `time`.
    std::optional<quint32> latest(quint32 code, quint64 time) const {
        std::optional<quint32> found;
        for (size_t i = 0; i < m_count; ++i) {
            const Press& p = m_presses[i];
            const qint32 before = qint32(quint32(time) - p.time);  // the server's time wraps
            if ((code == 0 || p.code == code) && before >= 0 && (!found || before < qint32(quint32(time) - *found)))
                found = p.time;
        }
        return found;
    }

    struct Press {
        quint32 code = 0;
        quint32 time = 0;  // the server's 32-bit time
    };
    Display* m_display;
    int m_opcode;
    QSocketNotifier m_readable;
    // Enough for every key typed while the application is seconds late.
    std::array<Press, 256> m_presses{};
    size_t m_next = 0;  // where the next goes: the oldest once full
    size_t m_count = 0;
};
QPointer<RawKeyPresses> s_record;  // goes with its application object
#endif

#if DA1_HAVE_X11 && QT_CONFIG(xcb)
// See passBlockedReturnToModalWindow: acts on X's key events as Qt reads them, before
// Qt picks the window they go to.
class BlockedReturnToModal final : public QObject, public QAbstractNativeEventFilter {
public:
    BlockedReturnToModal(QObject* app, Display* display)
        : QObject(app),
          m_return(XKeysymToKeycode(display, XK_Return)),
          m_enter(XKeysymToKeycode(display, XK_KP_Enter)) {}

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t") return false;
        auto* event = static_cast<xcb_generic_event_t*>(message);
        const int kind = event->response_type & 0x7f;
        if (kind != XCB_KEY_PRESS && kind != XCB_KEY_RELEASE) return false;
        auto* key = reinterpret_cast<xcb_key_press_event_t*>(event);  // a release is laid out alike
        if (key->detail != m_return && key->detail != m_enter) return false;
        QWindow* modal = QGuiApplication::modalWindow();
        if (!modal || !modal->handle() || modal->modality() != Qt::ApplicationModal) return false;
        QWindow* target = nullptr;
        for (QWindow* w : QGuiApplication::allWindows())
            if (w->handle() && w->winId() == key->event) target = w;
        if (!target || target == modal || modal->isAncestorOf(target, QWindow::IncludeTransients)) return false;
        // Qt takes a key event to the window it names (while no window of ours has the
        // focus): the modal window, then.
        key->event = xcb_window_t(modal->winId());
        key->child = XCB_NONE;
        return false;
    }

private:
    KeyCode m_return;
    KeyCode m_enter;
};
#endif

PressRecord& standIn() {
    static PressRecord record;
    return record;
}

}  // namespace

void recordKeyPresses() {
#if DA1_RAW_KEYS
    Display* display = xDisplay();
    if (!display || (s_record && s_record->parent() == qGuiApp)) return;
    s_record = RawKeyPresses::start(qGuiApp, DisplayString(display));
#endif
}

void passBlockedReturnToModalWindow() {
#if DA1_HAVE_X11 && QT_CONFIG(xcb)
    static QPointer<BlockedReturnToModal> s_installed;  // goes with its application object
    Display* display = xDisplay();
    if (!display || (s_installed && s_installed->parent() == qGuiApp)) return;
    s_installed = new BlockedReturnToModal(qGuiApp, display);
    qGuiApp->installNativeEventFilter(s_installed);
#endif
}

std::optional<quint64> lastWentDown(quint32 nativeKey, quint64 time) {
    if (standIn()) return standIn()(nativeKey, time);
#if DA1_RAW_KEYS
    if (s_record && s_record->parent() == qGuiApp) return s_record->lastWentDown(nativeKey, time);
#else
    (void)nativeKey;
    (void)time;
#endif
    return std::nullopt;
}

std::optional<bool> pressWentDown(quint32 nativeKey, quint64 time) {
    const std::optional<quint64> last = lastWentDown(nativeKey, time);
    if (!last) return std::nullopt;
    return *last == time;
}

void setPressRecord(PressRecord record) { standIn() = std::move(record); }

}  // namespace KeyRepeat
