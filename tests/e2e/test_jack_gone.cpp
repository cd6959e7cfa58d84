// A JACK server that ends, or stops answering (SIGSTOP), under the running editor: at
// the start (before the launch, between the MIDI service check and the MIDI start) and
// at the quit's MIDI close. The editor stays up and answering, off-line, and the quit
// writes every file it keeps, ends within its bound and lets go of its folder.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <cstdio>
#include <memory>

#include "InstrumentProgram.h"
#include "JackCrowd.h"
#include "JackPeer.h"
#include "JackServer.h"
#include "midi/MIDI_IO_Core.h"
#include "midi/MIDI_Module.h"
#include "platform/FolderLock.h"
#include "platform/midi/JackGuard.h"
#include "support/FreshProcess.h"
#include "support/MidiStop.h"

namespace {

// What the editor keeps, with the windows that keep files of their own open.
const char* const kKeptFiles[] = {
    "vekdsipas.ini",  "tembrolt.ini",  "vorn_user.dat", "vorn_factory.dat",
    "da1lib.ini",     "da1fltlib.ini", "da1arplib.ini", "da1seqlib.ini",
    "da1phan.ini",    "Preferences/Vorn Editor/soundGen.prfn",
    "Preferences/Vorn Editor/soundMorph.prfn",           "Preferences/Vorn Editor/soundPad.prfn",
};

// The quit, from the moment it is under way: the program ends within the bounds of
// its waits (a call the server leaves unanswered is given up after 5 s), normally and
// with status 0.
void expectTheQuitEnds(QProcess& editor, e2e::JackServer& server, const QElapsedTimer& quit) {
    // It may have ended already, seen while its last line was read: waitForFinished()
    // then says false.
    const bool finished = editor.state() == QProcess::NotRunning || editor.waitForFinished(60000);
    server.resume();
    ASSERT_TRUE(finished) << "the quit did not end";
    EXPECT_LT(quit.elapsed(), 10000);
    EXPECT_EQ(editor.exitStatus(), QProcess::NormalExit) << "the editor crashed";
    EXPECT_EQ(editor.exitCode(), 0);
}

// The event loop never waits for the server: a stall of its own is under 30 ms, but on a
// machine loaded twice over, running sanitizer builds, up to a couple of hundred (170
// seen, its waits for a CPU left out). A wait for the server is 5 s.
constexpr int kStallBoundMs = 500;
// A quit that waits for no server takes a few hundred milliseconds to the end of main(),
// its waits for a CPU left out; one that waits for the server, 5 s more.
constexpr int kQuitBoundMs = 3000;

// The editor's "started W" and "ended W" (and the W of "stall MS W"): the ms its event
// loop's thread has waited for a CPU so far.
qint64 cpuWaitOf(const QByteArray& line) { return line.mid(line.indexOf(' ') + 1).trimmed().toLongLong(); }

enum class Fault {
    None,
    EndsAfterTheCheck,
    StopsAfterTheCheck,
    StoppedBeforeTheLaunch,
    StoppedAndQuitBeforeTheMidiStart,
    StopsAtTheQuitsMidiClose
};

struct Case {
    const char* name;
    Fault fault;
};

}  // namespace

