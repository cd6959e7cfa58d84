/*
 * Turns commands read from standard input, one a line, into real mouse and key events on the
 * editor's widgets, and reports each outcome as a line on standard output. listen() gathers the
 * lines, and most commands are held back until the intro panel has gone. Each command then waits
 * for its conditions with when() or whenReady(), polls driven by single-shot timers, so the event
 * loop never blocks while it waits. Repeated moves go through Steps, which runs them off a timer.
 * The one StallWatch is shared: "send" starts it, and the report 8 s after "choose" reads it.
 */
#include "Drive.h"

#include <QAction>
#include <QApplication>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QSocketNotifier>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <unistd.h>

#include "LoopClock.h"
#include "core/Declaration_Module.h"
#include "editor/EditorPage.h"
#include "core/win/IntroCon.h"
#include "editor/win/EditACon.h"
#include "editor/win/EditX.h"
#include "generators/panels/win/MorpherCont.h"
#include "midi/MIDI_Module.h"
#include "midi/MidiOutQueue.h"
#include "midi/win/MIDI_IO.h"
#include "performance/Key_Piano_Module.h"
#include "protocol/BankTransmit.h"
#include "protocol/win/BankWindows.h"
#include "ui/toolkit/ListBox.h"
#include "ui/menus/MenuBars.h"
#include "ui/params/Group_Class.h"
#include "ui/params/ParamControls.h"
#include "ui/params/VekVirCont.h"
#include "ui/toolkit/ScrollBars.h"
#include "ui/toolkit/Switches.h"

