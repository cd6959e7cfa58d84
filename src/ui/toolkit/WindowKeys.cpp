#include "ui/toolkit/WindowKeys.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QWidget>
#include <QWindow>
#include <array>
#include <memory>
#include <optional>

#include "platform/AppEventFilter.h"
#include "platform/KeyRepeat.h"

namespace toolkit {

namespace {

bool isReturn(const QKeyEvent& e) {
    // The modifiers Qt's own dialogs accept: none, or the keypad's on its Enter key.
    const Qt::KeyboardModifiers mods = e.modifiers();
    if (e.key() == Qt::Key_Return) return mods == Qt::NoModifier;
    if (e.key() == Qt::Key_Enter) return mods == Qt::NoModifier || mods == Qt::KeypadModifier;
    return false;
}

// Follows Return and Enter through the whole application, whatever window or control
// takes them, to tell the press of a key going down from the repeats of a held one.
// Where the window system keeps a record of the keys going down (X with XInput 2), a
// press is what that record says, whatever became of the key's last release. Elsewhere
// the events tell. Repeats come in three forms: marked by Qt; presses alone, mostly
// unmarked (the X server asked for detectable auto-repeat); release/press pairs of one
// timestamp, partly unmarked (an X server that can't). A key pressed at the moment it
// was released is held; so is one pressed while it is down, unless its last press lies
// further back than a held key goes without a repeat: then its release was lost (it
// went up while no window of ours had the keyboard) and this press is new. A press
// sooner after the key went down than the repeat delay is new too, lost release or
// not: no repeat comes that soon (a quick second tap whose first release was lost). On
// coming back from another application the state is asked of the window system, or,
// where it can't be asked (every repeat is marked there), the key is taken as up.
// A release whose press reached no window of ours (it went down while the keyboard was
// on its way from one window of ours to the next), where the window system's record
// has the key going down after our last press and sooner before the release than any
// repeat comes, ends a tap: that release presses the default button. Not before the
// application has taken a press since it last became active: a key that went down in
// another application and comes up in ours presses nothing.
class ReturnKeys final : public QObject {
public:
    explicit ReturnKeys(QObject* app) : QObject(app) {
        s_current = this;
        KeyRepeat::recordKeyPresses();
        KeyRepeat::passBlockedReturnToModalWindow();
        askWindowSystem();
    }

    // The tracker of the running application; null before it is installed.
    static ReturnKeys* current() { return s_current; }

    // True when the event presses a default button: a press that is the key going
    // down (not a repeat of a held key), or the release of a tap whose press was lost.
    bool presses(const QKeyEvent& e) const {
        for (const Seen& s : m_seen)
            if (s.same(e)) return s.presses;
        // Not met on its way (sent past the application).
        return e.type() == QEvent::KeyPress && !e.isAutoRepeat();
    }

    bool eventFilter(QObject* watched, QEvent* e) override {
        switch (e->type()) {
            case QEvent::KeyPress:
            case QEvent::KeyRelease: {
                const auto& key = *static_cast<QKeyEvent*>(e);
                note(key);
                if (cameAfterItsWindowClosed(watched, key)) {
                    passOn(key, static_cast<QWindow*>(watched));
                    return true;
                }
                break;
            }
            case QEvent::ApplicationStateChange:
                if (static_cast<QApplicationStateChangeEvent*>(e)->applicationState() == Qt::ApplicationActive)
                    askWindowSystem();
                break;
            default: break;
        }
        return false;
    }

private:
    struct Key {
        bool down = false;
        quint64 wentDownAt = 0;  // timestamp of its last press that was no repeat, 0 none
        quint64 pressedAt = 0;   // timestamp of its last press or repeat, 0 none
        quint64 releasedAt = 0;  // timestamp of its last release, 0 none
    };
    // One key event as it travels: the filter meets it at its window, at the control
    // and at each parent it goes on to, and maybe again after a modal window opened
    // and closed on its way. Distinct events of one key differ in time or type.
    struct Seen {
        const QEvent* event = nullptr;
        QEvent::Type type = QEvent::None;
        int key = 0;
        quint64 time = 0;
        bool repeat = false;
        bool presses = false;
        bool same(const QKeyEvent& e) const {
            return event == &e && type == e.type() && key == e.key() && time == e.timestamp() &&
                   repeat == e.isAutoRepeat();
        }
    };

