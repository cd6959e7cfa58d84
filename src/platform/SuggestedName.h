#pragma once
#include <QByteArray>
#include <QString>

// A file name suggested from a program or bank name: bytes outside printable
// ASCII, '/', '\', ':' and control bytes become '_'; trailing blanks are cut; an
// empty result (or "." / "..") becomes "Program". The extension, if any, is the caller's.
namespace SuggestedName {

QString fromName(const QByteArray& name);
QString fromName(const QString& name);  // takes the Latin-1 bytes of the text

}  // namespace SuggestedName
