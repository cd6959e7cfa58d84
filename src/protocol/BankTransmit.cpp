#include "midi/MIDI_Module.h"
#include "protocol/BankTransmit.h"

#include <algorithm>
#include <cstdio>

#include "core/Declaration_Module.h"
#include "midi/MidiOutQueue.h"
#include "protocol/BankNames.h"
#include "protocol/MidiOut.h"
#include "protocol/Program_Module.h"
#include "protocol/ProtocolHooks.h"
#include "protocol/VEZ_Format.h"

namespace {
constexpr int kDumpLength = 1184;
QString twoDigits(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }
}  // namespace

BankTransmit& BankTransmit::instance() {
    static BankTransmit* transmit = new BankTransmit;  // lives for the whole run
    return *transmit;
}

BankTransmit::BankTransmit() {
    m_timerSend.setInterval(kTickMs);
    m_timerClose.setSingleShot(true);
    m_timerClose.setInterval(kCloseMs);
    connect(&m_timerSend, &QTimer::timeout, this, &BankTransmit::TimerSend_Action);
    connect(&m_timerClose, &QTimer::timeout, this, &BankTransmit::Close);
    // At quit the dump on its way is sent whole; the ones not sent yet are dropped.
    MidiOutQueue::instance().atQuit(this, [this] {
        if (!m_timerSend.isActive()) return;
        m_timerSend.stop();
        const qsizetype n = VEZ_Format::Q_BANK_SYX.size();
        std::fprintf(stderr, "da1editor: quitting; bank transmit stopped with %lld of %lld program dumps sent\n",
                     static_cast<long long>(std::min<qsizetype>(TRNINcR - 1, n)), static_cast<long long>(n));
    });
}

void BankTransmit::Open() {
    m_timerSend.stop();
    m_timerClose.stop();
    m_heading = m_status = QStringLiteral(":");
    m_progress = 0;
    m_maximum = 100;
    m_startEnabled = true;
    TRNINcR = 0;
    m_written.clear();
    m_shown = true;
    Event_Activate();
    emit showRequested();
}

void BankTransmit::Event_Activate() {
    const int t = MIDI_Module::Receive_TYPE;
    if (t >= 1 && t <= 5)
        m_heading = QStringLiteral("Transmit Program  ") + Window_Menus::GetBankNameLong(t - 1);
    else if (t >= 6 && t <= 10)
        m_heading = QStringLiteral("Transmi Program  ") + Window_Menus::GetBankNameLong(t - 1);
    else if (t == 11)
        m_heading = QStringLiteral("Transmit Program Banks");
    else if (t == 12)
        m_heading = QStringLiteral("Transmit Factory Program Banks");
    emit changed();
}

void BankTransmit::StartCom_Click() {
    // A new run must not be cut short by the close timer of the previous one.
    m_timerClose.stop();
    // A dump of the previous run still leaving goes out whole before the first of this one.
    if (m_inFlight) m_waitFor = m_inFlight;
    m_inFlight = 0;
    Program_Module::Receive_ON = true;
    TRNINcR = 1;
    m_status = QStringLiteral("Check MIDI Communication");
    m_maximum = static_cast<int>(VEZ_Format::Q_BANK_SYX.size()) + 1;
    m_progress = 0;
    m_timerSend.start();
    m_startEnabled = false;
    emit changed();
}

