#pragma once
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include "ui/toolkit/Buttons.h"
#include "ui/toolkit/Switches.h"

class MIDI_IO_Core;
namespace toolkit {
class ListBox;
}

// The MIDI setup window "MIDI Setup": port lists of the instrument and of a controller
// keyboard, the global channel, clock thru and the connection status. It shows the
// state of MIDI_IO_Core, which owns the transport's timers and handlers and outlives
// the window. OK hides the window; the close box closes it with the packet-style back
// end (the next use makes a fresh one) and only hides it with the device-style one.
class MIDI_IO : public QWidget {
    Q_OBJECT
public:
    // The single window, created hidden on first use.
    static MIDI_IO& instance();
    static bool exists();
    // Sets the window-side hooks of the transport (show the window, message boxes) and
    // starts feeding the key-state tracker from the application's key events.
    static void InstallUi();

    // Controls, by their names.
    QPushButton* Welcl() const { return m_Welcl; }
    QPushButton* Gtt() const { return m_Gtt; }
    QLabel* StatC() const { return m_StatC; }
    QCheckBox* CheckMS() const { return m_CheckMS; }
    QCheckBox* RealCheck() const { return m_RealCheck; }
    QCheckBox* SysChk() const { return m_SysChk; }
    QLabel* StatVIP() const { return m_StatVIP; }
    QLabel* StaticText2() const { return m_StaticText2; }
    QLabel* StaticText4() const { return m_StaticText4; }
    QPushButton* Gtt1() const { return m_Gtt1; }
    MSButton* MSButton1() const { return m_MSButton1; }
    MSButton* MSButton2() const { return m_MSButton2; }
    MSButton* MSButton3() const { return m_MSButton3; }
    QLabel* cbi_LB() const { return m_cbi_LB; }
    QLabel* cbo_LB() const { return m_cbo_LB; }
    QLabel* cbk_LB() const { return m_cbk_LB; }
    QLabel* ChKbd_LB() const { return m_ChKbd_LB; }
    QLabel* MIDIClock1_LB() const { return m_MIDIClock1_LB; }
    msCheckClass* ChKbd() const { return m_ChKbd; }
    msCheckClass* MIDIClock1() const { return m_MIDIClock1; }
    MChannelClass* MChannel() const { return m_MChannel; }
    QLabel* mSChanCap() const { return m_mSChanCap; }
    toolkit::ListBox* cbk() const { return m_cbk; }
    toolkit::ListBox* cbi() const { return m_cbi; }
    toolkit::ListBox* Cbo() const { return m_Cbo; }
    QTimer& PArMIDITimer() const;
    QTimer& SearchForIF() const;
    QTimer& TimerConn() const;
    QTimer& WinMIDITimer() const;
    QTimer& TimerNote() const;

    // Lays the window out for view 0 ("MIDI PORTS") or 1 ("MIDI IN - KEYBOARD
    // CONTROLLER"); any other value hides every list and keyboard control.
    void SetViews(int type);
    // Coming to the front: options shown again, port lists rebuilt, instrument polled.
    void Event_Activate();
    void DisplayDevices();

protected:
    void paintEvent(QPaintEvent*) override;
    void changeEvent(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    MIDI_IO();
    void CreateControls();
    void Event_Open();
    void showStatus();
    void fillLists();
    void showSelection();
    void selectRow(toolkit::ListBox* list, int row);
    toolkit::ListBox* makeList(int left, int top, int width, int height);
    QLabel* makeLabel(const QString& text, int left, int top, int width, int height, int size, Qt::Alignment align,
                      QRgb colour, bool wrap);

    MIDI_IO_Core& m_core;
    QPushButton* m_Welcl = nullptr;
    QPushButton* m_Gtt = nullptr;
    QLabel* m_StatC = nullptr;
    QCheckBox* m_CheckMS = nullptr;
    QCheckBox* m_RealCheck = nullptr;
    QCheckBox* m_SysChk = nullptr;
    QLabel* m_StatVIP = nullptr;
    QLabel* m_StaticText2 = nullptr;
    QLabel* m_StaticText4 = nullptr;
    QPushButton* m_Gtt1 = nullptr;
    MSButton* m_MSButton1 = nullptr;
    MSButton* m_MSButton2 = nullptr;
    MSButton* m_MSButton3 = nullptr;
    QLabel* m_cbi_LB = nullptr;
    QLabel* m_cbo_LB = nullptr;
    QLabel* m_cbk_LB = nullptr;
    QLabel* m_ChKbd_LB = nullptr;
    QLabel* m_MIDIClock1_LB = nullptr;
    msCheckClass* m_ChKbd = nullptr;
    msCheckClass* m_MIDIClock1 = nullptr;
    MChannelClass* m_MChannel = nullptr;
    QLabel* m_mSChanCap = nullptr;
    toolkit::ListBox* m_cbk = nullptr;
    toolkit::ListBox* m_cbi = nullptr;
    toolkit::ListBox* m_Cbo = nullptr;
};