TEST(JackGone, AServerThatEndsOrStopsCostsNoFileNoCrashAndNoHang) {
    const Case cases[] = {
        {"the server runs throughout", Fault::None},
        {"the server ends between the check and the MIDI start", Fault::EndsAfterTheCheck},
        {"the server stops between the check and the MIDI start", Fault::StopsAfterTheCheck},
        {"the server is stopped when the editor starts", Fault::StoppedBeforeTheLaunch},
        {"the server is stopped and the editor quits before MIDI starts", Fault::StoppedAndQuitBeforeTheMidiStart},
        {"the server stops while the quit closes MIDI", Fault::StopsAtTheQuitsMidiClose},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        e2e::JackServer server(false);
        ASSERT_TRUE(server.start()) << qPrintable(server.failure() + QStringLiteral(":\n") + server.log());
        e2e::InstrumentProgram instrument;
        ASSERT_TRUE(instrument.start({}, &server)) << "the instrument program did not start; the server said:\n"
                                                    << qPrintable(server.log());
        QTemporaryDir home;
        ASSERT_TRUE(home.isValid());
        // The MIDI settings of an earlier run name the instrument's ports: the check
        // opens them ahead.
        {
            QFile settings(home.filePath(QStringLiteral("vekdsipas.ini")));
            ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
            settings.write("-1\n-1\n-1\nvavede da-1:vavede da-1\n\nvavede da-1:vavede da-1\noff\noff\noff\noff\n");
        }

        QProcess editor;
        const bool holdAtCheck = c.fault == Fault::EndsAfterTheCheck || c.fault == Fault::StopsAfterTheCheck;
        const QString hold = holdAtCheck                                             ? QStringLiteral("check")
                             : c.fault == Fault::StopsAtTheQuitsMidiClose         ? QStringLiteral("close")
                             : c.fault == Fault::StoppedAndQuitBeforeTheMidiStart ? QStringLiteral("send")
                                                                                   : QStringLiteral("none");
        const bool stoppedAtLaunch =
            c.fault == Fault::StoppedBeforeTheLaunch || c.fault == Fault::StoppedAndQuitBeforeTheMidiStart;
        if (stoppedAtLaunch) server.pause();
        e2e::startJackEditor(editor, server, home.path(), hold);
        ASSERT_EQ(e2e::readLineOf(editor, 60000), "shown");
        if (c.fault == Fault::StoppedAndQuitBeforeTheMidiStart) {
            // A message sent before MIDI starts does not wait for the service check.
            const QByteArray sent = e2e::readLineOf(editor, 60000);
            ASSERT_TRUE(sent.startsWith("sent ")) << sent.constData();
            EXPECT_LT(sent.mid(5).toInt(), 1000) << "a send waited for the MIDI service";
            // The MIDI service check waits for the server: the quit writes every file
            // without waiting for it, and the files of a run whose MIDI never started are
            // the main settings and the banks.
            const char* const written[] = {"tembrolt.ini", "vorn_user.dat", "vorn_factory.dat"};
            for (const char* name : written) QFile::remove(home.filePath(QString::fromLatin1(name)));
            editor.terminate();
            QElapsedTimer quit;
            quit.start();
            EXPECT_TRUE(e2e::waitUntil(
                [&] {
                    for (const char* name : written)
                        if (!QFile::exists(home.filePath(QString::fromLatin1(name)))) return false;
                    return true;
                },
                30000));
            EXPECT_LT(quit.elapsed(), 3000) << "the files waited for the MIDI service";
            expectTheQuitEnds(editor, server, quit);
            if (HasFatalFailure()) return;
            continue;
        }
        if (holdAtCheck) {
            ASSERT_EQ(e2e::readLineOf(editor, 60000), "checked");
            if (c.fault == Fault::EndsAfterTheCheck) {
                server.stop();
                instrument.kill();
            } else {
                server.pause();
            }
            // Some time passes before the MIDI start, as it does between a server's end
            // and a start that follows it.
            QThread::msleep(200);
            editor.write("go\n");
        }
        // The window answers all along: nothing on the event loop waits for the server.
        const QByteArray stall = e2e::readLineOf(editor, 90000);
        ASSERT_TRUE(stall.startsWith("stall ")) << stall.constData();
        std::printf("      %s: the longest stall of the event loop: %s ms\n", c.name, stall.mid(6).constData());
        EXPECT_LT(stall.mid(6).toInt(), kStallBoundMs);
        const QByteArray started = e2e::readLineOf(editor, 90000);
        ASSERT_TRUE(started.startsWith("started ")) << started.constData();

        // What the start-up read is gone from the folder: the quit writes it all anew.
        for (const char* name : kKeptFiles) QFile::remove(home.filePath(QString::fromLatin1(name)));
        editor.terminate();  // SIGTERM, as at logout
        if (c.fault == Fault::StopsAtTheQuitsMidiClose) {
            ASSERT_EQ(e2e::readLineOf(editor, 60000), "closing");
            server.pause();
            // Its files are written: an editor started now, while this one closes MIDI on
            // a server that does not answer, is not refused its folder.
            QProcess second;
            e2e::startJackEditor(second, server, home.path(), QStringLiteral("none"));
            EXPECT_EQ(e2e::readLineOf(second, 60000), "shown") << "refused while the first closed MIDI";
            second.terminate();
            EXPECT_TRUE(second.waitForFinished(60000));
            EXPECT_EQ(editor.state(), QProcess::Running);
            editor.write("go\n");
        }
        QElapsedTimer quit;
        quit.start();
        if (c.fault != Fault::StopsAtTheQuitsMidiClose) {
            // With the server there, or known to be gone before the quit, nothing waits on
            // it. Until main() returns: the process end after it is the sanitizers' leak
            // check.
            const QByteArray ended = e2e::readLineOf(editor, 60000);
            ASSERT_TRUE(ended.startsWith("ended ")) << ended.constData();
            const qint64 took = quit.elapsed() - (cpuWaitOf(ended) - cpuWaitOf(started));
            std::printf("      %s: the quit took %lld ms to the end of main(), less its waits for a CPU\n", c.name,
                        static_cast<long long>(took));
            EXPECT_LT(took, kQuitBoundMs) << "the quit waited";
        }
        expectTheQuitEnds(editor, server, quit);
        if (HasFatalFailure()) return;
        std::printf("      %s: the quit took %lld ms\n", c.name, static_cast<long long>(quit.elapsed()));
        for (const char* name : kKeptFiles)
            EXPECT_TRUE(QFile::exists(home.filePath(QString::fromLatin1(name)))) << name << " not written at quit";
        FolderLock lock(home.path() + QLatin1Char('/'));
        EXPECT_EQ(lock.take(), FolderLock::Outcome::Held) << "the folder was not let go";
    }
}

