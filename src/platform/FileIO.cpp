#include "platform/FileIO.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>

#include "platform/AtomicFile.h"

namespace ZZZZZ {

namespace {
constexpr qint64 kChunk = 64 * 1024;
}  // namespace

FileRead ReadFile(const QString& path, qint64 maxBytes) {
    if (path.isEmpty()) return {};
    const QFileInfo info(path);
    // A link that leads nowhere is there all the same: its target cannot be read.
    if (!info.exists()) return {info.isSymLink() ? ReadStatus::Unreadable : ReadStatus::Missing, {}};
    if (!info.isFile()) return {ReadStatus::Unreadable, {}};
    const qint64 expected = info.size();
    if (expected > maxBytes) return {ReadStatus::TooLarge, {}};
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {ReadStatus::Unreadable, {}};
    QByteArray bytes(expected, Qt::Uninitialized);
    qint64 got = 0;
    while (got < expected) {
        const qint64 n = f.read(bytes.data() + got, expected - got);
        if (n <= 0) break;
        got += n;
    }
    if (f.error() != QFileDevice::NoError) return {ReadStatus::Unreadable, {}};
    bytes.truncate(got);  // a file that shrank since it was measured gives what it holds
    // A file that grew since it was measured is read on, still within the limit.
    if (got == expected) {
        for (;;) {
            const QByteArray more = f.read(std::min(kChunk, maxBytes + 1 - bytes.size()));
            if (f.error() != QFileDevice::NoError) return {ReadStatus::Unreadable, {}};
            if (more.isEmpty()) break;
            bytes += more;
            if (bytes.size() > maxBytes) return {ReadStatus::TooLarge, {}};
        }
    }
    return {ReadStatus::Read, bytes};
}

QByteArray Open_File(const QString& path, qint64 maxBytes) {
    FileRead r = ReadFile(path, maxBytes);
    return r.status == ReadStatus::Read ? r.data : QByteArray();
}

bool Save_Settings(const QString& path, const QByteArray& data) {
    if (path.isEmpty()) return false;
    return AtomicFile::write(path, data);
}

}  // namespace ZZZZZ
