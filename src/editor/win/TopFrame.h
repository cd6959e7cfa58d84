#pragma once
#include <QHash>
#include <QWidget>
#include <cstdint>

class Group_Class;
class OLEDClass;
class ParBar;
class SeqSwitchClass;

// The strip across the top of the editor window (DSPL): the imitation instrument
// display, the page bar, the clock, arpeggiator, sequencer and miscellaneous panels
// with the sequencer's play/record switch. Every page sits below it, at its height.
class TopFrame : public QWidget {
    Q_OBJECT
public:
    explicit TopFrame(QWidget* parent = nullptr);
    OLEDClass* OLED() const { return m_oled; }
    ParBar* ParamBar() const { return m_bar; }
    // Panels 15, 17, 18 and 19; null for any other group.
    Group_Class* ParGroupA(int64_t group) const { return m_panels.value(group, nullptr); }
    SeqSwitchClass* SeqSwitch() const { return m_seqSwitch; }
    QWidget* Logo() const { return m_logo; }
    // Places the panels side by side from x 270 (clock, arpeggiator, sequencer,
    // miscellaneous) with the switch over the sequencer panel; once.
    void open();
    // Scales the display; the same factor twice scales once.
    void ScaleMe(float factor);
    float ScaleWN = 0.0f;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    OLEDClass* m_oled = nullptr;
    ParBar* m_bar = nullptr;
    QHash<int64_t, Group_Class*> m_panels;
    SeqSwitchClass* m_seqSwitch = nullptr;
    QWidget* m_logo = nullptr;
    bool m_opened = false;
};