    Key* keyOf(int qtKey) {
        if (qtKey == Qt::Key_Return) return &m_keys[0];
        if (qtKey == Qt::Key_Enter) return &m_keys[1];
        return nullptr;
    }

    void note(const QKeyEvent& e) {
        Key* k = keyOf(e.key());
        if (!k) return;
        for (const Seen& s : m_seen)
            if (s.same(e)) return;
        const quint64 time = e.timestamp();
        bool presses = false;
        if (e.type() == QEvent::KeyPress) {
            const bool releaseLost = time != 0 && k->pressedAt != 0 && time > k->pressedAt + m_repeatGapMs;
            // Later than the press that went down (the same time is the same press).
            const bool tooSoonForARepeat =
                time != 0 && k->wentDownAt != 0 && time > k->wentDownAt && time < k->wentDownAt + m_repeatDelayMs;
            const bool held = !tooSoonForARepeat && ((k->down && !releaseLost) || (time != 0 && time == k->releasedAt));
            const std::optional<bool> recorded =
                time != 0 ? KeyRepeat::pressWentDown(e.nativeScanCode(), time) : std::nullopt;
            presses = recorded.value_or(!e.isAutoRepeat() && !held);
            k->down = true;
            k->pressedAt = time;
            if (presses) k->wentDownAt = time;
        } else {
            // Asked only once a press was taken: a round trip to the window system.
            const std::optional<quint64> lost = time != 0 && k->pressedAt != 0
                                                    ? KeyRepeat::lastWentDown(e.nativeScanCode(), time)
                                                    : std::nullopt;
            presses = lost && *lost > k->pressedAt && time < *lost + m_repeatDelayMs;
            if (presses) k->pressedAt = k->wentDownAt = *lost;
            k->down = false;
            k->releasedAt = time;
        }
        m_seen[m_next] = {&e, e.type(), e.key(), time, e.isAutoRepeat(), presses};
        m_next = (m_next + 1) % m_seen.size();
    }

    // A Return or Enter that the window system gave to a window of ours that has closed
    // since: it had the keyboard when the key went down (a quick second tap, or one the
    // editor takes late), and the window the answer opens has not got it yet.
    static bool cameAfterItsWindowClosed(QObject* watched, const QKeyEvent& e) {
        return (e.key() == Qt::Key_Return || e.key() == Qt::Key_Enter) && watched->isWindowType() &&
               !static_cast<QWindow*>(watched)->isVisible();
    }

    // Gives such a key to the modal window in front once the events already read have
    // been dealt with (the answer that closed the window opens the next question only
    // then), as the same press or release; with none, to nobody, as Qt would.
    void passOn(const QKeyEvent& e, QWindow* closed) {
        auto passed = std::make_shared<QKeyEvent>(e.type(), e.key(), e.modifiers(), e.nativeScanCode(),
                                                  e.nativeVirtualKey(), e.nativeModifiers(), e.text(),
                                                  e.isAutoRepeat(), e.count());
        passed->setTimestamp(e.timestamp());
        const bool down = presses(e);
        QMetaObject::invokeMethod(
            this,
            [this, passed, down, closed = QPointer<QWindow>(closed)] {
                QWindow* modal = QGuiApplication::modalWindow();
                if (!modal || modal == closed || !modal->isVisible() || modal->modality() != Qt::ApplicationModal)
                    return;
                m_seen[m_next] = {passed.get(), passed->type(), passed->key(), passed->timestamp(),
                                  passed->isAutoRepeat(), down};
                m_next = (m_next + 1) % m_seen.size();
                QCoreApplication::sendEvent(modal, passed.get());
            },
            Qt::QueuedConnection);
    }

