#pragma once
#include <QProcess>
#include <QString>

namespace e2e {

// A JACK server with the dummy driver under a name no other running server has, so
// runs never meet. The run's own server is made the default of this process (its name
// goes into JACK_DEFAULT_SERVER); a server of a single test is not, and is reached by
// giving its name to the programs that use it. The server is stopped when the object
// goes, and ends with this process if it ends early.
class JackServer {
public:
    explicit JackServer(bool processDefault = true);
    ~JackServer();
    bool start(int timeoutMs = 30000);
    void stop();
    // The server stops answering (SIGSTOP) and answers again (SIGCONT).
    void pause();
    void resume();
    QString name() const { return m_name; }
    QString log() const;

private:
    bool m_processDefault;
    QString m_name;
    QString m_log;
    QProcess m_process;
};

}  // namespace e2e