namespace drive {
namespace {

void say(const QByteArray& line) {
    // Flushed at once: when standard output is a pipe it is block-buffered, and the test could
    // otherwise wait on a line that sits in the buffer.
    std::printf("%s\n", line.constData());
    std::fflush(stdout);
}

QByteArray now() {
    // The steady clock's count since its epoch in nanoseconds, as decimal text, so these times can
    // be compared with those the test takes itself.
    return QByteArray::number(static_cast<long long>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count()));
}

QByteArray dumpsBegun() { return QByteArray::number(static_cast<qulonglong>(MidiOutQueue::instance().dumpsBegun())); }

QByteArray editBufferDigest() {
    // The lowercase hex SHA-1 of the edit buffer's bytes (40 characters): two runs that end on the
    // same buffer print the same text.
    return QCryptographicHash::hash(Declaration_Module::EVL_EDIT.Data, QCryptographicHash::Sha1).toHex();
}

// With qApp as the context, a callback whose time comes after the application object has gone is
// not called.
void after(int ms, std::function<void()> f) { QTimer::singleShot(ms, Qt::PreciseTimer, qApp, std::move(f)); }

// The widget under a point of a widget's window, and the point in its coordinates.
std::pair<QWidget*, QPoint> under(QWidget* widget, QPoint pos) {
    QWidget* top = widget->window();
    // childAt() searches only below the window, so the point is first mapped into the window's
    // coordinates; a label lying over a slider is found in place of the slider.
    QWidget* target = top->childAt(widget->mapTo(top, pos));
    if (!target) target = top;
    return {target, target->mapFrom(top, widget->mapTo(top, pos))};
}

QWidget* keyTarget() {
    // May return null when no window of the application is active; callers check for it.
    if (QWidget* f = QApplication::focusWidget()) return f;
    return QApplication::activeWindow();
}

bool showAndActivate(EditX* window, int page) {
    window->showPage(page);
    window->raise();
    window->activateWindow();
    // True only if the window became active within QTest's default wait.
    return QTest::qWaitForWindowActive(window);
}

// Runs f once ready() holds, looking every 20 ms; "failed WHY" after 60 s.
void whenReady(std::function<bool()> ready, std::function<void()> f, const char* why, int triesLeft = 3000) {
    // When ready() already holds, f runs at once, before this call returns; otherwise one try is
    // spent every 20 ms, and 3000 tries make the 60 s.
    if (ready()) return f();
    if (triesLeft == 0) return say(QByteArray("failed ") + why);
    // The lambda is mutable so that it can move its captures on into the next try.
    after(20, [ready = std::move(ready), f = std::move(f), why, triesLeft]() mutable {
        whenReady(std::move(ready), std::move(f), why, triesLeft - 1);
    });
}

// Runs f on PAGE of the editor window once it is active (the tool windows opened at the
// start may still take the activation), its activation's own edit-buffer request has
// been answered and nothing is left in the queue: what f sends is all that goes.
void onSettledPage(EditX* window, int page, std::function<void()> f) {
    if (!showAndActivate(window, page)) return say("failed the editor window is not active");
    whenReady(
        [window] {
            // Another window holding the activation is taken back on every try; that try then
            // counts as not ready.
            if (QApplication::activeWindow() != window) {
                window->raise();
                window->activateWindow();
                return false;
            }
            // All three must hold on the same look: no program-request timer running,
            // Declaration_Module::offline set, and MidiOutQueue idle without any wait.
            return !window->TimerPrgReq()->isActive() && Declaration_Module::offline &&
                   MidiOutQueue::instance().waitIdle(0);
        },
        std::move(f), "the editor did not settle after its activation");
}

// A piano key ("z" unless said), pressed and, a moment later, let go: "key NS NOTE".
void playKey(Qt::Key key = Qt::Key_Z) {
    QWidget* target = keyTarget();
    if (!target) {
        say("failed no window has the focus");
        return;
    }
    // The note is the piano's octave plus the semitone of the key's lowercase character (Qt::Key_Z
    // is 'Z', so 'z' is looked up).
    const int note = int(Key_Piano_Module::octave) + Key_Piano_Module::Semitone(QChar(key).toLower().unicode());
    QTest::keyPress(target, key);
    // QTest delivers the press before keyPress() returns, so the time stamped here follows the
    // press's handling.
    say("key " + now() + ' ' + QByteArray::number(note));
    after(100, [key] {
        // The release goes to whatever holds the focus 100 ms later, which need not be the widget
        // that got the press.
        if (QWidget* t = keyTarget()) QTest::keyRelease(t, key);
    });
}

// Steps run one every MS ms off a timer, so the event loop and the editor's other work
// go on between them as they do between a user's moves.
class Steps : public QObject {
public:
    // Owned by the application until its last step: a quit before then (the test ends the
    // editor early) frees it too.
    Steps(int count, int ms, std::function<void()> step, std::function<void(qint64 tookMs)> done)
        : QObject(QCoreApplication::instance()), m_left(count), m_step(std::move(step)), m_done(std::move(done)) {
        // Every step after the first comes one interval after the last, for example count 3 and ms
        // 50 give steps at about 0, 50 and 100 ms, with done called right after the third.
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(ms);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] { next(); });
        m_took.start();
        // The first step runs inside the constructor, so with count 1 done() is already called and
        // the timer never starts; with a count of 0 or less no step runs and done() is never
        // called.
        next();
        if (m_left > 0) m_timer.start();
    }

private:
    void next() {
        // Ignores any timeout that is still delivered after the last step.
        if (m_left <= 0) return;
        m_step();
        if (--m_left > 0) return;
        m_timer.stop();
        m_done(m_took.elapsed());
        // Deferred deletion keeps the object alive while m_done and this call finish.
        deleteLater();
    }
    // The steps still to run; it reaches 0 on the last one.
    int m_left;
    std::function<void()> m_step;
    std::function<void(qint64)> m_done;
    QTimer m_timer;
    // Started by the constructor; the elapsed time given to done() runs from before the first step
    // until after the last.
    QElapsedTimer m_took;
};

