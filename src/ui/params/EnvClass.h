/*
 * Declares the envelope control, which is driven by DrawnControl's open, paint and mouse hooks.
 * Points 0..4 each hold an X value, the width from the previous point, and a Y value, the level.
 * XX and YY hold their pixel positions inside SLF and are recomputed on each set. Par1..Par4 and
 * NRPN1..NRPN4 are the parameter indexes and NRPN numbers for attack, decay, sustain and release.
 * They are filled by InitializePar and InitializeNR and used by every drag that sends.
 */
#pragma once
#include <QImage>
#include <array>
#include <cstdint>

#include "ui/toolkit/DrawnControl.h"

// One four-stage envelope (attack, decay, sustain, release) drawn as a line through
// five points, with three handles to drag. Every drag step that changes a value is
// recorded for undo, stored and sent at once.
class EnvClass : public toolkit::DrawnControl {
    Q_OBJECT
public:
    explicit EnvClass(int64_t group, QWidget* parent = nullptr);
    ~EnvClass() override;

    // Box marks which points have a draggable handle; Initialize sets only points 1, 2 and 4.
    std::array<bool, 11> Box{};
    int64_t CurrentX = 0, CurrentY = 0;
    bool Down = false;
    int64_t DownIndex = 0;
    bool DragOn = false;
    // The point's values at the press, the base that a drag's offset is added to.
    int64_t DValX = 0, DvalY = 0;
    int64_t EHeight = 0, Eleft = 0, ETop = 0, EWidth = 0;
    bool HasGrid = false;
    bool HasMidGrid = false;
    int64_t MaxX = 0;
    int64_t MaxY = 0, MinY = 0;
    // 3 means four segments through points 0..4; loops run up to NumberOfLines + 1.
    int64_t NumberOfLines = 0;
    float Scale = 0;
    // SkipY marks points whose level a drag never changes.
    std::array<bool, 13> SkipY{};
    QImage SLF;
    std::array<int64_t, 13> ValueX{}, ValueY{};
    std::array<int64_t, 13> XX{}, YY{};
    int64_t xxx = 0, yyy = 0;
    // SLFbk is the background copied under the shape by PaintMeP, made only when Initialize is
    // asked for one.
    QImage SLFbk;
    bool HasBk = false;
    // The factor between SLF's pixels and the screen, used both when painting and when hit
    // testing.
    float ScaleWN = 1.0f;
    int64_t Par1 = 0, Par2 = 0, Par3 = 0, Par4 = 0;
    int64_t NRPN1 = 0, NRPN2 = 0, NRPN3 = 0, NRPN4 = 0;
    int64_t GroupNo = 0;  // the group panel it stands in (3 or 12)

    virtual void Initialize(int64_t left, int64_t top, int64_t width, int64_t height, int64_t fifth,
                            bool withBackground, bool withGrid);
    virtual void PaintMe();
    virtual void ParEnvel(QPainter& g);
    virtual void SetValueX(int64_t point, int64_t value);
    virtual void SetValueY(int64_t point, int64_t value);
    virtual void ValueChangedX(int64_t point, int64_t value);
    virtual void ValueChangedY(int64_t point, int64_t value);
    virtual void PaintMeP();
    virtual void ScaleMe(float factor) { ScaleWN = factor; }
    virtual void setBoundsE(int64_t left, int64_t top, int64_t width, int64_t height);
    virtual void Resized() { reDraw(false); }
    virtual void SetValue(int64_t kind, int64_t value);
    virtual void SetValueS(int64_t attack, int64_t decay, int64_t sustain, int64_t release);
    virtual void InitializePar(int64_t a, int64_t d, int64_t s, int64_t r);
    virtual void InitializeNR(int64_t a, int64_t d, int64_t s, int64_t r);

protected:
    void openMe() override;
    void paintMe(QPainter& g) override;
    bool mouseDownAt(int x, int y) override;
    void mouseDragAt(int x, int y) override;
    void mouseUpAt(int x, int y) override;
    void pressLost() override { mouseUpAt(0, 0); }  // the release only ends the drag

private:
    void sendOne(int64_t index, int64_t nrpn, int64_t value);
    void drawLinesAndHandles(QPainter& p);
    void drawLabel(QPainter& p);
};
