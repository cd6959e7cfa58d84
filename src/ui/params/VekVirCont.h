#pragma once
#include <QImage>
#include <QPainter>
#include <QString>
#include <cstdint>

// One drawn parameter control: a plain object (not a widget) holding a parameter's
// description, its shown value and text, its rectangle inside the panel that hosts
// it and a picture of its own. Hosts hit-test it by its rectangle, pass it mouse
// events in its own coordinates and copy its picture into theirs.
class VekVirCont {
public:
    // Control types.
    enum : int64_t {
        kSeqStep = -1, kValueMenu = 0, kOnOff = 1, kKnob = 3, kSlider = 4, kToggle = 5,
        kDragTarget = 9, kThreeSpots = 11, kValueBox = 12, kSwitch = 101, kThreeLeds = 102,
        kOneLed = 103, kStripArpMode = 305, kStripArpOct = 306, kStripGlide = 307,
        kStripLfo = 308, kStripTimeSig = 309,
    };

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
    QImage LedRdImageON, LedRdImageOFF, LedRdImageDN;
    QString Caption;
    int64_t Param = 0;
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

    virtual ~VekVirCont() = default;

    virtual void ScaleMe();
    virtual void ValueChanged(int64_t value, const QString& text);
    virtual void ValueChanging(int64_t value, const QString& text);
    virtual void InitializeMe(int64_t index, int64_t group, const QString& caption, int64_t left,
                              int64_t top, int64_t width, int64_t height, int64_t min, int64_t max,
                              int64_t type, int64_t kind, int64_t nrpn);
    virtual void MoveSlider(int64_t value);
    virtual void PaintCnt();
    virtual int64_t GetValueK(int64_t value) const;
    virtual int64_t GetValueV(int64_t y) const;
    virtual void PaintCap();
    virtual void setValue(int64_t value, bool send);
    virtual void Paint();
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
    int64_t clamp(int64_t v) const;
    void cutBackground(QPainter& p) const;
    void moveStripLed(int64_t (*place)(int64_t, int64_t&));
};
