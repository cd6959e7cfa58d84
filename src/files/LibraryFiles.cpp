#include "files/VEZ_FileL_Module.h"

#include "banks/library/LibraryStore.h"
#include "protocol/ProtocolHooks.h"
#include "protocol/SysexFile.h"
#include "stores/QSnapShots.h"

namespace VEZ_FileL_Module {

const QByteArray kLibStartTag("Rozav12 Libr>");
const QByteArray kLibEndTag("<Rozav12 Libr");

namespace {

QList<QByteArray> records(const QByteArray& payload) {
    QList<QByteArray> out;
    for (qsizetype at = 0; at + 1024 <= payload.size(); at += 1024) out.append(payload.mid(at, 1024));
    return out;
}

// A record into the library in its own category (byte 106; above 25 counts as 0).
bool addToOwnCategory(const QByteArray& record) {
    TRZ_program p;
    p.SetData(record);
    return PROG_Lib_Module::Append(p, p.Cat());
}

void showLibrary() {
    PROG_Lib_Module::Libra_DispNumsInCat();
    PROG_Lib_Module::Libra_DisplayCat(PROG_Lib_Module::Cur_Cat);
}

}  // namespace

bool Load_Library_File(const QByteArray& data) {
    const QByteArray payload = GetRecords(kLibStartTag, kLibEndTag, data);
    if (payload.isEmpty()) return false;
    bool added = false;
    for (const QByteArray& r : records(payload)) added = addToOwnCategory(r) || added;
    showLibrary();
    return added;
}

bool Load_Snap_File(const QByteArray& data) {
    const QByteArray payload = GetRecords(kLibStartTag, kLibEndTag, data);
    if (payload.isEmpty()) return false;
    for (const QByteArray& r : records(payload)) {
        TRZ_program p;
        p.SetData(r);
        QSnapShots::AddSnapShot(p);
    }
    return true;
}

QByteArray Save_Library_Data() {
    QByteArray out = kLibStartTag;
    for (int c = 0; c < PROG_Lib_Module::kNamedCategories; ++c)
        for (const TRZ_program& p : PROG_Lib_Module::LIB_PRG[size_t(c)]) out += p.Data;
    return out + kLibEndTag;
}

QByteArray Save_Snap_Data() {
    QByteArray out = kLibStartTag;
    for (const TRZ_program& p : QSnapShots::SnapPrg)
        if (p.Data.size() == 1024) out += p.Data;
    return out + kLibEndTag;
}

ImportResult ImportSysexToLibrary(const QByteArray& data) {
    if (SortSysexFile(data) == 0) return ImportResult::NothingAdded;
    const int answer = ProtocolHooks::askMOK
                           ? ProtocolHooks::askMOK(
                                 QStringLiteral("Sort bank programs into corresponding library categories?"), true,
                                 true, true)
                           : 0;
    if (answer != 1 && answer != 2) return ImportResult::Cancelled;
    PROG_Lib_Module::LibraryView* view = PROG_Lib_Module::libraryView();
    if (view) view->setListVisible(false);
    bool added = false;
    for (const QByteArray& m : SysexCol) {
        const QByteArray record = SysexFile::Record(m);
        if (record.isEmpty()) continue;
        if (answer == 1) {
            added = addToOwnCategory(record) || added;
        } else {
            TRZ_program p;
            p.SetData(record);
            added = PROG_Lib_Module::Append(p, PROG_Lib_Module::Cur_Cat) || added;
        }
    }
    showLibrary();
    if (view) view->setListVisible(true);
    return added ? ImportResult::Added : ImportResult::NothingAdded;
}

bool Load_LibrarySysex_File(const QByteArray& data) { return ImportSysexToLibrary(data) == ImportResult::Added; }

}  // namespace VEZ_FileL_Module
