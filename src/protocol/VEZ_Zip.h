#pragma once
#include <QByteArray>

// 8-for-7 packing of a 1024-byte program record into the 1171 data bytes of a dump.
namespace VEZ_Zip {

constexpr int kRecordSize = 1024;
constexpr int kPackedSize = 1171;

// The packed block, or empty when data is not exactly 1024 bytes.
QByteArray PackData(const QByteArray& data);

// The record out of a whole dump (1176, 1178, 1182 or 1184 bytes), or empty for any
// other length. Header, command and F7 are not examined.
QByteArray UnPackData(const QByteArray& message);

}  // namespace VEZ_Zip
