/*
 * Splits SysEx files into messages, writes banks 0..4 as program dumps, and decodes single-program
 * files into 1024-byte records for the edit buffer or the library. SortSysexFile stores each split
 * in the shared SysexCol, which BankFileRecords and the library import read afterwards, so every
 * new split replaces the last.
 */
#include "files/VEZ_FileL_Module.h"

#include "platform/FileNames.h"

#include <QFileInfo>

#include "banks/library/LibraryStore.h"
#include "protocol/SysexFile.h"
#include "protocol/ZZZZZ.h"

namespace VEZ_FileL_Module {

// Overwritten by each SortSysexFile call; readers see only the most recent split.
QList<QByteArray> SysexCol;

int SortSysexFile(const QByteArray& data) {
    SysexCol = SysexFile::Split(data);
    return int(SysexCol.size());
}

QByteArray SaveAllBanksasSysexFile() {
    QByteArray out;
    // Room for 5 × 99 = 495 dumps at 1184 bytes each, the largest single-program size.
    out.reserve(495 * 1184);
    for (int b = 0; b < 5; ++b)
        for (int p = 0; p < 99; ++p) out += ZZZZZ::Format_TRZ_program(Declaration_Module::EVL_PROG[size_t(b)][size_t(p)], b, p);
    return out;
}

QList<QByteArray> BankFileRecords(const QByteArray& data) {
    SortSysexFile(data);
    const QList<QByteArray> records = SysexFile::ProgramRecords(SysexCol);
    // Anything other than exactly 99 records gives an empty list, so a file of 98 or 100 is
    // refused whole.
    return records.size() == 99 ? records : QList<QByteArray>();
}

// ---------------------------------------------------------------- single programs

bool IsSingleProgramSize(qsizetype size) {
    switch (size) {
    case 1024:
    case 1025:
    case 1176:
    case 1177:
    case 1178:
    case 1179:
    case 1182:
    case 1184: return true;
    default: return false;
    }
}

QByteArray DecodeSingleProgram(const QByteArray& file, bool toLibrary) {
    const QByteArray body = GET_DATA_FROM_FILE(QByteArray(1, '\xF0'), QByteArray(1, '\xF7'), file);
    if (body.isEmpty()) return {};
    QByteArray framed = body;
    // Example: a 1022-byte body with neither frame byte gets both and becomes 1024 bytes, which is
    // returned as it stands.
    if (toLibrary || !body.startsWith('\xF0')) framed.prepend('\xF0');
    if (toLibrary || !body.endsWith('\xF7')) framed.append('\xF7');
    if (framed.size() == 1024) return framed;
    return SysexFile::Record(framed);
}

void Load_Program_Single_File(const QByteArray& data) {
    const QByteArray record = DecodeSingleProgram(data, false);
    // A decode that fails, either empty or of another size, changes nothing.
    if (record.size() != 1024) return;
    TRZ_program p;
    p.SetData(record);
    ZZZZZ::Send_Edit_Program(p, true);
}

bool Load_Program_Single_to_Lib(const QByteArray& data) {
    // This path tests the size itself before decoding.
    if (!IsSingleProgramSize(data.size())) return false;
    const QByteArray record = DecodeSingleProgram(data, true);
    if (record.size() != 1024) return false;
    TRZ_program p;
    p.SetData(record);
    // The category comes from the program's own Cat().
    return PROG_Lib_Module::Libra_AddItem(p, p.Cat());
}

// ---------------------------------------------------------------- file names

QString GetFileName(const QString& path) { return FileNames::shortName(path); }

}  // namespace VEZ_FileL_Module
