// The editor as its main() starts it, for tests that make the JACK server fail under
// it (the server is the one JACK_DEFAULT_SERVER names). It tells the test where its
// start-up is, one line each on its standard output:
//   "checked"  the MIDI service check has answered and MIDI has not started yet; the
//              editor then waits, event loop and all, for a line on its standard input
//   "stall N"  from the answer to "checked" until MIDI has started, the event loop was
//              held up N ms at most (seen by a 10 ms timer)
//   "started"  start-up is over, MIDI has started, the instrument search has run, and
//              the windows and pages that keep files of their own have been opened
// The test ends it as a user's session does; its exit status is the editor's.
#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <cstdio>

#include "app/Startup.h"
#include "banks/library/LibraryStore.h"
#include "core/Declaration_Module.h"
#include "core/win/App.h"
#include "editor/EditorPage.h"
#include "editor/ToolWindows.h"
#include "editor/win/EditX.h"
#include "midi/MIDI_IO_Core.h"
#include "midi/MIDI_Module.h"

namespace {
void say(const char* line) {
    std::printf("%s\n", line);
    std::fflush(stdout);
}
}  // namespace

int main(int argc, char** argv) {
    Startup::prepare();
    App app(argc, argv);
    EditX* window = Startup::open(app);
    QElapsedTimer sinceTick;
    qint64 stall = -1;  // measured from the answer on
    bool pendingAtTick = false;  // MIDI had not started at the tick before
    // A step of the stage before MIDI's, ready when MIDI's is: it runs after the check
    // has answered and before MIDI starts.
    app.afterFirstShowWhen(
        App::Stage::Views, [] { return MIDI_Module::MIDIReadyToStart(); },
        [&] {
            say(MIDI_Module::MIDIStartPending() ? "checked" : "MIDI started before the check answered");
            char line[64];
            if (!std::fgets(line, sizeof line, stdin)) say("no answer");
            sinceTick.start();
            stall = 0;
            pendingAtTick = true;
        });
    QTimer watch;
    watch.setInterval(10);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (stall >= 0 && pendingAtTick) {
            // The start, or a wait for it, came between the tick before and this one.
            stall = std::max(stall, sinceTick.elapsed() - watch.interval());
            sinceTick.restart();
            pendingAtTick = MIDI_Module::MIDIStartPending();
        }
        if (app.startUpPending() || MIDI_Module::MIDIStartPending() ||
            MIDI_IO_Core::instance().SearchForIF.isActive())
            return;
        watch.stop();
        for (ToolWindows::Tool tool : {ToolWindows::Librarian, ToolWindows::FilterTemplates, ToolWindows::ArpTemplates,
                                       ToolWindows::SequencerTemplates, ToolWindows::PhantomBanks, ToolWindows::XYPad})
            EditorTools::windows->show(tool);
        PROG_Lib_Module::Libra_AddItem(Declaration_Module::EVL_EDIT, 1);  // a library worth saving
        // The generator pages read their settings when first shown, and write them at quit.
        for (int page : {EditorPages::Morpher, EditorPages::Generator, EditorPages::Voice}) window->showPage(page);
        say(qPrintable(QStringLiteral("stall %1").arg(std::max<qint64>(stall, 0))));
        QTimer::singleShot(0, [] { say("started"); });
    });
    watch.start();
    window->show();
    return App::exitCode(app.exec());
}
