#include "EditorProcess.h"

#include <QCoreApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QMessageBox>
#include <QProcessEnvironment>
#include <QTimer>
#include <csignal>
#include <cstdio>

#include "app/Startup.h"
#include "midi/MIDI_OSX_Module.h"
#include "platform/midi/LoopbackMidi.h"
#include "ui/toolkit/Seams.h"

namespace apptest {
namespace {

constexpr const char* kModeVariable = "DA1_TEST_EDITOR_PROCESS";
constexpr const char* kRunningLine = "editor process: event loop running";

bool g_endsBySignal = false;

// Run as the application object is made: its first turn of the event loop comes after
// the start-up has shown the window.
void whenTheLoopRuns() {
    QTimer::singleShot(0, [] {
        std::printf("%s\n", kRunningLine);
        std::fflush(stdout);
        if (g_endsBySignal) std::raise(SIGTERM);
    });
}

}  // namespace

EditorProcess::EditorProcess(const QString& home, Once once) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kModeVariable), once == Once::EndsBySignal ? "ends" : "runs");
    env.insert(QStringLiteral("DA1_HOME"), home);
    m_process.setProcessEnvironment(env);
    // This program, found without an application object (between two tests there is none).
    m_process.start(QFile::symLinkTarget(QStringLiteral("/proc/self/exe")), {});
}

EditorProcess::~EditorProcess() {
    if (m_process.state() != QProcess::NotRunning) kill();
}

void EditorProcess::readOutput() {
    m_output += QString::fromLocal8Bit(m_process.readAllStandardOutput());
    m_errors += QString::fromLocal8Bit(m_process.readAllStandardError());
    m_running = m_running || m_output.contains(QLatin1String(kRunningLine));
}

bool EditorProcess::waitForEnd(int capMs) {
    QElapsedTimer t;
    t.start();
    while (m_process.state() != QProcess::NotRunning && t.elapsed() < capMs) m_process.waitForFinished(100);
    readOutput();
    return m_process.state() == QProcess::NotRunning;
}

bool EditorProcess::waitUntilRunning(int capMs) {
    QElapsedTimer t;
    t.start();
    for (readOutput(); !m_running && m_process.state() != QProcess::NotRunning && t.elapsed() < capMs; readOutput())
        m_process.waitForReadyRead(100);
    return m_running || m_process.state() == QProcess::NotRunning;
}

int EditorProcess::exitStatus() const {
    if (m_process.state() != QProcess::NotRunning || m_process.exitStatus() != QProcess::NormalExit) return -1;
    return m_process.exitCode();
}

QString EditorProcess::errorOutput() {
    readOutput();
    return m_errors;
}

void EditorProcess::kill() {
    m_process.kill();
    m_process.waitForFinished(-1);
    readOutput();
}

std::optional<int> runAsEditorProcess(int argc, char** argv) {
    const QByteArray mode = qgetenv(kModeVariable);
    if (mode.isEmpty()) return std::nullopt;
    g_endsBySignal = mode == "ends";
    MIDI_OSX_Module::SetPlatform(LoopbackMidi::createCoreMidiClient);  // no MIDI system here
    toolkit::setModalRunner([](QDialog& box) {
        const auto* message = qobject_cast<QMessageBox*>(&box);
        std::fprintf(stderr, "box: %s\n", message ? qPrintable(message->text()) : "(not a message)");
        std::fflush(stderr);
        box.accept();
    });
    qAddPreRoutine(whenTheLoopRuns);
    return Startup::run(argc, argv);
}

}  // namespace apptest
