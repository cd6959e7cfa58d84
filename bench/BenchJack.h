#pragma once
// A JACK server with the dummy driver (no sound hardware needed) for a benchmark run,
// under a name no other running server has, put into JACK_DEFAULT_SERVER for this
// process and its children. It ends with this process.
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <QByteArray>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>

class BenchJack {
public:
    ~BenchJack() { stop(); }
    // False when jackd is not installed or does not start. The period is in frames at
    // 48 kHz: 1024 by default, smaller where a benchmark times bytes reaching a port.
    // Without real time unless asked (containers often refuse it); with it, jackd2 runs
    // as it does by default on a desktop.
    bool start(int period = 1024, bool realTime = false) {
        const QString exe = QStandardPaths::findExecutable(QStringLiteral("jackd"));
        if (exe.isEmpty()) return false;
        // JACK keeps at most eight server names, and a server killed before it could
        // leave keeps its name until a server of that name starts again: names come
        // from a small pool, and one in use by another run makes jackd exit at once.
        m_process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        for (int slot = 0; slot < 4; ++slot) {
            const QString name = QStringLiteral("da1bench-%1").arg(slot);
            qputenv("JACK_DEFAULT_SERVER", name.toLocal8Bit());
            QStringList args{"-n", name, "-d", "dummy", "-r", "48000", "-p", QString::number(period)};
            if (!realTime) args.prepend("-r");
            m_process.start(exe, args);
            if (!m_process.waitForStarted()) return false;
            QThread::msleep(1500);
            if (m_process.state() == QProcess::Running) return true;
        }
        qunsetenv("JACK_DEFAULT_SERVER");
        return false;
    }
    void stop() {
        if (m_process.state() == QProcess::NotRunning) return;
        m_process.terminate();
        m_process.waitForFinished(5000);
        qunsetenv("JACK_DEFAULT_SERVER");
    }

private:
    QProcess m_process;
};
