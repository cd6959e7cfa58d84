// Every file the editor keeps between runs survives a run that cannot read it: a file
// that is damaged or cannot be opened is kept aside as "<name>.bad" before anything
// writes over it, one message names it, and the quit writes a fresh file in its place;
// a file that cannot be moved aside is never written over; a missing file is no error.
#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>

#include "KeptWindows.h"
#include "RunningApp.h"
#include "core/AppModel.h"
#include "core/Declarations.h"
#include "editor/PageSwitch.h"
#include "generators/panels/win/MorpherCont.h"
#include "generators/panels/win/SndMutCont.h"
#include "platform/KeepAside.h"
#include "protocol/ProtocolHooks.h"
#include "support/TempHome.h"
#include "support/VirtualDA1.h"
#include "ui/menus/MenuBars.h"

namespace keptfiles {

enum class State { Damaged, CannotBeOpened, Missing, CannotBeMoved };

struct KeptFile {
    const char* name;
    bool inPreferences;  // the binary preference records' folder, else the application folder
    QByteArray damaged;
    qint64 fresh;  // what the quit writes: that many bytes; -1 nothing; -2 a file of any size
};

QByteArray records(const char* startTag, int count) {
    QByteArray out(startTag);
    for (int i = 0; i < count; ++i) out += da1test::VirtualDA1::testRecord(700 + i);
    return out;  // cut before its end tag
}

// A settings file larger than any the editor writes: the user's names, then a tail.
QByteArray oversized(const QByteArray& lines) { return lines + QByteArray(1024 * 1024, ' '); }

QList<KeptFile> keptFiles() {
    return {
        {"tembrolt.ini", false, oversized("\nline 2\n0\n0\n0\n- Not Assigned -\nMy Keys\nMy Organs\n"), -2},
        {"vekdsipas.ini", false, oversized("0\n0\n0\nIn\n\nOut\non\non\non\non\n"), -2},
        {"vorn_user.dat", false, records("Rozav12 Data>", 3), 506906},
        {"vorn_factory.dat", false, records("Rozav12 Data>", 3), 506906},
        {"da1lib.ini", false, records("Rozav12 Libr>", 3), -1},  // an empty library writes nothing
        {"da1fltlib.ini", false, records("Zud2FltTempl>", 3), 26},
        {"da1arplib.ini", false, records("Zud2ArpTempl>", 3), 26},
        {"da1seqlib.ini", false, records("Zud2SeqTempl>", 3), 26},
        {"da1phan.ini", false, QByteArray("/music/Lead.syx\n\0\0\0\0\n", 21), 0},
        {"da1asrf.ini", false, QByteArray("\n\n\0\0\n1\n", 7), -2},
        {"soundGen.prfn", true, QByteArray(500, '\1'), 2100},
        {"soundMorph.prfn", true, QByteArray(999, '\1'), 2100},
        {"soundPad.prfn", true, QByteArray(60, 'p'), 100},
    };
}

QString folderOf(const keptfiles::KeptFile& f) {
    return f.inPreferences ? AppModel::path_Preferences() : Declarations::App_App_Path;
}

QByteArray bytesOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

bool settle(const std::function<bool()>& done, int ms = 30000) {
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

template <class Page>
Page* pageOf(EditX* w, EditorPages::Code which) {
    settle([&] { return dynamic_cast<Page*>(w->pageWidget(which)) != nullptr; });
    return dynamic_cast<Page*>(w->pageWidget(which));
}

class KeptFiles : public ::testing::TestWithParam<State> {};

}  // namespace keptfiles

using keptfiles::KeptFiles;
using keptfiles::State;

TEST_P(KeptFiles, SurviveARunThatCannotReadThem) {
    const State state = GetParam();
    da1test::TempHome home;
    QStringList messages;
    App::ShowWarning = [&](const QString& text) { messages << text; };
    ProtocolHooks::messageBox = [&](const QString& text) { messages << text; };
    KeepAside::clear();

    // The folders as the running editor finds them.
    AppModel::GetSystemFolders();
    ASSERT_TRUE(QDir().mkpath(Declarations::App_App_Path));
    ASSERT_TRUE(QDir().mkpath(AppModel::path_Preferences()));
    const QList<keptfiles::KeptFile> files = keptfiles::keptFiles();
    for (const keptfiles::KeptFile& f : files) {
        const QString path = keptfiles::folderOf(f) + f.name;
        switch (state) {
        case State::Damaged: ASSERT_TRUE(keptfiles::writeFile(path, f.damaged)); break;
        case State::CannotBeOpened:  // something there that no read can open
            ASSERT_TRUE(QDir().mkpath(path));
            ASSERT_TRUE(keptfiles::writeFile(path + "/inside", f.damaged));
            break;
        case State::Missing: break;
        case State::CannotBeMoved:  // an older copy that cannot be replaced
            ASSERT_TRUE(keptfiles::writeFile(path, f.damaged));
            ASSERT_TRUE(QDir().mkpath(path + ".bad"));
            ASSERT_TRUE(keptfiles::writeFile(path + ".bad/older", "older"));
            break;
        }
    }

    {
        apptest::RunningApp running;
        const apptest::KeptWindowsClosedAfterwards closed;
        EditX* w = running.window;
        w->show();
        // Every reader of a kept file runs: the start-up's and each window's as it opens.
        auto* morpher = keptfiles::pageOf<MorpherCont>(w, EditorPages::Morpher);
        auto* mutator = keptfiles::pageOf<SndMutCont>(w, EditorPages::Generator);
        ASSERT_TRUE(morpher && mutator);
        w->showPage(EditorPages::Morpher);
        w->showPage(EditorPages::Generator);
        for (const char* item : {"FileZov208BankManagerLibrarian", "FilePhantomBanks", "FilePreferences",
                                 "FileFilterTemplates", "FileArpTemplates", "FileSequencerTemplates", "OptionsXYPad"}) {
            QAction* a = MenuBars::item(w, QString::fromLatin1(item));
            ASSERT_NE(a, nullptr) << item;
            a->trigger();
        }
        w->show();
        if (state != State::Missing) {
            // Waits until each file is named, however the messages fall.
            keptfiles::settle([&] {
                for (const keptfiles::KeptFile& f : files)
                    if (messages.filter(QString::fromLatin1(f.name)).isEmpty()) return false;
                return true;
            });
        }
        QTimer::singleShot(0, w, [w] { w->quitWithoutAsking(); });
        EXPECT_EQ(running.app.exec(), 0);
    }

    for (const keptfiles::KeptFile& f : files) {
        SCOPED_TRACE(f.name);
        const QString path = keptfiles::folderOf(f) + f.name;
        const qsizetype naming = messages.filter(QString::fromLatin1(f.name)).size();
        auto expectFresh = [&] {
            if (f.fresh == -1) {
                EXPECT_FALSE(QFileInfo::exists(path));
            } else {
                EXPECT_TRUE(QFileInfo(path).isFile());
                if (f.fresh >= 0) {
                    EXPECT_EQ(QFileInfo(path).size(), f.fresh);
                }
                EXPECT_NE(keptfiles::bytesOf(path), f.damaged);
            }
        };
        switch (state) {
        case State::Damaged:
            EXPECT_EQ(keptfiles::bytesOf(path + ".bad"), f.damaged);
            EXPECT_EQ(naming, 1);
            expectFresh();
            break;
        case State::CannotBeOpened:
            EXPECT_EQ(keptfiles::bytesOf(path + ".bad/inside"), f.damaged);
            EXPECT_EQ(naming, 1);
            expectFresh();
            break;
        case State::Missing:
            EXPECT_FALSE(QFileInfo::exists(path + ".bad"));
            EXPECT_EQ(naming, 0);
            expectFresh();
            break;
        case State::CannotBeMoved:
            EXPECT_EQ(keptfiles::bytesOf(path), f.damaged);  // never written over
            EXPECT_EQ(keptfiles::bytesOf(path + ".bad/older"), "older");
            EXPECT_EQ(naming, 1);
            break;
        }
    }
    if (state == State::Missing) {
        EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
    }

    KeepAside::clear();
    App::ShowWarning.reset();
    ProtocolHooks::messageBox.reset();
}

INSTANTIATE_TEST_SUITE_P(EveryState, KeptFiles,
                         ::testing::Values(State::Damaged, State::CannotBeOpened, State::Missing, State::CannotBeMoved),
                         [](const ::testing::TestParamInfo<State>& info) {
                             switch (info.param) {
                             case State::Damaged: return "Damaged";
                             case State::CannotBeOpened: return "CannotBeOpened";
                             case State::Missing: return "Missing";
                             case State::CannotBeMoved: return "CannotBeMoved";
                             }
                             return "Unknown";
                         });
