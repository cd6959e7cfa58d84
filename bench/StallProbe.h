#pragma once
// Lateness of a 1 ms timer while the event loop runs: the longest stall, in ms.
#include <QTimer>
#include <algorithm>
#include <chrono>

class StallProbe {
public:
    using Clock = std::chrono::steady_clock;
    StallProbe() {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(1);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            const auto now = Clock::now();
            m_worst = std::max(m_worst, std::chrono::duration<double, std::milli>(now - m_last).count() - 1.0);
            m_last = now;
        });
    }
    // Measures from now: work that holds the loop before the first tick counts too.
    void start() {
        m_last = Clock::now();
        m_worst = 0;
        m_timer.start();
    }
    double stop() {
        m_timer.stop();
        return std::max(0.0, m_worst);
    }

private:
    QTimer m_timer;
    Clock::time_point m_last{};
    double m_worst = 0;
};
