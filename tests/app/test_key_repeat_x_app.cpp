// A held key on X: the editor asks the X server to repeat it with presses alone, so
// that no release of a repeat pair can end its note early. The other tests run
// offscreen, where X is never asked; this one starts an X server of its own (Xvfb)
// and the editor on it, through the real start-up.
#include <gtest/gtest.h>

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "EditorProcess.h"

namespace {

// Xvfb on the first free display, which it names on its stdout once it takes clients.
class XServer {
public:
    XServer() {
        const QString program = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (program.isEmpty()) return;
        m_process.start(program, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"),
                                  QStringLiteral("tcp"), QStringLiteral("-screen"), QStringLiteral("0"),
                                  QStringLiteral("1024x768x24")});
        QByteArray out;
        while (!out.contains('\n') && m_process.state() != QProcess::NotRunning && m_process.waitForReadyRead(60000))
            out += m_process.readAllStandardOutput();
        bool ok = false;
        const int number = out.trimmed().toInt(&ok);
        if (ok) m_display = QStringLiteral(":%1").arg(number);
    }
    ~XServer() {
        m_process.terminate();
        if (!m_process.waitForFinished(10000)) m_process.kill();
        m_process.waitForFinished();
    }
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;
    // ":N", or empty when it did not start.
    QString display() const { return m_display; }
    QString errors() { return QString::fromLocal8Bit(m_process.readAllStandardError()); }

private:
    QProcess m_process;
    QString m_display;
};

}  // namespace

TEST(KeyRepeatOnX, TheEditorAsksXToRepeatHeldKeysWithPressesOnly) {
#if !DA1_TEST_X11
    GTEST_SKIP() << "built without X";
#endif
    ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty())
        << "Xvfb is missing (scripts/deps installs it)";
    XServer x;
    ASSERT_FALSE(x.display().isEmpty()) << x.errors().toStdString();
    QTemporaryDir home;
    apptest::EditorProcess editor(apptest::EditorProcess::Options{.home = home.path(), .xDisplay = x.display()});
    ASSERT_TRUE(editor.waitUntilRunning()) << editor.errorOutput().toStdString();
    const QString line = QStringLiteral("editor process: X repeats held keys with presses only: ");
    ASSERT_TRUE(editor.waitForOutput(line)) << "not on X:\n" << editor.output().toStdString();
    EXPECT_TRUE(editor.output().contains(line + QStringLiteral("yes"))) << editor.output().toStdString();
    editor.kill();  // the window system's side of a quit is not what is tested here
}
