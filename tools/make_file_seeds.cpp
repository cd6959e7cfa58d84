// Writes one small valid file of each kind the data-file readers take, as the seed
// corpus of the data-file fuzz target: bank data, library, each template kind, a bank
// of program dumps, edit-buffer dumps, single programs of every accepted shape.
// Usage: tool_make_file_seeds <folder>
#include <QCoreApplication>
#include <QDir>
#include <cstdio>

#include "core/Declaration_Module.h"
#include "core/InitProgram.h"
#include "files/VEZ_FileL_Module.h"
#include "platform/AtomicFile.h"
#include "protocol/ZZZZZ.h"

namespace {
// Builds one 1024-byte program record from the compiled init program, renamed, with bytes 106 and
// 0 varied by the seed; seed 200 gives 200 % 26 = 18 at byte 106 and 200 & 0x7F = 72 at byte 0.
QByteArray record(int seed, const char* name) {
    TRZ_program p;
    p.SetData(InitProgram::compiledCopy());
    p.SetNameA(QString::fromLatin1(name));
    p.setByte(106, uint8_t(seed % 26));
    p.setByte(0, uint8_t(seed & 0x7F));
    return p.Data;
}
TRZ_program program(int seed, const char* name = "Seed") {
    TRZ_program p;
    p.SetData(record(seed, name));
    return p;
}
// Concatenates the start tag, the given number of records and the end tag; record 1 is named with
// the same text as the sequencer closing tag.
QByteArray tagged(const char* start, const char* end, int records) {
    QByteArray out(start);
    for (int k = 0; k < records; ++k) out += record(k, k == 1 ? "<Zud2SeqTempl" : "Seed");
    return out + end;
}
}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QString folder = app.arguments().value(1);
    // An empty argument or a folder that cannot be created prints the usage line and exits with 1.
    if (folder.isEmpty() || !QDir().mkpath(folder)) {
        std::fprintf(stderr, "usage: tool_make_file_seeds <folder>\n");
        return 1;
    }
    // Fills all five banks of 99 slots with records seeded 0 to 494, before the seed table below
    // is built.
    for (int b = 0; b < 5; ++b)
        for (int p = 0; p < 99; ++p) Declaration_Module::EVL_PROG[b][p] = program(b * 99 + p);
    QByteArray bankDumps, editDumps;
    // Concatenates 99 program dumps, one per slot index.
    for (int p = 0; p < 99; ++p) bankDumps += ZZZZZ::Format_TRZ_program(program(p), 3, p);
    // Three edit-buffer dumps, each followed by the two bytes 0x01 0x02.
    for (int p = 0; p < 3; ++p) editDumps += ZZZZZ::Format_TRZ_program_Edit(program(p)) + "\x01\x02";
    const QByteArray edit = ZZZZZ::Format_TRZ_program_Edit(program(7));
    // Keeps 0xF0 and three 0x01 bytes, then the edit dump from offset 10 on, so its first ten
    // bytes become four.
    QByteArray shortEdit = QByteArray(1, '\xF0') + QByteArray(3, '\x01') + edit.mid(10);  // 1176
    // A bare record whose first byte is overwritten with 0xF0 and last byte with 0xF7.
    QByteArray raw = record(8, "Raw");
    raw[0] = char(0xF0);
    raw[1023] = char(0xF7);
    const struct {
        const char* name;
        QByteArray bytes;
    } seeds[] = {
        {"banks.vorn_synth", VEZ_FileL_Module::Save_Synth_All_Banks()},
        {"library.vorn_lib", tagged("Rozav12 Libr>", "<Rozav12 Libr", 2)},
        {"sequencer.vorn_seq", tagged("Zud2SeqTempl>", "<Zud2SeqTempl", 2)},
        {"arp.vorn_arp", tagged("Zud2ArpTempl>", "<Zud2ArpTempl", 1)},
        {"filter.vorn_filter", tagged("Zud2FltTempl>", "<Zud2FltTempl", 1)},
        {"bank.vorn_bank", bankDumps},
        {"edits.syx", editDumps},
        {"program.vorn_prg", edit},
        {"dump.syx", ZZZZZ::Format_TRZ_program(program(9), 7, 12)},
        {"short.syx", "x" + shortEdit},
        {"raw.vorn_prg", raw},
    };
    // Stops at the first failed write and exits with 1; files already written stay in the folder.
    for (const auto& s : seeds) {
        if (!AtomicFile::write(folder + QLatin1Char('/') + QLatin1String(s.name), s.bytes)) {
            std::fprintf(stderr, "cannot write %s\n", s.name);
            return 1;
        }
    }
    std::printf("wrote %zu seed files to %s\n", std::size(seeds), qPrintable(folder));
    return 0;
}
