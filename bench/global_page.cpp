// Times the global page: a received global dump shown on every control and on the 13
// quick-program slots (it runs at every page entry and every connection poll), and
// the whole picture painted for an editor window of 1154 x 746 (every resize).
#include <QApplication>
#include <QElapsedTimer>
#include <cstdio>

#include "banks/browser/win/QProgClass.h"
#include "core/AppModel.h"
#include "core/Declaration_Module.h"
#include "core/Declarations.h"
#include "globals/Global_Module.h"
#include "globals/PGlobals_Module.h"
#include "globals/win/Glob_Con.h"
#include "globals/win/VirMainCont.h"
#include "params/Zuruzov_DA1_Module.h"

namespace {
QByteArray dump(int seed) {
    QByteArray m = QByteArray::fromHex("0108100F");
    for (int p = 0; p < 48; ++p) m.append(char((p * 7 + seed) % 20));
    m.append(char(0xF7));
    return m;
}
}  // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Zuruzov_DA1_Module::Load_Orv_Parameters();
    PGlobals_Module::ConstructMain();
    AppModel::InitCat();
    GlobalControls::Build();
    for (auto& bank : Declaration_Module::EVL_PROG)
        for (auto& p : bank) {
            QByteArray r(1024, '\0');
            r.replace(107, 20, QByteArray("Bench Program       "));
            p.SetData(r);
        }
    Glob_Con::MakeQuickSlot = [](int i, QWidget* parent) -> QuickSlot* { return new QProgClass(i, parent); };
    Glob_Con page;
    page.resize(1113, 634);  // the page of a 1154 x 746 window
    page.show();
    QApplication::processEvents();
    Global_Module::GlbC = [&page]() -> Global_Module::Page* { return &page; };

    const int rounds = 300;
    double shown = 0;
    for (int r = 0; r < rounds; ++r) {
        const QByteArray m = dump(r);
        QElapsedTimer t;
        t.start();
        {
            Declarations::BusyGuard busy;  // as the SysEx dispatcher hands it over
            Global_Module::Main_Dump(m);
        }
        shown += double(t.nsecsElapsed()) / 1e6;
    }
    double painted = 0;
    for (int r = 0; r < rounds; ++r) {
        QElapsedTimer t;
        t.start();
        page.PaintBUFF();
        painted += double(t.nsecsElapsed()) / 1e6;
    }
    // A resize lays the tiled background anew before painting the whole page.
    double resized = 0;
    for (int r = 0; r < rounds; ++r) {
        QElapsedTimer t;
        t.start();
        page.resize(1113, r % 2 ? 634 : 635);
        resized += double(t.nsecsElapsed()) / 1e6;
    }
    const double dumpMs = shown / rounds, paintMs = painted / rounds, resizeMs = resized / rounds;
    std::printf("global dump shown on the whole page, slots included: %.3f ms (target 1 ms, ratio %.3f)\n", dumpMs,
                dumpMs / 1.0);
    std::printf("PaintBUFF of the whole page for a 1154 x 746 window: %.3f ms (target 4 ms, ratio %.3f)\n", paintMs,
                paintMs / 4.0);
    std::printf("  a resize, background laid anew, then PaintBUFF: %.3f ms (ratio %.3f)\n", resizeMs, resizeMs / 4.0);
    return 0;
}
