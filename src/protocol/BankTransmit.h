#pragma once
#include <QObject>
#include <QString>
#include <QTimer>
#include <cstdint>
#include <optional>
#include <set>

#include "core/TRZ_program.h"

// The bank transmit cycle behind the "Transmit" window: sends the queued program dumps
// one at a time on its 10 ms tick, each only once the one before has left the MIDI
// output, copies each into the bank slot it writes, and closes 300 ms after the last
// has left. A dump the output did not send stops the cycle (Start enabled, the progress
// kept), names the program, and puts its slot back as it was. The window only mirrors
// this state.
class BankTransmit : public QObject {
    Q_OBJECT
public:
    static constexpr int kTickMs = 10;
    static constexpr int kCloseMs = 300;

    static BankTransmit& instance();

    // Shows the window in its ready state; the queue and the transfer code are set.
    void Open();
    void Event_Activate();
    void StartCom_Click();
    void TimerSend_Action();
    void Close();    // Close button, close box or the close timer

    QString heading() const { return m_heading; }
    QString status() const { return m_status; }
    int progress() const { return m_progress; }
    int maximum() const { return m_maximum; }
    bool startEnabled() const { return m_startEnabled; }
    bool isShown() const { return m_shown; }
    bool isSending() const { return m_timerSend.isActive(); }
    bool isClosing() const { return m_timerClose.isActive(); }
    int64_t TRNINcR = 0;

signals:
    void changed();
    void showRequested();
    void closeRequested();

private:
    BankTransmit();
    void finish();
    // The dump on its way has wholly left: count it.
    void dumpLeft();
    // The dump on its way did not go (the output failed or is closed, or it may have
    // arrived cut): stop and say which.
    void notSent();

    QTimer m_timerSend;
    QTimer m_timerClose;
    QString m_heading = QStringLiteral(":");
    QString m_status = QStringLiteral(":");
    int m_progress = 0;
    int m_maximum = 100;
    bool m_startEnabled = true;
    bool m_shown = false;
    std::set<int> m_written;  // banks that took a program in this window's runs
    uint64_t m_inFlight = 0;  // output ticket of the dump leaving now
    uint64_t m_waitFor = 0;   // a dump of an earlier run still leaving
    // The slot the dump on its way writes, and what it held before the window copied
    // the dump into it (none when nothing was copied).
    int m_slotBank = 0;
    int m_slotProgram = 0;
    std::optional<TRZ_program> m_slotBefore;
    // A dump on its way as the window closed, whose slot is put back unless it leaves whole.
    uint64_t m_restoring = 0;
};
