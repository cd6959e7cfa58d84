/*
 * Converts between 1024-byte program records and their 7-bit packed form. Each group of up to
 * seven bytes becomes one byte holding their top bits, followed by the seven bytes with bit 7
 * cleared. 146 full groups plus a final group of two bytes give 146 × 8 + 3 = 1171 bytes.
 */
#include "protocol/VEZ_Zip.h"

#include <algorithm>

namespace VEZ_Zip {

QByteArray PackData(const QByteArray& data) {
    if (data.size() != kRecordSize) return {};
    QByteArray out(kPackedSize, '\0');
    const auto* in = reinterpret_cast<const unsigned char*>(data.constData());
    char* o = out.data();
    int w = 0;
    for (int i = 0; i < kRecordSize; i += 7) {
        const int n = std::min(7, kRecordSize - i);
        unsigned char top = 0;
        for (int k = 0; k < n; ++k)
            if (in[i + k] & 0x80) top |= static_cast<unsigned char>(1u << k);
        o[w++] = static_cast<char>(top);
        for (int k = 0; k < n; ++k) o[w++] = static_cast<char>(in[i + k] & 0x7F);
    }
    return out;
}

QByteArray UnPackData(const QByteArray& message) {
    int start;
    switch (message.size()) {
    // The packed block starts after the header bytes of each length: 4 or 6 for the trimmed forms
    // and 10 or 12 for the whole messages. In every case 1171 packed bytes and the closing byte
    // remain, for example 1184 − 12 = 1172.
    case 1176: start = 4; break;
    case 1178: start = 6; break;
    case 1182: start = 10; break;
    case 1184: start = 12; break;
    default: return {};
    }
    const auto* in = reinterpret_cast<const unsigned char*>(message.constData()) + start;
    QByteArray out(kRecordSize, '\0');
    char* o = out.data();
    int r = 0;
    for (int i = 0; i < kRecordSize; i += 7) {
        const int n = std::min(7, kRecordSize - i);
        // Bytes from a file may carry bit 7 where the format has only 7 bits: it is ignored.
        const unsigned char top = in[r++] & 0x7F;
        for (int k = 0; k < n; ++k) {
            const unsigned char high = (top >> k) & 1u;
            o[i + k] = static_cast<char>((in[r++] & 0x7F) | (high << 7));
        }
    }
    return out;
}

}  // namespace VEZ_Zip
