// Times the page switch and the layout of the editor window: voice -> banks -> voice
// with every panel of the voice page arranged again and repainted, and one layout of
// the window for a new size.
#include <QApplication>
#include <QElapsedTimer>
#include <cstdio>

#include "core/Declaration_Module.h"
#include "core/ProgramHooks.h"
#include "editor/PageSwitch.h"
#include "editor/win/EditX.h"
#include "BenchEditor.h"

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    EditX* w = openBenchEditor();

    const int rounds = 200;
    double switching = 0;
    for (int r = 0; r < rounds; ++r) {
        QElapsedTimer t;
        t.start();
        DA1_FunctionsModule::OrganizeEdit(1);
        w->repaint();
        DA1_FunctionsModule::OrganizeEdit(2);
        w->repaint();
        switching += double(t.nsecsElapsed()) / 1e6;
    }
    double layout = 0;
    for (int r = 0; r < rounds; ++r) {
        w->body()->resize(r % 2 ? 1154 : 1100, r % 2 ? 746 : 700);
        QElapsedTimer t;
        t.start();
        DA1_FunctionsModule::ResizeAll();
        layout += double(t.nsecsElapsed()) / 1e6;
    }
    const double sw = switching / rounds;
    const double lay = layout / rounds;
    std::printf("voice -> banks -> voice, panels arranged and repainted: %.3f ms (target 10 ms, ratio %.3f)\n", sw,
                sw / 10.0);
    std::printf("one layout of the window: %.3f ms (target 5 ms, ratio %.3f)\n", lay, lay / 5.0);
    delete w;
    return 0;
}
