// Random files through every data-file reader: tagged bank, library, snapshot and
// template files, bank data, SysEx splitting, the bank loader's staging, the library
// import and single programs. Nothing may crash, and every store keeps only whole
// 1024-byte records.
#include <QCoreApplication>
#include <cstddef>
#include <cstdint>

#include "banks/library/LibraryStore.h"
#include "core/Declaration_Module.h"
#include "files/BankLoader.h"
#include "files/VEZ_FileL_Module.h"
#include "protocol/ProtocolHooks.h"
#include "stores/Phantom_Module.h"
#include "stores/QSnapShots.h"
#include "templates/Seq_Module.h"

namespace {
// The answer the question hook gives, chosen from each input's last byte.
int g_answer = 0;

// Trapping stops at the failing check, so the fuzzer reports the input that broke a rule.
void check(bool ok) {
    if (!ok) __builtin_trap();
}

// A program with no data passes; only data of another length fails.
void checkWhole(const TRZ_program& p) { check(p.Data.isNull() || p.Data.size() == 1024); }
}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // Static, so one application object outlives every input.
    static QCoreApplication app(*argc, *argv);
    Declaration_Module::EVL_EDIT.SetData(QByteArray(1024, '\0'));
    // Every question the readers ask is answered with g_answer, without any dialog.
    ProtocolHooks::askMOK = [](const QString&, bool, bool, bool) { return g_answer; };
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace VEZ_FileL_Module;
    const QByteArray file(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    // The last byte modulo 3 picks 0, 1 or 2, e.g. 7 gives 1; an empty input answers 0.
    g_answer = size > 0 ? data[size - 1] % 3 : 0;

    // Tagged files.
    PreLoad_App(file);
    PreLoad_Factory(file);
    // The stored banks must still hold whole records after the tagged loads, with no empty program
    // allowed.
    for (int b = 0; b < 10; ++b)
        for (const auto& p : Declaration_Module::EVL_PROG[size_t(b)]) check(p.Data.size() == 1024);
    Load_Synth_Bank_Data(Declaration_Module::BCK_PROG, 10, file);
    Load_Synth_All(file);
    Load_Sequencer_Templates(file);
    Load_Arp_Templates(file);
    Load_Flt_Templates(file);
    Load_Library_File(file);
    Load_Snap_File(file);

    // SysEx files.
    SortSysexFile(file);
    BankFileRecords(file);
    // Staging starts empty for each input, so nothing staged by an earlier input is counted.
    BankLoader::EmptyStaging();
    BankLoader::Stage(SysexCol);
    BankLoader::SummaryRows();
    for (int b = 0; b < 10; ++b) {
        for (int s = 0; s < 99; ++s) {
            checkWhole(Declaration_Module::BCK_PROG[size_t(b)][size_t(s)]);
            // Rows are read only from banks that had records staged.
            if (BankLoader::Counts[size_t(b)] > 0) BankLoader::Row(b, s);
        }
    }
    ImportSysexToLibrary(file);
    Phantom_Module::Load_Phantom_Bank(0, file, QString());

    // Single programs.
    const QByteArray a = DecodeSingleProgram(file, false);
    const QByteArray b = DecodeSingleProgram(file, true);
    check(a.isEmpty() || a.size() == 1024);
    check(b.isEmpty() || b.size() == 1024);
    Load_Program_Single_to_Lib(file);
    // The single-program loader is reached only for sizes IsSingleProgramSize accepts.
    if (IsSingleProgramSize(file.size())) Load_Program_Single_File(file);
    checkWhole(Declaration_Module::EVL_EDIT);

    for (const auto& category : PROG_Lib_Module::LIB_PRG)
        for (const auto& p : category) check(p.Data.size() == 1024);
    // Phantom bank 0 may hold empty programs, unlike the stores checked before and after it.
    for (const auto& p : Phantom_Module::PHANP[0]) checkWhole(p);
    for (const auto& p : QSnapShots::SnapPrg) check(p.Data.size() == 1024);
    for (const auto* list : {&Seq_Module::SEQ_COL, &Seq_Module::ARP_COL, &Seq_Module::FLT_COL})
        for (const auto& p : *list) check(p.Data.size() == 1024);

    // The stores are emptied so the next input starts without this one's records.
    PROG_Lib_Module::Clear();
    QSnapShots::Clear();
    Seq_Module::Clear();
    Phantom_Module::Clear();
    return 0;
}
