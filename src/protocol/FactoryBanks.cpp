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

QByteArray TagPayload(const QByteArray& startTag, const QByteArray& endTag, const QByteArray& data) {
    if (startTag.isEmpty() || endTag.isEmpty()) return {};
    const qsizetype s = data.indexOf(startTag);
    if (s < 0) return {};
    const qsizetype e = data.indexOf(endTag, kEndSearchFrom);
    const qsizetype begin = s + startTag.size();
    if (e < begin) return {};
    return data.mid(begin, e - begin);
}

QByteArray RecordPayload(const QByteArray& startTag, const QByteArray& endTag, const QByteArray& data) {
    if (startTag.isEmpty() || endTag.isEmpty()) return {};
    const qsizetype s = data.indexOf(startTag);
    if (s < 0) return {};
    const qsizetype begin = s + startTag.size();
    for (qsizetype e = begin; e + endTag.size() <= data.size(); e += kRecordSize) {
        if (e < kEndSearchFrom) continue;
        if (QByteArrayView(data).sliced(e, endTag.size()) == endTag) return data.mid(begin, e - begin);
    }
    return TagPayload(startTag, endTag, data);
}

void LoadBank(Declaration_Module::BankStore& banks, int bank, const QByteArray& data) {
    if (bank < 0 || bank >= Declaration_Module::kBanks) return;
    if (data.size() < kRecordSize) return;
    QByteArray filled = data.left(kBankSize);
    const QByteArray first = data.left(kRecordSize);
    while (filled.size() < kBankSize) filled += first;
    for (int p = 0; p < Declaration_Module::kPrograms; ++p) {
        TRZ_program fresh;
        fresh.SetData(filled.mid(p * kRecordSize, kRecordSize));
        banks[size_t(bank)][size_t(p)] = fresh;
    }
    if (ProtocolHooks::updateBanks) ProtocolHooks::updateBanks(bank);
}

QByteArray DefaultPayload() { return RecordPayload(kStartTag, kEndTag, _x_vorn_user::vorn_user()); }

QByteArray BundlePayload() {
    const QByteArray payload = DefaultPayload();
    return payload.size() == kPayloadSize ? payload : QByteArray();
}

QByteArray Wrap(const QByteArray& payload) { return kStartTag + payload + kEndTag; }

}  // namespace FactoryBanks
