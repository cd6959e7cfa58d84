#pragma once
#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

// The "Receive" window: shows the bank receive cycle (BankReceive) and drives it.
class M_REC : public QDialog {
    Q_OBJECT
public:
    static M_REC& instance();  // created on first use, kept for the run

    QLabel* SType;
    QProgressBar* PBar;
    QLabel* Stat;
    QLabel* SSPanel1;
    QPushButton* PushButton1;  // "Close"
    QPushButton* StartCom;     // "Start"

    // Escape ends the cycle like the Close button and the close box.
    void reject() override;

protected:
    bool event(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    M_REC();
    void refresh();
};

// The "Transmit" window: shows the bank transmit cycle (BankTransmit) and drives it.
class M_TRN : public QDialog {
    Q_OBJECT
public:
    static M_TRN& instance();

    QLabel* SType;
    QProgressBar* PBar;
    QLabel* Stat;
    QPushButton* PushButton1;  // "Close"
    QPushButton* StartCom;     // "Start"

    void reject() override;

protected:
    bool event(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    M_TRN();
    void refresh();
};

// Connects the protocol to the windows and the platform's message boxes: the bank
// windows open when their cycle asks, and the questions and messages of the
// protocol use real dialogs. Called once at start-up.
namespace ProtocolUi {
void install();
}
