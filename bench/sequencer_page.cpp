// Times the sequencer page in editor time (nothing paces the MIDI senders): the whole
// refresh of a 64-note sequence, showing the page when centring takes its longest
// road, one drag event of a note on the surface and a 64-step Pen stroke on the
// velocity lane.
#include <QApplication>
#include <QElapsedTimer>
#include <cstdio>
#include <functional>

#include "core/Declaration_Module.h"
#include "core/ProgramHooks.h"
#include "editor/DA1_Module.h"
#include "sequencer/win/SeqEditCon.h"
#include "sequencer/win/SeqFrame.h"
#include "sequencer/win/SqS_Surface_Control.h"
#include "sequencer/win/SqS_Velocity_Control.h"
#include "ui/params/ParamControls.h"

namespace {

TRZ_program& edit() { return Declaration_Module::EVL_EDIT; }

QByteArray sixtyFourNotes() {
    QByteArray d(1024, '\0');
    for (int i = 107; i < 127; ++i) d[i] = ' ';
    d[95] = 63;
    for (int s = 0; s < 64; ++s) {
        d[128 + s] = char(40 + (s * 7) % 60);
        d[192 + s] = char(0x80 | (10 + s));
        d[256 + s] = char(s % 2);
    }
    return d;
}

// Milliseconds per run, the average of rounds runs of body (prepare runs untimed).
double timeIt(int rounds, const std::function<void()>& prepare, const std::function<void()>& body) {
    double total = 0;
    for (int r = 0; r < rounds; ++r) {
        prepare();
        QElapsedTimer t;
        t.start();
        body();
        total += double(t.nsecsElapsed()) / 1e6;
    }
    return total / rounds;
}

void report(const char* what, double ms, double target) {
    std::printf("%s: %.3f ms (target %.1f ms, ratio %.3f)\n", what, ms, target, ms / target);
}

}  // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ParamControls::StartUp();
    ProgramHooks::addStepUndo = [](int k, int s, int v, const QString& t) { DA1_Module::UNDO_SEQ->Add(k, s, v, t); };
    edit().SetData(sixtyFourNotes());

    SeqEditCon page;
    page.resize(1000, 600);
    ProgramHooks::views = page.views();
    page.ShowMe();
    QApplication::processEvents();

    const auto nothing = [] {};
    report("Whole refresh of 64 notes (Update_Sequencer)", timeIt(200, nothing, [] { edit().Update_Sequencer(); }),
           3.0);

    // Step 0 on note 127 with the view at the top: centring makes all 61 moves.
    edit().setByte(128, 127);
    SqS_Surface_Control* surf = page.SqS_Surf();
    report("ShowMe with centring's 61 moves",
           timeIt(50, [&] { surf->SetPosition(0, 0, false); }, [&] { page.ShowMe(); }), 20.0);
    edit().SetData(sixtyFourNotes());
    edit().Update_Sequencer();

    // A note dragged up and down one row per event.
    surf->SetPosition(0, 40, true);
    const int x = 3 * 30 + 10, y = int(127 - edit().get_Value_Note(3) - surf->pTop) * 10 + 5;
    surf->simulatePress(x, y);
    int row = 0;
    report("One drag event of a note on the surface", timeIt(2000, nothing, [&] {
               row = (row + 1) % 8;
               surf->simulateMove(x, y - 10 * row);
           }),
           0.2);
    surf->simulateRelease(x, y);

    // A Pen stroke over all 64 steps, one drag event per step.
    page.SMC()->Seq_SelectPenMode(0);
    SqS_Velocity_Control* vel = page.SqS_Vel();
    int pass = 0;
    report("A 64-step Pen stroke on the velocity lane",
           timeIt(
               50, [&] { DA1_Module::UNDO_SEQ->ResetTotal(); },
               [&] {
                   ++pass;
                   vel->simulatePress(5, 20 + pass % 40);
                   for (int s = 1; s < 64; ++s) vel->simulateMove(s * 30 + 5, 20 + (s + pass) % 90);
                   vel->simulateRelease(63 * 30 + 5, 50);
               }),
           8.0);
    return 0;
}
