// A held key on X: the editor asks the X server to repeat it with presses alone, so
// that no release of a repeat pair can end its note early, and a held Return presses
// one button whatever form the server repeats it in. The other tests run offscreen,
// where X is never asked; these start an X server of their own (Xvfb) and the editor
// on it, through the real start-up.
#include <gtest/gtest.h>

#include <QProcess>
#include <QStringList>
#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <csignal>
#include <sys/types.h>

#include "EditorProcess.h"
#include "XKeyboard.h"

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

namespace {

// The lines the editor process said after the first one that holds `from`.
QStringList linesAfter(const QString& output, const QString& from) {
    const QStringList lines = output.split(QLatin1Char('\n'));
    qsizetype i = 0;
    while (i < lines.size() && !lines[i].contains(from)) ++i;
    return i < lines.size() ? lines.mid(i + 1) : QStringList();
}

qsizetype count(const QStringList& lines, const QString& text) {
    return std::count_if(lines.begin(), lines.end(), [&](const QString& l) { return l.contains(text); });
}

// The time of the last Return the editor process told of, when that was a `kind`
// ("press" or "release").
std::optional<unsigned long> lastReturn(const QString& output, const QString& kind) {
    const QStringList returns = output.split(QLatin1Char('\n')).filter(QStringLiteral("editor process: Return "));
    if (returns.isEmpty()) return std::nullopt;
    const QString prefix = QStringLiteral("editor process: Return %1 at ").arg(kind);
    const QString& last = returns.last();
    if (!last.startsWith(prefix)) return std::nullopt;
    bool ok = false;
    const unsigned long time = last.mid(prefix.size()).section(QLatin1Char(' '), 0, 0).toULong(&ok);
    return ok ? std::optional<unsigned long>(time) : std::nullopt;
}

// An X server of the test's own, and the editor on it with the first of Replace
// Factory's questions in front (call start() under ASSERT_NO_FATAL_FAILURE).
struct OnTheQuestions {
    XServer x;
    QTemporaryDir home;
    std::optional<apptest::EditorProcess> editor;

    void start(bool repeatPairs = false) {
        ASSERT_FALSE(x.display().isEmpty()) << x.errors().toStdString();
        editor.emplace(apptest::EditorProcess::Options{.home = home.path(),
                                                       .xDisplay = x.display(),
                                                       .replaceFactoryQuestions = true,
                                                       .xRepeatPairs = repeatPairs});
        ASSERT_TRUE(editor->waitForOutput(QStringLiteral("question: Factory Programs 500 to 999")))
            << editor->output().toStdString() << editor->errorOutput().toStdString();
    }
};

}  // namespace

