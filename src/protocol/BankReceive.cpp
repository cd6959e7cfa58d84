/*
 * Runs one receive cycle for the whole program: it requests program dumps one at a time, stores
 * each awaited answer and requests the next after a short pause. StartCom_Action sends the first
 * request. Callers check awaits before handing a dump to programReceived, which stores it, updates
 * the status and then either schedules the next request through Fire_Req or ends the run with
 * Close. A 1200 ms timer, armed with each request, asks whether to repeat the last request when no
 * answer comes. Receive_TYPE 1-10 selects one bank and 11 the five user banks; the signals keep
 * the window in step.
 */
#include "midi/MIDI_Module.h"
#include "protocol/BankReceive.h"

#include "protocol/BankNames.h"
#include "protocol/Program_Module.h"
#include "protocol/ProtocolHooks.h"
#include "protocol/VEZ_MIDI_Module.h"

namespace {
const QString kRetryQuestion = QStringLiteral("Data not received or received incomplete - request again?");
}

BankReceive& BankReceive::instance() {
    static BankReceive* receive = new BankReceive;  // lives for the whole run
    return *receive;
}

BankReceive* BankReceive::active() {
    BankReceive& r = instance();
    // Receive_ON is shared program state (BankTransmit also sets and clears it), so a cycle counts
    // as running only while both flags are set.
    return r.m_receiving && Program_Module::Receive_ON ? &r : nullptr;
}

BankReceive::BankReceive() {
    m_timer1.setSingleShot(true);
    m_timer1.setInterval(kPaceMs);
    m_timerREC.setSingleShot(true);
    m_timerREC.setInterval(kTimeoutMs);
    m_timerREC.setTimerType(Qt::PreciseTimer);  // a coarse timer may fire early
    connect(&m_timer1, &QTimer::timeout, this, &BankReceive::Timer1_Action);
    connect(&m_timerREC, &QTimer::timeout, this, &BankReceive::TimerREC_Action);
}

void BankReceive::setStatus(const QString& s) {
    m_status = s;
    emit changed();
}

void BankReceive::ShowMe(int receiveType) {
    MIDI_Module::Receive_TYPE = receiveType;
    // Codes 1-10 map to banks 0-9 for the long name, so code 7 gives "Receive Program Factory Bank
    // 2"; any other code keeps the stored code but leaves the window hidden.
    if (receiveType >= 1 && receiveType <= 10)
        m_heading = QStringLiteral("Receive Program ") + Window_Menus::GetBankNameLong(receiveType - 1);
    else if (receiveType == 11)
        m_heading = QStringLiteral("Receive User Program Banks");
    else
        return;
    m_shown = true;
    emit changed();
    emit showRequested();
}

void BankReceive::Event_Activate() {
    const int t = MIDI_Module::Receive_TYPE;
    if (t >= 1 && t <= 5)
        m_heading = QStringLiteral("Receive Program Bank U-%1").arg(t);
    else if (t >= 6 && t <= 10)
        m_heading = QStringLiteral("Receive Program Bank F-%1").arg(t - 5);
    else if (t == 11)
        m_heading = QStringLiteral("Receive Program Banks");
    emit changed();
}

void BankReceive::StartCom_Action() {
    setStatus(QStringLiteral("Check MIDI Communication"));
    Program_Module::Receive_ON = true;
    m_receiving = true;
    const int t = MIDI_Module::Receive_TYPE;
    QString text;
    if (t >= 1 && t <= 5)
        text = QStringLiteral("Requesting Program Bank U-%1").arg(t);
    else if (t >= 6 && t <= 10)
        text = QStringLiteral("Requesting Program Bank F-%1").arg(t - 5);
    else if (t == 11)
        text = QStringLiteral("Requesting All Program Banks ");
    else
        return;
    // A restart drops whatever request the previous run still had scheduled, so the
    // new run's first answer is the one awaited.
    m_timer1.stop();
    m_timerREC.stop();
    // Counting a restart as an answer lets a retry question still open from the previous run see
    // that the cycle moved on, so it does not repeat the old request.
    ++m_answers;
    m_maximum = 100;
    setStatus(text);
    // Every step uses request type 5; code 11 starts at bank 0 and code 3 at bank 2, both at
    // program 0.
    request(5, t == 11 ? 0 : t - 1, 0);
}

