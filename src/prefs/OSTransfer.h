#pragma once
#include <QByteArray>
#include <QObject>
#include <QString>

// Sends an operating-system update through the MIDI output queue, paced as one SysEx
// send, and holds the output so that nothing else reaches the instrument. The hold
// outlasts the last byte: the instrument is still writing the update to its flash
// then, so it lasts until release() (the transfer window closing) or destruction. It
// never blocks: the queue's sender thread paces the bytes, and the end is reported
// from the event loop with how many bytes left.
class OSTransfer : public QObject {
    Q_OBJECT
public:
    explicit OSTransfer(QObject* parent = nullptr);
    ~OSTransfer() override;

    // Starts the send; false (and finished() with the reason, later) when nothing could
    // be queued. Call once.
    bool start(const QByteArray& update);
    bool running() const { return m_running; }
    qint64 bytesSent() const { return m_sent; }
    qint64 bytesTotal() const { return m_total; }
    // "" when the whole update left, else what the user is told.
    QString failure() const { return m_failure; }
    // Lets other senders through again, dropping what of the update has not started;
    // the message on the wire still goes out to its end.
    void release();

signals:
    // The last byte left (ok), or the output was missing, busy or lost.
    void finished(bool ok);

private:
    void partDone(qint64 bytes, bool sent);
    void end(const QString& failure);

    qint64 m_total = 0;
    qint64 m_sent = 0;
    int m_waiting = 0;
    bool m_running = false;
    bool m_holding = false;
    QString m_failure;
};
