/*
 * Runs the editor as a child process for tests, with the two sides joined by environment
 * variables. The parent side, EditorProcess, builds the child's environment from its Options. It
 * limits file size or drops to the user nobody in the forked child, starts this program or another
 * program file, and collects stdout and stderr while it waits for text, a SIGTERM handler or the
 * end. The child side, runAsEditorProcess, reads the variables back into this file's globals,
 * installs the box answerer and a first-loop-turn routine, and runs the real start-up. That
 * routine prints the running line the parent waits for, then ends, quits or opens the librarian's
 * questions as the mode says.
 */
#include "EditorProcess.h"

#include <QCoreApplication>
#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMessageBox>
#include <QProcessEnvironment>
#include <QTimer>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <thread>
#include <grp.h>
#include <sys/resource.h>
#include <unistd.h>

#include "Rig.h"
#include "XKeyboard.h"
#include "app/Startup.h"
#include "banks/librarian/win/MBANK.h"
#include "core/Declaration_Module.h"
#include "midi/MIDI_IO_Core.h"
#include "midi/MIDI_Module.h"
#include "midi/MIDI_OSX_Module.h"
#include "midi/MidiOutQueue.h"
#include "platform/midi/LoopbackMidi.h"
#include "ui/toolkit/Dialogs.h"
#include "ui/toolkit/Seams.h"

namespace apptest {
namespace {

// Variable names and stdout lines that both the parent and the child take from here, so each side
// matches what the other writes.
constexpr const char* kModeVariable = "DA1_TEST_EDITOR_PROCESS";
constexpr const char* kRunningLine = "editor process: event loop running";
constexpr const char* kF7StallsVariable = "DA1_TEST_CLOSING_F7_STALLS";
constexpr const char* kRealMidiVariable = "DA1_TEST_REAL_MIDI";
constexpr const char* kXRepeatLine = "editor process: X repeats held keys with presses only: ";
constexpr const char* kQuestionsVariable = "DA1_TEST_REPLACE_FACTORY_QUESTIONS";
constexpr const char* kXPairsVariable = "DA1_TEST_X_REPEAT_PAIRS";

// Set in the child by runAsEditorProcess before start-up; read by whenTheLoopRuns and answer.
EditorProcess::Once g_once = EditorProcess::Once::Runs;
bool g_closingF7Stalls = false;
bool g_questions = false;

void say(const QString& line) {
    std::printf("editor process: %s\n", qPrintable(line));
    std::fflush(stdout);
}

// See Options::replaceFactoryQuestions: what the questions' windows get and do.
class QuestionWatch final : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* target, QEvent* e) override {
        // A key is met first at its window, as the window system delivers it.
        if ((e->type() == QEvent::KeyPress || e->type() == QEvent::KeyRelease) && target->isWindowType()) {
            const auto* key = static_cast<QKeyEvent*>(e);
            if (key->key() == Qt::Key_Return)
                say(QStringLiteral("Return %1 at %2%3")
                        .arg(e->type() == QEvent::KeyPress ? QStringLiteral("press") : QStringLiteral("release"))
                        .arg(key->timestamp())
                        .arg(key->isAutoRepeat() ? QStringLiteral(" marked") : QString()));
        }
        // On activation a question reports its label and the button holding the focus; on hiding
        // it reports what Declaration_Module::OKSelect holds at that moment.
        auto* box = qobject_cast<QuestionBox*>(target);
        if (box && e->type() == QEvent::WindowActivate) {
            auto* focus = qobject_cast<QAbstractButton*>(box->focusWidget());
            say(QStringLiteral("question: %1 | focus: %2").arg(box->Label->text(), focus ? focus->text() : QString()));
        }
        if (box && e->type() == QEvent::Hide)
            say(QStringLiteral("answered %1 | %2").arg(Declaration_Module::OKSelect).arg(box->Label->text()));
        return false;
    }
};

