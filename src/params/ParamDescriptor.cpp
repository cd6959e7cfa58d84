/*
 * Fills one ParamDescriptor either as a visible parameter row, copying its geometry and range and
 * deriving per-control-type state, or as an invisible placeholder.
 */
#include "params/ParamDescriptor.h"

void ParamDescriptor::InitializeMe(int64_t index, int64_t group, const QString& caption,
                                   int64_t left, int64_t top, int64_t width, int64_t height,
                                   int64_t min, int64_t max, int64_t controlType,
                                   int64_t valueTextKind, int64_t nrpn) {
    // Every field, Visible included, is left as it was.
    if (width <= 0 || height <= 0)
        return;
    Visible = true;
    Group = group;
    NRPN = nrpn;
    Width = width;
    Height = height;
    Left = left;
    // Top is stored 16 higher than given: a row at 34 keeps 18.
    Top = top - 16;
    xIndex = index;
    Caption = caption;
    Min = min;
    Max = max;
    CntType = controlType;
    Param = valueTextKind;
    xValue = 0;
    LedType = 1;
    mLeft = static_cast<double>(Left);
    mTop = static_cast<double>(Top);
    mWidth = static_cast<double>(Width);
    mHeight = static_cast<double>(Height);
    switch (controlType) {
    case 3:
        KnobIndex = 0;
        // Knobs (type 3) keep the full span, e.g. 0..127 gives 127.
        Range = max - min;
        break;
    case 9:
        KnobIndex = 2;
        break;
    case 4:
        THUMBSize = 31;
        SliderZone = height;
        // Type 4 divides the span by 61 in integer steps: 0..255 gives 4.
        Range = (max - min) / 61;
        break;
    default:
        break;
    }
}

void ParamDescriptor::Reserved(int64_t index, int64_t group, const QString& caption, int64_t min,
                               int64_t max) {
    xIndex = index;
    Caption = caption;
    Visible = false;
    Group = group;
    Min = min;
    Max = max;
    xValue = 0;
}
