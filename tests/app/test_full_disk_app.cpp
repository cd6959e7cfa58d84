// A disk that is full when the editor quits: every file it keeps between runs stays
// exactly as the last run left it, and the quit names every save that failed.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <memory>

#include "KeptWindows.h"
#include "Rig.h"
#include "core/AppModel.h"
#include "core/Declaration_Module.h"
#include "core/Declarations.h"
#include "editor/PageSwitch.h"
#include "generators/panels/win/MorpherCont.h"
#include "generators/panels/win/SndMutCont.h"
#include "platform/KeepAside.h"
#include "prefs/Pref_Module.h"
#include "prefs/win/PrefWin.h"
#include "protocol/ProtocolHooks.h"
#include "support/FileSizeLimit.h"
#include "support/TempHome.h"
#include "support/VirtualDA1.h"
#include "ui/toolkit/Dialogs.h"
#include "ui/toolkit/Seams.h"

namespace fulldisk {

struct KeptFile {
    const char* name;
    bool inPreferences;  // the binary preference records' folder, else the application folder
    QByteArray bytes;    // as the last run left it: a file the editor reads whole
};

QByteArray tagged(const char* startTag, const char* endTag, int records, int first) {
    QByteArray out(startTag);
    for (int i = 0; i < records; ++i) out += da1test::VirtualDA1::testRecord(first + i);
    return out + endTag;
}

QByteArray lines(const QStringList& text) { return (text.join('\n') + '\n').toUtf8(); }

QList<KeptFile> keptFiles() {
    QStringList settings{"", "line 2", "0", "0", "0", "- Not Assigned -", "My Keys", "My Organs"};
    while (settings.size() < 29) settings << QStringLiteral("Category %1").arg(settings.size() - 5);
    settings << "3" << "" << "" << "90";
    while (settings.size() < 49) settings << "";
    QStringList preferences{"", "", "", "", "", ""};
    for (int i = 0; i < 21; ++i) preferences << QString::number(i % 3);
    return {
        {"tembrolt.ini", false, lines(settings)},
        {"vekdsipas.ini", false, lines({"0", "0", "-1", "In", "", "Out", "off", "on", "off", "off"})},
        {"da1asrf.ini", false, lines(preferences)},
        {"vorn_user.dat", false, tagged("Rozav12 Data>", "<Rozav12 Data", 495, 100)},
        {"vorn_factory.dat", false, tagged("Rozav12 Data>", "<Rozav12 Data", 495, 600)},
        {"da1lib.ini", false, tagged("Rozav12 Libr>", "<Rozav12 Libr", 3, 1100)},
        {"da1fltlib.ini", false, tagged("Zud2FltTempl>", "<Zud2FltTempl", 2, 1200)},
        {"da1arplib.ini", false, tagged("Zud2ArpTempl>", "<Zud2ArpTempl", 2, 1300)},
        {"da1seqlib.ini", false, tagged("Zud2SeqTempl>", "<Zud2SeqTempl", 2, 1400)},
        // The first bank's file is gone (the window forgets it), the second's is kept.
        {"da1phan.ini", false, "/music/Lead.syx\n/music/Pads.syx\n"},
        {"soundGen.prfn", true, QByteArray(2100, '\1')},
        {"soundMorph.prfn", true, QByteArray(2100, '\1')},
        {"soundPad.prfn", true, QByteArray(100, '\2')},
    };
}

QString folderOf(const KeptFile& f) {
    return f.inPreferences ? AppModel::path_Preferences() : Declarations::App_App_Path;
}

QByteArray bytesOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

}  // namespace fulldisk