// Retries every 20 ms until the main window exists and start-up has finished, since the shortcut
// and menus below need both.
void openReplaceFactory() {
    EditX* window = EditX::instance();
    if (!window || !App::instance() || App::instance()->startUpPending()) {
        QTimer::singleShot(20, openReplaceFactory);
        return;
    }
    // On the application object, the filter sees key events and the question boxes' events before
    // their targets do.
    qApp->installEventFilter(new QuestionWatch(qApp));
    if (qEnvironmentVariableIsSet(kXPairsVariable) && !setXRepeatsWithPressesOnly(false))
        say(QStringLiteral("X repeats could not be set to pairs"));
    Rig::activate(window);
    // The shortcut typed into the main window is expected to open the librarian; waitFor checks
    // that it exists and shows before its menu is used.
    Rig::type(QKeySequence(Qt::CTRL | Qt::Key_L));
    if (!waitFor([] { return MBANK::exists() && MBANK::MBANK()->isVisible(); })) {
        say(QStringLiteral("no librarian"));
        return;
    }
    Rig::activate(MBANK::MBANK());
    if (!Rig::chooseMenuItem(MBANK::MBANK(), QStringLiteral("FileReplaceFactory"))) say(QStringLiteral("no menu item"));
}

void quitByMenu() {
    EditX* window = EditX::instance();
    if (!window) return;
    Rig::activate(window);
    if (!Rig::chooseMenuItem(window, QStringLiteral("FileQuit")))
        std::fprintf(stderr, "editor process: no File > Quit\n");
}

// See Options::closingF7Stalls.
void quitInsideALongMessage() {
    // Polls in 20 ms steps until start-up is done, the MIDI client exists and the interface search
    // timer has stopped, so the message goes out after the search.
    const bool midiUp = App::instance() && !App::instance()->startUpPending() && MIDI_OSX_Module::client &&
                        !MIDI_IO_Core::instance().SearchForIF.isActive();
    if (!midiUp) {
        QTimer::singleShot(20, quitInsideALongMessage);
        return;
    }
    MidiOutQueue::Port stalled;
    stalled.isOpen = [] { return true; };
    // Every part but a lone F7 is taken at once; on the F7 the call never returns, which leaves
    // the queue stuck with the message still open.
    stalled.send = [](const QByteArray& bytes, bool) {
        if (bytes == QByteArray(1, '\xF7'))
            for (;;) std::this_thread::sleep_for(std::chrono::hours(1));
        return true;
    };
    MidiOutQueue::instance().setPort(std::move(stalled));
    static int update = 0;
    {
        // Every part is queued inside one OwnerScope on the address of the same static variable.
        MidiOutQueue::OwnerScope owner(&update);
        const QByteArray message = char(0xF0) + QByteArray(30000, '\x23') + char(0xF7);  // some ten seconds
        // The message is 30002 bytes: F0, 30000 data bytes and F7. In 300-byte steps that makes
        // 101 parts, and the last holds just the final data byte and the F7.
        for (qsizetype at = 0; at < message.size(); at += 300) MIDI_Module::Send_sysex(message.mid(at, 300));
    }
    std::fprintf(stderr, "editor process: quitting inside a long message\n");
    std::fflush(stderr);
    quitByMenu();
}

// Run as the application object is made: its first turn of the event loop comes after
// the start-up has shown the window.
void whenTheLoopRuns() {
    // Deferred to the loop's first turn, because a pre-routine runs while the application object
    // is being built, before start-up shows the window.
    QTimer::singleShot(0, [] {
        std::printf("%s\n", kRunningLine);
        if (const std::optional<bool> presses = xRepeatsWithPressesOnly())
            std::printf("%s%s\n", kXRepeatLine, *presses ? "yes" : "no");
        std::fflush(stdout);
        // Raised only after the running line is flushed, so the parent has it before the process
        // ends.
        if (g_once == EditorProcess::Once::EndsBySignal) std::raise(SIGTERM);
        if (g_once == EditorProcess::Once::QuitsByMenu) g_closingF7Stalls ? quitInsideALongMessage() : quitByMenu();
        if (g_questions) openReplaceFactory();
    });
}

// Every box is printed; the exit question is answered Yes, the one that names failed
// saves at a menu's quit is left waiting, and any other is closed.
void answer(QDialog& box) {
    // In the questions mode a question box really runs modally and waits for the keys the test
    // sends.
    if (g_questions && qobject_cast<QuestionBox*>(&box)) {
        box.exec();
        return;
    }
    const auto* message = qobject_cast<QMessageBox*>(&box);
    std::fprintf(stderr, "box: %s\n", message ? qPrintable(message->text()) : "(not a message)");
    std::fflush(stderr);
    // Only in the quit mode: a message with a Yes button gets Yes, and the one about saves that
    // failed at exit runs modally and waits, since nobody answers it. Every other box is accepted
    // at once.
    if (g_once == EditorProcess::Once::QuitsByMenu && message) {
        if (QAbstractButton* yes = message->button(QMessageBox::Yes)) {
            yes->click();
            return;
        }
        if (message->text().contains(QLatin1String("could not be saved at exit"))) {
            box.exec();
            return;
        }
    }
    box.accept();
}

}  // namespace

