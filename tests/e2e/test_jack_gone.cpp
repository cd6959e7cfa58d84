// A JACK server that ends, or stops answering, between the editor's MIDI service check
// and its MIDI start: the editor stays up off-line, answering while the start waits for
// the server, and the quit that follows writes every file it keeps and ends the program
// normally.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>

#include "InstrumentProgram.h"
#include "JackServer.h"

namespace {

// What the editor keeps, with the windows that keep files of their own open.
const char* const kKeptFiles[] = {
    "vekdsipas.ini",  "tembrolt.ini",  "vorn_user.dat", "vorn_factory.dat",
    "da1lib.ini",     "da1fltlib.ini", "da1arplib.ini", "da1seqlib.ini",
    "da1phan.ini",    "Preferences/Vorn Editor/soundGen.prfn",
    "Preferences/Vorn Editor/soundMorph.prfn",           "Preferences/Vorn Editor/soundPad.prfn",
};

QByteArray readLine(QProcess& p, int timeoutMs) {
    if (!e2e::waitUntil([&] { return p.canReadLine() || p.state() == QProcess::NotRunning; }, timeoutMs)) return {};
    return p.readLine().trimmed();
}

}  // namespace

TEST(JackGone, AServerThatEndsOrStopsBeforeTheMidiStartCostsNoFileAndNoCrash) {
    for (const bool ends : {true, false}) {
        SCOPED_TRACE(ends ? "the server ends" : "the server stops");
        e2e::JackServer server(false);
        ASSERT_TRUE(server.start()) << qPrintable(server.log());
        e2e::InstrumentProgram instrument;
        ASSERT_TRUE(instrument.start({}, &server));
        QTemporaryDir home;
        ASSERT_TRUE(home.isValid());
        // The MIDI settings of an earlier run name the instrument's ports: the check
        // makes the clients that will open them.
        {
            QFile settings(home.filePath(QStringLiteral("vekdsipas.ini")));
            ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
            settings.write("-1\n-1\n-1\nvavede da-1:vavede da-1\n\nvavede da-1:vavede da-1\noff\noff\noff\noff\n");
        }

        QProcess editor;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DA1_HOME"), home.path());
        server.addTo(env);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        editor.setProcessEnvironment(env);
        editor.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        editor.start(QStringLiteral(DA1_JACK_EDITOR));
        ASSERT_EQ(readLine(editor, 60000), "checked");
        if (ends) {
            server.stop();
            instrument.kill();
        } else {
            server.pause();
        }
        // Some time passes before the MIDI start, as it does between a server's end and
        // a start that follows it. (A server that stops in the very moment the start
        // looks at it is taken for running, as it is by any call into it.)
        QThread::msleep(200);
        editor.write("go\n");
        const QByteArray stall = readLine(editor, 90000);
        ASSERT_TRUE(stall.startsWith("stall ")) << stall.constData();
        // The MIDI start waits for the server's answer (seconds, for a stopped one) with
        // the event loop turning: the window answers meanwhile.
        EXPECT_LT(stall.mid(6).toInt(), 2000);
        ASSERT_EQ(readLine(editor, 90000), "started");

        // What the start-up read is gone from the folder: the quit writes it all anew.
        for (const char* name : kKeptFiles) QFile::remove(home.filePath(QString::fromLatin1(name)));
        editor.terminate();  // SIGTERM, as at logout
        const bool finished = editor.waitForFinished(60000);
        server.resume();
        ASSERT_TRUE(finished) << "the quit did not end";
        EXPECT_EQ(editor.exitStatus(), QProcess::NormalExit) << "the editor crashed";
        EXPECT_EQ(editor.exitCode(), 0);
        for (const char* name : kKeptFiles)
            EXPECT_TRUE(QFile::exists(home.filePath(QString::fromLatin1(name)))) << name << " not written at quit";
    }
}