// A server that stops while a dump is on its way out, and then another output chosen in
// MIDI Setup: the sender waits for the server, never the window, which answers
// throughout; MIDI goes off-line and the quit ends within its bound.
TEST(JackGone, AServerThatStopsDuringASendLeavesTheWindowAnsweringAsAnotherOutputIsChosen) {
    e2e::JackServer server(false);
    ASSERT_TRUE(server.start()) << qPrintable(server.failure() + QStringLiteral(":\n") + server.log());
    e2e::InstrumentProgram instrument, other;
    ASSERT_TRUE(instrument.start({}, &server)) << qPrintable(server.log());
    ASSERT_TRUE(other.start({QStringLiteral("--name"), QStringLiteral("other synth")}, &server));
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    QProcess editor;
    e2e::startJackEditor(editor, server, home.path(), QStringLiteral("drive"));
    ASSERT_EQ(e2e::readLineOf(editor, 60000), "shown");
    ASSERT_TRUE(e2e::readLineOf(editor, 90000).startsWith("stall "));
    ASSERT_TRUE(e2e::readLineOf(editor, 90000).startsWith("started "));

    editor.write("send\n");
    ASSERT_EQ(e2e::readLineOf(editor, 30000), "sending");
    QThread::msleep(60);
    server.pause();
    // The user's click comes a moment later, once the sender waits for the server.
    QThread::msleep(400);
    editor.write("choose other synth:other synth\n");
    ASSERT_EQ(e2e::readLineOf(editor, 30000), "chosen");
    const QByteArray stall = e2e::readLineOf(editor, 30000);
    const QList<QByteArray> stallSays = stall.split(' ');  // "stall MS W"
    ASSERT_TRUE(stall.startsWith("stall ") && stallSays.size() == 3) << stall.constData();
    std::printf("      the longest stall of the event loop: %s ms\n", stallSays[1].constData());
    EXPECT_LT(stallSays[1].toInt(), kStallBoundMs) << "the window waited for the server";

    // MIDI went off-line as the sender's wait for the server ran out: the quit waits for
    // the server no more.
    editor.terminate();
    QElapsedTimer quit;
    quit.start();
    const QByteArray ended = e2e::readLineOf(editor, 60000);
    ASSERT_TRUE(ended.startsWith("ended ")) << ended.constData();
    const qint64 took = quit.elapsed() - (cpuWaitOf(ended) - stallSays[2].toLongLong());
    std::printf("      the quit took %lld ms to the end of main(), less its waits for a CPU\n",
                static_cast<long long>(took));
    EXPECT_LT(took, kQuitBoundMs) << "the quit waited";
    expectTheQuitEnds(editor, server, quit);
}


