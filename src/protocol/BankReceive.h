#pragma once
#include <QObject>
#include <QString>
#include <QTimer>

// The bank receive cycle behind the "Receive" window: requests one program at a time,
// stores each answer, paces the next request 10 ms after it and times out after 1200 ms
// with a retry question. The window only mirrors this state.
class BankReceive : public QObject {
    Q_OBJECT
public:
    static constexpr int kPaceMs = 10;
    static constexpr int kTimeoutMs = 1200;

    static BankReceive& instance();
    // The receive cycle while it runs, else null.
    static BankReceive* active();

    void ShowMe(int receiveType);   // sets the transfer code and heading and shows the window
    void Event_Activate();          // the heading again, by code
    void StartCom_Action();         // Start
    void Close();                   // Close button, close box or the end of the transfer
    void Fire_Req(int type, int bank, int program);

    // True for the program dump that answers the request in flight.
    bool awaits(int bank, int program) const;
    // Called after the awaited dump was stored at (bank, program).
    void programReceived(int bank, int program);

    // Runs the pending paced request at once (benchmarks skip the pacing with it).
    void fireNow();

    QString heading() const { return m_heading; }
    QString status() const { return m_status; }
    int progress() const { return m_progress; }
    int maximum() const { return m_maximum; }
    bool isShown() const { return m_shown; }
    bool isWaiting() const { return m_timerREC.isActive(); }
    bool isPacing() const { return m_timer1.isActive(); }
    int FireReq = 0, FireHH = 0, FireLL = 0;

signals:
    void changed();
    void showRequested();
    void closeRequested();

private:
    BankReceive();
    void Timer1_Action();
    void TimerREC_Action();
    void request(int type, int bank, int program);
    void setStatus(const QString& s);

    QTimer m_timer1;
    QTimer m_timerREC;
    QString m_heading = QStringLiteral(":");
    QString m_status = QStringLiteral(":");
    int m_progress = 0;
    int m_maximum = 128;
    bool m_shown = false;
    bool m_receiving = false;
    bool m_asking = false;
    bool m_timedOutWhileAsking = false;
    int m_pendingBank = -1;
    int m_pendingProgram = -1;
    quint64 m_answers = 0;   // counts stored answers, to tell whether one came during a question
};
