#pragma once
// The editor program in a process of its own, on a folder of kept files: a second
// editor beside the one a test runs, or one that a test kills. It is this test program
// started in editor mode (see main()): the real start-up and event loop
// (Startup::run) on the loopback MIDI system, with every box printed on stderr and
// answered, since no one sits at its screen.
#include <QProcess>
#include <QString>
#include <optional>

namespace apptest {

class EditorProcess {
public:
    enum class Once {
        Runs,  // it goes on until it is ended
        // A signal ends it as soon as its event loop runs, as at logout: a start that
        // should never have got that far shows at once what it writes.
        EndsBySignal,
    };
    // Starts it with DA1_HOME = home.
    EditorProcess(const QString& home, Once once);
    ~EditorProcess();  // killed if still running
    EditorProcess(const EditorProcess&) = delete;
    EditorProcess& operator=(const EditorProcess&) = delete;

    // Until it has ended; false when it still runs after the cap.
    bool waitForEnd(int capMs = 60000);
    // Until its event loop runs (it printed so) or it has ended; false when neither
    // came within the cap.
    bool waitUntilRunning(int capMs = 60000);
    bool running() const { return m_running; }
    // Ended on its own with this status (-1: still running, or ended by a signal).
    int exitStatus() const;
    QString errorOutput();
    qint64 pid() const { return m_process.processId(); }
    // Ends it at once, as a crash or `kill -9` does: nothing of its shutdown runs.
    void kill();

private:
    void readOutput();
    QProcess m_process;
    QString m_output;
    QString m_errors;
    bool m_running = false;
};

// main(): when this process was started as an EditorProcess, runs the editor and
// gives its exit code; otherwise nothing.
std::optional<int> runAsEditorProcess(int argc, char** argv);

}  // namespace apptest
