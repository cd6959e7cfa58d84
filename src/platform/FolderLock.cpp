#include "platform/FolderLock.h"

#include <QFile>
#include <QSysInfo>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

// The process that holds the flock on this file, from the system's table of locks
// ("1: FLOCK  ADVISORY  WRITE 1234 fd:01:5678 0 EOF"); 0 when it is not listed.
qint64 flockHolder(int fd) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) return 0;
    FILE* table = std::fopen("/proc/locks", "re");
    if (!table) return 0;
    qint64 pid = 0;
    char line[256];
    while (pid == 0 && std::fgets(line, sizeof line, table)) {
        char kind[16] = {}, dev[64] = {};
        long long holder = 0;
        // Waiters ("1: -> FLOCK ...") do not match: their second word is "->".
        if (std::sscanf(line, "%*s %15s %*s %*s %lld %63s", kind, &holder, dev) != 3) continue;
        if (std::strcmp(kind, "FLOCK") != 0) continue;
        unsigned devMajor = 0, devMinor = 0;
        unsigned long long inode = 0;
        if (std::sscanf(dev, "%x:%x:%llu", &devMajor, &devMinor, &inode) != 3) continue;
        if (inode == st.st_ino && devMajor == major(st.st_dev) && devMinor == minor(st.st_dev)) pid = holder;
    }
    std::fclose(table);
    return pid;
}

}  // namespace

FolderLock::FolderLock(const QString& folder, QObject* parent) : QObject(parent), m_folder(folder) {}

FolderLock::~FolderLock() { release(); }

void FolderLock::release() {
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
}

FolderLock::Outcome FolderLock::take() {
    if (m_fd >= 0) return Outcome::Held;
    // No wait: the other program may run for hours. Not inherited by the programs this
    // one starts, so that none of them keeps the folder after the editor has ended.
    const int fd = ::open(QFile::encodeName(m_folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        m_why = QString::fromLocal8Bit(std::strerror(errno));
        return Outcome::NotLocked;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        m_fd = fd;
        return Outcome::Held;
    }
    const int error = errno;
    if (error == EWOULDBLOCK) m_holderPid = flockHolder(fd);
    ::close(fd);
    if (error == EWOULDBLOCK) return Outcome::InUse;
    m_why = QString::fromLocal8Bit(std::strerror(error));
    return Outcome::NotLocked;
}

QString FolderLock::holder() const {
    if (m_holderPid <= 0) return QStringLiteral("another program");
    // The lock is the system's own: its holder runs on this machine.
    const QString host = QSysInfo::machineHostName();
    return QStringLiteral("process %1 on %2")
        .arg(m_holderPid)
        .arg(host.isEmpty() ? QStringLiteral("this computer") : host);
}
