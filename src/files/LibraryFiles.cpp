/*
 * Reads and writes the tagged library and snapshot files, and imports SysEx program messages into
 * the library. Loads cut the payload between the library tags into 1024-byte records and append
 * each one either to the library category its byte 106 names or to the snapshot list. Saves join
 * the stored records between the same tags. LoadLibraryRecords counts the incoming records per
 * category first so it can reserve room, then appends them and tallies what was refused;
 * RefusedText turns that tally into a message. ImportSysexToLibrary depends on SortSysexFile
 * filling SysexCol before it walks the messages.
 */
#include "files/VEZ_FileL_Module.h"

#include <algorithm>
#include <array>

#include "banks/library/LibraryStore.h"
#include "protocol/FactoryBanks.h"
#include "protocol/ProtocolHooks.h"
#include "protocol/SysexFile.h"
#include "stores/QSnapShots.h"

namespace VEZ_FileL_Module {

const QByteArray kLibStartTag("Rozav12 Libr>");
const QByteArray kLibEndTag("<Rozav12 Libr");

namespace {

// Calls f on each whole 1024-byte record of a payload, in place; a short tail is no record.
template <typename F>
void forEachLibraryRecord(QByteArrayView payload, F&& f) {
    // Example: a 2100-byte payload yields records at 0 and 1024; at 2048 the next record would end
    // at 3072, past 2100, so the 52-byte tail is skipped.
    for (qsizetype at = 0; at + TRZ_program::kSize <= payload.size(); at += TRZ_program::kSize)
        f(payload.sliced(at, TRZ_program::kSize));
}

// A record's own category (byte 106; above 25 counts as 0).
int ownCategory(QByteArrayView record) {
    const int c = static_cast<uint8_t>(record[106]);
    return c > 25 ? 0 : c;
}

// A record into the library in its own category, its bytes copied once.
bool addToOwnCategory(QByteArrayView record) {
    // ImportSysexToLibrary passes records of any length; a record of another size is refused here,
    // and the caller counts it as refused.
    if (record.size() != TRZ_program::kSize) return false;
    TRZ_program p;
    p.Data = record.toByteArray();
    // Callers count a false result as refused.
    return PROG_Lib_Module::Append(std::move(p), ownCategory(record));
}

// Called once after a whole load rather than once per record, so the counts and the current
// category's list are redrawn a single time.
void showLibrary() {
    PROG_Lib_Module::Libra_DispNumsInCat();
    PROG_Lib_Module::Libra_DisplayCat(PROG_Lib_Module::Cur_Cat);
}

void say(const QString& text) {
    // RefusedText gives empty text for nothing refused, so then no box appears.
    if (!text.isEmpty()) ProtocolHooks::messageBox(text);
}

}  // namespace

// Example: start tag at 0 (13 bytes) with a 2048-byte payload; the end tag must then begin at
// offset 2061.
bool ReadsWholeRecords(const QByteArray& startTag, const QByteArray& endTag, QByteArrayView data) {
    const qsizetype start = data.indexOf(startTag);
    if (start < 0) return false;
    const QByteArrayView payload = FactoryBanks::RecordPayloadView(startTag, endTag, data);
    // Where the reader found no end tag after whole records, what it takes either ends
    // inside a record or is nothing.
    return payload.size() % TRZ_program::kSize == 0 &&
           data.sliced(start + startTag.size() + payload.size()).startsWith(endTag);
}

QString RefusedText(int refused) {
    // The assert keeps the message's stated limit tied to the capacity.
    static_assert(PROG_Lib_Module::kCategoryCapacity == 10001, "the text names the limit");
    // Zero or negative gives empty text, which say() skips.
    if (refused <= 0) return {};
    return (refused == 1 ? QStringLiteral("1 program was not added to the library")
                         : QStringLiteral("%1 programs were not added to the library").arg(refused)) +
           QStringLiteral(": a category holds at most 10,001 programs.");
}

LibraryLoad LoadLibraryRecords(const QByteArray& data) {
    LibraryLoad result;
    const QByteArrayView payload = FactoryBanks::RecordPayloadView(kLibStartTag, kLibEndTag, data);
    // With no tags or nothing between them, it returns zero counts and redraws nothing.
    if (payload.isEmpty()) return result;
    // Room for every incoming record up front, so a large library is not moved while it grows.
    std::array<qsizetype, PROG_Lib_Module::kNamedCategories> incoming{};
    // The first pass only counts records per category; nothing is added yet.
    forEachLibraryRecord(payload, [&](QByteArrayView r) { ++incoming[size_t(ownCategory(r))]; });
    for (int c = 0; c < PROG_Lib_Module::kNamedCategories; ++c) {
        auto& list = PROG_Lib_Module::LIB_PRG[size_t(c)];
        // The reserve is capped at the capacity because records beyond it are refused anyway.
        // Example: 9,990 held plus 50 incoming reserves 10,001.
        list.reserve(std::min<size_t>(list.size() + size_t(incoming[size_t(c)]),
                                      size_t(PROG_Lib_Module::kCategoryCapacity)));
    }
    // Each whole record counts once, as added or refused.
    forEachLibraryRecord(payload, [&](QByteArrayView r) { ++(addToOwnCategory(r) ? result.added : result.refused); });
    showLibrary();
    return result;
}

bool Load_Library_File(const QByteArray& data) {
    const LibraryLoad loaded = LoadLibraryRecords(data);
    say(RefusedText(loaded.refused));
    // A file whose records were all refused returns false after its message is shown.
    return loaded.added > 0;
}

bool Load_Snap_File(const QByteArray& data) {
    const QByteArrayView payload = FactoryBanks::RecordPayloadView(kLibStartTag, kLibEndTag, data);
    // Only a missing payload gives false; a payload under 1024 bytes adds nothing yet returns
    // true.
    if (payload.isEmpty()) return false;
    forEachLibraryRecord(payload, [](QByteArrayView r) {
        TRZ_program p;
        p.Data = r.toByteArray();
        QSnapShots::AddSnapShot(p);
    });
    return true;
}

QByteArray Save_Library_Data() {
    // Categories go out in index order and each list in its stored order; an empty library yields
    // just the two tags.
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
    // SortSysexFile refills SysexCol; with zero messages, no question is asked.
    if (SortSysexFile(data) == 0) return ImportResult::NothingAdded;
    // With no askMOK hook the answer is 0, which cancels.
    const int answer = ProtocolHooks::askMOK
                           ? ProtocolHooks::askMOK(
                                 QStringLiteral("Sort bank programs into corresponding library categories?"), true,
                                 true, true)
                           : 0;
    // 1 sorts each record into its own category, 2 puts all of them into the current category, and
    // any other answer cancels.
    if (answer != 1 && answer != 2) return ImportResult::Cancelled;
    PROG_Lib_Module::LibraryView* view = PROG_Lib_Module::libraryView();
    // The list is hidden while records are appended and shown again after the redraw; the view may
    // be null.
    if (view) view->setListVisible(false);
    int added = 0, refused = 0;
    for (const QByteArray& m : SysexCol) {
        const QByteArray record = SysexFile::Record(m);
        // A message that holds no program record is skipped and counted neither way.
        if (record.isEmpty()) continue;
        bool taken = false;
        if (answer == 1) {
            taken = addToOwnCategory(record);
        } else {
            TRZ_program p;
            p.Data = record;
            taken = PROG_Lib_Module::Append(std::move(p), PROG_Lib_Module::Cur_Cat);
        }
        ++(taken ? added : refused);
    }
    showLibrary();
    if (view) view->setListVisible(true);
    say(RefusedText(refused));
    return added > 0 ? ImportResult::Added : ImportResult::NothingAdded;
}

// Both Cancelled and NothingAdded give false.
bool Load_LibrarySysex_File(const QByteArray& data) { return ImportSysexToLibrary(data) == ImportResult::Added; }

}  // namespace VEZ_FileL_Module
