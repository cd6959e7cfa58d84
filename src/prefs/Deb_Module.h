#pragma once
#include <QByteArray>
#include <QString>
#include <cstdint>

// Developer flags and the text forms of the debug log window.
namespace Deb_Module {

extern bool DebugWin_ON;  // a debug log window is open
extern bool ParSensing;   // false while the program-bytes window's "Sense" requests run

// Upper-case hexadecimal digits without leading zeros: 0 "0", 10 "A", 255 "FF".
// A negative value is its magnitude after a minus sign: -26 "-1A".
QString Hex(int64_t value);
// Each byte as Hex followed by one blank; "" for none.
QString HexDump(const QByteArray& bytes);
// The same for the first count bytes: only the bytes there are, none for count <= 0.
QString HexDump(const QByteArray& bytes, qsizetype count);
// "(" + the whole length + ") " + the dump + CR LF.
QString DumpLine(const QByteArray& bytes);
QString DumpLine(const QByteArray& bytes, qsizetype count);

}  // namespace Deb_Module
