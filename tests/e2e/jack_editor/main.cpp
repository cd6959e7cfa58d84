// The editor as its main() starts it, for tests that make the JACK server fail under
// it (the server is the one its environment names). It tells the test where it is, one
// line each on its standard output:
//   "shown"    the window's first frame is out
//   "checked"  (with --hold check) the MIDI service check has answered and MIDI has not
//              started yet; the editor then waits, event loop and all, for a line on its
//              standard input
//   "stall N"  from the window's first frame until MIDI has started, the event loop was
//              held up N ms at most (seen by a 10 ms timer; time spent waiting for a
//              CPU is the machine's, and not counted)
//   "started W"  start-up is over, MIDI has started, the instrument search has run, the
//              windows and pages that keep files of their own have been opened, and what
//              they sent has left (so that a quit that follows has only itself to do); W:
//              the ms the event loop's thread has waited for a CPU so far
//   "sent N"   (with --hold send) at "shown", a message was sent the way a knob sends
//              one, and the call took N ms
//   "closing"  (with --hold close) the quit has written its files and is about to close
//              MIDI; it goes on after a line on its standard input
//   "ended W"  the quit is over and main() returns (what follows is the process end,
//              which a sanitizer's leak check may make long); W as above
// With --hold drive, from "started" on it does what the commands on its standard input
// say, as a user would (see Drive.h).
// The test ends it as a user's session does; its exit status is the editor's.
#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <cstdio>

#include "Drive.h"
#include "LoopClock.h"
#include "app/Startup.h"
#include "banks/library/LibraryStore.h"
#include "core/AppModel.h"
#include "core/Declaration_Module.h"
#include "core/win/App.h"
#include "editor/EditorPage.h"
#include "editor/ToolWindows.h"
#include "editor/win/EditX.h"
#include "midi/MIDI_IO_Core.h"
#include "midi/MIDI_Module.h"
#include "midi/MIDI_OSX_Module.h"
#include "midi/MidiOutQueue.h"

namespace {
void say(const char* line) {
    std::printf("%s\n", line);
    std::fflush(stdout);
}
// A line followed by the main thread's wait for a CPU so far: a test takes that off the
// time it measures, as the machine's and not the editor's.
void sayWithCpuWait(const char* line) {
    say(qPrintable(QStringLiteral("%1 %2").arg(QLatin1String(line)).arg(LoopClock::waitedMs())));
}
// MIDI's start makes the back end's client (the quit lets it go).
bool midiStarted() { return MIDI_OSX_Module::client != nullptr; }
void waitForALine() {
    char line[64];
    if (!std::fgets(line, sizeof line, stdin)) say("no answer");
}
}  // namespace

int main(int argc, char** argv) {
    const QString hold = argc > 2 && QString::fromLocal8Bit(argv[1]) == QLatin1String("--hold")
                             ? QString::fromLocal8Bit(argv[2])
                             : QStringLiteral("check");
    Startup::prepare();
    struct SayEnded {
        ~SayEnded() { sayWithCpuWait("ended"); }
    } sayEnded;  // after the application object has gone
    App app(argc, argv);
    EditX* window = Startup::open(app);
    if (!window) return Startup::kFolderInUse;
    LoopClock sinceTick;
    if (hold == QLatin1String("check")) {
        // A step of the stage before MIDI's, ready when MIDI's is: it runs after the
        // check has answered and before MIDI starts.
        app.afterFirstShowWhen(
            App::Stage::Views, [] { return MIDI_Module::MIDIReadyToStart(); },
            [&] {
                say(!midiStarted() ? "checked" : "MIDI started before the check answered");
                waitForALine();
                if (sinceTick.isValid()) sinceTick.restart();  // the test's wait is no stall of the editor's
            });
    }
    if (hold == QLatin1String("close")) {
        AppModel::Hooks& hooks = AppModel::hooks();
        hooks.stopMidi = [close = hooks.stopMidi.state().fn] {
            say("closing");
            waitForALine();
            if (close) close();
        };
    }
    qint64 stall = 0;
    QTimer sent;
    QTimer watch;
    watch.setInterval(10);
    // A start that a test gave up waiting for says on stderr what it still waited for.
    QElapsedTimer waiting;
    waiting.start();
    qint64 toldAt = 0;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        stall = std::max(stall, sinceTick.restart() - watch.interval());
        const bool pending = app.startUpPending(), started = midiStarted(),
                   searching = MIDI_IO_Core::instance().SearchForIF.isActive();
        if (pending || !started || searching) {
            if (waiting.elapsed() - toldAt >= 30000) {
                toldAt = waiting.elapsed();
                std::fprintf(stderr, "da1_jack_editor: after %lld s still waiting:%s%s%s\n",
                             static_cast<long long>(toldAt / 1000), pending ? " start-up steps pending" : "",
                             started ? "" : " MIDI not started", searching ? " the instrument search" : "");
            }
            return;
        }
        watch.stop();
        for (ToolWindows::Tool tool : {ToolWindows::Librarian, ToolWindows::FilterTemplates, ToolWindows::ArpTemplates,
                                       ToolWindows::SequencerTemplates, ToolWindows::PhantomBanks, ToolWindows::XYPad})
            EditorTools::windows->show(tool);
        PROG_Lib_Module::Libra_AddItem(Declaration_Module::EVL_EDIT, 1);  // a library worth saving
        // The generator pages read their settings when first shown, and write them at quit.
        for (int page : {EditorPages::Morpher, EditorPages::Generator, EditorPages::Voice}) window->showPage(page);
        say(qPrintable(QStringLiteral("stall %1").arg(std::max<qint64>(stall, 0))));
        sent.start();
    });
    // What the pages sent as they opened leaves (or fails) within the queue's bounds.
    sent.setInterval(20);
    QObject::connect(&sent, &QTimer::timeout, [&] {
        if (!MidiOutQueue::instance().waitIdle(0)) return;
        sent.stop();
        sayWithCpuWait("started");
        if (hold == QLatin1String("drive")) drive::listen(window);
    });
    app.afterFirstShow(App::Stage::Files, [&] {
        say("shown");
        if (hold == QLatin1String("send")) {
            QElapsedTimer send;
            send.start();
            MIDI_Module::Send_CC(0xB0, 7, 100);
            say(qPrintable(QStringLiteral("sent %1").arg(send.elapsed())));
        }
        sinceTick.start();
        watch.start();
    });
    window->show();
    return App::exitCode(app.exec());
}
