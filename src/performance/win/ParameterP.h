#pragma once
#include <cstdint>

#include "ui/toolkit/DrawnControl.h"

// A small vertical wheel (the on-screen piano's pitch and modulation wheels): a slot
// picture with a thumb that follows the value. It knows nothing of MIDI; it reports
// each new value the user drags it to.
class ParameterP : public toolkit::DrawnControl {
    Q_OBJECT
public:
    static constexpr int kModulation = 30;
    static constexpr int kPitch = 31;  // starts at 64

    explicit ParameterP(int64_t cntType, QWidget* parent = nullptr);

    int64_t Value = 0;
    int64_t Min = 0;
    int64_t Max = 127;
    int64_t CntType = 0;

    // Stores the range for the current height; a pitch wheel then sits at 64. No event.
    void SetMinMax(int64_t min, int64_t max);
    // Moves the wheel without raising ValueChanged; repaints only a new, non-negative value.
    void SetValue(int64_t value);
    // Top of the thumb for the current value.
    int thumbTop() const;
    int64_t drawnValue() const { return mValue; }

signals:
    void ValueChanged();
    // The mouse button went up after a press on the wheel (wherever the pointer is).
    void MouseUp();

protected:
    void openMe() override;
    void paintMe(QPainter& g) override;
    bool mouseDownAt(int x, int y) override;
    void mouseDragAt(int x, int y) override;
    void mouseUpAt(int x, int y) override;
    // A press that ends without its release is let go of all the same (a pitch wheel
    // springs back).
    void pressLost() override;

private:
    bool isWheel() const { return CntType == kModulation || CntType == kPitch; }
    int64_t mValue = -99;
    float Range = 1.0f;
};