// f once the condition holds, looked at every 20 ms; `failed` when it has not within 30 s.
void when(std::function<bool()> holds, std::function<void()> f, QByteArray failed, int triesLeft = 1500) {
    // The same polling as whenReady, but failing at any count of 0 or below; 1500 tries of 20 ms
    // make the default 30 s, and a caller may pass more.
    if (holds()) return f();
    if (triesLeft <= 0) return say("failed " + failed);
    after(20, [holds = std::move(holds), f = std::move(f), failed = std::move(failed), triesLeft]() mutable {
        when(std::move(holds), std::move(f), std::move(failed), triesLeft - 1);
    });
}

// A click at a point of a widget, on whatever lies there.
void clickAt(QWidget* widget, QPoint pos) {
    const auto [target, local] = under(widget, pos);
    // The click goes to the widget found at that point of the window, just as a real pointer's
    // would, whatever widget was named.
    QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, local);
}

// The intro panel covers the window and takes every click while it shows: a user waits
// until it has gone.
void whenIntroGone(EditX* window, std::function<void()> f) {
    // Polled every 50 ms with no limit: a running intro timer counts as the panel still being
    // there, even while the panel is hidden.
    if (window->TimerIntr()->isActive() || window->IntroPanel()->isVisible()) {
        after(50, [window, f = std::move(f)]() mutable { whenIntroGone(window, std::move(f)); });
        return;
    }
    f();
}

void dragMorpher(EditX* window, int steps, int ms) {
    // Pressed once the window has settled: a request sent meanwhile would part the drag's dumps.
    onSettledPage(window, EditorPages::Morpher, [window, steps, ms] {
        auto* page = dynamic_cast<MorpherCont*>(window->pageWidget(EditorPages::Morpher));
        if (!page) return say("failed no morpher page");
        LscrollClass* slider = page->SCR();
        // Pressed in the middle of the thumb, then moved a pixel at a time until the value
        // changes: each new value is a step.
        const QPoint start(int(slider->CalculateTop()) + 21, slider->height() / 2);
        const auto [grabber, local] = under(slider, start);
        // mousePress goes to the widget under the point, so a widget covering the thumb would take
        // the drag; the command fails instead.
        if (grabber != slider)
            return say(QByteArray("failed the slider's thumb is covered by a ") + grabber->metaObject()->className());
        QTest::mousePress(grabber, Qt::LeftButton, Qt::NoModifier, local);
        say("pressed " + now());
        // The drag moves right only when STEPS values fit below Max; for example Value 90, Max 100
        // and 20 steps make it move left.
        const int direction = slider->Value + steps <= slider->Max ? 1 : -1;
        // Shared between the step and done() lambdas, so the release happens at the last position
        // the drag reached.
        auto x = std::make_shared<int>(local.x());
        const int y = local.y();
        new Steps(
            steps, ms,
            [slider, direction, x, y] {
                const int64_t before = slider->Value;
                // Moves one pixel at a time until the value changes; at either edge (x 0 or
                // width-1) it stops, and the step ends without a new value.
                while (slider->Value == before && *x > 0 && *x < slider->width() - 1) {
                    *x += direction;
                    QTest::mouseMove(slider, QPoint(*x, y));
                }
            },
            [slider, x, y](qint64 took) {
                QTest::mouseRelease(slider, Qt::LeftButton, Qt::NoModifier, QPoint(*x, y));
                // The digest, the time the steps took and the dump count are taken at the release,
                // before the key is played.
                say("released " + now() + ' ' + editBufferDigest() + ' ' + QByteArray::number(took) + ' ' +
                    dumpsBegun());
                playKey();
            });
    });
}

