#include "platform/AtomicFile.h"

#include <QSaveFile>
#include <QStringList>
#include <cerrno>
#include <cstdio>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

#include "platform/KeepAside.h"

namespace AtomicFile {

namespace {

// The data on the disk, as far as the system can tell: a disk that fills up, a quota
// or a network file system may report a failed write only here.
bool synced(QSaveFile& f) {
#ifdef Q_OS_UNIX
    const int fd = f.handle();
    if (fd < 0) return false;
    while (::fsync(fd) != 0) {
        if (errno == EINTR) continue;
        // Files that cannot be synced at all (some special file systems) are written
        // as far as this system goes.
        return errno == EINVAL || errno == ENOTSUP || errno == EROFS;
    }
#else
    (void)f;
#endif
    return true;
}

}  // namespace

bool write(const QString& path, const QByteArray& data) {
    if (KeepAside::held(path)) {
        std::fprintf(stderr, "da1editor: %s was not written: the file there is kept as it is in this run\n",
                     qPrintable(path));
        return false;
    }
    // Unbuffered, so every failed write shows in the result of write(); and the device
    // is checked again before the commit, which renames the new file over the old one
    // even when its last flush failed (a full disk would leave a short or empty file).
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return false;
    const bool written = f.write(data) == data.size() && f.flush() && f.error() == QFileDevice::NoError && synced(f);
    if (!written) {
        f.cancelWriting();
        return false;
    }
    return f.commit();
}

bool writeLines(const QString& path, const QStringList& lines) {
    QByteArray data;
    for (const QString& l : lines) {
        data += l.toUtf8();
        data += '\n';
    }
    return write(path, data);
}

}  // namespace AtomicFile
