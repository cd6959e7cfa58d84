#include "JackServer.h"

#include <jack/jack.h>
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

namespace e2e {

namespace {
void quiet(const char*) {}

bool serverAnswers() {
    jack_status_t status;
    jack_client_t* c = jack_client_open("da1-e2e-probe", JackNoStartServer, &status);
    if (!c) return false;
    jack_client_close(c);
    return true;
}
}  // namespace

JackServer::JackServer() : m_name(QStringLiteral("da1test-%1").arg(::getpid())) {
    qputenv("JACK_DEFAULT_SERVER", m_name.toLocal8Bit());
    jack_set_error_function(quiet);
    jack_set_info_function(quiet);
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    m_process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
}

JackServer::~JackServer() { stop(); }

bool JackServer::start(int timeoutMs) {
    // -r: no real-time scheduling (containers often refuse it). -S with -t: every
    // cycle waits up to 10 s for all clients, so a loaded test machine delays MIDI
    // instead of skipping a late client's cycle and its events. -d dummy: no hardware.
    m_process.start(QStringLiteral(DA1_JACKD),
                    {QStringLiteral("-r"), QStringLiteral("-S"), QStringLiteral("-t"), QStringLiteral("10000"),
                     QStringLiteral("-n"), m_name, QStringLiteral("-d"), QStringLiteral("dummy"),
                     QStringLiteral("-r"), QStringLiteral("48000"), QStringLiteral("-p"), QStringLiteral("1024")});
    if (!m_process.waitForStarted(5000)) return false;
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < timeoutMs) {
        if (m_process.state() != QProcess::Running) return false;
        if (serverAnswers()) return true;
        QThread::msleep(100);
    }
    return false;
}

void JackServer::stop() {
    if (m_process.state() == QProcess::NotRunning) return;
    m_process.terminate();
    if (!m_process.waitForFinished(5000)) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

QString JackServer::log() const { return QString::fromLocal8Bit(const_cast<QProcess&>(m_process).readAll()); }

}  // namespace e2e
