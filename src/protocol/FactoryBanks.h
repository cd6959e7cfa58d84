#pragma once
#include <QByteArray>
#include <array>

#include "core/Declaration_Module.h"

// The bank data of tagged files: the tag searches every tagged-file reader uses, the
// reader of one bank's bytes into a bank store, and the default bank data of the
// bundle ("vorn_user.dat": five banks of 99 records between "Rozav12 Data>" and
// "<Rozav12 Data"). The data-file layer and the factory-bank commands both use these;
// they sit here because the commands sit below the data-file layer.
namespace FactoryBanks {

constexpr int kRecordSize = 1024;
constexpr int kBankSize = 99 * kRecordSize;     // 101376
constexpr int kPayloadSize = 5 * kBankSize;     // 506880
extern const QByteArray kStartTag;             // "Rozav12 Data>"
extern const QByteArray kEndTag;               // "<Rozav12 Data"

// The bytes after the first start tag and before the first end tag found from offset
// 14 on; empty when either is missing or the end tag does not follow the start tag.
QByteArray TagPayload(const QByteArray& startTag, const QByteArray& endTag, const QByteArray& data);

// The same for files of whole 1024-byte records: the end tag is first sought only where
// a record could end (start + tag + 1024 k), so a record whose bytes hold the end tag
// (a program named after it) does not cut the payload short. Without a tag at any such
// place the plain search above decides, so a payload with a partial record still reads.
QByteArray RecordPayload(const QByteArray& startTag, const QByteArray& endTag, const QByteArray& data);
// The same as a view into data (no copy), valid while data is.
QByteArrayView RecordPayloadView(const QByteArray& startTag, const QByteArray& endTag, QByteArrayView data);

// Fills programs 0..98 of one bank of a store from a bank's bytes, each a new record:
// under 1024 bytes nothing changes; shorter than a bank, copies of the first record
// fill it up; bytes after 99 records are ignored. Then the bank is redrawn.
void LoadBank(Declaration_Module::BankStore& banks, int bank, QByteArrayView data);
// The same for a bank on its own, without the redraw: touches nothing else, so a
// reader thread may fill a bank of its own. False when data is too short to change it.
using Bank = std::array<TRZ_program, Declaration_Module::kPrograms>;
bool FillBank(Bank& bank, QByteArrayView data);

// The payload of the bundle's default bank data, whatever its size ("" when missing):
// a view into the bundle's copy, which is read once and kept.
QByteArrayView DefaultPayload();
// The same when it holds exactly five banks, else empty.
QByteArray BundlePayload();

// The tagged bank file around a payload.
QByteArray Wrap(const QByteArray& payload);

}  // namespace FactoryBanks
