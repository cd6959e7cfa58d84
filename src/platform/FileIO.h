#pragma once
#include <QByteArray>
#include <QString>

// Whole-file reading and writing by absolute path.
namespace ZZZZZ {

// The whole file; "" when it is missing, empty or cannot be read.
QByteArray Open_File(const QString& path);

// Writes data as the whole file through the atomic writer: on failure the old file
// stays whole and the result is false.
bool Save_Settings(const QString& path, const QByteArray& data);

}  // namespace ZZZZZ