// A server that stops while a bank goes out: the program whose dump did not go is named,
// the Transmit window stays with Start to press again, and "Sent!" never shows.
TEST(JackGone, AServerThatStopsDuringABankTransmitLeavesItStoppedWithoutSent) {
    e2e::JackServer server(false);
    ASSERT_TRUE(server.start()) << qPrintable(server.failure() + QStringLiteral(":\n") + server.log());
    e2e::InstrumentProgram instrument;
    ASSERT_TRUE(instrument.start({}, &server)) << qPrintable(server.log());
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    QProcess editor;
    ASSERT_NO_FATAL_FAILURE(e2e::startDrivenEditor(editor, server, home.path()));

    editor.write("bank\n");
    const QByteArray transmitting = e2e::readLineOf(editor, 60000);
    ASSERT_TRUE(transmitting.startsWith("transmitting ")) << transmitting.constData();
    server.stop();
    instrument.kill();
    const QByteArray said = e2e::readLineOf(editor, 130000);
    // "transmit VISIBLE START PROGRESS SENT STATUS"
    const QList<QByteArray> words = said.split(' ');
    ASSERT_TRUE(said.startsWith("transmit ") && words.size() > 5) << said.constData();
    std::printf("      the Transmit window: %s\n", said.constData());
    const int progress = words[3].toInt();
    EXPECT_EQ(words[1], "1") << "the window closed";
    EXPECT_EQ(words[2], "1") << "Start is not enabled";
    EXPECT_EQ(words[4], "0") << "\"Sent!\" showed";
    EXPECT_GE(progress, 2);
    EXPECT_LT(progress, 99);
    EXPECT_EQ(words.mid(5).join(' ').toStdString(),
              QStringLiteral("Program U-1: %1 was not sent.").arg(progress + 1, 2, 10, QLatin1Char('0')).toStdString());

    editor.terminate();
    QElapsedTimer quit;
    quit.start();
    expectTheQuitEnds(editor, server, quit);
}

// A server that ends while the editor idles (the instrument found, nothing under way): its
// end is noticed as the server goes, by libjack's notice, not by a request that runs out
// (an idle editor may have nothing under way that could): MIDI goes off-line with the
// message, and a File > Quit after it waits for no server.
TEST(JackGone, AServerThatEndsWhileTheEditorIdlesIsNoticedAndTheQuitWaitsForNoServer) {
    e2e::JackServer server(false);
    ASSERT_TRUE(server.start()) << qPrintable(server.failure() + QStringLiteral(":\n") + server.log());
    e2e::InstrumentProgram instrument;
    ASSERT_TRUE(instrument.start({}, &server)) << qPrintable(server.log());
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    QProcess editor;
    // As startJackEditor() starts it, with its standard error read here.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DA1_HOME"), home.path());
    server.addTo(env);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    editor.setProcessEnvironment(env);
    editor.start(QStringLiteral(DA1_JACK_EDITOR), {QStringLiteral("--hold"), QStringLiteral("drive")});
    QByteArray said;  // its standard error
    const auto hear = [&] {
        const QByteArray more = editor.readAllStandardError();
        std::fputs(more.constData(), stderr);
        said += more;
    };
    ASSERT_EQ(e2e::readLineOf(editor, 60000), "shown");
    ASSERT_TRUE(e2e::readLineOf(editor, 90000).startsWith("stall "));
    ASSERT_TRUE(e2e::readLineOf(editor, 90000).startsWith("started "));
    hear();
    ASSERT_FALSE(said.contains("off-line")) << "MIDI went off-line with the server running";

    server.stop();  // SIGTERM, and until it has ended
    instrument.kill();
    QElapsedTimer sinceEnd;
    sinceEnd.start();
    const QByteArray offLine = "MIDI is off-line until the editor is started again";
    EXPECT_TRUE(e2e::waitUntil(
        [&] {
            hear();
            return said.contains(offLine);
        },
        60000))
        << "the server's end went unnoticed";
    std::printf("      the message came %lld ms after the server had ended\n",
                static_cast<long long>(sinceEnd.elapsed()));
    // Told by libjack (its notice, or a call that failed), as jackd2's end is: no request ran out.
    EXPECT_TRUE(said.contains("the JACK server has stopped; " + offLine) ||
                said.contains("the JACK server has gone away; " + offLine))
        << said.constData();

    editor.write("quit\n");
    const QByteArray quitting = e2e::readLineOf(editor, 60000);
    ASSERT_TRUE(quitting.startsWith("quitting ")) << quitting.constData();
    QElapsedTimer quit;
    quit.start();
    const QByteArray ended = e2e::readLineOf(editor, 60000);
    ASSERT_TRUE(ended.startsWith("ended ")) << ended.constData();
    const qint64 took = quit.elapsed() - (cpuWaitOf(ended) - cpuWaitOf(quitting));
    std::printf("      the quit took %lld ms to the end of main(), less its waits for a CPU\n",
                static_cast<long long>(took));
    EXPECT_LT(took, kQuitBoundMs) << "the quit waited for the server";
    expectTheQuitEnds(editor, server, quit);
    std::printf("      the quit took %lld ms to the process end\n", static_cast<long long>(quit.elapsed()));
    hear();
}

