#pragma once
#include <QProcess>
#include <QString>

namespace e2e {

// A JACK server with the dummy driver under a name no other running server has, so
// runs never meet. The name is put into JACK_DEFAULT_SERVER for this process; the
// server is stopped when the object goes, and ends with this process if it ends early.
class JackServer {
public:
    JackServer();
    ~JackServer();
    bool start(int timeoutMs = 30000);
    void stop();
    QString name() const { return m_name; }
    QString log() const;

private:
    QString m_name;
    QString m_log;
    QProcess m_process;
};

}  // namespace e2e