void typeTransmit(EditX* window, int count, int ms, bool withKey) {
    onSettledPage(window, EditorPages::Voice, [window, count, ms, withKey] {
        QAction* item = MenuBars::item(window, QStringLiteral("MIDITransmitCurrentProgram"));
        // The shortcut is typed as keys, so an action that has no key sequence cannot be driven
        // this way.
        if (!item || item->shortcut().isEmpty()) return say("failed no shortcut for Transmit Current Program");
        const QKeySequence shortcut = item->shortcut();
        new Steps(
            count, ms,
            [shortcut, withKey, ms] {
                QWidget* target = keyTarget();
                // With nothing in focus the step is skipped, but it still counts towards COUNT.
                if (!target) return;
                QTest::keySequence(target, shortcut);
                if (!withKey) return;
                // The piano key in turn with the shortcut, let go halfway to the next.
                QTest::keyPress(target, Qt::Key_Z);
                // Let go after half the interval, so each press ends before the next shortcut
                // comes.
                after(ms / 2, [] {
                    if (QWidget* t = keyTarget()) QTest::keyRelease(t, Qt::Key_Z);
                });
            },
            [withKey](qint64 took) {
                say("typed " + now() + ' ' + editBufferDigest() + ' ' + QByteArray::number(took) + ' ' + dumpsBegun());
                // Another key than the one played in turn, so that it tells when the last sounds.
                playKey(withKey ? Qt::Key_X : Qt::Key_Z);
            });
    });
}

// MIDI Setup opened by its shortcut, the row NAME of its "MIDI IN - KEYBOARD CONTROLLER"
// list clicked, "Activate MIDI Controller port" ticked, and the window left with OK.
void chooseKeyboard(EditX* window, const QString& name) {
    if (!showAndActivate(window, EditorPages::Voice)) return say("failed the editor window is not active");
    QAction* item = MenuBars::item(window, QStringLiteral("meuMIDISet"));
    if (!item || item->shortcut().isEmpty()) return say("failed no shortcut for MIDI Setup");
    // keyTarget() is not null here, since showAndActivate() has just made the editor active.
    QTest::keySequence(keyTarget(), item->shortcut());
    // Waits until the setup window exists and is the active one, since the shortcut may open it
    // only later in the event loop.
    when([] { return MIDI_IO::exists() && QApplication::activeWindow() == &MIDI_IO::instance(); },
         [name] {
             MIDI_IO& setup = MIDI_IO::instance();
             // The list checked next must be shown once MSButton2 has been clicked.
             clickAt(setup.MSButton2(), setup.MSButton2()->rect().center());
             toolkit::ListBox* list = setup.cbk();
             if (!list->isVisible()) return say("failed the keyboard controller's list is not shown");
             int row = -1;
             QStringList listed;
             // Column 1's text of every row is gathered for the failure message; with duplicate
             // names the last matching row is the one used.
             for (int i = 0; i < list->model()->rowCount(); ++i) {
                 listed << list->model()->index(i, 1).data().toString();
                 if (listed.last() == name) row = i;
             }
             if (row < 0)
                 return say("failed no keyboard controller named " + name.toUtf8() + " in " +
                            listed.join(QLatin1Char('|')).toUtf8());
             const QModelIndex index = list->model()->index(row, 1);
             list->scrollTo(index);
             // Scrolled first so that the row's rectangle lies inside the viewport, where the
             // click lands.
             clickAt(list->viewport(), list->visualRect(index).center());
             // Ticked already (a user who heard nothing tries again): unticked first.
             if (setup.ChKbd()->mValue) clickAt(setup.ChKbd(), setup.ChKbd()->rect().center());
             clickAt(setup.ChKbd(), setup.ChKbd()->rect().center());
             // mValue read after the click: still unticked means the controller port did not open.
             if (!setup.ChKbd()->mValue) return say("failed the keyboard controller did not open");
             // Welcl is the button that leaves the window, the OK of the command's description.
             clickAt(setup.Welcl(), setup.Welcl()->rect().center());
             say("keyboard");
         },
         "MIDI Setup did not open");
}

