#include "InstrumentProgram.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

namespace e2e {

bool waitUntil(const std::function<bool()>& done, int ms) {
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > ms) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(1);
    }
    return true;
}

InstrumentProgram::~InstrumentProgram() { stop(); }

bool InstrumentProgram::start(const QStringList& arguments) {
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(QStringLiteral(DA1_VIRTUAL_DA1), arguments);
    if (!m_process.waitForStarted(5000)) return false;
    return readLine(15000) == "ready";
}

QByteArray InstrumentProgram::readLine(int timeoutMs) {
    if (!waitUntil([&] { return m_process.canReadLine() || m_process.waitForReadyRead(10); }, timeoutMs)) return {};
    return m_process.readLine().trimmed();
}

QByteArray InstrumentProgram::bankDigest(int bank) {
    m_process.write("bank " + QByteArray::number(bank) + "\n");
    const QByteArray answer = readLine(10000);
    const QByteArray prefix = "bank " + QByteArray::number(bank) + " ";
    return answer.startsWith(prefix) ? answer.mid(prefix.size()) : QByteArray();
}

void InstrumentProgram::stop() {
    if (m_process.state() == QProcess::NotRunning) return;
    m_process.closeWriteChannel();
    if (!m_process.waitForFinished(5000)) kill();
}

void InstrumentProgram::kill() {
    if (m_process.state() == QProcess::NotRunning) return;
    m_process.kill();
    m_process.waitForFinished(5000);
}

}  // namespace e2e
