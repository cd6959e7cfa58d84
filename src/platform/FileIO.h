#pragma once
#include <QByteArray>
#include <QString>

// Whole-file reading and writing by absolute path.
namespace ZZZZZ {

// What a whole-file read found.
enum class ReadStatus {
    Read,        // the file's bytes (none for an empty file)
    Missing,     // nothing at the path: not an error
    Unreadable,  // something is there but it is no file, or it could not be opened or read
    TooLarge,    // larger than the reader takes; never read
};
struct FileRead {
    ReadStatus status = ReadStatus::Missing;
    QByteArray data;
};

// Reads a whole file of at most maxBytes. The kind and size of what lies at the path
// are checked before it is opened, so a folder, a FIFO or a device is never opened
// (a FIFO would block) and a file larger than the reader takes is never read.
FileRead ReadFile(const QString& path, qint64 maxBytes);

// The whole file, or "" when it is missing, empty, unreadable or larger than maxBytes.
QByteArray Open_File(const QString& path, qint64 maxBytes);

// Writes data as the whole file through the atomic writer: on failure the old file
// stays whole and the result is false.
bool Save_Settings(const QString& path, const QByteArray& data);

}  // namespace ZZZZZ