// Return held through the X server itself (XTest), long enough for the server to repeat
// it, on a question whose OK opens a second question: one answer. The second question
// opens with the focus on Cancel and takes none of the repeats, in both forms X repeats
// a key in (presses alone, as the editor asks for, and release/press pairs), also when
// the editor takes the whole of it late, as on a busy machine (the server then gives
// every repeat to the first question's window); a Return pressed afresh there answers it.
TEST(KeyRepeatOnX, AReturnHeldThroughTheServerPressesOneButton) {
#if !DA1_TEST_X11 || !DA1_TEST_XTEST
    GTEST_SKIP() << "built without X or XTest";
#endif
    const QString first = QStringLiteral("question: Factory Programs 500 to 999");
    const QString second = QStringLiteral("question: Send Banks to Vavede DA-1?");
    const QString press = QStringLiteral("editor process: Return press");
    struct Held {
        bool pairs;
        bool late;  // the editor stopped while the key is held
    };
    for (const Held h : {Held{false, false}, Held{true, false}, Held{false, true}}) {
        const bool pairs = h.pairs;
        SCOPED_TRACE(std::string(pairs ? "repeated as release/press pairs" : "repeated as presses alone") +
                     (h.late ? ", taken late" : ""));
        OnTheQuestions on;
        ASSERT_NO_FATAL_FAILURE(on.start(pairs));
        const QString& display = on.x.display();
        apptest::EditorProcess& editor = *on.editor;
        const QStringList opened = editor.output().split(QLatin1Char('\n')).filter(first);
        EXPECT_TRUE(!opened.isEmpty() && opened.first().endsWith(QStringLiteral("| focus: &Cancel")))
            << opened.join(QLatin1Char('\n')).toStdString();
        if (h.late) {
            ASSERT_EQ(::kill(pid_t(editor.pid()), SIGSTOP), 0);
        }
        const std::optional<unsigned long> beforePress = apptest::xServerTime(display);
        ASSERT_TRUE(apptest::xReturnKey(display, true));
        // Held until the server's repeats have reached the second question a few times,
        // or what they did instead is plain; by a late editor, until the server has made
        // a good many (the delay before the first and 25 more at X's usual rate).
        editor.waitUntil(
            [&] {
                if (h.late) {
                    const std::optional<unsigned long> now = apptest::xServerTime(display);
                    return !beforePress || (now && *now > *beforePress + 660 + 25 * 40);
                }
                const QString out = editor.output();
                return count(linesAfter(out, second), press) >= 4 || count(linesAfter(out, first), press) >= 30;
            },
            30000);
        // The release, told from the releases of repeat pairs by its time: the server
        // stamps it at or after the time it had just before.
        const std::optional<unsigned long> beforeRelease = apptest::xServerTime(display);
        const bool releasedKey = apptest::xReturnKey(display, false);
        const std::optional<unsigned long> afterRelease = apptest::xServerTime(display);
        if (h.late) {
            ASSERT_EQ(::kill(pid_t(editor.pid()), SIGCONT), 0);
        }
        ASSERT_TRUE(beforePress && beforeRelease && releasedKey && afterRelease);
        std::optional<unsigned long> released;
        ASSERT_TRUE(editor.waitUntil(
            [&] {
                released = lastReturn(editor.output(), QStringLiteral("release"));
                return released && *released >= *beforeRelease && editor.output().contains(second);
            },
            30000))
            << editor.output().toStdString();
        const QString out = editor.output();
        const QStringList held = linesAfter(out, first);
        EXPECT_GE(count(held, press), 5) << "the server did not repeat the key:\n" << out.toStdString();
        if (pairs) {
            EXPECT_GE(count(held, QStringLiteral("Return release")), 2) << out.toStdString();
        }
        EXPECT_EQ(count(held, QStringLiteral("answered")), 1) << out.toStdString();
        EXPECT_TRUE(out.contains(QStringLiteral("answered 1"))) << out.toStdString();
        const QStringList secondOpened = out.split(QLatin1Char('\n')).filter(second);
        EXPECT_TRUE(!secondOpened.isEmpty() && secondOpened.first().endsWith(QStringLiteral("| focus: &Cancel")))
            << out.toStdString();
        // The next Return goes down in the second question: it answers it. Pressed once
        // the server's clock has moved past the release, or it could be stamped with the
        // release's time, as the two halves of a repeat pair are.
        ASSERT_TRUE(editor.waitUntil(
            [&] {
                const std::optional<unsigned long> now = apptest::xServerTime(display);
                return now && *now > *afterRelease;
            },
            30000));
        ASSERT_TRUE(apptest::xReturnKey(display, true));
        ASSERT_TRUE(apptest::xReturnKey(display, false));
        EXPECT_TRUE(editor.waitUntil(
            [&] { return count(linesAfter(editor.output(), second), QStringLiteral("answered 1")) == 1; }, 30000))
            << editor.output().toStdString();
        editor.kill();
    }
}

