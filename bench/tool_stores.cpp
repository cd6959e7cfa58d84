// Times the template and phantom-bank hot paths: "Active Arp from All Banks" with
// every one of the 990 stored programs' arpeggiators on, followed by the grid's paint,
// and switching the phantom banks window through 99 full banks.
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

#include "core/AppModel.h"
#include "core/Declaration_Module.h"
#include "core/Declarations.h"
#include "protocol/ZZZZZ.h"
#include "stores/Phantom_Module.h"
#include "stores/win/PhanSnd.h"
#include "templates/Seq_Module.h"
#include "templates/win/TemplateGrid.h"
#include "templates/win/TemplateWindow.h"
#include "ui/toolkit/ListBox.h"

namespace {
// Converts the timer's nanoseconds to milliseconds as a double, so paths far under a millisecond
// keep their fraction.
double toolBenchMs(const QElapsedTimer& t) { return double(t.nsecsElapsed()) / 1e6; }
// The ratio is the time over its target: above 1 means the target was missed, e.g. 12.5 ms against
// 10 prints 1.250.
void toolBenchReport(const char* what, double ms, double target) {
    std::printf("%s: %.3f ms (target %.0f ms, ratio %.3f)\n", what, ms, target, ms / target);
}
}  // namespace

int main(int argc, char** argv) {
    // Headless runs fall back to the offscreen platform, but a platform the caller already chose
    // is kept.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    Declarations::App_App_Path = dir.path() + '/';
    AppModel::InitCat();
    // 10 banks of 99 programs: the 990 stored programs the arpeggiator pass walks.
    for (int b = 0; b < 10; ++b)
        for (int p = 0; p < 99; ++p) {
            // Each program is a zeroed 1024-byte record with only a few bytes set.
            QByteArray r(1024, '\0');
            r[87] = char(120);
            r[91] = 1;
            r[92] = 6;
            // Cycles 0 to 25 across the programs, e.g. bank 1, program 2 gives 101 % 26 = 23.
            r[106] = char((b * 99 + p) % 26);
            // Overwrites the 20 bytes from 107 with the space-padded name, so the record stays
            // 1024 bytes; bank 1, program 2 becomes "Program 102".
            r.replace(107, 20, QByteArray("Program ").append(QByteArray::number(b * 100 + p)).leftJustified(20, ' '));
            Declaration_Module::EVL_PROG[size_t(b)][size_t(p)].SetData(r);
        }

    TemplateWindow* w = TemplateWindows::window(Templates::Kind::Arp);
    // Shown and settled before the timer starts, so the window's first layout and paint are not
    // timed.
    w->show();
    QApplication::processEvents();
    const int rounds = 20;
    QElapsedTimer t;
    t.start();
    for (int r = 0; r < rounds; ++r) {
        w->ButEdit_PopMenu(5);
        w->ButLoad_PopMenu(13);
        // A synchronous repaint after each pass puts the grid's paint inside the timed round.
        w->Grid()->repaint();
    }
    std::printf("templates listed: %d\n", w->Grid()->list().count());
    toolBenchReport("Active Arp from All Banks (990) and the grid's paint", toolBenchMs(t) / rounds, 10);

    // 99 phantom bank files of 99 programs each, listed in the bank list file.
    QByteArray list;
    // Each phantom bank takes its programs from stored bank b % 10, so all 10 are reused in turn.
    for (int b = 0; b < Phantom_Module::kBanks; ++b) {
        QByteArray data;
        for (int s = 0; s < Phantom_Module::kSlots; ++s)
            data += ZZZZZ::Format_TRZ_program(Declaration_Module::EVL_PROG[size_t(b % 10)][size_t(s)], 0, s);
        const QString path = dir.path() + QStringLiteral("/bank%1.syx").arg(b);
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly)) return 1;
        f.write(data);
        list += path.toUtf8() + '\n';
    }
    QFile listFile(dir.path() + "/da1phan.ini");
    if (!listFile.open(QIODevice::WriteOnly)) return 1;
    listFile.write(list);
    listFile.close();
    Phantom_Module::phantomView = [] { return static_cast<Phantom_Module::PhantomView*>(PhanSnd::existing()); };
    PhanSnd* phantom = PhanSnd::PhanSnd_();
    QApplication::processEvents();
    t.restart();
    // Starts at the second bank, so kBanks - 1 switches are timed, the divisor used below.
    for (int b = 1; b < Phantom_Module::kBanks; ++b) {
        phantom->pathList()->setListIndex(b);
        phantom->LPrGrid()->repaint();
    }
    toolBenchReport("Switching to a full phantom bank", toolBenchMs(t) / (Phantom_Module::kBanks - 1), 5);
    return 0;
}
