#include "JackServer.h"

#include <fcntl.h>
#include <jack/jack.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>

namespace e2e {

namespace {
void quiet(const char*) {}

// Whether a server of that name takes connections on its socket. Asked without libjack:
// a client it opens and closes again leaves threads it cancels, and one cancelled in the
// middle of an error report can leave the C library's message lock taken for good.
bool serverAnswers(const QString& name) {
    const QString socket = JackServer::pipeWire()
                               ? qEnvironmentVariable("XDG_RUNTIME_DIR") + QLatin1Char('/') + name
                               : QStringLiteral("/dev/shm/jack_%1_%2_0").arg(name).arg(::getuid());
    const QByteArray path = socket.toLocal8Bit();
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= static_cast<qsizetype>(sizeof address.sun_path)) return false;
    std::memcpy(address.sun_path, path.constData(), static_cast<size_t>(path.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    const bool answers = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return answers;
}
}  // namespace

bool JackServer::pipeWire() { return qEnvironmentVariable("DA1_E2E_SERVER") == QLatin1String("pipewire"); }

bool JackServer::prepareRun() {
    if (!pipeWire()) return true;
    // PipeWire's servers and clients meet in the runtime folder: one of this run's own,
    // so that no server of the desktop or of another run is ever reached.
    static QTemporaryDir runtime(QDir::tempPath() + QStringLiteral("/da1-pw-XXXXXX"));
    if (!runtime.isValid()) return false;
    QFile::setPermissions(runtime.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    qunsetenv("PIPEWIRE_RUNTIME_DIR");
    qunsetenv("PIPEWIRE_REMOTE");
    return true;
}

bool JackServer::lateClientsMiss() {
    return pipeWire() || qEnvironmentVariable("DA1_E2E_LATE_CLIENTS") == QLatin1String("missed");
}

JackServer::JackServer(bool processDefault)
    : m_processDefault(processDefault),
      m_late(lateClientsMiss() ? LateClients::Missed : LateClients::Waited) {
    jack_set_error_function(quiet);
    jack_set_info_function(quiet);
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    // SIGTERM, not SIGKILL: the server then leaves JACK's registry as it goes.
    m_process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
}

JackServer::~JackServer() { stop(); }

bool JackServer::start(int timeoutMs) {
    // jackd2 keeps at most eight server names in its registry, and a server killed
    // before it could leave stays there until a server of the same name starts. Names
    // from a small pool are reclaimed that way, leaving room for a desktop's own; one
    // that another run is using (or has just taken) is skipped, and while other runs
    // hold them all, or servers of other names fill the registry, this one waits for a
    // place to come free. (PipeWire's names live in this run's own folder.)
    constexpr int kNames = 6;
    // Other runs' tests that hold a second server; other runs' servers that fill the
    // registry.
    constexpr qint64 kLongestWaitMs = 180000;
    const qint64 bound = std::max<qint64>(timeoutMs, kLongestWaitMs);
    m_failure.clear();
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        // Once the run's server has ended the run is spent: a test's own server fails at
        // once too, not after minutes of waiting for a name.
        if (!m_processDefault && server && server->ended()) {
            m_failure = QStringLiteral("the run's JACK server has ended");
            return false;
        }
        bool full = false;  // the registry had no place in this round
        for (int slot = 0; slot < kNames; ++slot) {
            // PipeWire's clients go to the server named in PIPEWIRE_REMOTE whatever they
            // ask for, so this process never sets it: the run's own server takes the
            // default name.
            m_name = pipeWire() && m_processDefault ? QStringLiteral("pipewire-0") : QStringLiteral("da1test-%1").arg(slot);
            // Two runs that find a name free at once would both start a server of it, and
            // one could take the other's for its own: a run holds a lock of the name while
            // it tries it and while its server runs. The kernel lets go of it when the run
            // ends, however it ends.
            if (!pipeWire() && !lockName(slot)) continue;
            if (serverAnswers(m_name)) {
                unlockName();  // a server left by a run that was killed
                continue;
            }
            // With the registry full, a name of the pool left there by a killed run can
            // still be started (jackd2 reclaims it): every name is tried.
            switch (launch(timeoutMs)) {
            case Launch::Answers: return true;
            case Launch::Failed:
                unlockName();
                m_failure = QStringLiteral("the server did not start or did not answer within %1 s").arg(timeoutMs / 1000);
                return false;
            case Launch::TableFull: full = true; [[fallthrough]];
            case Launch::NameTaken: unlockName(); break;
            }
        }
        if (waited.elapsed() >= bound) {
            m_failure = full ? QStringLiteral("jackd2's table of servers is full (at most 8 on this machine: other "
                                              "users' servers count, and those of killed runs until a server of the "
                                              "same name starts); no place came free in %1 s")
                                   .arg(bound / 1000)
                             : QStringLiteral("other runs held every server name of the pool for %1 s").arg(bound / 1000);
            return false;
        }
        // A full registry is tried less often: each try starts a jackd per name.
        QThread::msleep(full ? 1000 : 250);
    }
}

JackServer::Launch JackServer::launch(int timeoutMs) {
    if (pipeWire()) {
        // The server's socket takes its name; nothing but the core (no session
        // manager): JACK's clients connect their ports themselves.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("PIPEWIRE_CORE"), m_name);
        env.remove(QStringLiteral("LD_LIBRARY_PATH"));
        // PipeWire has no cycle that waits for late clients, as jackd2's -S has: a
        // long one (85 ms) gives a loaded test machine room instead.
        const QString config = qEnvironmentVariable("XDG_RUNTIME_DIR") + QStringLiteral("/config");
        if (QDir().mkpath(config + QStringLiteral("/pipewire/pipewire.conf.d"))) {
            QFile file(config + QStringLiteral("/pipewire/pipewire.conf.d/da1-e2e.conf"));
            if (file.open(QIODevice::WriteOnly))
                file.write("context.properties = {\n  default.clock.quantum = 4096\n"
                           "  default.clock.min-quantum = 4096\n  default.clock.max-quantum = 4096\n}\n");
        }
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
        m_process.setProcessEnvironment(env);
        m_process.start(QStringLiteral(DA1_PIPEWIRE), {});
    } else {
        // -r: no real-time scheduling (containers often refuse it). -S with -t: every
        // cycle waits up to 10 s for all clients, so a loaded test machine delays MIDI
        // instead of skipping a late client's cycle and its events (LateClients::Waited).
        // -d dummy: no hardware.
        QStringList args{QStringLiteral("-r")};
        if (m_late == LateClients::Waited) args << QStringLiteral("-S") << QStringLiteral("-t") << QStringLiteral("10000");
        args << QStringLiteral("-n") << m_name << QStringLiteral("-d") << QStringLiteral("dummy") << QStringLiteral("-r")
             << QStringLiteral("48000") << QStringLiteral("-p") << QStringLiteral("1024");
        m_process.start(QStringLiteral(DA1_JACKD), args);
    }
    if (!m_process.waitForStarted(5000)) return Launch::Failed;
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < timeoutMs && m_process.state() == QProcess::Running) {
        if (serverAnswers(m_name)) {
            // A server that answers while ours has just refused its name is another
            // run's, started since the look above: the next name is tried.
            if (m_process.waitForFinished(300)) break;
            if (m_processDefault && !pipeWire()) qputenv("JACK_DEFAULT_SERVER", m_name.toLocal8Bit());
            m_pid = m_process.processId();
            return Launch::Answers;
        }
        // Not a sleep: QProcess learns that a refused server ended only in a wait of its
        // own (or the event loop), and state() said Running up to the timeout.
        if (m_process.waitForFinished(100)) break;
    }
    if (m_process.state() == QProcess::Running) return Launch::Failed;
    // What the last refused start said (a wait can see hundreds).
    m_log = QString::fromLocal8Bit(m_process.readAll());
    // jackd2 says so and exits with 255, as it does for a name taken.
    if (m_log.contains(QLatin1String("Too many servers already active"))) return Launch::TableFull;
    return Launch::NameTaken;
}

void JackServer::addTo(QProcessEnvironment& env) const {
    env.insert(pipeWire() ? QStringLiteral("PIPEWIRE_REMOTE") : QStringLiteral("JACK_DEFAULT_SERVER"), m_name);
}

bool JackServer::ended() const {
    if (m_pid == 0) return false;
    // Its end is seen, not taken: QProcess still reaps it.
    siginfo_t info{};
    if (::waitid(P_PID, static_cast<id_t>(m_pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0) return true;  // reaped
    return info.si_pid != 0;
}

void JackServer::pause() {
    if (m_process.state() == QProcess::Running) ::kill(static_cast<pid_t>(m_process.processId()), SIGSTOP);
}

void JackServer::resume() {
    if (m_process.state() == QProcess::Running) ::kill(static_cast<pid_t>(m_process.processId()), SIGCONT);
}

void JackServer::stop() {
    m_pid = 0;  // ended on purpose; its number may come again
    if (m_process.state() != QProcess::NotRunning) {
        resume();  // a stopped server would not end
        m_process.terminate();
        if (!m_process.waitForFinished(5000)) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }
    unlockName();
}

bool JackServer::lockName(int slot) {
    // Beside jackd2's own sockets, which are machine-wide whatever TMPDIR says: runs of the
    // suite with different temporary folders still take a name one at a time.
    const QString folder = QFileInfo(QStringLiteral("/dev/shm")).isWritable() ? QStringLiteral("/dev/shm") : QStringLiteral("/tmp");
    const QByteArray path = QStringLiteral("%1/da1test-jack-%2-%3.lock").arg(folder).arg(::getuid()).arg(slot).toLocal8Bit();
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    m_lock = fd;
    return true;
}

void JackServer::unlockName() {
    if (m_lock < 0) return;
    ::close(m_lock);  // lets go of the lock
    m_lock = -1;
}

QString JackServer::log() const { return m_log + QString::fromLocal8Bit(const_cast<QProcess&>(m_process).readAll()); }

}  // namespace e2e
