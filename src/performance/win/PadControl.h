#pragma once
// The XY pad panel: a 170 x 170 pad whose drags set up to four parameters of the edit
// buffer (two follow x, two follow y) through their controls, a Presets button, four
// assignment buttons and the "Timed reset" switch. The XY pad window and the morpher
// and sound mutator pages each hold one, with a preset list of its own.
#include <QByteArray>
#include <QTimer>
#include <array>
#include <cstdint>
#include <memory>

#include "performance/PadPresetClass.h"
#include "ui/toolkit/Buttons.h"
#include "ui/toolkit/DrawnControl.h"

class LedCheckClass;
class PadControl;

// A panel button that also reports the wheel (vertical steps; positive is down).
class PadBut : public VekBut {
    Q_OBJECT
public:
    using VekBut::VekBut;
signals:
    void MouseWheel(int deltaY);

protected:
    bool mouseWheelAt(int, int, int, int deltaY) override {
        emit MouseWheel(deltaY);
        return false;
    }
};

// The pad itself: the picture and the crosshair.
class PadCanvas : public toolkit::DrawnControl {
    Q_OBJECT
public:
    explicit PadCanvas(PadControl* panel);

protected:
    void paintMe(QPainter& g) override;
    bool mouseDownAt(int x, int y) override;
    void mouseDragAt(int x, int y) override;
    void mouseUpAt(int x, int y) override;

private:
    PadControl* m_panel;
};

class PadControl : public toolkit::DrawnControl {
    Q_OBJECT
public:
    static constexpr int kRecordBytes = PadPresetClass::kRecordBytes;
    static constexpr int kPadSize = 170;
    enum Axis { AX = 0, BX = 1, AY = 2, BY = 3 };
    static constexpr int kAxes = 4;

    explicit PadControl(QWidget* parent = nullptr);
    ~PadControl() override;

    // Appends the record's preset and selects the first preset after the factory ones,
    // when that exists; a record under kRecordBytes changes nothing.
    void LoadPad(const QByteArray& record);
    // The current preset as a kRecordBytes record.
    QByteArray SavePad() const;
    // Selects a preset; an index outside the list does nothing.
    void Set_Preset(int64_t index);
    void SetMousePad(const QByteArray& name, int64_t xa, int64_t xb, int64_t ya, int64_t yb);
    void Set_PadX_A(int64_t row) { setAssignment(AX, row); }
    void Set_PadX_B(int64_t row) { setAssignment(BX, row); }
    void Set_PadY_A(int64_t row) { setAssignment(AY, row); }
    void Set_PadY_B(int64_t row) { setAssignment(BY, row); }
    QString Get_ParDescription(int64_t row) const;
    int64_t Get_GenPar_Inx(int64_t row) const;
    int64_t Get_PadPop();

    // Evaluates a pad position (0..170 each) and sends what changed.
    void Pad_Drag(int64_t x, int64_t y);

    // Pointer on the pad (pad coordinates): press, drag, release; and a timer tick.
    void P_A_D_MouseDown();
    void P_A_D_MouseDrag(int x, int y);
    void TimePar_Action();
    // Wheel on the Presets button or an assignment button (positive is down).
    void Presets_MouseWheel(int deltaY);
    void Assign_MouseWheel(int axis, int deltaY);
    void Presets_Changed();
    void Assign_Changed(int axis);

    PadPresetClass& PadPC() { return m_presets; }
    const PadEvaluation& evaluation() const { return m_eval; }
    bool Pad_ON() const { return m_padOn; }
    int64_t XXX() const { return m_xxx; }
    int64_t YYY() const { return m_yyy; }
    PadBut* Presets() const { return m_presetsBut; }
    PadBut* AssignBut(int axis) const { return m_buttons[size_t(axis)]; }
    PadCanvas* P_A_D() const { return m_pad; }
    LedCheckClass* ResetB() const { return m_reset; }
    QTimer& TimePar() { return m_timer; }

signals:
    void Pad_Mouse_Up(int x, int y);

protected:
    void paintMe(QPainter& g) override;

private:
    void setAssignment(int axis, int64_t row);

    PadPresetClass m_presets;
    PadEvaluation m_eval;
    bool m_padOn = false;
    int64_t m_xxx = 0;
    int64_t m_yyy = 0;
    std::array<PadBut*, kAxes> m_buttons{};
    PadBut* m_presetsBut = nullptr;
    PadCanvas* m_pad = nullptr;
    LedCheckClass* m_reset = nullptr;
    QTimer m_timer;
};
