/*
 * Tests how Pref_Module reads and writes the da1asrf.ini preferences file in App_App_Path. The
 * file is read by line position: six text lines, of which PrefColor[1] holds the second, then
 * numeric lines into Pref_Control, whose first value is the wheel direction and second the knob
 * motion. The PrefFile fixture points the path at a fresh temporary folder and resets the module
 * and KeepAside before and after each test, since both hold global state.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "core/Declarations.h"
#include "platform/KeepAside.h"
#include "prefs/Pref_Module.h"

namespace {

class PrefFile : public ::testing::Test {
protected:
    QTemporaryDir dir;
    void SetUp() override {
        // Ends with a slash so the module finds its file at the same place as path().
        Declarations::App_App_Path = dir.path() + "/";
        Declarations::NL = "\n";
        Pref_Module::resetToStart();
        KeepAside::clear();
    }
    void TearDown() override {
        Declarations::App_App_Path.clear();
        Pref_Module::resetToStart();
        KeepAside::clear();
    }
    QString path() const { return dir.path() + "/da1asrf.ini"; }
    void write(const QByteArray& content) {
        QFile f(path());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(content);
    }
    QByteArray content() {
        QFile f(path());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

}  // namespace

TEST_F(PrefFile, MissingFileKeepsDefaultsAndCreatesNothing) {
    // Without a file, reading fails, the defaults stay (wheel 1, knob 0) and nothing is created or
    // kept aside; modes other than upper-case R and W are refused.
    EXPECT_FALSE(Pref_Module::ReadWritePref("R"));
    EXPECT_EQ(Pref_Module::Pref_Control[0], 1);
    EXPECT_EQ(Pref_Module::Pref_Control[1], 0);
    EXPECT_FALSE(QFile::exists(path()));
    for (const char* mode : {"Q", "r", "w", ""}) EXPECT_FALSE(Pref_Module::ReadWritePref(mode));
    EXPECT_FALSE(QFile::exists(path()));
    EXPECT_TRUE(KeepAside::thisRun().isEmpty());
}

TEST_F(PrefFile, DefaultsWriteSixEmptyLinesThenOneThenTwentyZeros) {
    ASSERT_TRUE(Pref_Module::ReadWritePref("W"));
    // Defaults: six empty text lines, wheel 1, then twenty zero lines, 27 lines in all.
    EXPECT_EQ(content(), QByteArray(6, '\n') + "1\n" + QByteArray("0\n").repeated(20));
}

TEST_F(PrefFile, LinesAreReadByPosition) {
    const QByteArray six(6, '\n');
    struct Case {
        const char* what;
        QByteArray file;
        int64_t wheel, knob, last;
    };
    // Numbers start on the seventh line: a fraction is cut toward zero (2.9 to 2, -1.5 to -1),
    // text reads as 0, and lines missing from a short or empty file read as 0 instead of keeping
    // the default wheel 1. CR, CR LF and a missing final line end are all accepted; in the 30-line
    // file lines past the 27th are ignored, so Pref_Control[20] is 3.
    const Case cases[] = {
        {"wheel -1", six + "-1\n", -1, 0, 0},
        {"knob 2.9 cut to 2", six + "1\n2.9\n", 1, 2, 0},
        {"no number", six + "x\n-1.5\n", 0, -1, 0},
        {"empty file: wheel step 0", "", 0, 0, 0},
        {"short file", "a\nb\n", 0, 0, 0},
        {"CR endings", "\r\r\r\r\r\r-1\r2\r", -1, 2, 0},
        {"CR LF endings", "\r\n\r\n\r\n\r\n\r\n\r\n-1\r\n1\r\n", -1, 1, 0},
        {"no final line end", six + "-1\n1", -1, 1, 0},
        {"30 lines", six + QByteArray("-1\n2\n") + QByteArray("3\n").repeated(19) + "7\n8\n9\n", -1, 2, 3},
    };
    for (const Case& c : cases) {
        // Reset before each case so a value left by the last case cannot pass for one just read.
        Pref_Module::resetToStart();
        write(c.file);
        ASSERT_TRUE(Pref_Module::ReadWritePref("R")) << c.what;
        EXPECT_EQ(Pref_Module::Pref_Control[0], c.wheel) << c.what;
        EXPECT_EQ(Pref_Module::Pref_Control[1], c.knob) << c.what;
        EXPECT_EQ(Pref_Module::Pref_Control[20], c.last) << c.what;
    }
    // The 30-line file is written back as 27 lines.
    ASSERT_TRUE(Pref_Module::ReadWritePref("W"));
    EXPECT_EQ(content(), QByteArray(6, '\n') + "-1\n2\n" + QByteArray("3\n").repeated(19));
}

TEST_F(PrefFile, TheSixTextLinesComeBackByteForByte) {
    const QByteArray texts = QByteArray("abc\n\xff\xfe raw\n\n  padded  \ntab\there\n\xc3\xa9\n");
    write(texts + "-1\n1\n1\n");
    ASSERT_TRUE(Pref_Module::ReadWritePref("R"));
    // The raw bytes 0xFF 0xFE come back as Latin-1 characters, which is what lets the write below
    // give the same bytes; the numeric lines absent from the file are written as 0.
    EXPECT_EQ(Pref_Module::PrefColor[1], QString::fromLatin1("\xff\xfe raw"));
    EXPECT_EQ(Pref_Module::Pref_Control[2], 1);
    ASSERT_TRUE(Pref_Module::ReadWritePref("W"));
    EXPECT_EQ(content(), texts + "-1\n1\n1\n" + QByteArray("0\n").repeated(18));
}

TEST_F(PrefFile, AFileThatCannotBeOpenedIsKeptAsideAndChangesNothing) {
    ASSERT_TRUE(QDir().mkdir(path()));  // a folder of that name cannot be opened as a file
    Pref_Module::Pref_Control[0] = -1;
    // Reading fails, the folder is renamed to .bad through KeepAside, and Pref_Control[0] keeps
    // the -1 set before; the write that follows creates a new file holding that -1.
    EXPECT_FALSE(Pref_Module::ReadWritePref("R"));
    EXPECT_EQ(Pref_Module::Pref_Control[0], -1);
    ASSERT_EQ(KeepAside::thisRun().size(), 1);
    EXPECT_EQ(KeepAside::thisRun()[0].original, path());
    EXPECT_TRUE(QFileInfo::exists(path() + ".bad"));
    ASSERT_TRUE(Pref_Module::ReadWritePref("W"));
    EXPECT_EQ(content(), QByteArray(6, '\n') + "-1\n" + QByteArray("0\n").repeated(20));
}
