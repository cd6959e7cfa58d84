// Start-up cost of the parameter table and its NRPN reverse map (target: 1 ms).
#include <QCoreApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "params/Zuruzov_DA1_Module.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    using clock = std::chrono::steady_clock;
    constexpr int kRuns = 200;
    std::vector<double> ms;
    ms.reserve(kRuns);
    for (int i = 0; i < kRuns; ++i) {
        const auto t0 = clock::now();
        // Each call is timed on its own, including the first, possibly cold, call.
        Zuruzov_DA1_Module::Load_Orv_Parameters();
        ms.push_back(std::chrono::duration<double, std::milli>(clock::now() - t0).count());
    }
    std::sort(ms.begin(), ms.end());
    // After the sort, the front is the fastest run, which is printed as the best.
    const double first = ms.front();
    // With 200 runs this is ms[100], the upper of the two middle values.
    const double median = ms[ms.size() / 2];
    const double target = 1.0;
    std::printf("parameter table + PAMP build: median %.3f ms, best %.3f ms over %d runs\n", median,
                first, kRuns);
    // The target counts as met only when the median is strictly below 1 ms, so exactly 1 ms is not
    // met.
    std::printf("ratio to 1 ms target: %.3f (%s)\n", median / target,
                median < target ? "met" : "NOT met");
    return 0;
}
