/*
 * Turns integers and byte arrays into upper-case hexadecimal text for the debug log; the counted
 * dumps clamp the count to the array, and DumpLine puts the array's full length in front.
 */
#include "prefs/Deb_Module.h"

#include <algorithm>

namespace Deb_Module {

bool DebugWin_ON = false;
bool ParSensing = true;

QString Hex(int64_t value) {
    // The negation is done as uint64_t so the smallest int64_t keeps its magnitude, 2^63, instead
    // of overflowing.
    if (value < 0) return QStringLiteral("-") + QString::number(-static_cast<uint64_t>(value), 16).toUpper();
    return QString::number(value, 16).toUpper();
}

QString HexDump(const QByteArray& bytes) { return HexDump(bytes, bytes.size()); }

QString HexDump(const QByteArray& bytes, qsizetype count) {
    const qsizetype n = std::clamp<qsizetype>(count, 0, bytes.size());
    QString out;
    out.reserve(n * 3);
    for (qsizetype i = 0; i < n; ++i) {
        // The cast to uint8_t keeps bytes above 0x7F from going negative: byte 0xF0 prints "F0",
        // not "-10".
        out += Hex(static_cast<uint8_t>(bytes[i]));
        out += QLatin1Char(' ');
    }
    return out;
}

QString DumpLine(const QByteArray& bytes) { return DumpLine(bytes, bytes.size()); }

QString DumpLine(const QByteArray& bytes, qsizetype count) {
    return QStringLiteral("(") + QString::number(bytes.size()) + QStringLiteral(") ") + HexDump(bytes, count) +
           QStringLiteral("\r\n");
}

}  // namespace Deb_Module