// Two Return taps through the X server, one on each question, the first one's release
// lost: it reaches no window of ours (here a grab of the test's takes it; in use it
// comes while the second question takes over the keyboard). Each tap answers its own
// question, however soon or late the second comes: sooner than X's repeat delay, within
// the time a held key goes without a repeat, or seconds later. Also when the editor
// takes both taps late, as on a busy machine: the server then gives the second to the
// first question's window, which the editor closes only after. And where the second
// tap's press is lost too, by its release alone: at the second question, or, taken
// late, at the first question's window.
TEST(KeyRepeatOnX, TwoTapsAnswerTwoQuestionsThoughTheFirstReleaseIsLost) {
#if !DA1_TEST_X11 || !DA1_TEST_XTEST
    GTEST_SKIP() << "built without X or XTest";
#endif
    const QString first = QStringLiteral("question: Factory Programs 500 to 999");
    const QString second = QStringLiteral("question: Send Banks to Vavede DA-1?");
    enum class SecondPress { Seen, Lost, LostAtTheSecondQuestion };
    struct Taps {
        int gapMs;
        bool late;  // the editor stopped while the taps are made
        SecondPress press = SecondPress::Seen;
    };
    for (const Taps taps : {Taps{100, false}, Taps{156, false}, Taps{680, false}, Taps{760, false}, Taps{840, false},
                            Taps{2000, false}, Taps{100, true}, Taps{760, true}, Taps{2000, true},
                            Taps{0, false, SecondPress::LostAtTheSecondQuestion},
                            Taps{156, true, SecondPress::Lost}}) {
        const bool pressLost = taps.press != SecondPress::Seen;
        SCOPED_TRACE(QStringLiteral("the second tap %1%2%3")
                         .arg(taps.press == SecondPress::LostAtTheSecondQuestion
                                  ? QStringLiteral("once the second question is in front")
                                  : QStringLiteral("%1 ms after the first").arg(taps.gapMs))
                         .arg(pressLost ? QStringLiteral(", its press lost") : QString())
                         .arg(taps.late ? QStringLiteral(", both taken late") : QString())
                         .toStdString());
        OnTheQuestions on;
        ASSERT_NO_FATAL_FAILURE(on.start());
        const QString& display = on.x.display();
        apptest::EditorProcess& editor = *on.editor;
        if (taps.late) {
            ASSERT_EQ(::kill(pid_t(editor.pid()), SIGSTOP), 0);
        }
        bool sent = false;
        if (taps.press == SecondPress::LostAtTheSecondQuestion) {
            sent = apptest::xReturnTap(display, apptest::XTapLoses::Release);
            // The question is told of as it becomes the window with the keyboard.
            ASSERT_TRUE(editor.waitForOutput(second, 30000)) << editor.output().toStdString();
            sent = apptest::xReturnTap(display, apptest::XTapLoses::Press) && sent;
        } else {
            sent = apptest::xReturnTapsLosingTheFirstRelease(display, taps.gapMs, pressLost);
        }
        if (taps.late) {
            ASSERT_EQ(::kill(pid_t(editor.pid()), SIGCONT), 0);
        }
        ASSERT_TRUE(sent);
        const auto returns = [&] {
            return linesAfter(editor.output(), first).filter(QStringLiteral("editor process: Return "));
        };
        // Each answered OK (the second may be answered before its window came in front).
        const QString firstAnswered = QStringLiteral("answered 1 | Factory Programs 500 to 999");
        const QString secondAnswered = QStringLiteral("answered 1 | Send Banks to Vavede DA-1?");
        EXPECT_TRUE(editor.waitUntil(
            [&] {
                const QString out = editor.output();
                return out.contains(firstAnswered) && out.contains(secondAnswered) && returns().size() >= 2;
            },
            30000))
            << editor.output().toStdString();
        EXPECT_EQ(count(linesAfter(editor.output(), first), QStringLiteral("answered")), 2)
            << editor.output().toStdString();
        // The first press came first, and the first release never came: a release seen is
        // the second tap's, stamped by the server at least the gap after the first press.
        // The second press is seen unless it was lost, or the server gave it to the window
        // the second question blocks (answered, but no window of Qt's meets it).
        const QStringList seen = returns();
        const QString pressAt = QStringLiteral("editor process: Return press at ");
        const QString releaseAt = QStringLiteral("editor process: Return release at ");
        const auto timeOf = [](const QString& line, const QString& prefix) {
            return line.mid(prefix.size()).section(QLatin1Char(' '), 0, 0).toULong();
        };
        ASSERT_TRUE(seen.size() >= 2 && seen[0].startsWith(pressAt)) << seen.join(QLatin1Char('\n')).toStdString();
        const unsigned long firstPress = timeOf(seen[0], pressAt);
        for (const QString& line : seen) {
            if (line.startsWith(releaseAt)) {
                EXPECT_GE(timeOf(line, releaseAt), firstPress + static_cast<unsigned long>(taps.gapMs))
                    << "the first release was not lost:\n" << seen.join(QLatin1Char('\n')).toStdString();
            }
        }
        // A press handed on from the window that met it to the question counts once.
        std::set<unsigned long> presses;
        for (const QString& line : seen)
            if (line.startsWith(pressAt)) presses.insert(timeOf(line, pressAt));
        EXPECT_LE(presses.size(), pressLost ? 1u : 2u) << seen.join(QLatin1Char('\n')).toStdString();
        editor.kill();
    }
}

// A Return that the X server gives to a window of the editor that the question blocks
// (the librarian under it, which a window manager, or the server with none, may give
// the keyboard to before the question has it) answers the question: Qt itself would
// hand the keyboard on to the question, and drop the key meanwhile.
TEST(KeyRepeatOnX, AReturnGivenToAWindowTheQuestionBlocksAnswersIt) {
#if !DA1_TEST_X11 || !DA1_TEST_XTEST
    GTEST_SKIP() << "built without X or XTest";
#endif
    OnTheQuestions on;
    ASSERT_NO_FATAL_FAILURE(on.start());
    const QString& display = on.x.display();
    apptest::EditorProcess& editor = *on.editor;
    // Stopped meanwhile, or the editor would hand the keyboard back before the key came.
    ASSERT_EQ(::kill(pid_t(editor.pid()), SIGSTOP), 0);
    const bool focused = apptest::xFocusWindow(display, QStringLiteral("Program Bank Manager"));
    const bool sent = apptest::xReturnKey(display, true) && apptest::xReturnKey(display, false);
    ASSERT_EQ(::kill(pid_t(editor.pid()), SIGCONT), 0);
    ASSERT_TRUE(focused && sent);
    EXPECT_TRUE(editor.waitForOutput(QStringLiteral("answered 1 | Factory Programs 500 to 999"), 30000))
        << editor.output().toStdString();
    editor.kill();
}
