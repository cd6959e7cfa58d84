#pragma once
#include <QByteArray>

#include "performance/win/PerformanceWindow.h"

class PadControl;

// The "X-Y Pad" tool window: one XY pad panel floating beside the editor or the
// librarian. Its current preset is kept between runs in "soundPad.prfn". One window
// for the run: closing it hides it.
class MousePadWindow : public PerformanceWindow {
    Q_OBJECT
public:
    static constexpr const char* kFileName = "soundPad.prfn";
    static constexpr qint64 kLargestFile = 64 * 1024;  // a larger record file is not read

    explicit MousePadWindow(QWidget* parent = nullptr);

    PadControl* PadC() const { return m_pad; }
    QByteArray GF_PADSET;

    // Reads the file into GF_PADSET; false (nothing changed) when there is none, or it
    // was kept aside (under 100 bytes, or unreadable).
    bool File_Load_Pad();
    // Writes the pad's current preset to the file; false when it could not be written.
    bool File_Save_Pad();

private:
    void Event_Open();

    PadControl* m_pad;
};

namespace MousePad {
// The single window, created (and shown) on first use.
MousePadWindow* MousePad();
bool exists();
// The "X-Y Pad" menu action: first use centres the new window, later uses show it
// where it was, without reading the file again.
void ShowPad();
// At quit: writes the file when the window was made in this run (true otherwise).
bool SaveAtQuit();
// Destroys the window and clears the open flag (tests).
void destroyForTests();
}  // namespace MousePad
