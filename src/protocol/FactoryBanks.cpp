/*
 * Finds the bank payload between the two tags of a tagged file and splits it into 99 records of
 * 1024 bytes per bank. The record-aware search first tries only positions where a record could end
 * and otherwise falls back to the plain tag search. The bundle's default data passes through the
 * same search.
 */
#include "protocol/FactoryBanks.h"

#include "platform/BundleData.h"
#include "protocol/ProtocolHooks.h"

namespace FactoryBanks {

const QByteArray kStartTag("Rozav12 Data>");
const QByteArray kEndTag("<Rozav12 Data");

namespace {
// Bytes 1 to 14 are never searched for the end tag.
constexpr qsizetype kEndSearchFrom = 14;
}  // namespace

namespace {
QByteArrayView tagPayload(QByteArrayView startTag, QByteArrayView endTag, QByteArrayView data) {
    if (startTag.isEmpty() || endTag.isEmpty()) return {};
    const qsizetype s = data.indexOf(startTag);
    if (s < 0) return {};
    // The end tag is sought from offset 14 wherever the start tag lies; an end tag found before
    // the payload begins gives e < begin and an empty result.
    const qsizetype e = data.indexOf(endTag, kEndSearchFrom);
    const qsizetype begin = s + startTag.size();
    if (e < begin) return {};
    return data.sliced(begin, e - begin);
}
}  // namespace

QByteArray TagPayload(const QByteArray& startTag, const QByteArray& endTag, const QByteArray& data) {
    return tagPayload(startTag, endTag, data).toByteArray();
}

QByteArrayView RecordPayloadView(const QByteArray& startTag, const QByteArray& endTag, QByteArrayView data) {
    if (startTag.isEmpty() || endTag.isEmpty()) return {};
    const qsizetype s = data.indexOf(startTag);
    if (s < 0) return {};
    const qsizetype begin = s + startTag.size();
    // Candidates are begin, begin+1024, begin+2048 and so on: with the start tag at 0, begin is
    // 13, which is below 14 and skipped, so the first checked position is 1037.
    for (qsizetype e = begin; e + endTag.size() <= data.size(); e += kRecordSize) {
        if (e < kEndSearchFrom) continue;
        if (data.sliced(e, endTag.size()) == endTag) return data.sliced(begin, e - begin);
    }
    return tagPayload(startTag, endTag, data);
}

QByteArray RecordPayload(const QByteArray& startTag, const QByteArray& endTag, const QByteArray& data) {
    return RecordPayloadView(startTag, endTag, data).toByteArray();
}

void LoadBank(Declaration_Module::BankStore& banks, int bank, QByteArrayView data) {
    if (bank < 0 || bank >= Declaration_Module::kBanks) return;
    if (FillBank(banks[size_t(bank)], data)) ProtocolHooks::updateBanks(bank);
}

bool FillBank(Bank& bank, QByteArrayView data) {
    if (data.size() < kRecordSize) return false;
    QByteArray filled;
    // A short bank gets whole copies of record 0 appended after its bytes, so a length that is not
    // a multiple of 1024 shifts them: 2500 bytes give records 0 and 1 as read, while record 2
    // joins the last 452 bytes with the first 572 bytes of record 0.
    if (data.size() < kBankSize) {
        filled = data.toByteArray();
        const QByteArray first = filled.left(kRecordSize);
        while (filled.size() < kBankSize) filled += first;
        // data now views filled, which stays alive through the loop below.
        data = filled;
    }
    for (int p = 0; p < Declaration_Module::kPrograms; ++p) {
        TRZ_program fresh;  // a new record with its own copy of the bytes
        fresh.Data = data.sliced(p * kRecordSize, kRecordSize).toByteArray();
        bank[size_t(p)] = std::move(fresh);
    }
    return true;
}

QByteArrayView DefaultPayload() { return RecordPayloadView(kStartTag, kEndTag, _x_vorn_user::vorn_user()); }

QByteArray BundlePayload() {
    const QByteArrayView payload = DefaultPayload();
    return payload.size() == kPayloadSize ? payload.toByteArray() : QByteArray();
}

QByteArray Wrap(const QByteArray& payload) { return kStartTag + payload + kEndTag; }

}  // namespace FactoryBanks
