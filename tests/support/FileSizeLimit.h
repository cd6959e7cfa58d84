#pragma once
#include <sys/resource.h>

#include <csignal>

namespace da1test {

// A disk that takes no more than `bytes` of any file, for as long as this lives: the
// process's file-size limit is lowered (writes past it fail with EFBIG; the signal
// the system sends for them is ignored), then put back. A real failing write, not a
// stand-in for one: every write of this process is held to it, so nothing else should
// write files meanwhile.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        m_active = ::getrlimit(RLIMIT_FSIZE, &m_old) == 0;
        m_oldSignal = std::signal(SIGXFSZ, SIG_IGN);
        if (!m_active) return;
        rlimit lowered = m_old;
        lowered.rlim_cur = bytes;
        m_active = ::setrlimit(RLIMIT_FSIZE, &lowered) == 0;
    }
    ~FileSizeLimit() {
        if (m_active) ::setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldSignal);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    // False when the limit could not be set (the test cannot show anything then).
    bool active() const { return m_active; }

private:
    rlimit m_old{};
    void (*m_oldSignal)(int) = SIG_DFL;
    bool m_active = false;
};

}  // namespace da1test