// The event loop's longest stall from start() on, as the lateness of a 10 ms timer.
class StallWatch : public QObject {
public:
    // Each timeout takes the time since the previous one less the 10 ms interval as its lateness,
    // and keeps the largest; a tick 35 ms after the last gives 25.
    StallWatch() {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, this,
                         [this] { m_stall = std::max(m_stall, m_since.restart() - m_timer.interval()); });
    }
    void start() {
        m_stall = 0;
        m_since.start();
        m_timer.start();
    }
    qint64 stop() {
        m_timer.stop();
        // Stops the timer; the longest lateness seen since start() is returned, and 0 when start()
        // was never called.
        return std::max<qint64>(m_stall, 0);
    }

private:
    QTimer m_timer;
    LoopClock m_since;
    qint64 m_stall = 0;
};

StallWatch& stallWatch() {
    // Made on first use and never deleted, so "send" and the later "choose" read the same watch.
    static auto* watch = new StallWatch;
    return *watch;
}

void sendWithSetupOpen(EditX* window) {
    // The setup window opens first; the editor is then made active again so that the shortcut
    // reaches the editor and not the setup window.
    MIDI_Module::Show_MIDI_Setup();
    if (!showAndActivate(window, EditorPages::Voice)) return say("failed the editor window is not active");
    QAction* item = MenuBars::item(window, QStringLiteral("MIDITransmitCurrentProgram"));
    if (!item || item->shortcut().isEmpty()) return say("failed no shortcut for Transmit Current Program");
    QTest::keySequence(keyTarget(), item->shortcut());
    // Started only after the shortcut has been typed, so the stalls it measures are those of the
    // send.
    stallWatch().start();
    say("sending");
}

void chooseOutput(const QString& name) {
    if (!MIDI_IO::exists()) return say("failed no MIDI Setup window");
    MIDI_IO& setup = MIDI_IO::instance();
    setup.raise();
    setup.activateWindow();
    toolkit::ListBox* list = setup.Cbo();
    int row = -1;
    // The output names are numbered from 1, and the list's rows from 0; with duplicate names the
    // last one wins.
    for (int i = 1; i <= MIDI_Module::MIDIPORT_OUT_COUNT; ++i)
        if (MIDI_Module::MIDIPORT_OUT_NAME[i] == name) row = i - 1;
    if (row < 0) return say("failed no output named " + name.toUtf8());
    const QModelIndex index = list->model()->index(row, 1);
    list->scrollTo(index);
    const auto [target, local] = under(list->viewport(), list->visualRect(index).center());
    // Not deferred until the intro has gone, unlike most commands: the MIDI Setup window must
    // already exist.
    QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, local);
    say("chosen");
    // 8 s after the choice, the watch stops and the longest stall is reported, together with
    // LoopClock::waitedMs().
    after(8000, [] {
        say("stall " + QByteArray::number(stallWatch().stop()) + ' ' + QByteArray::number(LoopClock::waitedMs()));
    });
}

// ---- "answer": an edit-buffer request overtaken by a knob turn

constexpr int64_t kLevelIndex = 7;  // the OSC 1 level