// Not one byte fits: the small files (settings, preferences, templates, the phantom
// list, the generator and pad records, a small library) only fail when their last
// buffer is flushed, the bank files part of the way through.
TEST(FullDisk, EveryKeptFileStaysAsItWasAndEachFailedSaveIsNamed) {
    da1test::TempHome home;
    KeepAside::clear();
    QStringList warnings;
    App::ShowWarning = [&](const QString& text) { warnings << text; };
    ProtocolHooks::messageBox = [&](const QString& text) { warnings << text; };
    AppModel::GetSystemFolders();
    ASSERT_TRUE(QDir().mkpath(AppModel::path_Preferences()));
    QList<fulldisk::KeptFile> files = fulldisk::keptFiles();
    for (const fulldisk::KeptFile& f : files)
        ASSERT_TRUE(fulldisk::writeFile(fulldisk::folderOf(f) + f.name, f.bytes)) << f.name;

    {
        apptest::Rig rig(apptest::Rig::Home::TestsHome);
        { const apptest::KeptWindowsClosedAfterwards leftOverByAnEarlierTest; }
        const apptest::KeptWindowsClosedAfterwards closed;
        EditX* w = rig.window();
        // Every window that keeps a file is open, so the quit writes each one.
        for (const char* item : {"FileZov208BankManagerLibrarian", "FilePhantomBanks", "FilePreferences",
                                 "FileFilterTemplates", "FileArpTemplates", "FileSequencerTemplates", "OptionsXYPad"}) {
            apptest::Rig::activate(w);
            ASSERT_TRUE(apptest::Rig::chooseMenuItem(w, QString::fromLatin1(item))) << item;
        }
        ASSERT_TRUE(apptest::waitFor([w] {
            return dynamic_cast<MorpherCont*>(w->pageWidget(EditorPages::Morpher)) &&
                   dynamic_cast<SndMutCont*>(w->pageWidget(EditorPages::Generator));
        }));
        w->showPage(EditorPages::Morpher);
        w->showPage(EditorPages::Generator);
        w->showPage(EditorPages::Voice);
        ASSERT_TRUE(apptest::waitFor([] {
            int64_t inLibrary = 0;
            for (int64_t n : PROG_Lib_Module::LIB_SIZE) inLibrary += n;
            return inLibrary == 3 && PhanSnd::existing();
        }));
        ASSERT_TRUE(KeepAside::thisRun().isEmpty()) << "every file was read whole";
        // The files as they are now: leaving the generator pages wrote their records
        // while there was room.
        for (fulldisk::KeptFile& f : files) f.bytes = fulldisk::bytesOf(fulldisk::folderOf(f) + f.name);
        warnings.clear();

        da1test::FileSizeLimit disk(0);
        ASSERT_TRUE(disk.active());
        rig.quit();
    }

    for (const fulldisk::KeptFile& f : files) {
        SCOPED_TRACE(f.name);
        EXPECT_EQ(fulldisk::bytesOf(fulldisk::folderOf(f) + f.name), f.bytes);
    }
    // Nothing left beside them either.
    QStringList expected;
    for (const fulldisk::KeptFile& f : files)
        if (!f.inPreferences) expected << QString::fromLatin1(f.name);
    expected.sort();
    EXPECT_EQ(QDir(Declarations::App_App_Path).entryList(QDir::Files, QDir::Name), expected);
    EXPECT_EQ(QDir(AppModel::path_Preferences()).entryList(QDir::Files, QDir::Name),
              QStringList({"soundGen.prfn", "soundMorph.prfn", "soundPad.prfn"}));

    ASSERT_EQ(warnings.size(), 1) << warnings.join("\n---\n").toStdString();
    for (const char* step : {"save MIDI settings", "save user banks", "save factory banks", "save library",
                             "save template lists", "save phantom bank list", "save preferences", "save X-Y pad",
                             "save main settings", "save generator settings"})
        EXPECT_TRUE(warnings[0].contains(QString::fromLatin1(step))) << step << "\n" << warnings[0].toStdString();

    KeepAside::clear();
    App::ShowWarning.reset();
    ProtocolHooks::messageBox.reset();
}

// A preference chosen while the disk is full can't be saved as the Preferences window
// closes, and the window is gone by the quit: the quit writes it then (there may be
// room again by then), and names it among the failed saves when it still can't.
TEST(FullDisk, APreferenceThatCouldNotBeSavedIsSavedOrNamedAtTheQuit) {
    for (const bool roomAgain : {true, false}) {
        SCOPED_TRACE(roomAgain ? "room again at the quit" : "the disk still full at the quit");
        QStringList warnings, boxes;
        App::ShowWarning = [&](const QString& text) { warnings << text; };
        toolkit::ScopedModalRunner answer([&](QDialog& d) {
            if (auto* box = qobject_cast<QuestionBox*>(&d)) boxes << box->Label->text();
            d.close();
        });
        Pref_Module::resetToStart();  // whatever an earlier editor in this process chose
        int exitStatus = -1;
        QByteArray written;
        {
            apptest::Rig rig;
            QWidget* window = rig.openFromEditor(
                "FilePreferences", [] { return PrefWin::exists() ? PrefWin::PrefWin() : nullptr; });
            ASSERT_NE(window, nullptr);
            QComboBox* wheel = PrefWin::PrefWin()->ECcom[0];
            ASSERT_EQ(wheel->currentIndex(), 0);
            // The wheel's direction, chosen from its box's list with the keys.
            apptest::Rig::click(wheel, wheel->rect().center());
            ASSERT_TRUE(apptest::waitFor([wheel] { return wheel->view()->isVisible(); }));
            apptest::Rig::type(Qt::Key_Down);
            apptest::Rig::type(Qt::Key_Return);
            ASSERT_EQ(Pref_Module::Pref_Control[0], -1);

            auto disk = std::make_unique<da1test::FileSizeLimit>(0);
            ASSERT_TRUE(disk->active());
            apptest::Rig::closeBox(window);
            ASSERT_TRUE(apptest::waitFor([] { return !PrefWin::exists(); }));
            ASSERT_EQ(boxes.size(), 1);
            EXPECT_TRUE(boxes[0].contains("could not be saved")) << boxes[0].toStdString();
            if (roomAgain) disk.reset();
            exitStatus = App::exitCode(rig.quit());
            written = fulldisk::bytesOf(Declarations::App_App_Path + Declaration_Module::PREF_File_Name());
        }
        if (roomAgain) {
            EXPECT_EQ(exitStatus, 0);
            EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
            EXPECT_EQ(written, QByteArray(6, '\n') + "-1\n" + QByteArray("0\n").repeated(20));
        } else {
            EXPECT_EQ(exitStatus, 1);
            ASSERT_EQ(warnings.size(), 1);
            EXPECT_TRUE(warnings[0].contains("save preferences")) << warnings[0].toStdString();
        }
        App::ShowWarning.reset();
        Pref_Module::resetToStart();
    }
}
