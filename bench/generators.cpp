// Cost of breeding 99 kids in the slowest mode (target 150 us) and of computing the
// 101 morph steps (target 100 us), each with every generator row taking part; then a
// drag of the morpher page's amount slider through 0..100 % on the real page, each step
// with its dump, the edit buffer shown on the voice page and the graph (target 2 ms of
// editor time per step), one dump per new amount and none for an unchanged one.
#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

#include "core/AppModel.h"
#include "core/Declaration_Module.h"
#include "core/ProgramHooks.h"
#include "generators/engine/GeneratParClass.h"
#include "generators/panels/win/MorpherCont.h"
#include "params/Zuruzov_DA1_Module.h"
#include "protocol/ZZZZZ.h"
#include "ui/toolkit/Buttons.h"
#include "ui/toolkit/Displays.h"
#include "ui/params/ParamControls.h"
#include "ui/params/ParamViews.h"
#include "ui/params/VoicePage.h"
#include "ui/toolkit/Pictures.h"
#include "ui/toolkit/ScrollBars.h"
#include "ui/toolkit/VekGridCont.h"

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

// One amount of the slider: its dump (none when unchanged), the edit buffer shown and
// the graph, then the screen catching up. Answers the editor time in ms.
double slideTo(MorpherCont& page, int64_t amount, int& dumps) {
    Declaration_Module::MIDIOutXBuffer.clear();
    QElapsedTimer t;
    t.start();
    page.SCR()->SetPosition(amount);
    QApplication::processEvents();
    const double ms = double(t.nsecsElapsed()) / 1e6;
    if (!Declaration_Module::MIDIOutXBuffer.isEmpty()) ++dumps;
    return ms;
}

void sliderDrag() {
    ParamControls::StartUp();
    AppModel::InitCat();
    Prefer_Module::ButStyle_app = 203;
    GeneratParClass::MorphPicture = [] { return _x_morphpic::morphpic(); };
    for (int b = 0; b < 10; ++b)
        for (int p = 0; p < 99; ++p) Declaration_Module::EVL_PROG[size_t(b)][size_t(p)].SetData(record(b * 100 + p));
    Declaration_Module::EVL_EDIT.SetData(record(0));
    ParamViews views;
    ProgramHooks::views = &views;
    // The edit buffer shows on the voice page's controls, which the morpher page hides
    // in the editor window.
    ParamEditorView voice;
    voice.show();
    QApplication::processEvents();
    voice.hide();
    MorpherCont page;
    page.resize(1113, 634);
    page.show();
    page.pageShowing();
    QApplication::processEvents();

    // A pick: a parent row chosen, the 101 steps computed, the step sent and drawn.
    constexpr int kPicks = 50;
    double picking = 0;
    for (int i = 0; i < kPicks; ++i) {
        page.PrGA()->Row = i % 99;
        QElapsedTimer t;
        t.start();
        emit page.PrGA()->ValueChanged(int(page.PrGA()->Row));
        QApplication::processEvents();
        picking += double(t.nsecsElapsed()) / 1e6;
    }
    int dumps = 0;
    std::vector<double> steps;
    constexpr int kDrags = 10;
    for (int d = 0; d < kDrags; ++d)
        for (int a = 0; a <= 100; ++a) steps.push_back(slideTo(page, d % 2 ? 100 - a : a, dumps));
    int unchangedDumps = 0;
    double unchanged = 0;
    for (int i = 0; i < 100; ++i) unchanged += slideTo(page, page.SCR()->Value, unchangedDumps);
    std::sort(steps.begin(), steps.end());
    double mean = 0;
    for (double s : steps) mean += s;
    mean /= double(steps.size());
    const double median = steps[steps.size() / 2];
    std::printf("parent pick (101 steps, dump, edit buffer shown, graph): %.3f ms\n", picking / kPicks);
    std::printf("slider drag through the morpher page, per step: median %.3f ms, mean %.3f ms; ratio to 2 ms target: "
                "%.3f (%s)\n",
                median, mean, mean / 2.0, mean < 2.0 ? "met" : "NOT met");
    // Each drag after the first starts where the last ended: its first amount is unchanged.
    // Where a step's time goes: the dump with the edit buffer shown, then the screen.
    double sending = 0, screen = 0;
    for (int a = 0; a <= 100; ++a) {
        QElapsedTimer t;
        t.start();
        ZZZZZ::Send_Edit_Program(MorpherModule::Morphers[size_t(a)], true);
        sending += double(t.nsecsElapsed()) / 1e6;
        page.Morph_Screen()->reDraw(false);
        page.SCR()->reDraw(false);
        t.restart();
        QApplication::processEvents();
        screen += double(t.nsecsElapsed()) / 1e6;
    }
    std::printf("  of which the dump with the edit buffer shown: %.3f ms; slider and graph repainted: %.3f ms\n",
                sending / 101, screen / 101);
    std::printf("  dumps: %d for %d amount changes; %d for 100 unchanged amounts (%.3f ms each)\n", dumps,
                kDrags * 100, unchangedDumps, unchanged / 100);
}

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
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
    sliderDrag();
    return 0;
}
