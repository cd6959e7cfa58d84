#pragma once
#include <QByteArray>

// Bytes from a hex text ("F0 00 40 ..."; blanks are ignored).
inline QByteArray hex(const char* text) { return QByteArray::fromHex(QByteArray(text)); }
