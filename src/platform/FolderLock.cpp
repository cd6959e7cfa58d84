#include "platform/FolderLock.h"

FolderLock::FolderLock(const QString& folder, QObject* parent)
    : QObject(parent), m_path(folder + QLatin1String(kFileName)), m_lock(m_path) {}

FolderLock::Outcome FolderLock::take() {
    // No wait: the other program may run for hours. A lock file names its program's
    // process, which is checked; besides, the holder keeps an OS lock on it, so even a
    // lock file grown old is never taken from a program that still runs.
    if (m_lock.tryLock(0)) return Outcome::Held;
    return m_lock.error() == QLockFile::LockFailedError ? Outcome::InUse : Outcome::NotLocked;
}

QString FolderLock::holder() const {
    qint64 pid = 0;
    QString host, program;
    if (!m_lock.getLockInfo(&pid, &host, &program)) return QStringLiteral("another program");
    return QStringLiteral("process %1 on %2").arg(pid).arg(host.isEmpty() ? QStringLiteral("this computer") : host);
}
