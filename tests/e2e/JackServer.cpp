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

bool serverAnswers(const QString& name) {
    jack_status_t status;
    const QByteArray server = name.toLocal8Bit();
    jack_client_t* c = jack_client_open("da1-e2e-probe", JackOptions(JackNoStartServer | JackServerName), &status,
                                        server.constData());
    if (!c) return false;
    jack_client_close(c);
    return true;
}
}  // namespace

JackServer::JackServer(bool processDefault) : m_processDefault(processDefault) {
    jack_set_error_function(quiet);
    jack_set_info_function(quiet);
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    // SIGTERM, not SIGKILL: the server then leaves JACK's registry as it goes.
    m_process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
}

JackServer::~JackServer() { stop(); }

bool JackServer::start(int timeoutMs) {
    // JACK keeps at most eight server names in its registry, and a server killed before
    // it could leave stays there until a server of the same name starts. Names from a
    // small pool are reclaimed that way; one that another run is using is skipped.
    constexpr int kNames = 4;
    for (int slot = 0; slot < kNames; ++slot) {
        m_name = QStringLiteral("da1test-%1").arg(slot);
        if (serverAnswers(m_name)) continue;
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
        while (t.elapsed() < timeoutMs && m_process.state() == QProcess::Running) {
            if (serverAnswers(m_name)) {
                // A server that answers while ours has just refused its name is another
                // run's, started since the look above: the next name is tried.
                if (m_process.waitForFinished(300)) break;
                if (m_processDefault) qputenv("JACK_DEFAULT_SERVER", m_name.toLocal8Bit());
                return true;
            }
            QThread::msleep(100);
        }
        if (m_process.state() == QProcess::Running) return false;
        m_log += QString::fromLocal8Bit(m_process.readAll());
    }
    return false;
}

void JackServer::pause() {
    if (m_process.state() == QProcess::Running) ::kill(static_cast<pid_t>(m_process.processId()), SIGSTOP);
}

void JackServer::resume() {
    if (m_process.state() == QProcess::Running) ::kill(static_cast<pid_t>(m_process.processId()), SIGCONT);
}

void JackServer::stop() {
    if (m_process.state() == QProcess::NotRunning) return;
    resume();  // a stopped server would not end
    m_process.terminate();
    if (!m_process.waitForFinished(5000)) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

QString JackServer::log() const { return m_log + QString::fromLocal8Bit(const_cast<QProcess&>(m_process).readAll()); }

}  // namespace e2e
