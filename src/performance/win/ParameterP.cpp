/*
 * Draws a vertical wheel as a slot picture with a thumb, and turns vertical drags into values
 * between Min and Max. SetMinMax derives Range, the value per pixel of thumb travel, from the
 * current height. openMe therefore resizes before it calls SetMinMax. thumbTop maps a value to
 * pixels with Range, and mouseDragAt maps pixels back. mValue holds the last drawn value, and it
 * gates both repaints and ValueChanged.
 */
#include "performance/win/ParameterP.h"

#include <QPainter>
#include <cmath>

#include "ui/toolkit/Pictures.h"

ParameterP::ParameterP(int64_t cntType, QWidget* parent) : DrawnControl(parent), CntType(cntType) {
    setFocusPolicy(Qt::NoFocus);
    const QImage& slot = _x_SliderVBlue::SliderVBlue();
    if (isWheel() && !slot.isNull()) resize(slot.size());
}

void ParameterP::openMe() {
    // -99 matches no real value, so the next SetValue always repaints.
    mValue = -99;
    Value = Min;
    const QImage& slot = _x_SliderVBlue::SliderVBlue();
    if (isWheel() && !slot.isNull()) resize(slot.size());
    SetMinMax(Min, Max);
    DrawnControl::openMe();
}

void ParameterP::SetMinMax(int64_t min, int64_t max) {
    Min = min;
    Max = max;
    // The thumb travels the slot's height less its own; never divide by nothing.
    const int travel = std::max(1, height() - _x_ThumbBlue::ThumbBlue().height());
    // With a travel of 100 pixels and Min 0, Max 127, Range is 1.27. Value 127 then puts the thumb
    // top at 0 and value 0 puts it at 100.
    Range = static_cast<float>(Max - Min) / static_cast<float>(travel);
    if (Range <= 0.0f) Range = 1.0f;
    if (CntType == kPitch) SetValue(64);
}

void ParameterP::SetValue(int64_t value) {
    Value = value;
    if (value < 0 || value == mValue) return;
    mValue = value;
    reDraw(false);
}

int ParameterP::thumbTop() const { return static_cast<int>(static_cast<float>(Max - Value) / Range); }

void ParameterP::paintMe(QPainter& g) {
    g.drawImage(0, 0, _x_SliderVBlue::SliderVBlue());
    g.drawImage(4, thumbTop(), _x_ThumbBlue::ThumbBlue());
}

bool ParameterP::mouseDownAt(int, int) { return isWheel(); }

void ParameterP::mouseDragAt(int, int y) {
    const int t = std::max(0, y - 10);
    // With Range 1.27 and y 60, t is 50 and floor(63.5) is 63, so the value is 127 - 63 = 64. The
    // result is then clamped to Min..Max.
    int64_t v = Min + Max - static_cast<int64_t>(std::floor(static_cast<double>(t) * Range));
    if (v > Max) v = Max;
    if (v < Min) v = Min;
    // Dragging within one value step raises no repeated ValueChanged.
    if (v == mValue) return;
    SetValue(v);
    emit ValueChanged();
}

void ParameterP::mouseUpAt(int, int) { emit MouseUp(); }

void ParameterP::pressLost() { emit MouseUp(); }
