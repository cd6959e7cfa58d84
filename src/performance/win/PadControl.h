#pragma once
// The XY pad panel as the generator pages need it so far: a preset list of opaque
// 100-byte records (the page stores and restores the current one), the pad picture
// and the four axis assignment buttons, which pick a generator row from the grouped
// menu. What the record holds inside is the pad's own business; nothing here reads it.
#include <QByteArray>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "ui/toolkit/DrawnControl.h"

class GeneratParClass;
class VekBut;

class PadControl : public toolkit::DrawnControl {
    Q_OBJECT
public:
    static constexpr int kRecordBytes = 100;
    static constexpr int kPadSize = 170;
    static constexpr int kAxes = 4;  // A-X, B-X, A-Y, B-Y

    explicit PadControl(QWidget* parent = nullptr);
    ~PadControl() override;

    // Appends the record as a new preset and makes it current.
    void LoadPad(const QByteArray& record);
    // The current setting's record, always kRecordBytes long.
    QByteArray SavePad() const;
    // Makes preset index current; a negative or unknown index does nothing.
    void Set_Preset(int64_t index);

    int64_t presetCount() const { return int64_t(m_presets.size()); }
    int64_t currentPreset() const { return m_current; }
    // Generator row assigned to an axis, -1 for none.
    int64_t assignment(int axis) const { return m_assign[size_t(axis)]; }
    VekBut* AssignBut(int axis) const { return m_buttons[size_t(axis)]; }
    VekBut* PresetsBut() const { return m_presetsBut; }
    // The table and grouped menu the assignment buttons use.
    GeneratParClass& generator() const { return *m_gen; }

signals:
    void Event_Pad_Mouse_Up();

protected:
    void paintMe(QPainter& g) override;
    void mouseUpAt(int x, int y) override;
    bool mouseDownAt(int x, int y) override;

private:
    void assign(int axis);
    void showAssignment(int axis);

    std::unique_ptr<GeneratParClass> m_gen;
    std::vector<QByteArray> m_presets;
    QByteArray m_record;
    int64_t m_current = -1;
    std::array<int64_t, kAxes> m_assign{-1, -1, -1, -1};
    std::array<VekBut*, kAxes> m_buttons{};
    VekBut* m_presetsBut = nullptr;
};
