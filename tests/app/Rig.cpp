/*
 * Runs the real editor under test and drives it as a user does. The Rig constructor builds a home
 * folder, then the loopback instrument, then the running program, so the instrument is on the
 * cables before start-up searches for ports. It then waits through start-up, port opening, a
 * second activation, the instrument's answer and the intro panel. The input helpers send QTest or
 * hand-built events to the focus widget or to whatever lies under a point of a window. HeldKey
 * re-posts itself on single-shot timers and sends timestamped key events through keyAt, while
 * KeyRecord answers KeyRepeat's queries from times it shares with the callback it installs.
 */
#include "Rig.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QWheelEvent>
#include <algorithm>
#include <cstdlib>
#include <QTest>
#include <QKeyEvent>
#include <QWindow>
#include <QTimer>
#include <QWidget>

#include "core/Declaration_Module.h"
#include "core/win/IntroCon.h"
#include "editor/EditorPage.h"
#include "editor/win/EditACon.h"
#include "editor/win/EmptyPage.h"
#include "midi/MIDI_Module.h"
#include "platform/KeyRepeat.h"
#include "ui/menus/MenuBars.h"

namespace apptest {

// Polls between event-loop slices of up to 20 ms. done() is asked once more after the loop, so a
// condition that came true just at the cap still counts.
bool waitFor(const std::function<bool()>& done, int capMs) {
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < capMs) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

Instrument::Instrument() {
    auto& bus = LoopbackMidi::Bus::instance();
    bus.resetOptions();
    device = std::make_unique<LoopbackMidi::Device>(QStringLiteral("vavede da-1"));
    // The two callbacks wire both directions: bytes from the editor reach da1.receive, and da1's
    // output leaves through the device.
    device->onReceive = [this](const QByteArray& p) { da1.receive(p); };
    da1.output = [this](const QByteArray& p) { device->send(p); };
}

Instrument::~Instrument() {
    // Both callbacks capture this. device is destroyed before da1 (reverse declaration order), so
    // output must not call through a reset pointer.
    da1.output = nullptr;
    device->onReceive = nullptr;
}

void Instrument::clear() {
    device->clearReceived();
    da1.sysexLog.clear();
    da1.channelLog.clear();
    da1.nrpnLog.clear();
}

// builtPage is used so the check builds nothing. Every page code from kFirst to kLast must be
// built and not an EmptyPage placeholder.
bool startupDone(EditX* window) {
    // Asked without building: a page asked for by pageWidget() is built at once.
    if (App* app = App::instance(); app && app->startUpPending()) return false;
    if (!window->EdP()->voicePage()) return false;
    for (int code = EditorPages::kFirst; code <= EditorPages::kLast; ++code)
        if (qobject_cast<EmptyPage*>(window->builtPage(code))) return false;
    return true;
}

// The member order sets construction order: m_asFound, home, instrument, then the program.
Rig::Rig(Home home)
    : m_home(home == Home::Fresh ? std::make_unique<da1test::TempHome>() : nullptr),
      m_instrument(std::make_unique<Instrument>()), m_running(std::make_unique<RunningApp>()) {
    EditX::AskExit = [] { return true; };
    EditX* w = window();
    w->show();
    // A failed wait only records a failure; the constructor carries on to the next step.
    if (!waitFor([w] { return startupDone(w); })) ADD_FAILURE() << "the start-up work did not end";
    // The port search opens the instrument's ports a second after MIDI starts and
    // polls it; the editor counts it as there once it has answered the edit-buffer
    // request made when the window is next activated: the user clicks elsewhere and back.
    if (!waitFor([this] { return MIDI_Module::MIDI_OUT_NUMBER >= 0 && m_instrument->da1.globalRequests > 0; }))
        ADD_FAILURE() << "the editor did not open the instrument's ports";
    {
        // This throwaway 40×40 window is activated and then destroyed at the end of the block, so
        // the editor's window is activated afresh just below.
        QWidget elsewhere;
        elsewhere.setGeometry(0, 0, 40, 40);
        activate(&elsewhere);
    }
    activate(w);
    if (!waitFor([] { return Declaration_Module::offline; })) ADD_FAILURE() << "the instrument did not answer";
    // The intro panel covers the window and takes every click while it shows: wait
    // until it has come and gone, as a user does.
    if (!waitFor([w] { return !w->TimerIntr()->isActive() && !w->IntroPanel()->isVisible(); }))
        ADD_FAILURE() << "the intro panel did not go";
    // Tests then see only what is sent after start-up.
    m_instrument->clear();
}

Rig::~Rig() {
    // Tests that already ran the loop to its end (quit or runUntilQuit) are not quit twice.
    if (!m_quit) quit();
    EditX::AskExit.reset();
}

void Rig::activate(QWidget* window) {
    window->show();
    window->raise();
    window->activateWindow();
    if (!QTest::qWaitForWindowActive(window)) ADD_FAILURE() << "window not active";
}

QWidget* Rig::keyTarget() {
    // Falls back to the active window when it has no focus widget; null when neither exists.
    if (QWidget* f = QApplication::focusWidget()) return f;
    return QApplication::activeWindow();
}

void Rig::type(int key, Qt::KeyboardModifiers modifiers) {
    QWidget* target = keyTarget();
    if (!target) {
        ADD_FAILURE() << "no window has the focus";
        return;
    }
    QTest::keyClick(target, static_cast<Qt::Key>(key), modifiers);
}

void Rig::type(const QKeySequence& shortcut) {
    QWidget* target = keyTarget();
    if (!target || shortcut.isEmpty()) {
        ADD_FAILURE() << "no window has the focus, or no shortcut";
        return;
    }
    QTest::keySequence(target, shortcut);
}

void Rig::press(int key, Qt::KeyboardModifiers modifiers) {
    // Unlike type, press and release stay silent when there is no target.
    if (QWidget* target = keyTarget()) QTest::keyPress(target, static_cast<Qt::Key>(key), modifiers);
}

void Rig::release(int key, Qt::KeyboardModifiers modifiers) {
    if (QWidget* target = keyTarget()) QTest::keyRelease(target, static_cast<Qt::Key>(key), modifiers);
}

// The event is marked spontaneous and given to the focus QWindow through notify, so Qt routes it
// to the focus widget as it would a window-system event. Returns true even if nothing accepted it.
bool Rig::keyAt(QEvent::Type type, int key, const QString& text, quint64 time, bool autoRepeat) {
    QWindow* window = QGuiApplication::focusWindow();
    if (!window) return false;
    QKeyEvent e(type, key, Qt::NoModifier, text, autoRepeat);
    e.setTimestamp(time);
    QSpontaneKeyEvent::setSpontaneous(&e);
    QCoreApplication::instance()->notify(window, &e);
    return true;
}

KeyRecord::KeyRecord() {
    // The lambda holds its own copy of the shared vector, so later wentDown calls show through. It
    // returns the latest noted time not after the asked one, or 0 when there is none: with {5,
    // 20}, asking 12 gives 5. The first argument is ignored.
    KeyRepeat::setPressRecord([times = m_times](quint32, quint64 time) -> std::optional<quint64> {
        quint64 last = 0;
        for (quint64 t : *times)
            if (t <= time) last = std::max(last, t);
        return last;
    });
}

KeyRecord::~KeyRecord() { KeyRepeat::setPressRecord({}); }

void KeyRecord::wentDown(quint64 time) { m_times->push_back(time); }

HeldKey::HeldKey(int key, const QString& text, Repeats form, KeyRecord* record)
    : m_key(key), m_text(text), m_form(form), m_record(record) {
    // Later than any key event sent before: window system times only go forward.
    static quint64 s_time = 10'000'000;
    s_time += 1'000'000;
    m_time = s_time;
}

// Timers already posted hold their own copy of the flag and do nothing once it is false.
HeldKey::~HeldKey() { *m_alive = false; }

void HeldKey::start() {
    QTimer::singleShot(0, [this, alive = m_alive] {
        if (*alive) tick();
    });
}

// With a press at T, the first repeat is at T+700 and the next at T+740. The release comes 7
// later, after 200 repeats or 4 in a row to one window. PressesOnly sends presses only; the pair
// forms send a release then a press with the same time, marked only for MarkedPairs.
void HeldKey::tick() {
    if (m_released) return;
    // The next event is planned first: this one may open a window and wait in it.
    QTimer::singleShot(1, [this, alive = m_alive] {
        if (*alive) tick();
    });
    QWindow* window = QGuiApplication::focusWindow();
    // Between two windows no one has the keyboard: the key waits for the next one.
    if (!window || !window->isExposed()) return;
    if (!m_pressed) {
        if (m_record) m_record->wentDown(m_time);
        m_pressed = Rig::keyAt(QEvent::KeyPress, m_key, m_text, m_time);
        m_time += 660;  // the delay before the first repeat (X's default)
        return;
    }
    if (m_repeats >= kMostRepeats || m_inARow >= kInARow) {
        m_released = Rig::keyAt(QEvent::KeyRelease, m_key, m_text, m_time + 7);
        return;
    }
    // m_taking is a QPointer: if that window is destroyed it reads null, and the count starts
    // again at 1.
    m_inARow = window == m_taking ? m_inARow + 1 : 1;
    m_taking = window;
    ++m_repeats;
    m_time += 40;
    const bool marked = m_form == Repeats::MarkedPairs;
    if (m_form != Repeats::PressesOnly) Rig::keyAt(QEvent::KeyRelease, m_key, m_text, m_time, marked);
    Rig::keyAt(QEvent::KeyPress, m_key, m_text, m_time, marked);
}

// childAt gives the deepest visible child at that point of the top-level window, or null, in which
// case the top-level window itself is returned.
QWidget* Rig::widgetAt(QWidget* widget, QPoint pos) {
    QWidget* top = widget->window();
    const QPoint inTop = widget->mapTo(top, pos);
    QWidget* under = top->childAt(inTop);
    return under ? under : top;
}

namespace {
// The widget under a point of a widget's window, and the point in its coordinates.
std::pair<QWidget*, QPoint> under(QWidget* widget, QPoint pos) {
    QWidget* target = Rig::widgetAt(widget, pos);
    // The point goes from widget to window coordinates, then into the target's.
    return {target, target->mapFrom(widget->window(), widget->mapTo(widget->window(), pos))};
}
}  // namespace

QWidget* Rig::click(QWidget* widget, QPoint pos, Qt::MouseButton button, Qt::KeyboardModifiers modifiers) {
    const auto [target, local] = under(widget, pos);
    QTest::mouseClick(target, button, modifiers, local);
    return target;
}

QWidget* Rig::mouseDown(QWidget* widget, QPoint pos, Qt::MouseButton button, Qt::KeyboardModifiers modifiers) {
    const auto [target, local] = under(widget, pos);
    QTest::mousePress(target, button, modifiers, local);
    return target;
}

// No hit test: a pressed button's moves and release go to the grabbing widget, at points in its
// own coordinates.
void Rig::mouseDrag(QWidget* grabber, QPoint pos) { QTest::mouseMove(grabber, pos); }

void Rig::mouseUp(QWidget* grabber, QPoint pos, Qt::MouseButton button) {
    QTest::mouseRelease(grabber, button, Qt::NoModifier, pos);
}

void Rig::closeBox(QWidget* window) {
    QCloseEvent close;
    // The event is sent to the QWindow, not the widget, so it goes the way a close from the window
    // system goes.
    QCoreApplication::sendEvent(window->windowHandle(), &close);
}

// A plain move comes first so the widget sees the pointer there. Then one ±120 event follows per
// notch: 3 gives three events of +120, and 0 gives the move alone.
QWidget* Rig::wheel(QWidget* widget, QPoint pos, int notches) {
    QWidget* under = widgetAt(widget, pos);
    const QPointF local = under->mapFrom(widget->window(), widget->mapTo(widget->window(), pos));
    const QPointF global = under->mapToGlobal(local);
    QMouseEvent rest(QEvent::MouseMove, local, global, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(under, &rest);
    for (int i = 0; i < std::abs(notches); ++i) {
        QWheelEvent turn(local, global, QPoint(), QPoint(0, notches > 0 ? 120 : -120), Qt::NoButton, Qt::NoModifier,
                         Qt::NoScrollPhase, false);
        QApplication::sendEvent(under, &turn);
    }
    return under;
}

bool Rig::chooseMenuItem(QWidget* window, const QString& name) {
    QAction* item = MenuBars::item(window, name);
    auto* mainWindow = qobject_cast<QMainWindow*>(window);
    if (!item || !mainWindow || !mainWindow->menuBar()->isVisible()) return false;
    // The menus from the bar down to the item: each menu is the parent of its items
    // and of its submenus.
    QList<QMenu*> chain;
    // Walks up while parents are menus, prepending, so an item in submenu S of menu M gives [M,
    // S]. The rig clicks M's title in the bar, S's entry in M, then the item in S.
    for (QObject* o = item->parent(); qobject_cast<QMenu*>(o); o = o->parent()) chain.prepend(static_cast<QMenu*>(o));
    if (chain.isEmpty()) return false;
    QMenuBar* bar = mainWindow->menuBar();
    click(bar, bar->actionGeometry(chain.first()->menuAction()).center());
    for (int i = 0; i < chain.size(); ++i) {
        QMenu* menu = chain[i];
        if (!waitFor([menu] { return menu->isVisible(); })) {
            ADD_FAILURE() << "menu " << menu->objectName().toStdString() << " did not open";
            return false;
        }
        QAction* next = i + 1 < chain.size() ? chain[i + 1]->menuAction() : item;
        click(menu, menu->actionGeometry(next).center());
    }
    // Success only once no popup remains open.
    if (waitFor([] { return !QApplication::activePopupWidget(); })) return true;
    ADD_FAILURE() << "the menu stayed open";
    return false;
}

// window is a callable asked on each poll, since the window may not exist until the shortcut opens
// it. An item with no shortcut fails inside type.
QWidget* Rig::openFromEditor(const char* item, const std::function<QWidget*()>& window) {
    activate(this->window());
    QAction* action = MenuBars::item(this->window(), QString::fromLatin1(item));
    if (!action) return nullptr;
    type(action->shortcut());
    if (!waitFor([&] { return window() && window()->isVisible() && QApplication::activeWindow() == window(); }))
        return nullptr;
    return window();
}

int Rig::quit() {
    m_quit = true;
    EditX::AskExit = [] { return true; };
    // The close is posted so that it runs inside exec. With window() as the context, it is dropped
    // if that window is gone first.
    QTimer::singleShot(0, window(), [w = window()] { w->close(); });
    return app().exec();
}

int Rig::runUntilQuit() {
    m_quit = true;
    return app().exec();
}

}  // namespace apptest
