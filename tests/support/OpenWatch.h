#pragma once
// Which entries of a folder were opened since the watch began, as the kernel saw it:
// a check that a refused file was never opened, with nothing counted in the program.
#include <QString>
#include <QStringList>

#if defined(__linux__)
#include <sys/inotify.h>
#include <unistd.h>
#endif

namespace da1test {

class OpenWatch {
public:
    explicit OpenWatch(const QString& folder) {
#if defined(__linux__)
        m_fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (m_fd >= 0 && inotify_add_watch(m_fd, folder.toLocal8Bit().constData(), IN_OPEN) < 0) {
            ::close(m_fd);
            m_fd = -1;
        }
#else
        (void)folder;
#endif
    }
    ~OpenWatch() {
#if defined(__linux__)
        if (m_fd >= 0) ::close(m_fd);
#endif
    }
    OpenWatch(const OpenWatch&) = delete;
    OpenWatch& operator=(const OpenWatch&) = delete;

    // False where the system cannot watch (the check is then skipped).
    bool watching() const { return m_fd >= 0; }

    // The names of the folder's entries opened since the last call (or the start), in
    // order; the folder's own listing is not counted.
    QStringList opened() {
        QStringList names;
#if defined(__linux__)
        alignas(inotify_event) char buf[4096];
        for (;;) {
            const ssize_t n = ::read(m_fd, buf, sizeof buf);
            if (n <= 0) break;
            for (ssize_t at = 0; at < n;) {
                const auto* e = reinterpret_cast<const inotify_event*>(buf + at);
                if (e->len > 0) names << QString::fromLocal8Bit(e->name);
                at += ssize_t(sizeof(inotify_event) + e->len);
            }
        }
#endif
        return names;
    }

private:
    int m_fd = -1;
};

}  // namespace da1test
