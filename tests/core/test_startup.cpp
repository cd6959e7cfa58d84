/*
 * Tests that run AppModel's open and close sequences against a real application folder. They check
 * the order of the named steps, which failures each sequence reports, and what reaches disk and is
 * read back; they also check the double-click rule and the binary preference records. The Startup
 * fixture resets both hook sets, installs the subsystem steps these tests depend on, and clears
 * the static state an earlier open may have filled. It deletes the application folder before and
 * after each test, so every test starts with no settings or bank files. Tests then swap single
 * hooks for lambdas that record their calls or throw, to see what Event_Open and Event_Close do
 * around them.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "banks/library/PROG_Lib_Module.h"
#include "core/AppModel.h"
#include "core/Declaration_Module.h"
#include "core/Declarations.h"
#include "core/ProgramHooks.h"
#include "files/VEZ_FileL_Module.h"
#include "midi/MIDI_IO_Core.h"
#include "midi/MIDI_Module.h"
#include "midi/MIDI_OSX_Module.h"
#include "platform/midi/LoopbackMidi.h"
#include "performance/Key_Piano_Module.h"
#include "platform/AppPaths.h"
#include "prefs/Pref_Module.h"

namespace {

class Startup : public ::testing::Test {
protected:
    // Filled by hook lambdas as Event_Open calls them; it is compared as a whole list, so both the
    // order and the number of calls are checked.
    QStringList calls;
    void SetUp() override {
        // Both hook sets go back to their defaults first, so a throwing or recording hook from an
        // earlier test does not reach this one; the four steps below are then set on top of that
        // reset.
        ProgramHooks::resetDefaults();
        AppModel::hooks().reset();
        // The steps of the subsystems above the core that these tests look at, as the
        // start-up wiring sets them.
        AppModel::Hooks& h = AppModel::hooks();
        // Sets the first preference control to 1; OpenRunsItsStepsInOrder expects exactly 1 there
        // after an open with no preferences file.
        h.setWheelStep = [] { Pref_Module::Pref_Control[0] = 1; };
        h.readPreferences = [] { Pref_Module::ReadWritePref("R"); };
        h.saveUserBanks = [] { return VEZ_FileL_Module::PreSave_App(); };
        h.saveFactoryBanks = [] { return VEZ_FileL_Module::PreSave_Factory(); };
        // Category labels, ssA, QHEAD and the preference controls are static and survive between
        // tests, so they are emptied here; otherwise values left by an earlier open could pass for
        // this test's results.
        for (auto& c : PROG_Lib_Module::CatLabel) c.clear();
        for (auto& s : Declarations::ssA) s.clear();
        Declarations::QHEAD.clear();
        Pref_Module::Pref_Control.fill(0);
        // With the folder gone, Event_Open finds no settings, bank or preferences file; TearDown
        // removes it again, so files written by Event_Close never reach the next test.
        QDir(AppPaths::appFolder()).removeRecursively();
    }
    void TearDown() override {
        AppModel::hooks().reset();
        QDir(AppPaths::appFolder()).removeRecursively();
    }
    // Initializes all 10 × 99 program slots, so Event_Close has whole banks to write; the close
    // tests call it after Event_Open.
    void fillBanks() {
        for (int b = 0; b < 10; ++b)
            for (int p = 0; p < 99; ++p) Declaration_Module::EVL_PROG[b][p].INITIALIZE();
    }
};

}  // namespace

TEST_F(Startup, OpenRunsItsStepsInOrder) {
    auto& h = AppModel::hooks();
    h.createUndoHistories = [&] { calls << "undo"; };
    // Each hook records QHEAD's size at the moment it runs: 0 at parameter loading and 9 at MIDI
    // start shows the header is built between those two steps.
    h.loadParameters = [&] { calls << "params QHEAD=" + QString::number(Declarations::QHEAD.size()); };
    h.startMidi = [&] { calls << "midi QHEAD=" + QString::number(Declarations::QHEAD.size()); };
    const QStringList failures = AppModel::Event_Open();
    EXPECT_TRUE(failures.isEmpty()) << failures.join(", ").toStdString();
    // lastSteps names every step the last open ran, in order, so adding, dropping or moving any
    // step makes this fail.
    EXPECT_EQ(AppModel::lastSteps(),
              QStringList({"line ending", "button style", "undo histories", "parameter table", "layer clipboard",
                           "receive queue", "wheel step", "platform flag", "bank transfer state", "piano defaults",
                           "system folders", "main settings", "preferences", "live edit", "knob film", "edit buffer",
                           "controller names", "category names", "sysex header", "start MIDI"}));
    EXPECT_EQ(calls, QStringList({"undo", "params QHEAD=0", "midi QHEAD=9"}));
    EXPECT_TRUE(Declaration_Module::EVL_EDIT.OK());
    EXPECT_EQ(Declaration_Module::EVL_EDIT.Name(), "Basic Program       ");
    EXPECT_EQ(Declarations::App_App_Path, AppPaths::appFolder());
    EXPECT_TRUE(Declaration_Module::LIVEEDIT);
    EXPECT_TRUE(Declarations::MACX);
    EXPECT_EQ(Pref_Module::Pref_Control[0], 1) << "no preferences file: wheel step +1";
    EXPECT_EQ(PROG_Lib_Module::CatLabel[0], "- Not Assigned -");
    EXPECT_EQ(PROG_Lib_Module::CatLabel[23], "Sound FX");
    EXPECT_EQ(Declaration_Module::CCCol[1], "Modulation Wh");
    EXPECT_EQ(Declaration_Module::COPY_Layer.size(), 0);
}

TEST_F(Startup, FailingStepsDoNotStopTheEditBufferHeaderOrMidi) {
    auto& h = AppModel::hooks();
    // Two throwing hooks: Event_Open catches each one, names its step among the failures and goes
    // on with the later steps.
    h.loadParameters = [] { throw std::runtime_error("no table"); };
    h.loadKnobFilm = [] { throw std::runtime_error("bad film"); };
    bool midiStarted = false;
    h.startMidi = [&] { midiStarted = true; };
    // An unreadable preferences file: a folder in its place.
    QDir().mkpath(AppPaths::appFolder() + "da1asrf.ini");
    // Reading preferences through a folder fails, yet only the two thrown steps are expected, so
    // that failed read is not reported as a step failure.
    const QStringList failures = AppModel::Event_Open();
    EXPECT_EQ(failures, QStringList({"parameter table", "knob film"}));
    EXPECT_TRUE(Declaration_Module::EVL_EDIT.OK());
    // QHEAD is still built after the parameter step threw, and it must equal header() exactly.
    EXPECT_EQ(Declarations::QHEAD, Declarations::header());
    EXPECT_TRUE(midiStarted);
}

TEST_F(Startup, CategoryNamesFromSettingsAndFixedOnes) {
    QDir().mkpath(AppPaths::appFolder());
    QByteArray ini = "\n\n0\n0\n0\n";
    for (int c = 0; c < 24; ++c) ini += "Name" + QByteArray::number(c) + "\n";
    QFile f(AppPaths::appFolder() + "tembrolt.ini");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(ini);
    f.close();
    // Label 24 is set beforehand so the test can see that open overwrites it: labels from 24 on
    // get fixed names and are not read from the file.
    PROG_Lib_Module::CatLabel[24] = "Other";
    AppModel::Event_Open();
    EXPECT_EQ(PROG_Lib_Module::CatLabel[0], "Name0");
    EXPECT_EQ(PROG_Lib_Module::CatLabel[23], "Name23");
    EXPECT_EQ(PROG_Lib_Module::CatLabel[24], "Pads");
    EXPECT_EQ(PROG_Lib_Module::CatLabel[25], "Arpeggiator");

    // An empty line 6 brings back every default, even names given after it.
    ini = "\n\n0\n0\n0\n\nMine\n";
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(ini);
    f.close();
    // The second open runs without SetUp in between, so ssA is emptied here as SetUp would empty
    // it.
    for (auto& s : Declarations::ssA) s.clear();
    AppModel::Event_Open();
    EXPECT_EQ(PROG_Lib_Module::CatLabel[1], "Keys");
}

// Every file is written before MIDI closes, and a MIDI back end that fails, as it
// writes its settings or as it closes, keeps no other file from being written.
TEST_F(Startup, CloseSavesEverythingBeforeMidiClosesEvenWhenMidiFails) {
    AppModel::Event_Open();
    fillBanks();
    Declaration_Module::EVL_PROG[0][5].SetNameA("User Five");
    Declaration_Module::EVL_PROG[7][98].SetNameA("Factory Last");
    Key_Piano_Module::MIDI_CH = 4;
    const QString folder = AppPaths::appFolder();
    QStringList onDiskAtClose;
    // The MIDI settings save throws and is the one failure expected; stopMidi runs last, records
    // which files already exist at that moment, and throws as well.
    AppModel::hooks().saveMidiSettings = []() -> bool { throw std::runtime_error("port gone"); };
    AppModel::hooks().stopMidi = [&] {
        for (const char* name : {"vorn_user.dat", "vorn_factory.dat", "tembrolt.ini"})
            if (QFile::exists(folder + name)) onDiskAtClose << name;
        throw std::runtime_error("server gone");
    };
    // Only the save step's throw reaches the list; the throw from stopMidi leaves it unchanged.
    const QStringList failures = AppModel::Event_Close();
    EXPECT_EQ(failures, QStringList({"save MIDI settings"})) << "a failure to close costs no file";
    EXPECT_EQ(AppModel::lastSteps(),
              QStringList({"save MIDI settings", "save user banks", "save factory banks", "save library",
                           "save template lists", "save phantom bank list", "save main settings",
                           "save generator settings", "let go of the folders", "close MIDI"}));
    EXPECT_EQ(onDiskAtClose.join(' ').toStdString(), "vorn_user.dat vorn_factory.dat tembrolt.ini");
    // Both bank files come out the same size, whatever names the programs hold.
    EXPECT_EQ(QFile(folder + "vorn_user.dat").size(), 506906);
    EXPECT_EQ(QFile(folder + "vorn_factory.dat").size(), 506906);

    // The next start reads back what this run left.
    Key_Piano_Module::MIDI_CH = 0;
    // Every slot is set to a default TRZ_program, so the names checked below can only come from
    // the files.
    for (int b = 0; b < 10; ++b)
        for (int p = 0; p < 99; ++p) Declaration_Module::EVL_PROG[b][p] = TRZ_program();
    AppModel::Event_Open();
    // MIDI_CH back at 4 shows that Event_Open reads the channel saved at close.
    EXPECT_EQ(Key_Piano_Module::MIDI_CH, 4);
    QFile uf(folder + "vorn_user.dat"), ff(folder + "vorn_factory.dat");
    ASSERT_TRUE(uf.open(QIODevice::ReadOnly));
    ASSERT_TRUE(ff.open(QIODevice::ReadOnly));
    // The bank files are loaded here by hand, factory first and then user; the two names set
    // before close must come back.
    VEZ_FileL_Module::PreLoad_Factory(ff.readAll());
    VEZ_FileL_Module::PreLoad_App(uf.readAll());
    EXPECT_EQ(Declaration_Module::EVL_PROG[0][5].Name().trimmed(), "User Five");
    EXPECT_EQ(Declaration_Module::EVL_PROG[7][98].Name().trimmed(), "Factory Last");
}

TEST_F(Startup, CloseReportsAFailedSaveAndStillWritesTheRest) {
    AppModel::Event_Open();
    fillBanks();
    QDir().mkpath(AppPaths::appFolder() + "vorn_user.dat");  // cannot be written
    const QStringList failures = AppModel::Event_Close();
    // Only the user-bank save is reported, while the factory bank file and both .ini files are
    // still written.
    EXPECT_EQ(failures, QStringList({"save user banks"}));
    EXPECT_FALSE(Declaration_Module::BULL);
    EXPECT_TRUE(QFile::exists(AppPaths::appFolder() + "vorn_factory.dat"));
    EXPECT_TRUE(QFile::exists(AppPaths::appFolder() + "tembrolt.ini"));
    EXPECT_TRUE(QFile::exists(AppPaths::appFolder() + "vekdsipas.ini"));
}

// The MIDI back end answers whether it wrote its settings file; a file it could not
// write is one of the quit's failures, and the rest is saved all the same.
TEST_F(Startup, AnUnwrittenMidiSettingsFileIsReportedAtQuit) {
    // The real MIDI_Module functions replace the test hooks here, so the settings save answers
    // through the MIDI back end itself.
    AppModel::hooks().startMidi = [] { MIDI_Module::StartMIDI(); };
    AppModel::hooks().saveMidiSettings = [] { return MIDI_Module::SaveMIDISettings(); };
    AppModel::hooks().stopMidi = [] { MIDI_Module::CloseMIDI(); };
    MIDI_Module::BindSettings();
    // SetPlatform gets LoopbackMidi's client factory for this test; it is set back to nullptr at
    // the end so later tests do not use it.
    MIDI_OSX_Module::SetPlatform(LoopbackMidi::createCoreMidiClient);
    AppModel::Event_Open();
    fillBanks();
    QDir().mkpath(AppPaths::appFolder() + "vekdsipas.ini");  // cannot be written
    // Only the MIDI settings save fails; the main settings file is still written.
    EXPECT_EQ(AppModel::Event_Close(), QStringList({"save MIDI settings"}));
    EXPECT_TRUE(QFile::exists(AppPaths::appFolder() + "tembrolt.ini"));
    MIDI_OSX_Module::SetPlatform(nullptr);
    MIDI_IO_Core::instance().reset();  // no search left armed for later tests
    // The connection timer is stopped too, so it does not fire during later tests.
    MIDI_IO_Core::instance().TimerConn.stop();
}

// The records start at (0, 0), tick 0; the clock counts from the system's start, so
// the first click of a run, wherever it lands, is never the second of a pair.
TEST(DoubleClick, TheFirstClickOfARunIsASingleClick) {
    AppModel::DB_X = AppModel::DB_Y = AppModel::m_Ticks = 0;
    EXPECT_FALSE(AppModel::is_DoubleClick(0, 0));
    AppModel::DB_X = AppModel::DB_Y = AppModel::m_Ticks = 0;
    EXPECT_FALSE(AppModel::is_DoubleClick(1, 1));
    // The single click at (1, 1) is now the record, so a click at the same spot right after it
    // pairs.
    EXPECT_TRUE(AppModel::is_DoubleClick(1, 1)) << "a real second click still pairs";
}

TEST(DoubleClick, TimeAndDistanceRule) {
    int64_t now = 1000;
    // Ticks becomes a lambda over now so the test sets the time exactly; Restore puts the default
    // clock back whenever the test leaves this scope.
    AppModel::Ticks = [&] { return now; };
    AppModel::DB_X = AppModel::DB_Y = AppModel::m_Ticks = 0;
    struct Restore {
        ~Restore() { AppModel::Ticks.reset(); }
    } restore;
    EXPECT_FALSE(AppModel::is_DoubleClick(100, 100));
    // First click at tick 1000 at (100, 100); the second at 1029 at (101, 99), one pixel off on
    // each axis and 29 ticks later, pairs. A pair clears the record, so the next click starts a
    // new pair.
    now += 29;
    EXPECT_TRUE(AppModel::is_DoubleClick(101, 99));
    EXPECT_FALSE(AppModel::is_DoubleClick(101, 99)) << "the third click is a new first click";
    now += 1;
    EXPECT_TRUE(AppModel::is_DoubleClick(101, 99));
    EXPECT_FALSE(AppModel::is_DoubleClick(200, 200));
    // The click at (200, 200) at tick 1030 starts a pair; at 1060 the gap is 30 ticks and it does
    // not pair, so it becomes the new first click. At 1061 a click 2 pixels off in x fails as
    // well.
    now += 30;
    EXPECT_FALSE(AppModel::is_DoubleClick(200, 200)) << "30 ticks is too late";
    now += 1;
    EXPECT_FALSE(AppModel::is_DoubleClick(202, 200)) << "2 pixels is too far";
}

TEST(PreferenceRecords, SaveLoadAndFolder) {
    const QString folder = AppModel::path_Preferences();
    QDir(folder).removeRecursively();
    EXPECT_TRUE(folder.endsWith("Vorn Editor/"));
    // A missing record loads as Found::Missing.
    EXPECT_EQ(AppModel::Preference_File_Load_Bin("soundPad.prfn", 100).found, KeepAside::Found::Missing);
    EXPECT_FALSE(QDir(folder).exists()) << "loading never creates the folder";
    ASSERT_TRUE(AppModel::Preference_File_Save_Bin("soundPad.prfn", QByteArray(100, 'p')));
    EXPECT_EQ(AppModel::Preference_File_Load_Bin("soundPad.prfn", 100).data, QByteArray(100, 'p'));
    // Saving 10 bytes over 100 replaces the file: loading gives the 10 bytes, with nothing left
    // over from the longer record.
    ASSERT_TRUE(AppModel::Preference_File_Save_Bin("soundPad.prfn", QByteArray(10, 'q')));
    EXPECT_EQ(AppModel::Preference_File_Load_Bin("soundPad.prfn", 100).data, QByteArray(10, 'q'));
    QFile::remove(folder + "soundPad.prfn");
    // folderOf keeps the trailing slash; a bare name with no slash gives an empty string.
    EXPECT_EQ(AppModel::folderOf("/opt/da1/bin/da1editor"), "/opt/da1/bin/");
    EXPECT_EQ(AppModel::folderOf("da1editor"), "");
}
