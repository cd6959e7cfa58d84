/*
 * Draws the velocity lane through StepStrip's per-step compose and turns presses and drags into
 * velocity edits. composeStep paints one column: the background, a bar scaled from velocity to the
 * strip's height, and a tint when Seqen_Module::step_Selected marks the step. That selection is
 * shared state, changed here by SelectRange and unSelectRange. Every edit goes setStep, then
 * UNDO_Set_Vel, then Set_Value, which reports, sends and repaints just that step.
 */
#include "sequencer/win/SqS_Velocity_Control.h"

#include <QPainter>
#include <cmath>

#include "core/TRZ_program.h"
#include "sequencer/Seqen_Module.h"
#include "ui/toolkit/Drawing.h"

using namespace sequencer;

namespace {
constexpr unsigned kBar = 0x9A9A9A;
constexpr unsigned kTint = 0x3EBAE3;
constexpr int kTintAlpha = 255 - 0xD7;  // about 16 %
}  // namespace

SqS_Velocity_Control::SqS_Velocity_Control(QWidget* parent) : StepStrip(parent) {}

void SqS_Velocity_Control::PAINT_STEP(int64_t step) { paintStep(step); }

void SqS_Velocity_Control::composeStep(QPainter& g, int x, int64_t step) {
    const TRZ_program& e = edit();
    const int s = int(step);
    const int h = BUFF.height();
    g.setCompositionMode(QPainter::CompositionMode_Source);
    g.fillRect(x, 0, kStepWidth, h, toolkit::rgb(kStepBack));
    const bool tied = e.is_Tie(s);
    // Steps past SequencerLen get no bar. A tied step shows its root's velocity, so the run stands
    // at one height.
    const int v = s > e.SequencerLen() ? 0 : e.get_Value_Vel(tied ? e.find_TieRoot(s) : s);
    if (v > 0) {
        // For example, a height of 64 gives f ≈ 0.504, so velocity 100 gives a bar 50 pixels high.
        const float f = static_cast<float>(double(h) / 127.0);
        const int b = static_cast<int>(std::trunc(v * f));
        const bool nextTied = s < kSteps - 1 && e.is_Tie(s + 1);
        // A note over tied steps reads as one bar from x 8 of its first column to
        // x 21 of its last, with the separator after its last column.
        if (!nextTied) {
            g.setPen(toolkit::rgb(kSeparator));
            g.drawLine(x + 29, 0, x + 29, h);
        }
        const int left = tied ? 0 : 8;
        // An untied single note covers x 8..21, the first step of a tied run x 8..29, middle steps
        // the full 30 pixels, and the last step x 0..21.
        const int w = tied ? (nextTied ? 30 : 22) : (nextTied ? 22 : 14);
        g.fillRect(x + left, h - b, w, b, toolkit::rgb(kBar));
    }
    if (Seqen_Module::step_Selected[size_t(s)]) {
        QColor tint = toolkit::rgb(kTint);
        tint.setAlpha(kTintAlpha);
        g.setCompositionMode(QPainter::CompositionMode_SourceOver);
        g.fillRect(x, 0, kStepWidth, h, tint);
    }
}

void SqS_Velocity_Control::Set_Value(int64_t step, int64_t value, bool send) {
    if (value < 0 || value > 127 || step < 0 || step >= kSteps) return;
    TRZ_program& e = edit();
    if (send && e.get_Value_Vel(int(step)) == value) return;
    // The signal goes out before the send. Without send, nothing reaches the edit buffer from
    // here.
    emit ValueChanged(step, value);
    if (send) e.Send_Sequencer_Velocity(int(step), int(value));
    PAINT_STEP(step);
}

int64_t SqS_Velocity_Control::getValue(int y) const {
    if (y < 0) return 127;
    if (y > height()) return 0;
    // One pixel per velocity step: y 27 gives 100. If the lane is taller than 127 pixels, rows
    // below 127 give negative values, which Set_Value ignores.
    return 127 - y;
}

void SqS_Velocity_Control::setStep(int64_t step, int y) {
    const int64_t v = getValue(y);
    edit().UNDO_Set_Vel(int(step));
    Set_Value(step, v, true);
}

bool SqS_Velocity_Control::mouseDownAt(int x, int y) {
    int64_t s = getCol(x);
    // Presses past the sequence are ignored. A tied step edits its root, the step that holds the
    // velocity.
    if (s < 0 || s > edit().SequencerLen()) return false;
    if (edit().is_Tie(int(s))) s = edit().find_TieRoot(int(s));
    CurStep = s;
    setStep(s, y);
    return true;
}

void SqS_Velocity_Control::mouseDragAt(int x, int y) {
    int64_t s = CurStep;
    // Slider mode keeps editing the pressed step. Pen mode follows the pointer across columns.
    if (Draw_Mode != 1) {
        s = getCol(x);
        if (s < 0 || s >= kSteps) return;
        if (edit().is_Tie(int(s))) s = edit().find_TieRoot(int(s));
    }
    setStep(s, y);
}

void SqS_Velocity_Control::SelectRange(int64_t from, int64_t to) {
    Seqen_Module::step_Selected.fill(false);
    if (from != to)
        for (int64_t s = std::max<int64_t>(from, 0); s <= std::min<int64_t>(to, kSteps - 1); ++s)
            Seqen_Module::step_Selected[size_t(s)] = true;
    // Repainted in every case, so a range given up leaves no tint behind.
    PaintMe();
}

void SqS_Velocity_Control::unSelectRange() {
    Seqen_Module::step_Selected.fill(false);
    PaintMe();
}
