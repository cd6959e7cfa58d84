#pragma once
// Timing helpers shared by the benchmarks: the median of several runs and one printed
// line with the ratio to the target.
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace benchtiming {

// Median of n runs of body, in milliseconds; before() runs untimed ahead of each.
inline double median(int n, const std::function<void()>& before, const std::function<void()>& body) {
    std::vector<double> ms;
    for (int i = 0; i < n; ++i) {
        before();
        QElapsedTimer t;
        t.start();
        body();
        ms.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}

inline void report(const char* what, double ms, double target) {
    std::printf("%-52s %8.3f ms (target %g ms, ratio %.3f)\n", what, ms, target, ms / target);
}

}  // namespace benchtiming