void BankTransmit::TimerSend_Action() {
    const int t = MIDI_Module::Receive_TYPE;
    if (t < 1 || t > 12) return;
    // One dump at a time: the next goes only once the queue has said the one before left.
    if (m_inFlight || m_restoring || MidiOutQueue::instance().isPending(m_waitFor)) return;
    m_waitFor = 0;
    const int64_t n = VEZ_Format::Q_BANK_SYX.size();
    if (TRNINcR > n || TRNINcR < 1) {
        finish();
        return;
    }
    const qsizetype k = static_cast<qsizetype>(TRNINcR - 1);
    const QByteArray m = VEZ_Format::Q_BANK_SYX.value(k);
    const QByteArray d = VEZ_Format::Q_BANK_PRG.value(k);
    ++TRNINcR;
    int b;
    int p;
    if (t <= 10) {
        b = t - 1;
        p = static_cast<int>(k);  // item k of a one-bank queue is slot k
    } else {
        b = m.size() == kDumpLength ? static_cast<unsigned char>(m[10]) : -1;
        p = m.size() == kDumpLength ? static_cast<unsigned char>(m[11]) : -1;
    }
    // An item that is no whole dump, or names no slot of the ten banks, is skipped.
    if (m.size() != kDumpLength || b < 0 || b > 9 || p < 0 || p > 98) {
        ++m_progress;
        emit changed();
        return;
    }
    TRZ_program& slot = Declaration_Module::EVL_PROG[b][p];
    m_slotBank = b;
    m_slotProgram = p;
    m_slotBefore.reset();
    if (d.size() == 1024) {
        m_slotBefore = slot;
        slot.SetData(d);
        m_written.insert(b);
    }
    const QString name = slot.Data.size() >= 127 ? slot.Name() : QString();
    const QString bankName = Window_Menus::GetBankName(b);
    if (t <= 5)
        m_status = QStringLiteral("Transmiting Program: ") + bankName + QStringLiteral(" :") + twoDigits(p + 1) + ' ' + name;
    else if (t <= 10)
        m_status = QStringLiteral("Transmiting Program:") + bankName + QStringLiteral(" :") + twoDigits(p + 1) + ' ' + name;
    else
        m_status = QStringLiteral("Transmiting Program: ") + bankName + ' ' + twoDigits(p + 1) + ' ' + name;
    MidiOutQueue::Ticket ticket;
    {
        MidiOutQueue::OwnerScope owner(this);
        ticket = MidiOut::sysex(m);
    }
    if (ticket == 0) {
        notSent();
        return;
    }
    m_inFlight = ticket;
    MidiOutQueue::instance().whenSent(ticket, this, [this, ticket](bool sent) {
        if (ticket != m_inFlight) return;  // of a run closed or started again since
        if (sent)
            dumpLeft();
        else
            notSent();
    });
    emit changed();
}

void BankTransmit::dumpLeft() {
    m_inFlight = 0;
    m_slotBefore.reset();
    ++m_progress;
    if (!Program_Module::Receive_ON) {
        m_timerSend.stop();
        m_startEnabled = true;
    }
    emit changed();
}

void BankTransmit::notSent() {
    m_inFlight = 0;
    m_timerSend.stop();
    m_startEnabled = true;
    // The slot holds again what it held before: the instrument was not sent the copy whole.
    if (m_slotBefore) Declaration_Module::EVL_PROG[m_slotBank][m_slotProgram] = *m_slotBefore;
    m_slotBefore.reset();
    m_status = QStringLiteral("Program ") + Window_Menus::GetBankProgram(m_slotBank, m_slotProgram) +
               QStringLiteral(" was not sent.");
    emit changed();
}

void BankTransmit::finish() {
    const int t = MIDI_Module::Receive_TYPE;
    m_timerSend.stop();
    m_startEnabled = true;
    m_status = t <= 10 ? QStringLiteral("Program Bank ") + Window_Menus::GetBankName(t - 1) + QStringLiteral(" Sent!")
                       : QStringLiteral("Program Banks Sent!");
    m_progress = 0;
    m_timerClose.start();
    emit changed();
}

void BankTransmit::Close() {
    m_timerSend.stop();
    m_timerClose.stop();
    // Dumps not yet on their way stay unsent; one already leaving finishes whole.
    MidiOutQueue::instance().cancel(this);
    // The slot of the dump on its way holds again what it held before where that dump
    // did not leave whole (dropped here, or given up on the wire), unless something else
    // wrote the slot meanwhile; a later run waits for that answer before it sends, so
    // that it never copies into a slot put back after.
    if (m_inFlight && m_slotBefore) {
        m_restoring = m_inFlight;
        MidiOutQueue::instance().whenSent(
            m_inFlight, this,
            [this, ticket = m_inFlight, bank = m_slotBank, program = m_slotProgram, before = *m_slotBefore,
             copy = Declaration_Module::EVL_PROG[m_slotBank][m_slotProgram].Data](bool sent) {
                if (m_restoring == ticket) m_restoring = 0;
                TRZ_program& slot = Declaration_Module::EVL_PROG[bank][program];
                if (sent || slot.Data != copy) return;
                slot = before;
                ProtocolHooks::updateBanks(bank);
            });
    }
    m_inFlight = m_waitFor = 0;
    m_slotBefore.reset();
    const bool wasShown = m_shown;
    m_shown = false;
    // Redraw the banks this window actually wrote into.
    const std::set<int> written = std::move(m_written);
    m_written.clear();
    for (int bank : written)
        ProtocolHooks::updateBanks(bank);
    Program_Module::Receive_ON = false;
    MIDI_Module::Receive_TYPE = 0;
    emit changed();
    if (wasShown) emit closeRequested();
}
