#pragma once
#include <cstdint>

#include "sequencer/win/StepStrip.h"

// The velocity lane: one grey bar per note step, as high as its velocity (a tied step
// shows its note's velocity), with the selected step range tinted. A click sets the
// velocity under the pointer; a drag keeps setting it on the clicked step (Slider
// mode, 1) or on every step the pointer passes (Pen mode, 0).
class SqS_Velocity_Control : public sequencer::StepStrip {
    Q_OBJECT
public:
    explicit SqS_Velocity_Control(QWidget* parent = nullptr);

    int64_t Draw_Mode = 1;
    int64_t CurStep = 0;

    void PAINT_STEP(int64_t step);
    // The one entry of every velocity change and redisplay: out-of-range steps or
    // values do nothing; with send an unchanged value does nothing, a changed one is
    // reported, stored and sent; without send it is only reported and repainted.
    void Set_Value(int64_t step, int64_t value, bool send);
    // The velocity for a pointer row: 127 above the lane, 0 below it.
    int64_t getValue(int y) const;
    void Seq_SelectPenMode(int64_t mode) { Draw_Mode = mode; }
    // Selects steps from..to (none when from equals to or lies after it).
    void SelectRange(int64_t from, int64_t to);
    void unSelectRange();

signals:
    void ValueChanged(int64_t step, int64_t value);

protected:
    void composeStep(QPainter& g, int x, int64_t step) override;
    bool mouseDownAt(int x, int y) override;
    void mouseDragAt(int x, int y) override;

private:
    void setStep(int64_t step, int y);
};
