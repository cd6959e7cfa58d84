#pragma once
#include <QImage>
#include <QPainter>
#include <QString>
#include <cstdint>

#include "ui/params/DrawnRecord.h"

// One drawn parameter control: a plain object (not a widget) holding a parameter's
// description, its shown value and text, its rectangle inside the panel that hosts
// it and a picture of its own. Hosts hit-test it by its rectangle, pass it mouse
// events in its own coordinates and copy its picture into theirs.
class VekVirCont : public DrawnRecord {
public:
    // Control types.
    enum : int64_t {
        kSeqStep = -1, kValueMenu = 0, kOnOff = 1, kKnob = 3, kSlider = 4, kToggle = 5,
        kDragTarget = 9, kThreeSpots = 11, kValueBox = 12, kSwitch = 101, kThreeLeds = 102,
        kOneLed = 103, kStripArpMode = 305, kStripArpOct = 306, kStripGlide = 307,
        kStripLfo = 308, kStripTimeSig = 309,
    };

    ~VekVirCont() override = default;

    virtual void ScaleMe();
    virtual void ValueChanged(int64_t value, const QString& text);
    virtual void ValueChanging(int64_t value, const QString& text);
    virtual void InitializeMe(int64_t index, int64_t group, const QString& caption, int64_t left,
                              int64_t top, int64_t width, int64_t height, int64_t min, int64_t max,
                              int64_t type, int64_t kind, int64_t nrpn);
    virtual void MoveSlider(int64_t value);
    // Paints the picture now (when visible). A value change only marks it stale;
    // picture() and the copies into a host paint it then, so a burst of changes
    // between two screen updates costs one paint.
    void Paint() override;
    const QImage& picture();
    bool pictureStale() const { return m_pictureStale; }
    void PaintCnt() override;
    virtual int64_t GetValueK(int64_t value) const;
    virtual int64_t GetValueV(int64_t y) const;
    void PaintCap() override;
    virtual void setValue(int64_t value, bool send);
    virtual bool MouseWheel(int64_t delta);
    virtual void MouseUp(int64_t x, int64_t y);
    virtual void MouseExit() { CallType = 3; }
    virtual void MouseEnter() { CallType = 2; }
    virtual bool MouseDown(int64_t x, int64_t y);
    virtual void MouseDrag(int64_t x, int64_t y);
    virtual int64_t KnobImg_Turn(int64_t x, int64_t y, int64_t centre) const;
    virtual void GetImage(QPainter& g);
    virtual void PaintSplit() {}
    virtual void Reserved(int64_t index, int64_t group, const QString& caption, int64_t min,
                          int64_t max);
    virtual void GetImageLT(QPainter& g, int64_t left, int64_t top);
    virtual void setFX_1(int64_t type, int64_t sync);
    virtual void setFX_2(int64_t type);
    virtual void SetCaption(const QString& text);
    virtual int64_t GetValueK1(int64_t value) const;
    virtual void DrawStripLED();
    virtual void SwitchStripLedGesture_10(int64_t x, int64_t y);
    virtual void Make_TmSig();
    virtual void Make_ArpM();
    virtual void Make_ArpO();
    virtual void Make_GlideM();
    virtual void Make_LFOSh();
    virtual void SwitchStripLedGesture(int64_t y, int64_t positions);
    virtual void set_UNDO();
    virtual void SetFX_1_Sync(int64_t type, int64_t sync);

    void Send_Change();

    bool isStrip() const { return CntType >= kStripArpMode && CntType <= kStripTimeSig; }

private:
    bool m_pictureStale = false;
    void moveStripLed(int64_t (*place)(int64_t, int64_t&));
};
