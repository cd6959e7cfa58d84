#pragma once
#include <QObject>
#include <QString>
#include <QTimer>
#include <cstdint>

// The lasting part of the MIDI setup window: the transport's five timers, the
// connection status line, the port-list selections and every handler that does not
// draw. It lives from MIDI start-up to the end of the run, so its timers tick whether
// the window is shown, hidden or closed; the window (midi/win/MIDI_IO) only shows it.
class MIDI_IO_Core : public QObject {
    Q_OBJECT
public:
    static MIDI_IO_Core& instance();  // created on first use
    static bool exists();

    static constexpr const char* kNeutralText = "-";
    static constexpr const char* kMacHint =
        "Important: Some MIDI Interfaces require device connections in the Utilities/AudioMIDISetup";
    static constexpr const char* kNotConnected = "Not Connected";
    static constexpr const char* kOnline = "Vavede DA-1 ON-LINE";

    QTimer PArMIDITimer;  // 10 ms, once per arming: received-work drain
    QTimer SearchForIF;   // 1000 ms, once: instrument search
    QTimer TimerConn;     // 500 ms, repeating: status blink and device watch
    QTimer WinMIDITimer;  // 100 ms, repeating: device-style back end idle
    QTimer TimerNote;     // 10 ms, repeating: key-release poll of the computer-keyboard piano

    int64_t RecordingOn = 0;

    // Status line.
    QString StatText = kNeutralText;
    uint32_t StatColor = 0xFFFFFF;
    bool StatBold = false;
    bool StatVisible = true;

    // What the three port lists and the keyboard box show (rows, -1 none).
    int SelIn = -1;
    int SelOut = -1;
    int SelKbd = -1;
    bool KbdTicked = false;

    // Received work.
    void ArmDrain();
    void PArMIDITimer_Action();
    void FirePar(int64_t number, int64_t value);

    // Search and status.
    void SearchForIF_Action();
    void TimerConn_Action();
    bool DeviceList_Changed();
    void SetOffLine();
    void SetOnLine();
    // Any other status text (the device inquiry reply shows the instrument's versions).
    void SetStatusText(const QString& text);
    // The status a new setup window starts with: the interface hint with the
    // packet-style back end, "-" with the device-style one.
    void StatC_Open();

    void WinMIDITimer_Action();
    void TimerNote_Action();

    // Port lists and options.
    void DisplayDevices();
    void cbi_Change(int row);
    void Cbo_Change(int row);
    void cbk_Change(int row);
    void ChKbd_Clicked(bool ticked);
    void MIDIClock1_Clicked(bool ticked);
    void MChannel_Changed(int channel);
    void Gtt_Action();
    void Gtt1_Action();

    // Back to the state of a new window (timers as at creation).
    void reset();

signals:
    void statusChanged();
    void listsChanged();      // the port names were listed again
    void selectionChanged();  // rows or boxes changed

private:
    MIDI_IO_Core();
    void emitStatus() { emit statusChanged(); }
    void loadSelection(int64_t bank, int64_t program);
};
