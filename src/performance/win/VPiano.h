#pragma once
#include <QLabel>
#include <QSlider>
#include <cstdint>

#include "performance/win/PerformanceWindow.h"

class GrandPiano_Class;
class ParameterP;

// The "V-Piano" window: an on-screen keyboard that plays notes on the instrument
// with the mouse, a pitch wheel and a modulation wheel, three labels that open one
// shared slider for the channel, the velocity and the octave, and a status line.
// It also draws notes played elsewhere (computer keyboard, MIDI input). One window
// for the run: closing it hides it.
class VPianoWindow : public PerformanceWindow {
    Q_OBJECT
public:
    explicit VPianoWindow(QWidget* parent = nullptr);

    int64_t Transp = 36;  // note of the keyboard's key 0, a multiple of 12 from 0 to 72
    int64_t Adj = 0;      // what the slider sets: 1 channel, 2 velocity, 3 octave

    GrandPiano_Class* GrandP;
    ParameterP* ModC11;
    ParameterP* WheelC11;
    QLabel* MIDIbox;
    QLabel* LabVol;
    QLabel* LabOct;
    QSlider* Slid;
    QLabel* Stat;

    void GrandP_Key_ON(int key);
    void GrandP_Key_OFF(int key);
    void ModC11_ValueChanged();
    void WheelC11_ValueChanged();
    void WheelC11_MouseUp();
    // A click (mouse up) on one of the three labels: 1 channel, 2 velocity, 3 octave.
    void LabelClicked(int which);
    void Slid_ValueChanged(int value);
    void Slid_MouseExit();
    void Event_Activate();

    void FirePiano(int64_t note, int64_t velocity);
    void ResizeMe();
    void NoteON(int64_t note);
    void NoteOFF(int64_t note);

protected:
    void resizeEvent(QResizeEvent* e) override;
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
};

namespace VPiano {
// The single window, created (and shown) on first use.
VPianoWindow* VPiano();
bool exists();
// The "Piano" command: first use centres the new window, later uses show it where it was.
void ShowPiano();
// Draw a note's key pressed or released, sending nothing.
void NoteON(int64_t note);
void NoteOFF(int64_t note);
// Destroys the window and clears the open flag (tests).
void destroyForTests();
}  // namespace VPiano
