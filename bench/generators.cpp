// Cost of breeding 99 kids in the slowest mode (target 150 us) and of computing the
// 101 morph steps (target 100 us), each with every generator row taking part.
#include <QCoreApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

#include "core/Declaration_Module.h"
#include "generators/engine/GeneratParClass.h"
#include "params/Zuruzov_DA1_Module.h"

namespace {

using clock_type = std::chrono::steady_clock;

QByteArray record(int seed) {
    QByteArray r(TRZ_program::kSize, '\0');
    for (int i = 0; i < r.size(); ++i) r[i] = char((i * 31 + seed * 7) % 128);
    return r;
}

double medianMicros(int runs, const std::function<void()>& work) {
    std::vector<double> us;
    us.reserve(size_t(runs));
    for (int i = 0; i < runs; ++i) {
        const auto t0 = clock_type::now();
        work();
        us.push_back(std::chrono::duration<double, std::micro>(clock_type::now() - t0).count());
    }
    std::sort(us.begin(), us.end());
    return us[us.size() / 2];
}

void report(const char* what, double median, double target) {
    std::printf("%s: median %.1f us; ratio to %.0f us target: %.3f (%s)\n", what, median, target, median / target,
                median < target ? "met" : "NOT met");
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    Zuruzov_DA1_Module::Load_Orv_Parameters();
    Declaration_Module::EVL_PROG[0][0].SetData(record(1));
    Declaration_Module::EVL_PROG[0][1].SetData(record(2));
    GeneratParClass g;
    g.MOM_P12.SetData(record(3));
    g.DAD_P12.SetData(record(4));
    constexpr int kRuns = 400;

    double slowest = 0;
    const char* names[] = {"Mix", "Morph", "Mutate", "Random"};
    for (int mode = 0; mode < 4; ++mode) {
        const double m = medianMicros(kRuns, [&] { g.Generate_DA1(mode, 0, 0, 0, 1); });
        std::printf("99 kids, %s: median %.1f us\n", names[mode], m);
        slowest = std::max(slowest, m);
    }
    report("99 kids, slowest mode", slowest, 150.0);
    report("101 morph steps", medianMicros(kRuns, [&] { g.Morph_Function(); }), 100.0);
    return 0;
}
