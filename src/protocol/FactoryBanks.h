#pragma once
#include <QByteArray>
#include <functional>
#include "platform/Seam.h"

// The factory bank data of the bundle ("vorn_user.dat"): five banks of 99 records
// between the tags "Rozav12 Data>" and "<Rozav12 Data".
namespace FactoryBanks {

constexpr int kPayloadSize = 506880;
constexpr int kBankSize = 101376;

// The bytes between the first start tag and the first end tag after it; empty when
// a tag is missing.
QByteArray Payload(const QByteArray& file);

// Where the bundle file is read from; the default reads ":/vorn_user.dat" (tests replace it).
extern Seam<QByteArray()> source;

// The bundle's payload when it holds exactly five banks, else empty.
QByteArray BundlePayload();

// The tagged file around a payload.
QByteArray Wrap(const QByteArray& payload);

}  // namespace FactoryBanks