void answerAfterKnob(EditX* window) {
    // The request below is the only one.
    onSettledPage(
        window, EditorPages::Voice,
        [window] {
            // The knob's point (60, 40) in mixer group 4 must map to parameter 7, or the command
            // fails instead of turning another control.
            Group_Class* mixer = window->EdP()->ParGroupA(4);
            const QPoint knob(60, 40);
            if (!mixer || !mixer->QWidget::isVisible() || mixer->FindControl(knob.x(), knob.y()) != kLevelIndex)
                return say("failed no OSC 1 level knob");
            QAction* transmit = MenuBars::item(window, QStringLiteral("MIDITransmitCurrentProgram"));
            QAction* receive = MenuBars::item(window, QStringLiteral("MIDIReceiveCurrentProgram"));
            if (!transmit || !receive || transmit->shortcut().isEmpty() || receive->shortcut().isEmpty())
                return say("failed no shortcuts to transmit and receive the current program");
            const int64_t before = ParamControls::ParV(kLevelIndex).xValue;
            // A dump on the wire, the request behind it, then five notches of the wheel (towards
            // the user adds), all before the answer can come in.
            QTest::keySequence(keyTarget(), transmit->shortcut());
            QTest::keySequence(keyTarget(), receive->shortcut());
            const auto [target, local] = under(mixer, knob);
            const QPointF global = target->mapToGlobal(QPointF(local));
            // A move with no buttons goes first, as a real pointer arrives over the knob before it
            // scrolls.
            QMouseEvent rest(QEvent::MouseMove, QPointF(local), global, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(target, &rest);
            for (int i = 0; i < 5; ++i) {
                // One notch is 120 in a wheel event's units; -120 turns towards the user, which
                // adds, for a value below 64, and +120 is used from 64 on, so five notches stay in
                // range both ways.
                QWheelEvent notch(QPointF(local), global, QPoint(), QPoint(0, before < 64 ? -120 : 120), Qt::NoButton,
                                  Qt::NoModifier, Qt::NoScrollPhase, false);
                QApplication::sendEvent(target, &notch);
            }
            // Waits only for Declaration_Module::offline, for up to 60 s, then reports the value
            // shown and the value before the turn.
            whenReady([] { return Declaration_Module::offline; },
                      [before] {
                          say("answered " + now() + ' ' + editBufferDigest() + ' ' +
                              QByteArray::number(ParamControls::ParV(kLevelIndex).xValue) + ' ' +
                              QByteArray::number(before));
                          playKey();
                      },
                      "no answer to the request");
        });
}

// ---- "bank": a bank transmit under way

void transmitBank(EditX* window) {
    if (!showAndActivate(window, EditorPages::Voice)) return say("failed the editor window is not active");
    // The third argument picks which Transmit_ProgramBank item is meant; the failure text names it
    // U-1.
    QAction* item = MenuBars::item(window, QStringLiteral("Transmit_ProgramBank"), 0);
    if (!item) return say("failed no item Transmit Program Bank U-1");
    const auto transmitWindow = [] { return qobject_cast<M_TRN*>(QApplication::activeWindow()); };
    // Both polls are set before trigger(), which can stay inside a modal question's own event loop
    // until it is answered; the polls' timers run on that loop.
    when([] { return qobject_cast<QMessageBox*>(QApplication::activeModalWidget()) != nullptr; },
         [] {
             auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
             QAbstractButton* yes = box ? box->button(QMessageBox::Yes) : nullptr;
             if (!yes) return say("failed the question has no Yes");
             clickAt(yes, yes->rect().center());
         },
         "no question before the transmit");
    when([transmitWindow] { return transmitWindow() && transmitWindow()->StartCom->isEnabled(); },
         [transmitWindow] {
             M_TRN& trn = *transmitWindow();
             auto sentShown = std::make_shared<bool>(false);
             // The connection ends with the Transmit window; a status ending in "Sent!" seen at
             // any change is remembered, even if a later change replaces it.
             QObject::connect(&BankTransmit::instance(), &BankTransmit::changed, &trn, [&trn, sentShown] {
                 if (trn.Stat->text().endsWith(QLatin1String("Sent!"))) *sentShown = true;
             });
             clickAt(trn.StartCom, trn.StartCom->rect().center());
             // Fires as soon as the progress bar reaches 2, while the transmit is still under way.
             when([&trn] { return trn.PBar->value() >= 2; },
                  [&trn] { say("transmitting " + QByteArray::number(trn.PBar->value())); }, "no program left");
             // 6000 tries of 20 ms let the transmit run for up to 120 s before "failed".
             when([&trn] { return !trn.isVisible() || trn.StartCom->isEnabled(); },
                  [&trn, sentShown] {
                      say("transmit " + QByteArray::number(trn.isVisible()) + ' ' +
                          QByteArray::number(trn.StartCom->isEnabled()) + ' ' + QByteArray::number(trn.PBar->value()) +
                          ' ' + QByteArray::number(*sentShown) + ' ' + trn.Stat->text().toUtf8());
                  },
                  "the transmit went on", 6000);
         },
         "no Transmit window with Start to press");
    item->trigger();
}

// ---- "quit": File > Quit, its question answered Yes

void quitFromMenu(EditX* window) {
    QAction* item = MenuBars::item(window, QStringLiteral("FileQuit"));
    if (!item) return say("failed no item Quit");
    when([] { return qobject_cast<QMessageBox*>(QApplication::activeModalWidget()) != nullptr; },
         [] {
             auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
             QAbstractButton* yes = box ? box->button(QMessageBox::Yes) : nullptr;
             if (!yes) return say("failed the question has no Yes");
             // Printed before the click, since the answer Yes may end the process before anything
             // after it runs.
             say("quitting " + QByteArray::number(LoopClock::waitedMs()));
             clickAt(yes, yes->rect().center());
         },
         "no question before the quit");
    // trigger() comes last for the same reason as in transmitBank: the question's own event loop
    // runs the poll above.
    item->trigger();
}

}  // namespace

