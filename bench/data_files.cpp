// Times the data files at their sizes of use: a five-bank file into the bank store,
// the bank file built and saved atomically, a 1,000-program SysEx file split, unpacked
// and staged by the bank loader, and the same file imported into the library.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <vector>
#include <cstdio>
#include <functional>

#include "banks/library/LibraryStore.h"
#include "core/Declaration_Module.h"
#include "core/Declarations.h"
#include "files/BankLoader.h"
#include "files/VEZ_FileL_Module.h"
#include "protocol/ProtocolHooks.h"
#include "protocol/ZZZZZ.h"

#include "BenchTiming.h"

using benchtiming::median;
using benchtiming::report;

namespace {
QByteArray record(int seed) {
    QByteArray r(1024, '\0');
    quint32 x = 2654435761u * quint32(seed + 1);
    for (char& c : r) c = char((x = x * 1664525u + 1013904223u) >> 24);
    r[106] = char(seed % 26);
    return r;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    Declarations::App_App_Path = dir.path() + QLatin1Char('/');
    ProtocolHooks::askMOK = [](const QString&, bool, bool, bool) { return 1; };

    QByteArray payload;
    for (int k = 0; k < 495; ++k) payload += record(k);
    const QByteArray bankFile = VEZ_FileL_Module::kBankStartTag + payload + VEZ_FileL_Module::kBankEndTag;
    report("load a 5-bank file into the bank store", median(51, [] {}, [&] { VEZ_FileL_Module::PreLoad_App(bankFile); }),
           2.0);
    report("build and atomically save the user bank file",
           median(21, [] {}, [] { VEZ_FileL_Module::PreSave_App(); }), 25.0);
    std::printf("  of which building the contents:                  %8.3f ms\n",
                median(21, [] {}, [] { (void)VEZ_FileL_Module::Save_Synth_All_Banks(); }));

    QByteArray syx;
    for (int k = 0; k < 1000; ++k) {
        TRZ_program p;
        p.SetData(record(k));
        syx += ZZZZZ::Format_TRZ_program(p, (k / 99) % 10, k % 99);
    }
    report("split, unpack and stage a 1,000-program .syx", median(31, [] { BankLoader::EmptyStaging(); }, [&] {
               VEZ_FileL_Module::SortSysexFile(syx);
               BankLoader::Stage(VEZ_FileL_Module::SysexCol);
           }),
           5.0);
    report("import the same file into the library",
           median(31, [] { PROG_Lib_Module::Clear(); }, [&] { VEZ_FileL_Module::Load_LibrarySysex_File(syx); }), 10.0);
    return 0;
}