// The test's own clients of a server that ended: one made before the end goes without a
// crash after another was asked for. libjack frees every client of the process at the
// first open after its server went away, and closing one after that was freed memory. In a
// process of its own: the end of a server leaves libjack's state in the process spent.
TEST(JackGone, TheTestsOwnClientsOfAServerThatEndedGoWithoutACrash) {
    ASSERT_FALSE(e2e::server && e2e::server->ended()) << "the run's JACK server has ended";
    da1test::inFreshProcess([] {
        e2e::JackServer server(false);
        ASSERT_TRUE(server.start()) << qPrintable(server.failure() + QStringLiteral(":\n") + server.log());
        qputenv(e2e::JackServer::pipeWire() ? "PIPEWIRE_REMOTE" : "JACK_DEFAULT_SERVER", server.name().toLocal8Bit());
        auto before = std::make_unique<e2e::JackPeer>("made before the end");
        ASSERT_TRUE(before->ok());
        server.stop();
        ASSERT_TRUE(e2e::waitUntil([] { return e2e::serverGone(); }, 60000)) << "no client was told of the end";
        e2e::JackPeer after("asked for after the end");
        EXPECT_FALSE(after.ok());
        before.reset();
    });
}

// A close of MIDI that meets its bound (here the run's server stops answering while MIDI
// closes, as a loaded machine's can answer after the bound) takes the server as gone for
// that test only: the teardown every test runs waits for what the close left and closes
// it, and the next start in the same process goes on-line, none of the editor's clients
// left over.
TEST(JackGone, ACloseThatMeetsItsBoundLeavesTheNextStartOnLine) {
    ASSERT_FALSE(e2e::server->ended()) << "the run's JACK server has ended";
    const std::string editor = "DA-1 Editor";
    e2e::JackCrowd watch(0, e2e::JackCrowd::Cycles::Run, "close watch");
    ASSERT_TRUE(watch.ok());
    e2e::InstrumentProgram instrument;
    ASSERT_TRUE(instrument.start());
    struct Teardown {
        ~Teardown() {
            e2e::server->resume();
            e2e::leaveRealPorts();
        }
    } teardown;
    const auto startOnline = [] {
        e2e::useRealPorts();
        MIDI_IO_Core::instance().reset();
        MIDI_Module::StartMIDI();
        return e2e::waitUntil([] { return MIDI_IO_Core::instance().StatText == MIDI_IO_Core::kOnline; }, 30000);
    };
    ASSERT_TRUE(startOnline()) << qPrintable(MIDI_IO_Core::instance().StatText);

    e2e::server->pause();
    da1test::stopMidi();
    e2e::server->resume();
    ASSERT_TRUE(JackGuard::gone()) << "the close met no bound";
    EXPECT_GT(watch.liveClientsOf(editor), 0) << "the close left none of its clients";

    e2e::leaveRealPorts();
    EXPECT_FALSE(JackGuard::gone()) << "MIDI stays off-line";
    EXPECT_TRUE(e2e::waitUntil([&] { return watch.liveClientsOf(editor) == 0; }, 30000))
        << watch.liveClientsOf(editor) << " of the editor's clients left";
    EXPECT_TRUE(startOnline()) << qPrintable(MIDI_IO_Core::instance().StatText);
}
