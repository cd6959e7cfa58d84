#pragma once
#include "ui/params/VoicePage.h"

class OLEDClass;

// The strip across the top of the editor window (DSPL): the imitation instrument
// display and the header group panels. Every page sits below it, at its height.
class TopFrame : public QWidget {
    Q_OBJECT
public:
    explicit TopFrame(QWidget* parent = nullptr);
    OLEDClass* OLED() const { return m_oled; }
    // The clock, arpeggiator, sequencer and miscellaneous panels (made by open()).
    ParamTopFrame* panels() const { return m_panels; }
    // Builds and arranges the header panels; once.
    void open();
    void ScaleMe(float factor);
    float ScaleWN = 0.0f;

private:
    OLEDClass* m_oled = nullptr;
    ParamTopFrame* m_panels = nullptr;
};
