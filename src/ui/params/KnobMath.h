#pragma once
#include <cstdint>
#include <optional>

// The arithmetic of the drawn knobs and sliders, shared by the sound controls
// (VekVirCont) and the global controls (VirMainCont): knob film frames, the pointer
// angle of a circular drag, the drag and wheel rules and the slider thumb. Angles are
// degrees clockwise from straight down; each intermediate result is a 32-bit float,
// as the knob pictures were measured with.
namespace KnobMath {

// Frame (0..60) of the knob film that shows value v on a knob from min over range
// values: 61 frames of 4.8 degrees cover the 290-degree sweep. A range of 0 shows frame 0.
int64_t frame(int64_t v, int64_t min, int64_t range);

// Angle of the pointer (x, y) around the knob centre (c, c): 0 below, 90 left, 180 above,
// 270 right. A point exactly on the centre has no angle.
std::optional<float> angle(int64_t x, int64_t y, int64_t c);

// Offset from the knob's lowest value for an angle: the sweep starts 35 degrees past
// straight down and spans 290 degrees.
int64_t offset(float angle, int64_t min, int64_t max);

// Vertical drag: pixels per step (15 for knobs of fewer than 15 values, else 1).
inline int64_t pixelsPerStep(int64_t max) { return max < 15 ? 15 : 1; }

// Slider: the value at y, and the thumb position of a value. A range of 0 keeps the thumb at 0.
int64_t sliderValue(int64_t y, int64_t max, int64_t thumbSize, int64_t range);
int64_t thumbPosition(int64_t v, int64_t max, int64_t range);

// What a wheel turn asks for: the shown value plus step for a positive delta, minus
// step for a negative one; nothing for 0.
inline std::optional<int64_t> wheel(int64_t shown, int64_t delta, int64_t step) {
    if (delta < 0) return shown - step;
    if (delta > 0) return shown + step;
    return std::nullopt;
}

// What a knob drag to (x, y) asks for, or nothing. motion is the knob preference:
// 0 circular (turn(x, y, centre) gives the offset from Min, or nothing when the point
// has no angle; a knob last set to Max does not follow into the lower half of its range,
// nor one at Min into the upper half), 1 vertical, 2 vertical and horizontal; any
// other motion does nothing. Control carries Min, Max, Width, bValue, chValue and the
// press point X_onMouseDown, Y_onMouseDown.
template <class Control, class Turn>
std::optional<int64_t> knobDrag(const Control& c, int64_t motion, int64_t x, int64_t y, Turn turn) {
    const auto clamp = [&c](int64_t v) { return v > c.Max ? c.Max : (v < c.Min ? c.Min : v); };
    const double s = double(pixelsPerStep(c.Max));
    const auto steps = [s](int64_t d) { return int64_t(double(d) / s); };
    switch (motion) {
    case 0: {
        const std::optional<int64_t> turned = turn(x, y, int64_t(double(c.Width) / 2.0));
        if (!turned) return std::nullopt;
        const int64_t f = clamp(*turned + c.Min);
        const double mid = double(c.Max + c.Min) / 2.0;
        if (f == c.chValue) return std::nullopt;
        if (c.chValue == c.Max && mid > double(f)) return std::nullopt;
        if (c.chValue == c.Min && double(f) > mid) return std::nullopt;
        return f;
    }
    case 1: return c.bValue - steps(y - c.Y_onMouseDown);
    case 2: return c.bValue - steps(y - c.Y_onMouseDown) + steps(x - c.X_onMouseDown);
    default: return std::nullopt;
    }
}

}  // namespace KnobMath
