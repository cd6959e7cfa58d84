// Times the librarian at the size of a large library: 10,000 programs read from the
// autosave and filed by category, a 10,000-program category listed in the window,
// 5,000 programs moved to another category, and the autosave written.
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include "banks/librarian/LibrarianOps.h"
#include "banks/librarian/win/MBANK.h"
#include "banks/library/LibraryStore.h"
#include "core/Declarations.h"
#include "files/VEZ_FileL_Module.h"
#include "ui/toolkit/ListBox.h"

#include "BenchTiming.h"

using benchtiming::median;
using benchtiming::report;

namespace {
QByteArray libRecord(int seed, int category) {
    QByteArray r(1024, '\0');
    quint32 x = 2654435761u * quint32(seed + 1);
    for (char& c : r) c = char((x = x * 1664525u + 1013904223u) >> 24);
    for (int i = 107; i < 127; ++i) r[i] = char('A' + (seed + i) % 26);
    r[106] = char(category);
    return r;
}
}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    Declarations::App_App_Path = dir.path() + QLatin1Char('/');

    // The autosave of 10,000 programs spread over the 26 categories.
    QByteArray autosave = VEZ_FileL_Module::kLibStartTag;
    for (int k = 0; k < 10000; ++k) autosave += libRecord(k, k % 26);
    autosave += VEZ_FileL_Module::kLibEndTag;
    {
        QFile f(Librarian::AutosavePath());
        f.open(QIODevice::WriteOnly);
        f.write(autosave);
    }
    report("read the 10,000-program autosave, filed by category",
           median(11, [] { PROG_Lib_Module::Clear(); }, [] { Librarian::PreLoad_Lib(); }), 30.0);

    // One category of 10,000 shown in the window.
    LibrarianWindow* w = MBANK::MBANK();
    PROG_Lib_Module::libraryView = []() -> PROG_Lib_Module::LibraryView* { return MBANK::MBANK(); };
    w->show();
    auto fillOne = [] {
        PROG_Lib_Module::Clear();
        for (int k = 0; k < 10000; ++k) {
            TRZ_program p;
            p.SetData(libRecord(k, 5));
            PROG_Lib_Module::Append(p, 5);
        }
    };
    fillOne();
    report("list a 10,000-program category",
           median(11, [] {}, [w] {
               PROG_Lib_Module::Libra_DisplayCat(5);
               w->LbGrid()->repaint();
           }),
           20.0);

    // 5,000 of them moved to another category.
    report("move 5,000 programs to another category",
           median(7, [&] { fillOne(); PROG_Lib_Module::Libra_DisplayCat(5); },
                  [] {
                      std::vector<int> positions;
                      for (int i = 0; i < 10000; i += 2) positions.push_back(i);
                      Librarian::MoveFromLibToLib(positions, 9);
                  }),
           30.0);

    fillOne();
    report("write the 10,000-program autosave", median(11, [] {}, [] { Librarian::PreSave_Lib(); }), 100.0);
    return 0;
}
