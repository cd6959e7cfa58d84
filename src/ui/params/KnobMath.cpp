/*
 * Plain functions behind the declarations in KnobMath.h. They keep no state, work in 32-bit floats
 * and truncate toward zero when they give back an integer.
 */
#include "ui/params/KnobMath.h"

#include <cmath>

namespace KnobMath {

int64_t frame(int64_t v, int64_t min, int64_t range) {
    if (range == 0) return 0;  // nothing to divide by: the lowest frame
    const float s = float(290.0 / double(range));
    // Example: min 0, range 290 and v 145 give s 1, t 145 and k 30.2, so frame 30.
    const float t = float(290.0 - double(range - (v - min)) * double(s));
    float k = float(double(t) / 4.8);
    if (k > 60) k = 60;
    if (k < 0) k = 0;
    return int64_t(std::trunc(k));
}

std::optional<float> angle(int64_t x, int64_t y, int64_t c) {
    if (x == c && y == c) return std::nullopt;
    if (x == c) return y < c ? 180.0f : 0.0f;
    if (y == c) return x > c ? 270.0f : 90.0f;
    const float a = float(std::atan(double(x - c) / double(y - c)) * 57.295828);
    // Example: x and y each 10 past the centre give atan 45 degrees and so 315, between below and
    // right.
    if (x > c) return y < c ? float(180.0 - a) : float(360.0 - a);
    return y > c ? -a : float(180.0 - a);
}

int64_t offset(float angle, int64_t min, int64_t max) {
    float g = angle - 35.0f;
    if (g < 0) g = 0;
    if (g > 290) g = 290;
    const float k = float(double(max - min) / 290.0);
    // Example: angle 180 on 0..127 gives g 145 times k 0.438, so offset 63.
    return int64_t(std::trunc(k * g));
}

int64_t sliderValue(int64_t y, int64_t max, int64_t thumbSize, int64_t range) {
    return max - int64_t(std::trunc(double(y) - double(thumbSize) / 2.0)) * range;
}

int64_t thumbPosition(int64_t v, int64_t max, int64_t range) {
    if (range == 0) return 0;
    return int64_t(std::trunc(double(max - v) / double(range) + 1.0));
}

}  // namespace KnobMath
