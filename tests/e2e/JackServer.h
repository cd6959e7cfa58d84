#pragma once
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

namespace e2e {

// A JACK server with no sound hardware under a name no other running server has, so
// runs never meet: jackd2 with its dummy driver, or, where this run goes through
// PipeWire's libjack (DA1_E2E_SERVER=pipewire, the programs started under pw-jack), a
// PipeWire server of its own in a runtime folder of this run's. The run's own server is
// made the default of this process; a server of a single test is not, and is reached by
// the programs given its environment. The server is stopped when the object goes, and
// ends with this process if it ends early.
class JackServer {
public:
    // How jackd2's cycles treat a client late for one: the test servers wait for it, so a
    // loaded test machine delays MIDI instead of losing it; a desktop's server (jackd2's
    // own default) lets it miss the cycle and goes on. A run whose environment has
    // DA1_E2E_LATE_CLIENTS=missed gets such a server. PipeWire's never wait.
    enum class LateClients { Waited, Missed };
    explicit JackServer(bool processDefault = true);
    // Whether a client late for a cycle misses it while the others go on.
    static bool lateClientsMiss();
    ~JackServer();
    bool start(int timeoutMs = 30000);
    void stop();
    // The server stops answering (SIGSTOP) and answers again (SIGCONT).
    void pause();
    void resume();
    // What a program needs in its environment to use this server.
    void addTo(QProcessEnvironment& env) const;
    QString log() const;
    QString name() const { return m_name; }
    // Whether the server started and has ended since (killed, say). Looked at without
    // the event loop and without asking the server.
    bool ended() const;
    // Why start() failed, in a few words (empty when it did not).
    QString failure() const { return m_failure; }

    // Whether this run's servers are PipeWire's. The run sets it up first (its runtime
    // folder), before any client opens.
    static bool pipeWire();
    static bool prepareRun();

private:
    // TableFull: jackd2 has no place left for one more server on this machine.
    enum class Launch { Answers, NameTaken, TableFull, Failed };
    // Starts a server under m_name and waits for it to answer.
    Launch launch(int timeoutMs);
    // The lock of a jackd2 name of the pool, held by one run at a time; false when
    // another run holds it.
    bool lockName(int slot);
    void unlockName();

    bool m_processDefault;
    LateClients m_late;
    QString m_name;
    QString m_log;
    QString m_failure;
    QProcess m_process;
    int m_lock = -1;  // the lock of the name (a file descriptor), -1 none
    qint64 m_pid = 0;  // the server's, once it answered
};

// The run's own server (see main()), none in a test's fresh process.
extern JackServer* server;

}  // namespace e2e
