#pragma once
#include <QImage>
#include <QPainter>
#include <QString>
#include <cstdint>

// What every drawn control record of a panel holds, whichever panel draws it: its
// description (index, caption, range, control type, value-text kind, NRPN number),
// its place (Top keeps the row's top minus 16), the value it shows with its text, the
// state of a gesture under way and a picture of its own. The sound controls
// (VekVirCont) and the global controls (VirMainCont) each paint and handle gestures
// by their own rules; the steps where those rules agree live here.
class DrawnRecord {
public:
    int64_t KnobIndex = 0;
    int64_t Y_onMouseDown = 0;
    int64_t X_onMouseDown = 0;
    int64_t ThumbPosition = 0;
    int64_t Range = 0;
    int64_t SliderZone = 0;
    int64_t THUMBSize = 0;
    int64_t LedType = 0;
    bool DragOn = false;
    bool DownOn = false;
    int64_t CntType = 0;
    QString xCaption;
    int64_t xCC = 0;
    QImage LedRdImageON, LedRdImageOFF, LedRdImageDN;  // kept, never drawn
    QString Caption;
    int64_t Param = 0;  // value-text kind
    int64_t xValue = 0;
    int64_t CallType = 0;
    int64_t FlaG = 0;
    int64_t xIndex = 0;
    int64_t chValue = 0;
    int64_t Min = 0;
    int64_t Max = 0;
    float mLeft = 0, mTop = 0, mWidth = 0, mHeight = 0;
    int64_t bValue = 0;
    int64_t Left = 0, Top = 0, Width = 0, Height = 0;
    QImage ImageX;
    bool Visible = false;
    int64_t NRPN = 0;
    int64_t Group = 0;
    int64_t ParentTop = 0;
    int64_t ParentLeft = 0;
    int64_t seq_mode = 0, seq_Note = 0, seq_index = 0;
    int64_t LED_TYPE = 0;

    virtual ~DrawnRecord() = default;

    // Repaints the picture when the record is visible: content, then captions.
    virtual void Paint() {
        if (!Visible) return;
        PaintCnt();
        PaintCap();
    }
    virtual void PaintCnt() = 0;
    virtual void PaintCap() = 0;

    // A press whose release never comes (a modal window took the mouse, the panel was
    // hidden): the gesture ends where it is and nothing more follows from it.
    void PressLost() {
        DragOn = false;
        DownOn = false;
    }

protected:
    // Control types whose set-up both kinds of record share.
    static constexpr int64_t kStepType = -1, kKnobType = 3, kSliderType = 4, kDragTargetType = 9;

    int64_t clamp(int64_t v) const { return v > Max ? Max : (v < Min ? Min : v); }

    // Takes a row: description, place, an empty picture and the knob or slider set-up.
    // A width or height below 1 changes nothing and answers false.
    bool takeRow(int64_t index, int64_t group, const QString& caption, int64_t left, int64_t top, int64_t width,
                 int64_t height, int64_t min, int64_t max, int64_t type, int64_t kind, int64_t nrpn);
    // A placeholder: invisible, with its index, caption, group and range; place untouched.
    void takePlaceholder(int64_t index, int64_t group, const QString& caption, int64_t min, int64_t max);
    // Rectangle from the unscaled float copies, and a new empty picture of that size.
    void rebuildPicture();
    // Shows a value clamped to the range with a ready-made text, knob frame and thumb
    // following; with onlyChange a value already shown changes nothing. Answers whether
    // it took the value.
    bool takeValue(int64_t value, const QString& text, bool onlyChange);
    // A press that starts a drag: the value shown is where the drag starts from.
    void beginDrag() {
        DragOn = true;
        bValue = xValue;
    }
    // The piece of the panel background the record covers, at the picture's corner.
    void cutBackground(QPainter& g) const;
    // Copies the picture into g at the record's place, when it is visible.
    void copyImage(QPainter& g) const;
};