    void askWindowSystem() {
        for (int qtKey : {int(Qt::Key_Return), int(Qt::Key_Enter)}) {
            Key* k = keyOf(qtKey);
            k->down = KeyRepeat::isDown(qtKey).value_or(false);
            k->wentDownAt = 0;
            k->pressedAt = 0;
            k->releasedAt = 0;
        }
        // The server stamps each repeat when it makes it: a little over the gap is
        // enough. Where it can't be asked, more than any usual repeat delay.
        m_repeatGapMs = quint64(KeyRepeat::longestRepeatGapMs().value_or(1000)) + 250;
        // Where it can't be asked, every repeat is marked: X's own default then.
        m_repeatDelayMs = quint64(KeyRepeat::repeatDelayMs().value_or(660));
    }

    std::array<Key, 2> m_keys{};
    quint64 m_repeatGapMs = 1250;
    quint64 m_repeatDelayMs = 660;
    std::array<Seen, 8> m_seen{};
    size_t m_next = 0;
    static inline QPointer<ReturnKeys> s_current;  // goes with its application object
};

class WindowKeys : public QObject {
public:
    WindowKeys(QWidget& window, QPushButton* defaultButton, EscapeKey escape)
        : QObject(&window), m_window(&window), m_default(defaultButton), m_escape(escape) {}

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::KeyRelease) return tapReleased(watched, *static_cast<QKeyEvent*>(e));
        if (e->type() != QEvent::KeyPress) return false;
        const auto* key = static_cast<QKeyEvent*>(e);
        const bool atDefault = m_default && watched == m_default.data();
        // Only an editor inside a list's viewport passes keys on to it: that Return
        // has ended the edit and is the edit's alone.
        if (watched != m_window && !atDefault) return isReturn(*key);
        if (!atDefault && m_escape == EscapeKey::DoesNothing && key->matches(QKeySequence::Cancel)) return true;
        if (!isReturn(*key)) return false;
        // A repeat presses nothing, here or in a window it opened.
        const ReturnKeys* keys = ReturnKeys::current();
        const bool wentDown = keys ? keys->presses(*key) : !key->isAutoRepeat();
        if (wentDown) clickDefault();
        return true;
    }

private:
    // The release of a Return whose press reached no window of ours presses the default
    // button where the tracker says it ends a tap, unless the control with the focus
    // would have taken that press for itself.
    bool tapReleased(QObject* watched, const QKeyEvent& key) {
        const bool atDefault = m_default && watched == m_default.data();
        if ((watched != m_window && !atDefault) || !isReturn(key) || takesReturn(m_window->focusWidget())) return false;
        const ReturnKeys* keys = ReturnKeys::current();
        if (!keys || !keys->presses(key)) return false;
        clickDefault();
        return true;
    }

    // A text area's line break, a name edited in a list's cell.
    static bool takesReturn(const QWidget* focus) {
        if (const auto* text = qobject_cast<const QTextEdit*>(focus)) return !text->isReadOnly();
        if (const auto* text = qobject_cast<const QPlainTextEdit*>(focus)) return !text->isReadOnly();
        for (const QWidget* w = focus ? focus->parentWidget() : nullptr; w; w = w->parentWidget())
            if (qobject_cast<const QAbstractItemView*>(w)) return true;
        return false;
    }

    void clickDefault() {
        if (m_default && m_default->isVisible() && m_default->isEnabled()) m_default->click();
    }

    QWidget* m_window;
    QPointer<QPushButton> m_default;
    EscapeKey m_escape;
};

}  // namespace

void followReturnKey() { platform::installAppEventFilter<ReturnKeys>(); }

void setWindowKeys(QWidget& window, QPushButton* defaultButton, EscapeKey escape) {
    followReturnKey();
    for (QPushButton* b : window.findChildren<QPushButton*>()) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    // Set after the loop: in a dialog it is also the button Qt draws as the default.
    if (defaultButton) defaultButton->setDefault(true);
    auto* keys = new WindowKeys(window, defaultButton, escape);
    window.installEventFilter(keys);
    // The default button with the focus would click itself on every Return.
    if (defaultButton) defaultButton->installEventFilter(keys);
    for (QAbstractItemView* list : window.findChildren<QAbstractItemView*>())
        list->viewport()->installEventFilter(keys);
}

}  // namespace toolkit
