#pragma once
// The editor program in a process of its own, on a folder of kept files: a second
// editor beside the one a test runs, or one that a test kills. It is this test program
// started in editor mode (see main()): the real start-up and event loop
// (Startup::run) on the loopback MIDI system, with every box printed on stderr and
// answered, since no one sits at its screen. Or it is the product program itself, as
// built, on whatever MIDI system the machine has.
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <optional>

namespace apptest {

class EditorProcess {
public:
    enum class Once {
        Runs,  // it goes on until it is ended
        // A signal ends it as soon as its event loop runs, as at logout: a start that
        // should never have got that far shows at once what it writes.
        EndsBySignal,
        // File > Quit as soon as its event loop runs, the exit question answered Yes. A
        // box that names saves that failed stays on screen, as with nobody at it.
        QuitsByMenu,
    };
    struct Options {
        Once once = Once::Runs;
        // DA1_HOME; empty: unset, so that the kept files lie where a user's do (the
        // program's folder and the configuration folder).
        QString home{};
        // The configuration folder (XDG_CONFIG_HOME and HOME), when given.
        QString configHome{};
        // Empty: this test program. Else a program file: this one run from another
        // folder (in editor mode as ever), or the product program, which knows nothing
        // of the modes above.
        QString program{};
        // A disk with no room from the start: no file of the process can grow by a byte.
        // Not for the product program: the MIDI service library it loads keeps files of
        // its own that other programs share (under /dev/shm), and would leave them broken.
        bool diskFull = false;
        // Where this runs as root, it runs as the user nobody: then a folder that may not
        // be written is one it can't write (root writes anywhere).
        bool notRoot = false;
        // With QuitsByMenu, not for the product program: once MIDI has started and the
        // port search has run, a long SysEx message is queued in parts, as an OS update
        // queues it, on an output that takes every byte but an F7 alone (a stalled
        // interface), and File > Quit is chosen while the message is on the wire, which
        // the quit then has to close with an F7. Says "editor process: quitting inside a
        // long message" on stderr as it quits.
        bool closingF7Stalls = false;
        // This program on the machine's own MIDI services (RtMidi), not the loopback.
        bool realMidi = false;
        // An X display to run on (the xcb platform), instead of offscreen.
        QString xDisplay{};
        // Not for the product program: once the start-up is done, the librarian's File >
        // Replace Factory is chosen, and its questions wait in their windows for keys
        // (no other box waits). Says on stdout which question comes in front and which
        // button has the focus there ("editor process: question: <text> | focus: <button>"),
        // each Return the window system delivers ("editor process: Return press at <time>",
        // "... release at <time>", the window system's time in ms, with " marked" for
        // Qt's auto-repeat mark), and each answer
        // ("editor process: answered <0 Cancel, 1 OK, 2 NO> | <text>").
        bool replaceFactoryQuestions = false;
        // On X: the editor's connection is set back to repeat a held key as
        // release/press pairs, after the editor asked for presses alone.
        bool xRepeatPairs = false;
    };
    // Starts it with DA1_HOME = home.
    EditorProcess(const QString& home, Once once);
    explicit EditorProcess(const Options& options);
    ~EditorProcess();  // killed if still running
    EditorProcess(const EditorProcess&) = delete;
    EditorProcess& operator=(const EditorProcess&) = delete;

    // Until it has ended; false when it still runs after the cap.
    bool waitForEnd(int capMs = 60000);
    // Until its event loop runs (it printed so) or it has ended; false when neither
    // came within the cap.
    bool waitUntilRunning(int capMs = 60000);
    // Until it catches SIGTERM (its start-up set up the quit on signals; the quit runs
    // once its event loop does) or it has ended: for the product program, which prints
    // nothing on the way.
    bool waitUntilItQuitsOnSignals(int capMs = 60000);
    // Until done() holds, its output read meanwhile, or it has ended; false when
    // neither came in time.
    bool waitUntil(const std::function<bool()>& done, int capMs);
    // Until its stderr holds `text` or it has ended; false when neither came in time.
    bool waitForError(const QString& text, int capMs = 60000);
    // The same for its stdout.
    bool waitForOutput(const QString& text, int capMs = 60000);
    QString output();
    bool running() const { return m_running; }
    // Ended on its own with this status (-1: still running, or ended by a signal).
    int exitStatus() const;
    QString errorOutput();
    qint64 pid() const { return m_process.processId(); }
    // SIGTERM, as at logout.
    void terminate() { m_process.terminate(); }
    // Ends it at once, as a crash or `kill -9` does: nothing of its shutdown runs.
    void kill();

private:
    void readOutput();
    QProcess m_process;
    // The product program where the user nobody can reach it (see Options::notRoot).
    std::unique_ptr<QTemporaryDir> m_reachable;
    QString m_output;
    QString m_errors;
    bool m_running = false;
};

// main(): when this process was started as an EditorProcess, runs the editor and
// gives its exit code; otherwise nothing.
std::optional<int> runAsEditorProcess(int argc, char** argv);

}  // namespace apptest