void listen(EditX* window) {
    // Owned by the window; it signals each time standard input has bytes to read.
    auto* input = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, window);
    // Kept between reads, since a read can end in the middle of a line; the part after the last
    // newline waits for the next read.
    auto line = std::make_shared<QByteArray>();
    QObject::connect(input, &QSocketNotifier::activated, window, [window, input, line] {
        char buffer[256];
        const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
        // End of input (0) or a read error (-1) turns the notifier off, since it would otherwise
        // fire again at once, forever.
        if (n <= 0) {
            input->setEnabled(false);  // the test is gone or done: nothing more comes
            return;
        }
        line->append(buffer, n);
        // Handles every complete line in the buffer, removing each one with its newline; a buffer
        // holding "dumps\nbuf" handles "dumps" and keeps "buf".
        for (qsizetype end; (end = line->indexOf('\n')) >= 0; line->remove(0, end + 1)) {
            // Split on single spaces after trimming, so a doubled space gives an empty word and
            // changes the word count a command is matched by.
            const QList<QByteArray> words = line->left(end).trimmed().split(' ');
            if (words.size() == 3 && words[0] == "morpher")
                whenIntroGone(window, [=] { dragMorpher(window, words[1].toInt(), words[2].toInt()); });
            else if (words.size() == 1 && words[0] == "send")
                whenIntroGone(window, [=] { sendWithSetupOpen(window); });
            else if (words.size() >= 2 && words[0] == "choose")
                chooseOutput(QString::fromUtf8(line->left(end).trimmed().mid(7)));
            else if (words.size() == 1 && words[0] == "quit")
                whenIntroGone(window, [=] { quitFromMenu(window); });
            else if (words.size() == 1 && words[0] == "bank")
                whenIntroGone(window, [=] { transmitBank(window); });
            else if (words.size() == 1 && words[0] == "dumps")
                say("dumps " + dumpsBegun());
            else if (words.size() == 1 && words[0] == "answer")
                whenIntroGone(window, [=] { answerAfterKnob(window); });
            else if ((words.size() == 3 || (words.size() == 4 && words[3] == "key")) && words[0] == "transmit")
                whenIntroGone(window,
                              [=] { typeTransmit(window, words[1].toInt(), words[2].toInt(), words.size() == 4); });
            else if (words.size() == 2 && words[0] == "buffer" && words[1].toInt() >= 0 &&
                     words[1].toInt() < Declaration_Module::EVL_EDIT.Data.size())
                say("buffer " + editBufferDigest() + ' ' +
                    QByteArray::number(static_cast<unsigned char>(Declaration_Module::EVL_EDIT.Data[words[1].toInt()])));
            else if (words.size() >= 2 && words[0] == "keyboard")
                whenIntroGone(window, [window, name = QString::fromUtf8(line->left(end).trimmed().mid(9))] {
                    chooseKeyboard(window, name);
                });
            else
                say("failed unknown command " + line->left(end));
        }
    });
}

}  // namespace drive
