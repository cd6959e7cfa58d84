#pragma once
#include <QByteArray>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <cstdint>

#include "prefs/OSTransfer.h"

// The operating-system update: a small window that picks the update file and a
// transfer window that sends it. The file is checked before anything is sent; the
// transfer holds the MIDI output for itself from the send until its window closes
// (through the instrument's flash wait) and never blocks the event loop.

// The transfer window "Raw SysEx dumping utility.".
class M_UP : public QDialog {
    Q_OBJECT
public:
    enum class State { Ready, Armed, Sending, Waiting, Closing, Failed };
    // The pauses around the send: before it, after it, and before the window closes.
    static int kArmMs, kAfterSendMs, kCloseMs;

    explicit M_UP(QWidget* parent = nullptr);
    ~M_UP() override;

    QLabel* Stat;
    QLabel* Stat1;
    QLabel* Stat11;
    QPushButton* PushButton1;  // "Cancel"
    QPushButton* StartCom;     // "Start"
    QTimer Timer1;             // 500 ms before the send
    QTimer TimerWait;          // 30 s after the send, for the instrument to take it
    QTimer TimerE;             // 10 s more, then the window closes

    State state() const { return m_state; }
    qint64 bytesSent() const { return m_transfer.bytesSent(); }
    qint64 bytesTotal() const { return m_transfer.bytesTotal(); }

    void StartCom_Action();
    void PushButton1_Action();
    void SendOS();
    void reject() override;
    void done(int result) override;

private:
    void sent(bool ok);

    State m_state = State::Ready;
    OSTransfer m_transfer;
};

// The window "Vavede DA-1 OD Update" that picks the file.
class ADOSUP : public QDialog {
    Q_OBJECT
public:
    explicit ADOSUP(QWidget* parent = nullptr);

    QPushButton* PushBut;      // "OS Update From File..."
    QPushButton* PushButton1;  // "Cancel"

    // Chooses the file and checks it: its bytes, or empty (cancelled, or refused and
    // the reason shown).
    QByteArray OpenUpdate();
    void PushBut_Action();
    void PushButton1_Action() { close(); }

protected:
    void paintEvent(QPaintEvent* e) override;
};

namespace OSUpdate {
// The librarian's Help > "Updater": the update window, modal; returns when it closed.
void OSUPDATER();
}  // namespace OSUpdate