EditorProcess::EditorProcess(const QString& home, Once once) : EditorProcess(Options{.once = once, .home = home}) {}

EditorProcess::EditorProcess(const Options& options) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Indexed by Once's order, so Runs, EndsBySignal and QuitsByMenu give the words that
    // runAsEditorProcess parses back.
    const char* mode[] = {"runs", "ends", "quits"};
    env.insert(QString::fromLatin1(kModeVariable), QString::fromLatin1(mode[int(options.once)]));
    // Each flag is set or removed, never inherited from the test's own environment, so a variable
    // left from an outer run cannot switch a mode on.
    if (options.closingF7Stalls) env.insert(QString::fromLatin1(kF7StallsVariable), QStringLiteral("1"));
    else env.remove(QString::fromLatin1(kF7StallsVariable));
    if (options.realMidi) env.insert(QString::fromLatin1(kRealMidiVariable), QStringLiteral("1"));
    else env.remove(QString::fromLatin1(kRealMidiVariable));
    if (options.replaceFactoryQuestions) env.insert(QString::fromLatin1(kQuestionsVariable), QStringLiteral("1"));
    else env.remove(QString::fromLatin1(kQuestionsVariable));
    if (options.xRepeatPairs) env.insert(QString::fromLatin1(kXPairsVariable), QStringLiteral("1"));
    else env.remove(QString::fromLatin1(kXPairsVariable));
    if (options.home.isEmpty()) env.remove(QStringLiteral("DA1_HOME"));
    else env.insert(QStringLiteral("DA1_HOME"), options.home);
    // Both variables point at configHome when it is given; otherwise both are inherited.
    if (!options.configHome.isEmpty()) {
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), options.configHome);
        env.insert(QStringLiteral("HOME"), options.configHome);
    }
    if (!options.xDisplay.isEmpty()) {
        env.insert(QStringLiteral("DISPLAY"), options.xDisplay);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    }
    // The product program looks for a JACK server: none has this name.
    env.insert(QStringLiteral("JACK_DEFAULT_SERVER"), QStringLiteral("da1-editor-process-none"));
    m_process.setProcessEnvironment(env);
    // Runs in the forked child before exec; the lambda captures copies of the two flags, not this
    // object.
    m_process.setChildProcessModifier([diskFull = options.diskFull, notRoot = options.notRoot] {
        if (diskFull) {
            // Writes past the limit fail with EFBIG; the signal they raise is ignored
            // (an ignored signal stays ignored across exec).
            std::signal(SIGXFSZ, SIG_IGN);
            rlimit limit{};
            ::getrlimit(RLIMIT_FSIZE, &limit);
            // Only the soft limit drops to zero; the hard limit is left as it was.
            limit.rlim_cur = 0;
            ::setrlimit(RLIMIT_FSIZE, &limit);
        }
        if (notRoot && ::geteuid() == 0) {
            constexpr uid_t nobody = 65534;
            // Supplementary groups, then group, then user: once the user ID is dropped the other
            // two can no longer be changed. Any failure ends the child at once instead of running
            // it as root.
            if (::setgroups(0, nullptr) != 0 || ::setgid(nobody) != 0 || ::setuid(nobody) != 0) ::_exit(126);
        }
    });
    // This program, found without an application object (between two tests there is none).
    const QString self = QFile::symLinkTarget(QStringLiteral("/proc/self/exe"));
    QString program = options.program.isEmpty() ? self : options.program;
    if (options.notRoot && ::geteuid() == 0) {
        // The build may lie in a folder only its owner enters (a clone in mktemp -d): the
        // user nobody runs a link to the program, or a copy, from a folder anyone enters.
        m_reachable = std::make_unique<QTemporaryDir>();
        const QString reachable = m_reachable->filePath(QStringLiteral("da1editor"));
        // Owner has full rights; group and others may read and enter, so the user nobody can reach
        // the link inside.
        QFile::setPermissions(m_reachable->path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                       QFile::ReadOther | QFile::ExeOther | QFile::ReadGroup |
                                                       QFile::ExeGroup);
        // A hard link is tried first and a copy when it fails; if both fail the original path is
        // kept.
        if (::link(QFile::encodeName(program).constData(), QFile::encodeName(reachable).constData()) == 0 ||
            QFile::copy(program, reachable))
            program = reachable;
    }
    m_process.start(program, {});
}

