/*
 * Checks the two settings files kept under App_App_Path. ReadWriteIni handles tembrolt.ini and
 * ReadWriteMIDI handles vekdsipas.ini; each reads with "R" and writes with "W". The tests cover
 * round trips of category labels, port numbers and names, switches, MIDI channel and volume. Lines
 * keep their raw bytes, values out of range are replaced, and a file that cannot be read or is too
 * large is kept aside as .bad before a write can replace it. SetUp resets every global the files
 * feed, so a test can call it again to prove that later values came only from the files.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "banks/library/PROG_Lib_Module.h"
#include "core/AppModel.h"
#include "core/Declaration_Module.h"
#include "core/Declarations.h"
#include "core/SettingsText.h"
#include "performance/Key_Piano_Module.h"
#include "platform/KeepAside.h"

namespace {

class SettingsFiles : public ::testing::Test {
protected:
    // A fresh folder per test, removed with the fixture, so no test sees another test's files.
    QTemporaryDir dir;
    // The MIDI settings are reached through pointers, so each field is written and read as
    // *midi.field.
    Declaration_Module::MidiSettings& midi = *Declaration_Module::midiSettings;

    void SetUp() override {
        // The trailing slash is needed because path() appends the file name directly.
        Declarations::App_App_Path = dir.path() + "/";
        Declarations::NL = "\n";
        // Every stored port index is kept, whatever a MIDI test listed before.
        Declaration_Module::PortListed = [](int, int index) { return index >= -1; };
        for (auto& s : Declarations::ssA) s.clear();
        for (auto& c : PROG_Lib_Module::CatLabel) c.clear();
        *midi.inNumber = *midi.outNumber = *midi.kbdNumber = 0;
        *midi.inString = *midi.kbdString = *midi.outString = "";
        *midi.clockOn = *midi.realTmCnt = *midi.vsysexOn = false;
        Declarations::XP_ON = false;
        Key_Piano_Module::MIDI_CH = 0;
        Key_Piano_Module::MIDIVolume = 100;
    }
    void TearDown() override { Declarations::App_App_Path.clear(); }

    QString path(const QString& name) const { return Declarations::App_App_Path + name; }
    // The ASSERT inside this helper ends only the helper; the calling test goes on.
    void writeFile(const QString& name, const QByteArray& content) const {
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    // A missing file gives an empty list. The final newline is required, then chopped so that
    // split adds no empty last line.
    QStringList fileLines(const QString& name) const {
        QFile f(path(name));
        if (!f.open(QIODevice::ReadOnly)) return {};
        QString text = QString::fromUtf8(f.readAll());
        EXPECT_TRUE(text.endsWith('\n'));
        text.chop(1);
        return text.split('\n');
    }
};

}  // namespace

TEST_F(SettingsFiles, MissingFilesChangeNothingAndAreWrittenWhole) {
    // With neither file present, both reads report false and leave the preset volume of 100 alone.
    EXPECT_FALSE(Declaration_Module::ReadWriteIni("R"));
    EXPECT_FALSE(Declaration_Module::ReadWriteMIDI("R"));
    EXPECT_EQ(Key_Piano_Module::MIDIVolume, 100);
    AppModel::InitCat();
    ASSERT_TRUE(Declaration_Module::ReadWriteIni("W"));
    ASSERT_TRUE(Declaration_Module::ReadWriteMIDI("W"));
    const QStringList ini = fileLines("tembrolt.ini");
    ASSERT_EQ(ini.size(), 49);
    EXPECT_EQ(ini[2], "0");
    EXPECT_EQ(ini[5], "- Not Assigned -");
    EXPECT_EQ(ini[28], "Sound FX");
    EXPECT_EQ(ini[29], "0");
    EXPECT_EQ(ini[32], "100");
    // The MIDI file has 10 lines: three numbers, three port names and four switches, all off by
    // default.
    EXPECT_EQ(fileLines("vekdsipas.ini"), QStringList({"0", "0", "0", "", "", "", "off", "off", "off", "off"}));
}

TEST_F(SettingsFiles, WrittenFilesReadBackTheSame) {
    AppModel::InitCat();
    PROG_Lib_Module::CatLabel[3] = "My  Strings";
    Declarations::ssA[1] = "kept as read";
    *midi.inNumber = 2;
    *midi.outNumber = 1;
    *midi.kbdNumber = -1;
    *midi.inString = "USB Port  In 1";
    *midi.kbdString = "Keys";
    *midi.outString = "USB Port Out";
    *midi.clockOn = true;
    *midi.realTmCnt = true;
    Declarations::XP_ON = true;
    Key_Piano_Module::MIDI_CH = 9;
    Key_Piano_Module::MIDIVolume = 87;
    ASSERT_TRUE(Declaration_Module::ReadWriteIni("W"));
    ASSERT_TRUE(Declaration_Module::ReadWriteMIDI("W"));
    // A snapshot of the labels as written, for comparison after SetUp has cleared them.
    const auto cats = PROG_Lib_Module::CatLabel;

    SetUp();
    ASSERT_TRUE(Declaration_Module::ReadWriteIni("R"));
    ASSERT_TRUE(Declaration_Module::ReadWriteMIDI("R"));
    EXPECT_EQ(Declarations::ssA[1], "kept as read");
    for (int c = 0; c <= 23; ++c) EXPECT_EQ(PROG_Lib_Module::CatLabel[c], cats[c]);
    EXPECT_EQ(Key_Piano_Module::MIDI_CH, 9);
    EXPECT_EQ(Key_Piano_Module::MIDIVolume, 87);
    EXPECT_EQ(*midi.inNumber, 2);
    EXPECT_EQ(*midi.outNumber, 1);
    // -1 survives the round trip because the stubbed PortListed accepts it.
    EXPECT_EQ(*midi.kbdNumber, -1);
    EXPECT_EQ(*midi.inString, "USB Port  In 1");
    EXPECT_EQ(*midi.kbdString, "Keys");
    EXPECT_EQ(*midi.outString, "USB Port Out");
    EXPECT_TRUE(*midi.clockOn);
    EXPECT_TRUE(*midi.realTmCnt);
    EXPECT_FALSE(*midi.vsysexOn);
    EXPECT_TRUE(Declarations::XP_ON);
    // Written again, the files are byte for byte the same.
    const QStringList ini = fileLines("tembrolt.ini"), mid = fileLines("vekdsipas.ini");
    ASSERT_TRUE(Declaration_Module::ReadWriteIni("W"));
    ASSERT_TRUE(Declaration_Module::ReadWriteMIDI("W"));
    EXPECT_EQ(fileLines("tembrolt.ini"), ini);
    EXPECT_EQ(fileLines("vekdsipas.ini"), mid);
}

// Lines are bytes: text that is not UTF-8 (an older file, another system's port
// name) is written back exactly as it was read.
TEST_F(SettingsFiles, LinesThatAreNotUtf8ComeBackByteForByte) {
    QByteArray ini = "first\n\xA9 line two \xFF\n0\n0\n0\n";
    for (int c = 0; c < 24; ++c) ini += "Cat\xE9gorie " + QByteArray::number(c) + "\n";
    writeFile("tembrolt.ini", ini);
    const QByteArray midiFile = "0\n-1\n0\nPort \xE4\xF6\xFC In\nKeys \x80\nPort \xE4\xF6\xFC Out\non\non\noff\noff\n";
    writeFile("vekdsipas.ini", midiFile);
    ASSERT_TRUE(Declaration_Module::ReadWriteIni("R"));
    ASSERT_TRUE(Declaration_Module::ReadWriteMIDI("R"));
    ASSERT_TRUE(Declaration_Module::ReadWriteIni("W"));
    ASSERT_TRUE(Declaration_Module::ReadWriteMIDI("W"));
    QFile m(path("vekdsipas.ini")), i(path("tembrolt.ini"));
    ASSERT_TRUE(m.open(QIODevice::ReadOnly));
    ASSERT_TRUE(i.open(QIODevice::ReadOnly));
    // The MIDI file, names and switches included, comes back byte for byte.
    EXPECT_EQ(m.readAll(), midiFile);
    const QList<QByteArray> written = i.readAll().split('\n');
    EXPECT_EQ(written.value(1), QByteArray("\xA9 line two \xFF"));
    EXPECT_EQ(written.value(5), QByteArray("Cat\xE9gorie 0"));
    EXPECT_EQ(written.value(28), QByteArray("Cat\xE9gorie 23"));
}

// Any name comes back as it was written, also one whose characters, taken one byte
// each, would look like UTF-8, and one made by an earlier version that wrote such
// names as UTF-8.
TEST_F(SettingsFiles, NamesOfAnyCharactersComeBackAsWritten) {
    // The names mix an en dash and euro sign, Latin-1 pairs that look like UTF-8 when read byte by
    // byte, 0xFF 0xFE, CJK text, and a leading byte-order mark.
    const QStringList names{QStringLiteral("USB MIDI – Port €"), QStringLiteral("Café – Pad"),
                            QStringLiteral("Caf\u00C3\u00A9"), QStringLiteral("\u00FF\u00FE"),
                            QStringLiteral("日本語"), QStringLiteral("\uFEFFBOM first")};
    AppModel::InitCat();
    for (int c = 0; c < names.size(); ++c) PROG_Lib_Module::CatLabel[c + 1] = names[c];
    *midi.outString = names[0];
    ASSERT_TRUE(Declaration_Module::ReadWriteIni("W"));
    ASSERT_TRUE(Declaration_Module::ReadWriteMIDI("W"));
    QFile ini(path("tembrolt.ini"));
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    const QByteArray bytes = ini.readAll();
    ini.close();

    SetUp();
    ASSERT_TRUE(Declaration_Module::ReadWriteIni("R"));
    ASSERT_TRUE(Declaration_Module::ReadWriteMIDI("R"));
    for (int c = 0; c < names.size(); ++c) EXPECT_EQ(PROG_Lib_Module::CatLabel[c + 1], names[c]);
    EXPECT_EQ(*midi.outString, names[0]);
    ASSERT_TRUE(Declaration_Module::ReadWriteIni("W"));
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    // The ini file rewritten after the read equals the first write.
    EXPECT_EQ(ini.readAll(), bytes);

    writeFile("vekdsipas.ini", "0\n0\n0\n\n\nUSB MIDI \xE2\x80\x93 Port \xE2\x82\xAC\n");
    ASSERT_TRUE(Declaration_Module::ReadWriteMIDI("R"));
    EXPECT_EQ(*midi.outString, names[0]);
}

TEST_F(SettingsFiles, SwitchLinesReadByTheirOwnRules) {
    writeFile("vekdsipas.ini", "0\n0\n0\nin\nkbd\nout\noff\n");
    *midi.clockOn = true;
    ASSERT_TRUE(Declaration_Module::ReadWriteMIDI("R"));
    EXPECT_TRUE(*midi.clockOn) << "line 7 can only switch clock thru on";
    EXPECT_TRUE(*midi.realTmCnt) << "a missing line 8 reads as on";
    writeFile("vekdsipas.ini", "0\r\n0\r\n0\r\n\r\n\r\n\r\non\r\noff\r\non\r\non");
    *midi.clockOn = false;
    ASSERT_TRUE(Declaration_Module::ReadWriteMIDI("R"));
    EXPECT_TRUE(*midi.clockOn);
    EXPECT_FALSE(*midi.realTmCnt);
    EXPECT_TRUE(*midi.vsysexOn);
    EXPECT_TRUE(Declarations::XP_ON);
}

TEST_F(SettingsFiles, ValuesOutOfRangeAreReplaced) {
    // In, out and keyboard are 7, 99999 and -5, the channel line is 16 and the volume line is 300:
    // each is out of range.
    QByteArray ini = "x\nline2\n7\n99999\n-5\n";
    for (int c = 0; c < 24; ++c) ini += "Cat\n";
    ini += "16\n\n\n300\n";
    writeFile("tembrolt.ini", ini);
    // Only -1 to 3 are listed, so all three port numbers fall back to -1, the channel to 0 and the
    // volume to 100.
    Declaration_Module::PortListed = [](int, int index) { return index >= -1 && index < 4; };
    ASSERT_TRUE(Declaration_Module::ReadWriteIni("R"));
    EXPECT_EQ(Key_Piano_Module::MIDI_CH, 0);
    EXPECT_EQ(Key_Piano_Module::MIDIVolume, 100);
    EXPECT_EQ(*midi.inNumber, -1);
    EXPECT_EQ(*midi.outNumber, -1);
    EXPECT_EQ(*midi.kbdNumber, -1);
    // 2.9 reads as 2 by its leading number and abc as 0; the volume line is absent, so the volume
    // falls back to 100.
    writeFile("tembrolt.ini", "x\nline2\n3\n2.9\nabc\n");
    ASSERT_TRUE(Declaration_Module::ReadWriteIni("R"));
    EXPECT_EQ(*midi.inNumber, 3);
    EXPECT_EQ(*midi.outNumber, 2);
    EXPECT_EQ(*midi.kbdNumber, 0);
    EXPECT_EQ(Key_Piano_Module::MIDIVolume, 100) << "a missing velocity line is out of range";
    // The stub is put back so the rest of the test accepts any port.
    Declaration_Module::PortListed = [](int, int index) { return index >= -1; };

    // A file longer than its store: extra lines are ignored.
    QByteArray longFile;
    // 300 numbered lines: the read uses its own lines, ignores the rest and still succeeds.
    for (int n = 0; n < 300; ++n) longFile += QByteArray::number(n) + "\n";
    writeFile("vekdsipas.ini", longFile);
    EXPECT_TRUE(Declaration_Module::ReadWriteMIDI("R"));
}

TEST_F(SettingsFiles, OtherModesTouchNothingAndFailedWritesAreReported) {
    // Only "R" and "W" are modes; the check is case-sensitive, and neither call creates a file.
    EXPECT_FALSE(Declaration_Module::ReadWriteIni("X"));
    EXPECT_FALSE(Declaration_Module::ReadWriteMIDI("r"));
    EXPECT_FALSE(QFile::exists(path("tembrolt.ini")));
    EXPECT_FALSE(QFile::exists(path("vekdsipas.ini")));
    // A folder where the file should be: the write fails and says so.
    ASSERT_TRUE(QDir(dir.path()).mkdir("tembrolt.ini"));
    EXPECT_FALSE(Declaration_Module::ReadWriteIni("W"));
}

// A settings file that is there but cannot be read, or is larger than any settings
// file, is read as nothing and kept aside before the quit can write over it, so the
// user's category names and port choices in it survive; one exactly as large as the
// limit is still read.
TEST_F(SettingsFiles, FilesThatCannotBeReadAreKeptAsideNotWrittenOver) {
    struct File {
        const char* name;
        bool (*readWrite)(const QString&);
    };
    // The three cases are a file exactly kLargestFile bytes long, one byte longer, and a folder in
    // place of the file.
    enum class State { AtTheLimit, TooLarge, AFolder };
    const File files[] = {{"tembrolt.ini", &Declaration_Module::ReadWriteIni},
                          {"vekdsipas.ini", &Declaration_Module::ReadWriteMIDI}};
    for (const File& file : files) {
        for (State state : {State::AtTheLimit, State::TooLarge, State::AFolder}) {
            SCOPED_TRACE(std::string(file.name) + " state " + std::to_string(int(state)));
            KeepAside::clear();
            QByteArray content = "0\n1\n1\n1\nMy Keys\nMy Out\non\noff\non\non\n";
            // Space padding gives the exact size; a readable file sets outNumber to 1 from its
            // second line.
            content.resize(SettingsText::kLargestFile + (state == State::TooLarge ? 1 : 0), ' ');
            const QString at = path(file.name);
            if (state == State::AFolder) {
                // For AFolder, the path becomes a folder, and the content is written to a file
                // inside it.
                ASSERT_TRUE(QDir().mkpath(at));
                writeFile(QString(file.name) + "/inside", content);
            } else {
                writeFile(file.name, content);
            }
            const bool read = file.readWrite("R");
            if (state == State::AtTheLimit) {
                EXPECT_TRUE(read);
                EXPECT_TRUE(KeepAside::thisRun().isEmpty());
                EXPECT_EQ(*midi.outNumber, 1);
            } else {
                EXPECT_FALSE(read);
                EXPECT_EQ(*midi.outNumber, 0);  // nothing read
                ASSERT_EQ(KeepAside::thisRun().size(), 1);
                EXPECT_EQ(KeepAside::thisRun()[0].original, at);
                EXPECT_EQ(KeepAside::thisRun()[0].keptAs, at + ".bad");
                EXPECT_TRUE(KeepAside::message().contains(file.name));
                // The quit writes this run's settings beside the kept copy, never over it.
                EXPECT_TRUE(file.readWrite("W"));
                EXPECT_TRUE(QFileInfo(at).isFile());
                QFile kept(state == State::AFolder ? at + ".bad/inside" : at + ".bad");
                ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
                EXPECT_EQ(kept.readAll(), content);
            }
            // Removes both the folder form and the file form of .bad, so the next state starts
            // clean.
            QDir(at + ".bad").removeRecursively();
            QFile::remove(at + ".bad");
            QFile::remove(at);
            *midi.inNumber = *midi.outNumber = *midi.kbdNumber = 0;
        }
    }
    KeepAside::clear();
}

TEST(SettingsText, LeadingNumber) {
    // Leading spaces and a + or - sign are accepted, and reading stops at the first other
    // character. Empty or non-numeric text gives 0, and a value too large gives 2147483647.
    const std::pair<const char*, int64_t> cases[] = {{"12", 12}, {"-1", -1}, {"2.9", 2}, {"-1.5", -1}, {"", 0},
                                                     {"abc", 0}, {" 7x", 7}, {"+3", 3}, {"99999999999999", 2147483647}};
    for (const auto& [text, value] : cases) EXPECT_EQ(SettingsText::leadingNumber(text), value) << text;
}
