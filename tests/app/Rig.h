#pragma once
// The assembled editor driven as a musician drives it: started through the real
// start-up, with the simulated instrument on the cables where the editor's own port
// search finds it, and real key and mouse events sent to the widget that has the focus
// or lies under the pointer. A test that calls a handler proves the handler; a test
// through the rig proves the editor.
#include <QByteArray>
#include <QKeySequence>
#include <QList>
#include <QPoint>
#include <QPointer>
#include <QWindow>
#include <QEvent>
#include <functional>
#include <memory>
#include <vector>

#include "RunningApp.h"
#include "platform/midi/LoopbackMidi.h"
#include "support/LeftAsFound.h"
#include "support/TempHome.h"
#include "support/VirtualDA1.h"

class QWidget;

namespace apptest {

// Waits for a condition while the event loop runs; false when it did not come within
// the cap (generous: a loaded two-core machine runs sanitizer builds slowly).
bool waitFor(const std::function<bool()>& done, int capMs = 30000);

// The instrument at the other end of the cables: made before the editor starts, so
// that the start-up's port search opens it as a user's editor opens theirs.
struct Instrument {
    Instrument();
    ~Instrument();
    da1test::VirtualDA1 da1;
    std::unique_ptr<LoopbackMidi::Device> device;
    // Every byte the editor sent, in order.
    QByteArray wire() const { return device->receivedBytes(); }
    void clear();
};

class Rig {
public:
    // Starts the editor, shows its window and waits until the start-up work after the
    // first frame is done and the instrument's ports are open; the window is active.
    // Fresh: a home folder of its own, as on a machine the editor never ran on.
    // TestsHome: the DA1_HOME the test has set up, with the files it put there.
    enum class Home { Fresh, TestsHome };
    explicit Rig(Home home = Home::Fresh);
    ~Rig();
    Rig(const Rig&) = delete;
    Rig& operator=(const Rig&) = delete;

    EditX* window() const { return m_running->window; }
    App& app() const { return m_running->app; }
    Instrument& instrument() { return *m_instrument; }

    // Makes a window the active one, as a click on its title bar does.
    static void activate(QWidget* window);
    // The widget a key goes to: the focus widget of the active window, else the window.
    static QWidget* keyTarget();

    // Keys, to the widget that has the focus.
    static void type(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    static void type(const QKeySequence& shortcut);
    static void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    static void release(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // A key event as the window system delivers it, with its time and Qt's auto-repeat
    // mark: to the window that has the keyboard, which passes it to its focus widget.
    // False when no window has the keyboard.
    static bool keyAt(QEvent::Type type, int key, const QString& text, quint64 time, bool autoRepeat = false);

    // A click at a point of a widget, delivered to whatever lies under that point of
    // its window (which is the widget itself unless something covers it). Returns the
    // widget that received it.
    static QWidget* click(QWidget* widget, QPoint pos, Qt::MouseButton button = Qt::LeftButton,
                          Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    static QWidget* widgetAt(QWidget* widget, QPoint pos);
    // A press held down, delivered like a click; returns the widget that took it. Moves
    // with the button held and the release go to that widget (the mouse grab), at
    // points in its own coordinates.
    static QWidget* mouseDown(QWidget* widget, QPoint pos, Qt::MouseButton button = Qt::LeftButton,
                              Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    static void mouseDrag(QWidget* grabber, QPoint pos);
    static void mouseUp(QWidget* grabber, QPoint pos, Qt::MouseButton button = Qt::LeftButton);
    // The window's close box, as the window system reports a press on it.
    static void closeBox(QWidget* window);
    // Turns the mouse wheel by notches (positive: away from the user, negative: towards
    // the user) over a point of a widget, the pointer resting there first. Returns the
    // widget that received it.
    static QWidget* wheel(QWidget* widget, QPoint pos, int notches);

    // Chooses an item of a window's menu bar as the user does: a click on its menu's
    // title, then on the item in the menu that opens. False when the item is not
    // there, not shown or the menu did not open.
    static bool chooseMenuItem(QWidget* window, const QString& name);

    // Opens a window with the shortcut of its item in the editor's menu bar, as the user
    // does, and waits until it is shown and in front; null when it did not come.
    QWidget* openFromEditor(const char* item, const std::function<QWidget*()>& window);

    // Ends the program as File > Quit answered Yes does; the event loop's exit code.
    int quit();
    // Runs the event loop, as main() does, until something inside it ends the program
    // (a signal raised while a window waits in its own loop); the event loop's exit code.
    int runUntilQuit();

private:
    // Each editor leaves the MIDI choices, seams and held keys as it found them, so that
    // one started after it in the same test starts as a first one too.
    da1test::LeftAsFound::Scope m_asFound;
    // Each editor starts as on a machine it never ran on: what an earlier one in this
    // process wrote (the MIDI settings naming the ports it opened, above all) is not
    // found, so the start-up's port search finds the instrument every time.
    // A test that prepares files in its own home starts the editor there instead.
    std::unique_ptr<da1test::TempHome> m_home;
    std::unique_ptr<Instrument> m_instrument;
    std::unique_ptr<RunningApp> m_running;
    bool m_quit = false;
};

// True once the start-up work after the first frame is done: every page it builds
// exists and MIDI is open.
bool startupDone(EditX* window);

// The window system's record of keys going down, as X with XInput 2 keeps it, for the
// keys sent with Rig::keyAt: while it lives, a press is the key going down when its
// time was noted here, and a repeat otherwise. Without one the editor has only the
// events to go by, as where the window system keeps no such record.
class KeyRecord {
public:
    KeyRecord();
    ~KeyRecord();
    KeyRecord(const KeyRecord&) = delete;
    KeyRecord& operator=(const KeyRecord&) = delete;
    void wentDown(quint64 time);

private:
    std::shared_ptr<std::vector<quint64>> m_times = std::make_shared<std::vector<quint64>>();
};

// A key held down as X delivers it: the press, repeats in one of X's forms, and the
// release, each event to the window that has the keyboard at the time. One event per
// turn of whichever event loop runs, a modal window's opened by the key included. The
// key is let go once the window taking the repeats has taken kInARow of them one after
// the other (every window the key opened has had its share), or after kMostRepeats.
class HeldKey {
public:
    enum class Repeats {
        PressesOnly,  // the X server asked for detectable auto-repeat: presses, unmarked
        Pairs,        // a release and a press of one timestamp, unmarked
        MarkedPairs,  // the same pairs, marked as auto-repeats
    };
    static constexpr int kInARow = 4;
    static constexpr int kMostRepeats = 200;

    // With a record, the press is noted in it as the key going down.
    HeldKey(int key, const QString& text, Repeats form, KeyRecord* record = nullptr);
    ~HeldKey();
    HeldKey(const HeldKey&) = delete;
    HeldKey& operator=(const HeldKey&) = delete;

    // Presses the key at the next turn of the event loop.
    void start();
    bool released() const { return m_released; }
    int repeats() const { return m_repeats; }

private:
    void tick();
    int m_key;
    QString m_text;
    Repeats m_form;
    KeyRecord* m_record;
    quint64 m_time;
    bool m_pressed = false;
    bool m_released = false;
    int m_repeats = 0;
    int m_inARow = 0;
    QPointer<QWindow> m_taking;  // the window that took the last repeat
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

}  // namespace apptest