EditorProcess::~EditorProcess() {
    if (m_process.state() != QProcess::NotRunning) kill();
}

void EditorProcess::readOutput() {
    m_output += QString::fromLocal8Bit(m_process.readAllStandardOutput());
    m_errors += QString::fromLocal8Bit(m_process.readAllStandardError());
    // Sticky: once the running line has been seen it stays true.
    m_running = m_running || m_output.contains(QLatin1String(kRunningLine));
}

bool EditorProcess::waitUntil(const std::function<bool()>& done, int capMs) {
    QElapsedTimer t;
    t.start();
    // Output is read before each test of done(), and each wait for more lasts at most 100 ms, so
    // the cap is checked often.
    for (readOutput(); !done() && m_process.state() != QProcess::NotRunning && t.elapsed() < capMs; readOutput())
        m_process.waitForReadyRead(100);
    // A process that has ended counts as true too; the caller tells the two cases apart.
    return done() || m_process.state() == QProcess::NotRunning;
}

bool EditorProcess::waitForEnd(int capMs) {
    QElapsedTimer t;
    t.start();
    while (m_process.state() != QProcess::NotRunning && t.elapsed() < capMs) m_process.waitForFinished(100);
    // Drains whatever the process wrote before it ended.
    readOutput();
    return m_process.state() == QProcess::NotRunning;
}

bool EditorProcess::waitUntilRunning(int capMs) {
    return waitUntil([this] { return m_running; }, capMs);
}

bool EditorProcess::waitUntilItQuitsOnSignals(int capMs) {
    // Not before the program is exec'd: the child forked from this test process takes
    // its signals as this process does until then.
    m_process.waitForStarted(capMs);
    const QString status = QStringLiteral("/proc/%1/status").arg(pid());
    return waitUntil(
        [&] {
            QFile f(status);
            // A status file that can't be opened, not there yet or gone already, counts as not
            // yet.
            if (!f.open(QIODevice::ReadOnly)) return false;
            for (const QByteArray& line : f.readAll().split('\n'))
                if (line.startsWith("SigCgt:"))
                    return ((line.mid(7).trimmed().toULongLong(nullptr, 16) >> (SIGTERM - 1)) & 1) != 0;
            return false;
        },
        capMs);
}

bool EditorProcess::waitForError(const QString& text, int capMs) {
    return waitUntil([&] { return m_errors.contains(text); }, capMs);
}

bool EditorProcess::waitForOutput(const QString& text, int capMs) {
    return waitUntil([&] { return m_output.contains(text); }, capMs);
}

QString EditorProcess::output() {
    readOutput();
    return m_output;
}

int EditorProcess::exitStatus() const {
    // Gives -1 both while running and after an end by a signal or crash; only a normal exit gives
    // its code.
    if (m_process.state() != QProcess::NotRunning || m_process.exitStatus() != QProcess::NormalExit) return -1;
    return m_process.exitCode();
}

QString EditorProcess::errorOutput() {
    readOutput();
    return m_errors;
}

void EditorProcess::kill() {
    m_process.kill();
    // The wait has no limit: SIGKILL can't be caught, so the end always comes.
    m_process.waitForFinished(-1);
    readOutput();
}

std::optional<int> runAsEditorProcess(int argc, char** argv) {
    const QByteArray mode = qgetenv(kModeVariable);
    // Without the mode variable this is an ordinary test run, and main goes on as usual.
    if (mode.isEmpty()) return std::nullopt;
    using Once = EditorProcess::Once;
    // Any word but "ends" or "quits" counts as Runs.
    g_once = mode == "ends" ? Once::EndsBySignal : mode == "quits" ? Once::QuitsByMenu : Once::Runs;
    g_closingF7Stalls = qEnvironmentVariableIsSet(kF7StallsVariable);
    g_questions = qEnvironmentVariableIsSet(kQuestionsVariable);
    if (!qEnvironmentVariableIsSet(kRealMidiVariable))
        MIDI_OSX_Module::SetPlatform(LoopbackMidi::createCoreMidiClient);  // no MIDI system here
    // Boxes go through answer by way of the toolkit's modal runner.
    toolkit::setModalRunner(answer);
    // Registered before Startup::run creates the application object, which calls the routine while
    // it is being built.
    qAddPreRoutine(whenTheLoopRuns);
    return Startup::run(argc, argv);
}

}  // namespace apptest