void BankReceive::Close() {
    m_timer1.stop();
    m_timerREC.stop();
    m_receiving = false;
    m_pendingBank = m_pendingProgram = -1;
    const bool wasShown = m_shown;
    m_shown = false;
    Program_Module::Receive_ON = false;
    MIDI_Module::Receive_TYPE = 0;
    emit changed();
    // Only a shown window is asked to close, so a cycle ended without ShowMe emits no
    // closeRequested.
    if (wasShown) emit closeRequested();
}

void BankReceive::request(int type, int bank, int program) {
    m_pendingBank = bank;
    m_pendingProgram = program;
    VEZ_MIDI_Module::Dump_Reqest(type, bank, program);
}

void BankReceive::Fire_Req(int type, int bank, int program) {
    FireReq = type;
    FireHH = bank;
    FireLL = program;
    // The timeout stays stopped during the 10 ms pause until Timer1_Action sends the request, so
    // the pause does not count against the 1200 ms.
    m_timer1.start();
    m_timerREC.stop();
}

void BankReceive::fireNow() {
    if (!m_timer1.isActive()) return;
    m_timer1.stop();
    Timer1_Action();
}

void BankReceive::Timer1_Action() {
    // The timeout is armed just before sending, so each request gets its full 1200 ms.
    m_timerREC.start();
    request(FireReq, FireHH, FireLL);
}

void BankReceive::TimerREC_Action() {
    m_timerREC.stop();
    // If a later request times out while the question is still open, that is only noted here and
    // handled after the answer.
    if (m_asking) {
        // The question is already open; its answer decides.
        m_timedOutWhileAsking = true;
        return;
    }
    m_asking = true;
    m_timedOutWhileAsking = false;
    // Any dump stored or restart made during the question raises this count.
    const quint64 answersBefore = m_answers;
    const int answer = ProtocolHooks::askMOK(kRetryQuestion, true, true, false);
    m_asking = false;
    // A cycle closed while the question was open sends nothing more.
    if (!m_receiving) return;
    if (m_answers != answersBefore) {
        // The answer came while the question was open and the cycle has moved on:
        // repeating the old request would send it twice.
        if (m_timedOutWhileAsking && !m_timer1.isActive()) m_timerREC.start();
        return;
    }
    // Only answer 1 repeats the request and rearms the timeout; any other answer leaves both
    // timers stopped until Start or Close.
    if (answer == 1) {
        request(FireReq, FireHH, FireLL);
        m_timerREC.start();
    }
}

bool BankReceive::awaits(int bank, int program) const {
    // Both pending values are -1 between requests, so no dump matches once an answer was taken or
    // the cycle closed.
    return m_receiving && bank == m_pendingBank && program == m_pendingProgram;
}

void BankReceive::programReceived(int b, int p) {
    m_pendingBank = m_pendingProgram = -1;
    ++m_answers;
    // Progress shows the slot count reached: program 0 gives 1.
    m_progress = p + 1;
    Program_Module::BankList(b, p);
    const int t = MIDI_Module::Receive_TYPE;
    // Programs 0-97 move on to the next slot, and program 98 ends a bank: with code 11, bank 2
    // program 98 moves to bank 3 program 0, while bank 4 program 98 ends the run.
    if (t >= 1 && t <= 11 && p < 98) {
        setStatus(QStringLiteral("Receiving Program ") + Window_Menus::GetBankProgram(b, p));
        Fire_Req(5, b, p + 1);
    } else if (t >= 1 && t <= 10) {
        setStatus(QStringLiteral("Bank ") + Window_Menus::GetBankName(b) + QStringLiteral(" Received."));
        Close();
    } else if (t == 11 && b < 4) {
        setStatus(QStringLiteral("Receiving Bank U%1 Program: %2").arg(b).arg(p));
        Fire_Req(5, b + 1, 0);
    } else if (t == 11) {
        setStatus(QStringLiteral(" Bank Received."));
        Close();
    } else {
        // Any other code only refreshes the window; the dump is stored but nothing more is
        // requested.
        emit changed();
    }
}
