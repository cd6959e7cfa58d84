// Times the bank page's three hot paths: filling and painting one 99-row bank grid,
// a category scan of the 990 bank slots into the browser with its paint, and turning
// to the bank page with its visible grids painted.
#include <QApplication>
#include <QElapsedTimer>
#include <cstdio>

#include "banks/browser/Bank_Module.h"
#include "banks/browser/win/BankLista_cont.h"
#include "banks/browser/win/CatBankCont.h"
#include "banks/browser/win/PRBK_cont.h"
#include "core/AppModel.h"
#include "core/Declaration_Module.h"
#include "protocol/ProtocolHooks.h"
#include "ui/toolkit/Buttons.h"

namespace {
// Converts the timer's nanoseconds to milliseconds, e.g. 2,500,000 ns gives 2.5 ms.
double benchMs(const QElapsedTimer& t) { return double(t.nsecsElapsed()) / 1e6; }
void benchReport(const char* what, double ms, double target) {
    std::printf("%s: %.3f ms (target %.0f ms, ratio %.3f)\n", what, ms, target, ms / target);
}
}  // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    AppModel::InitCat();
    Prefer_Module::ButStyle_app = 203;
    // Fills 10 banks of 99 programs, the 990 slots the category scan walks; byte 91 is 1 on every
    // third program, and byte 106 takes one of 26 values, e.g. bank 1, program 2 gives 101 % 26 =
    // 23.
    for (int b = 0; b < 10; ++b)
        for (int p = 0; p < 99; ++p) {
            QByteArray r(1024, '\0');
            r[91] = char(p % 3 == 0);
            r[106] = char((b * 99 + p) % 26);
            // Bytes 107 to 126 hold a space-padded name, e.g. "Program 102" for bank 1, program 2.
            r.replace(107, 20, QByteArray("Program ").append(QByteArray::number(b * 100 + p)).leftJustified(20, ' '));
            Declaration_Module::EVL_PROG[size_t(b)][size_t(p)].SetData(r);
        }

    QWidget host;
    host.resize(1060, 648);
    auto* page = new PRBK_cont(&host);
    BankPageLinks links;
    links.setPage(page);
    ProtocolHooks::bankViews = &links;
    page->setGeometry(20, 0, 1061, 648);
    host.show();
    page->show();
    // Lets the first layout and paint happen untimed.
    QApplication::processEvents();

    const int rounds = 200;
    VekGridCont* grid = page->BankHolder()->PBGrid(2);
    QElapsedTimer t;
    t.start();
    for (int r = 0; r < rounds; ++r) {
        // Resetting the top index refills the grid each round, so filling is timed along with the
        // paint.
        grid->ResetTopIndex();
        grid->repaint();
    }
    benchReport("Fill and paint one 99-row bank grid", benchMs(t) / rounds, 2);

    page->BUT_CT_Changed();
    QApplication::processEvents();
    CatBankCont* cats = page->CatBank();
    t.restart();
    for (int r = 0; r < rounds; ++r) {
        // Cycles through the 26 values stored at byte 106, so each round scans for a different
        // one.
        cats->ButC_Changed(r % 26);
        cats->PrGD()->repaint();
    }
    benchReport("Category scan of 990 slots into the browser, painted", benchMs(t) / rounds, 3);

    page->BUT_UB_Changed();
    double switching = 0;
    for (int r = 0; r < rounds; ++r) {
        // Hiding and its events stay untimed; only the show and paint count.
        page->hide();
        QApplication::processEvents();
        t.restart();
        page->show();
        page->repaint();
        switching += benchMs(t);
    }
    benchReport("Switching to the bank page with its visible grids painted", switching / rounds, 15);
    // Cleared before `links`, a local, is destroyed, so the hook never points at a dead object.
    ProtocolHooks::bankViews = nullptr;
    return 0;
}
