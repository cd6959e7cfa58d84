// Times showing a whole program on the controls with every panel of the voice page
// and the top frame visible: it runs on every received program and every bank click.
#include <QApplication>
#include <QElapsedTimer>
#include <cstdio>

#include "core/Declaration_Module.h"
#include "core/ProgramHooks.h"
#include "editor/DA1_Module.h"
#include "params/Zuruzov_DA1_Module.h"
#include "ui/params/ParamControls.h"
#include "ui/params/ParamViews.h"
#include "ui/params/VekVirCont.h"
#include "ui/params/VoicePage.h"

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ParamControls::StartUp();
    ParamViews views;
    ProgramHooks::views = &views;
    Declaration_Module::EVL_EDIT.SetData(QByteArray(1024, '\0'));

    ParamEditorView view;
    view.show();
    QApplication::processEvents();

    // Two programs that differ in every sound parameter, shown in turn.
    QByteArray a(1024, '\0'), b(1024, '\0');
    for (int i = 0; i < 107; ++i) {
        const VekVirCont& c = ParamControls::ParV(i);
        a[i] = char(c.Min);
        b[i] = char(c.Max > 255 ? 255 : c.Max);
    }
    const int rounds = 200;
    double shown = 0, painted = 0;
    for (int r = 0; r < rounds; ++r) {
        Declaration_Module::EVL_EDIT.SetData(r % 2 ? a : b);
        QElapsedTimer t;
        t.start();
        Declaration_Module::EVL_EDIT.Display_Sound();
        shown += double(t.nsecsElapsed()) / 1e6;
        view.repaint();  // the screen catching up, measured apart
        painted += double(t.nsecsElapsed()) / 1e6;
    }
    const double ms = shown / rounds;
    const double withPaint = painted / rounds;
    std::printf("Display_Sound, every panel visible: %.3f ms per program (target 5 ms, ratio %.3f)\n",
                ms, ms / 5.0);
    std::printf("  including the repaint of the whole view: %.3f ms (ratio %.3f)\n", withPaint,
                withPaint / 5.0);
    return 0;
}
