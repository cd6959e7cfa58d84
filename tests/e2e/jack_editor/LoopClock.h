#pragma once

#include <QElapsedTimer>
#include <cstdio>

// Time between two ticks of the event loop, less what the thread spent runnable but
// waiting for a CPU (the kernel's schedstat for the calling thread): on a loaded machine
// a timer comes late for that alone, which is the machine's doing, not the editor's. A
// wait of the editor's own (a lock, a call that does not come back) is sleep, and counts.
class LoopClock {
public:
    void start() {
        m_since.start();
        m_waited = waitedMs();
    }
    bool isValid() const { return m_since.isValid(); }
    qint64 restart() {
        const qint64 waited = waitedMs();
        const qint64 held = m_since.restart() - (waited - m_waited);
        m_waited = waited;
        return held;
    }

    // The calling thread's time spent waiting for a CPU since it began, in milliseconds.
    static qint64 waitedMs() {
        std::FILE* f = std::fopen("/proc/thread-self/schedstat", "r");
        if (!f) return 0;  // not told: the whole time counts
        unsigned long long onCpu = 0, waiting = 0;
        const int read = std::fscanf(f, "%llu %llu", &onCpu, &waiting);
        std::fclose(f);
        return read == 2 ? static_cast<qint64>(waiting / 1000000) : 0;
    }

private:

    QElapsedTimer m_since;
    qint64 m_waited = 0;
};
