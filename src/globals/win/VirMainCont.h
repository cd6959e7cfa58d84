#pragma once
#include <QImage>
#include <QPainter>
#include <QString>
#include <cstdint>
#include <optional>

#include "ui/params/DrawnRecord.h"

// One drawn control of the global page: a plain record (not a widget) with a global
// setting's description, the value it shows and a picture of its own, into which it
// paints a cut-out of the panel background, its pictures, value text and caption.
// The page hit-tests it by its rectangle, hands it the gestures in its own
// coordinates and copies its picture. Every change leaves through
// Global_Module::SendGlobalChange, which shows it on the page and sends it as an NRPN;
// a global change records no undo entry.
//
// It shares the knob and slider arithmetic of the sound controls (KnobMath) but paints
// by its own rules: the knob at (W - 50) / 2 with its text at baseline 48, LED pictures
// for kind 101, only a caption for kind 103; a drag exactly on the knob centre keeps
// the value.
class VirMainCont : public DrawnRecord {
public:
    // Control kinds.
    enum : int64_t {
        kNone = -1, kValueMenu = 0, kSwitch = 1, kKnob = 3, kSlider = 4, kToggle = 5, kDragTarget = 9,
        kThreeSpots = 11, kValueBox = 12, kLed = 101, kTwoLeds = 102, kCaption = 103,
    };

    void ScaleMe();
    void ValueChanged(int64_t value, const QString& text);
    void ValueChanging(int64_t value, const QString& text);
    // Does nothing when width or height is below 1.
    void InitializeMe(int64_t index, int64_t group, const QString& caption, int64_t left, int64_t top,
                      int64_t width, int64_t height, int64_t min, int64_t max, int64_t kind, int64_t textKind,
                      int64_t nrpn);
    void MoveSlider(int64_t value);
    // Sends chValue (clamped) unless it is the value shown.
    void Send_Change();
    void PaintCnt() override;
    int64_t GetValueK(int64_t value) const;
    int64_t GetValueV(int64_t y) const;
    void PaintCap() override;
    // Shows a value clamped to the range, with that value's text; with send, the same
    // clamped value goes out through Global_Module::SendGlobalChange.
    void setValue(int64_t value, bool send);
    bool MouseWheel(int64_t delta);  // always false
    void MouseUp(int64_t x, int64_t y);
    void MouseExit() { CallType = 3; }
    void MouseEnter() { CallType = 2; }
    // True when the control wants the drag and the release.
    bool MouseDown(int64_t x, int64_t y);
    void MouseDrag(int64_t x, int64_t y);
    // Offset from Min for a pointer position on a circular knob; nothing on the centre.
    std::optional<int64_t> KnobImg_Turn(int64_t x, int64_t y, int64_t centre) const;
    void GetImage(QPainter& g) const;
    void PaintSplit() {}
    void Reserved(int64_t index, int64_t group, const QString& caption, int64_t min, int64_t max);
    void GetImageLT(QPainter& g, int64_t left, int64_t top);
    void SetCaption(const QString& text);

private:
    void toggle();
    void mirror() const;
};

// The drawn control of every global position 0..100, built from Global_Module::MprV.
namespace GlobalControls {

constexpr int64_t kCount = 101;

// The control of a position; any other position gives a detached placeholder.
VirMainCont& MprV(int64_t position);
// Sets every control up from the table's rows (once the table exists).
void Build();
// Back to empty controls (tests).
void ResetAll();

}  // namespace GlobalControls
