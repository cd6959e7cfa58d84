// Times the voice page's arrangement with every shown panel refreshed from the edit
// buffer (target 5 ms), and one step of the right strip's scroller with the page laid
// out again (target 10 ms).
#include <QApplication>
#include <QElapsedTimer>
#include <cstdio>

#include "core/Declaration_Module.h"
#include "core/ProgramHooks.h"
#include "editor/PageSwitch.h"
#include "editor/win/EditACon.h"
#include "editor/win/EditX.h"
#include "BenchEditor.h"
#include "editor/win/Wood_Class.h"
#include "ui/toolkit/ScrollBars.h"

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    EditX* w = openBenchEditor();
    DA1_FunctionsModule::OrganizeEdit(2);

    const int rounds = 200;
    double arranging = 0;
    for (int r = 0; r < rounds; ++r) {
        QElapsedTimer t;
        t.start();
        w->EdP()->ArrangeMe(0);
        arranging += double(t.nsecsElapsed()) / 1e6;
    }
    Wood_Class* strip = w->WoodR();
    strip->MouseEnter();
    double scrolling = 0;
    for (int r = 0; r < rounds; ++r) {
        QElapsedTimer t;
        t.start();
        strip->LS()->SetPosition(r % 2 ? 0 : 1);
        w->EdP()->repaint();
        scrolling += double(t.nsecsElapsed()) / 1e6;
    }
    strip->MouseExit();
    const double a = arranging / rounds;
    const double s = scrolling / rounds;
    std::printf("ArrangeMe(0), every shown panel refreshed: %.3f ms (target 5 ms, ratio %.3f)\n", a, a / 5.0);
    std::printf("one scroller step, page laid out and repainted: %.3f ms (target 10 ms, ratio %.3f)\n", s, s / 10.0);
    delete w;
    return 0;
}
