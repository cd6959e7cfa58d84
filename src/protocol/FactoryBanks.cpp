#include "protocol/FactoryBanks.h"

#include <QFile>

namespace FactoryBanks {

namespace {
const QByteArray kStart("Rozav12 Data>");
const QByteArray kEnd("<Rozav12 Data");
}  // namespace

QByteArray Payload(const QByteArray& file) {
    const qsizetype start = file.indexOf(kStart);
    if (start < 0) return {};
    const qsizetype from = start + kStart.size();
    const qsizetype end = file.indexOf(kEnd, from);
    if (end < 0) return {};
    return file.mid(from, end - from);
}

Seam<QByteArray()> source{"FactoryBanks::source", [] {
                               QFile f(QStringLiteral(":/vorn_user.dat"));
                               return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
                           }};

QByteArray BundlePayload() {
    const QByteArray file = source();
    const QByteArray payload = Payload(file);
    return payload.size() == kPayloadSize ? payload : QByteArray();
}

QByteArray Wrap(const QByteArray& payload) { return kStart + payload + kEnd; }

}  // namespace FactoryBanks
