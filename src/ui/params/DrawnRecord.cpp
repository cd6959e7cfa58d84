/*
 * Holds the set-up and drawing steps that both kinds of drawn record share. takeRow fills a record
 * from a layout row and takePlaceholder fills a hidden entry. takeValue shows a new value, and
 * copyImage and cutBackground are used while painting. The int64 rectangle and its float copies
 * mLeft..mHeight start out equal, and rebuildPicture rebuilds the rectangle from the floats.
 */
#include "ui/params/DrawnRecord.h"

#include "ui/params/KnobMath.h"
#include "ui/params/ParamServices.h"

bool DrawnRecord::takeRow(int64_t index, int64_t group, const QString& caption, int64_t left, int64_t top,
                          int64_t width, int64_t height, int64_t min, int64_t max, int64_t type, int64_t kind,
                          int64_t nrpn) {
    // A rejected row leaves every field as it was, Visible included.
    if (width < 1 || height < 1) return false;
    Visible = true;
    Group = group;
    NRPN = nrpn;
    Width = width;
    Height = height;
    // The sequence's step entries are never painted: they keep no picture (there are
    // nearly two hundred of them, made while the editor starts).
    ImageX = type == kStepType ? QImage() : QImage(int(Width), int(Height), QImage::Format_ARGB32_Premultiplied);
    if (!ImageX.isNull()) ImageX.fill(Qt::transparent);
    Left = left;
    Top = top - 16;
    xIndex = index;
    Caption = caption;
    Min = min;
    Max = max;
    CntType = type;
    Param = kind;
    xValue = 0;
    LedType = 1;
    // The float copies take the already shifted Top, so rebuildPicture keeps the 16-pixel shift.
    mLeft = float(Left);
    mTop = float(Top);
    mWidth = float(Width);
    mHeight = float(Height);
    switch (type) {
    case kKnobType:
        KnobIndex = 0;
        // A knob starts at frame 0, and its Range is the full span Max - Min.
        Range = Max - Min;
        break;
    case kDragTargetType: KnobIndex = 2; break;
    case kSliderType:
        THUMBSize = 31;
        SliderZone = Height;
        // A slider's Range is the span divided by 61 and truncated: Min 0 and Max 127 give 127/61
        // = 2.08, so Range is 2.
        Range = int64_t(double(Max - Min) / 61.0);
        ThumbPosition = KnobMath::thumbPosition(Min, Max, Range);
        break;
    default: break;
    }
    return true;
}

void DrawnRecord::takePlaceholder(int64_t index, int64_t group, const QString& caption, int64_t min, int64_t max) {
    xIndex = index;
    Caption = caption;
    Visible = false;
    Group = group;
    Min = min;
    Max = max;
    xValue = 0;
}

void DrawnRecord::rebuildPicture() {
    Left = int64_t(mLeft);
    Top = int64_t(mTop);
    Width = int64_t(mWidth);
    Height = int64_t(mHeight);
    ImageX = Width > 0 && Height > 0 && CntType != kStepType
                 ? QImage(int(Width), int(Height), QImage::Format_ARGB32_Premultiplied)
                 : QImage();
    if (!ImageX.isNull()) ImageX.fill(Qt::transparent);
}

bool DrawnRecord::takeValue(int64_t value, const QString& text, bool onlyChange) {
    // The value is clamped first, so with onlyChange a value that clamps to the one already shown
    // is ignored. For example, with Max 127 and xValue 127, a value of 200 answers false.
    const int64_t v = clamp(value);
    if (onlyChange && v == xValue) return false;
    xValue = v;
    if (CntType == kKnobType) KnobIndex = KnobMath::frame(v, Min, Range);
    else if (CntType == kSliderType) ThumbPosition = KnobMath::thumbPosition(v, Max, Range);
    xCaption = text;
    return true;
}

void DrawnRecord::copyImage(QPainter& g) const {
    if (!Visible || ImageX.isNull()) return;
    g.drawImage(QPoint(int(Left), int(Top)), ImageX);
}

void DrawnRecord::cutBackground(QPainter& g) const {
    // The source rectangle is the record's place shifted by the parent's offset inside the
    // background bitmap. It is drawn at (0,0) of g, so g is meant to be the record's own picture.
    g.drawImage(QPoint(0, 0), ParamServices::picture(QStringLiteral("ParGBack.bmp")),
                QRect(int(Left + ParentLeft), int(Top + ParentTop), int(Width), int(Height)));
}
