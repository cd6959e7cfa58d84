/*
 * Queues an OS update as consecutive SysEx parts while holding the shared MIDI output queue, adds
 * up the bytes each part reports as sent, and reports the outcome once through finished(). start()
 * takes the hold and queues every part, the queue's callbacks drive partDone(), end() emits at
 * most once, and release() cancels unsent parts and frees the queue.
 */
#include "prefs/OSTransfer.h"

#include <QTimer>

#include "midi/MIDI_Module.h"
#include "midi/MidiOutQueue.h"
#include "prefs/OSUpdateFile.h"

OSTransfer::OSTransfer(QObject* parent) : QObject(parent) {}

OSTransfer::~OSTransfer() { release(); }

bool OSTransfer::start(const QByteArray& update) {
    m_total = update.size();
    m_sent = 0;
    m_running = true;
    MidiOutQueue& queue = MidiOutQueue::instance();
    m_holding = queue.hold(this);
    if (!m_holding) {
        // The failure is emitted on a later event-loop turn, so the caller sees false returned
        // before finished() arrives.
        QTimer::singleShot(0, this, [this] {
            end(QStringLiteral("The MIDI output is busy with another transfer. Nothing was sent."));
        });
        return false;
    }
    {
        MidiOutQueue::OwnerScope owner(this);
        for (const QByteArray& part : OSUpdateFile::sendParts(update)) {
            const MidiOutQueue::Ticket ticket = MIDI_Module::Send_sysex(part);
            // A zero ticket means nothing was queued, and the remaining parts are not queued after
            // it.
            if (ticket == 0) break;
            ++m_waiting;
            const qint64 bytes = part.size();
            queue.whenSent(ticket, this, [this, bytes](bool sent) { partDone(bytes, sent); });
        }
    }
    if (m_waiting > 0) return true;
    QTimer::singleShot(0, this, [this] {
        end(QStringLiteral("No MIDI output is open: 0 of %1 bytes were sent. Check the MIDI setup and try again.")
                .arg(m_total));
    });
    return false;
}

void OSTransfer::partDone(qint64 bytes, bool sent) {
    --m_waiting;
    if (sent) m_sent += bytes;
    // Only the last outstanding part decides the result: with three parts and the second lost,
    // m_sent stays below m_total and the lost-output message goes out.
    if (m_waiting > 0) return;
    if (m_sent == m_total) {
        end(QString());
        return;
    }
    end(QStringLiteral("The MIDI output was lost during the update: %1 of %2 bytes were sent. Check the "
                       "connection and repeat the update.")
            .arg(m_sent)
            .arg(m_total));
}

void OSTransfer::end(const QString& failure) {
    // Makes a late callback or a second end emit nothing: only the first end is reported.
    if (!m_running) return;
    m_running = false;
    m_failure = failure;
    emit finished(failure.isEmpty());
}

void OSTransfer::release() {
    if (!m_holding) return;
    m_holding = false;
    MidiOutQueue& queue = MidiOutQueue::instance();
    queue.cancel(this);
    queue.release(this);
}
