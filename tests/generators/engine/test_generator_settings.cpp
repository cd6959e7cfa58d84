/*
 * Checks the generator pages' settings files through File_Save_Instance and File_Load_Instance on
 * GeneratParClass, and through the GeneratorSettings page helpers. Those helpers read on a page's
 * first showing and write on leaving. Instance 77 uses soundGen.prfn and 88 uses soundMorph.prfn
 * in AppModel::path_Preferences, while 5 is refused. The pinned layout is row filters at 0..107,
 * button flags at 1000..1120, a 100-byte pad at 2000 and a parent record from 2100 that is read
 * but never written. A file under 1000 bytes is renamed with .bad and logged in KeepAside, which
 * SetUp and TearDown clear so each test starts with an empty log.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "core/AppModel.h"
#include "generators/engine/GeneratorFixture.h"
#include "platform/KeepAside.h"
#include "support/TempHome.h"

namespace {

class GeneratorSettingsFile : public GeneratorTest {
protected:
    void SetUp() override { KeepAside::clear(); }
    void TearDown() override {
        KeepAside::clear();
        GeneratorTest::TearDown();
    }
    QString path(const QString& name) const { return AppModel::path_Preferences() + name; }
    void writeFile(const QString& name, const QByteArray& bytes) {
        QDir().mkpath(AppModel::path_Preferences());
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QByteArray readFile(const QString& name) {
        QFile f(path(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // A file image with recognisable flags, LEDs and pad bytes.
    static QByteArray image(int size) {
        // Filters are 1 on every third row and the buttons alternate. The pad holds 100..199 and
        // the parent record 50..149.
        QByteArray b(size, '\0');
        for (int i = 0; i < size; ++i) {
            if (i < 108) b[i] = char(i % 3 == 0);
            else if (i >= 1000 && i < 1121) b[i] = char(i % 2);
            else if (i >= 2000 && i < 2100) b[i] = char(i - 1900);
            else if (i >= 2100 && i < 2200) b[i] = char(i - 2050);
            else b[i] = char(0x55);  // bytes a load never takes
        }
        return b;
    }
    da1test::TempHome home;
};

}  // namespace

TEST_F(GeneratorSettingsFile, SaveWrites2100BytesThatLoadBack) {
    GeneratParClass g;
    // Rows 0, 5, ..., 105 are excluded, so byte i below 108 must be 1 exactly when i % 5 == 0.
    for (int r = 0; r <= 107; r += 5) g.set_ParFilter(r, true);
    // Buttons 2 and 100 land at bytes 1002 and 1100.
    g.set_ButFilter(2, true);
    g.set_ButFilter(100, true);
    QByteArray pad(100, '\0');
    for (int j = 0; j < 100; ++j) pad[j] = char(200 - j);
    g.SetPadRecord(pad);
    ASSERT_TRUE(g.File_Save_Instance(77));
    const QByteArray file = readFile("soundGen.prfn");
    // Exactly 2100 bytes: filters, buttons and pad, with nothing beyond.
    ASSERT_EQ(file.size(), 2100);
    for (int i = 0; i < 2100; ++i) {
        char want = 0;
        if (i < 108) want = char(i % 5 == 0);
        else if (i == 1002 || i == 1100) want = 1;
        else if (i >= 2000) want = pad[i - 2000];
        ASSERT_EQ(file[i], want) << i;
    }
    // Saving page 77 does not create the other page's file.
    EXPECT_FALSE(QFile::exists(path("soundMorph.prfn")));

    GeneratParClass back;
    ASSERT_TRUE(back.File_Load_Instance(77));
    EXPECT_EQ(back.GF_FILTER, g.GF_FILTER);
    EXPECT_EQ(back.GF_BUTSET, g.GF_BUTSET);
    EXPECT_EQ(back.GF_PADSET, pad);
    EXPECT_TRUE(back.PadFromFile);
    EXPECT_FALSE(back.File_Load_Instance(88));  // the other page's file does not exist
    // A failed load clears PadFromFile.
    EXPECT_FALSE(back.PadFromFile);
    // A missing file is not kept aside.
    EXPECT_TRUE(KeepAside::thisRun().isEmpty());

    // Only 77 and 88 name a file.
    EXPECT_FALSE(g.File_Save_Instance(5));
    EXPECT_FALSE(g.File_Load_Instance(5));
    // The refused instance left no file behind.
    EXPECT_EQ(QDir(AppModel::path_Preferences()).entryList(QDir::Files), QStringList{"soundGen.prfn"});
}

TEST_F(GeneratorSettingsFile, LoadTakesWhatTheFileHolds) {
    struct Case {
        int size;
        bool buttons, momdad;
    };
    // Sizes cross each region. 1000 holds the filters only, 1500 and 2050 add buttons, 2100 and up
    // add the pad, and 2200 and up add the parent record.
    const Case cases[] = {{1000, false, false}, {1500, true, false}, {2050, true, false},
                          {2100, true, false},  {2200, true, true},  {2600, true, true}};
    for (const Case& c : cases) {
        const QByteArray file = image(c.size);
        writeFile("soundMorph.prfn", file);
        GeneratParClass g;
        // Image byte 1002 is 0, so a load that takes the buttons clears this.
        g.set_ButFilter(2, true);  // a value the file clears
        g.SetPadRecord(QByteArray(100, '\x7'));
        g.GF_MOMDAD[5] = 9;
        g.set_ParFilter(500, true);  // above the rows: never taken from a file
        ASSERT_TRUE(g.File_Load_Instance(88)) << c.size;
        for (int r = 0; r < 108; ++r) ASSERT_EQ(g.GF_FILTER[size_t(r)], uint8_t(file[r])) << c.size;
        EXPECT_EQ(g.GF_FILTER[500], 1);
        EXPECT_EQ(g.GF_BUTSET[2], c.buttons ? 0 : 1) << c.size;
        // Byte 1003 is 1, which this flag gets only when buttons are read.
        EXPECT_EQ(g.GF_BUTSET[3], c.buttons ? 1 : 0) << c.size;
        // Byte 1121 is 0x55 in the image, so a zero here shows it was not read.
        EXPECT_EQ(g.GF_BUTSET[121], 0);  // 0..120 only
        // Only a whole pad record is taken; a file that ends inside it holds none.
        const bool padHeld = c.size >= 2100;
        EXPECT_EQ(g.PadFromFile, padHeld) << c.size;
        EXPECT_EQ(g.GF_PADSET, padHeld ? file.mid(2000, 100) : QByteArray(100, '\x7')) << c.size;
        // GF_MOMDAD starts at byte 2100, so entry 5 comes from byte 2105, which the image holds as
        // 55.
        EXPECT_EQ(g.GF_MOMDAD[5], c.momdad ? uint8_t(file[2105]) : 9) << c.size;
    }
    // A 2200-byte file's parent record is never written back.
    GeneratParClass g;
    writeFile("soundMorph.prfn", image(2200));
    ASSERT_TRUE(g.File_Load_Instance(88));
    ASSERT_TRUE(g.File_Save_Instance(88));
    // Saving after such a load writes only 2100 bytes.
    EXPECT_EQ(readFile("soundMorph.prfn").size(), 2100);
    EXPECT_TRUE(KeepAside::thisRun().isEmpty());
}

TEST_F(GeneratorSettingsFile, ShortFileIsKeptAside) {
    // 999 is one byte short of the smallest accepted file, and 0 is an empty file.
    for (const int size : {999, 0}) {
        KeepAside::clear();
        writeFile("soundGen.prfn", QByteArray(size, '\1'));
        GeneratParClass g;
        g.set_ParFilter(3, true);
        const auto before = g.GF_FILTER;
        EXPECT_FALSE(g.File_Load_Instance(77)) << size;
        EXPECT_EQ(g.GF_FILTER, before);
        // The file is moved to a .bad name with its size unchanged. The log holds one entry naming
        // the original path.
        EXPECT_FALSE(QFile::exists(path("soundGen.prfn")));
        EXPECT_EQ(readFile("soundGen.prfn.bad").size(), size);
        ASSERT_EQ(KeepAside::thisRun().size(), 1);
        EXPECT_EQ(KeepAside::thisRun()[0].original, path("soundGen.prfn"));
    }
}

TEST_F(GeneratorSettingsFile, PageReadsOnceAndWritesOnlyAfterReading) {
    GeneratParClass g;
    int flagsShown = 0;
    QByteArray padLoaded, padNow(100, '\x42');
    // A page holds the generator, the instance, a callback run when flags are shown, one that
    // receives the loaded pad and one that supplies the current pad for writing.
    const GeneratorSettings::Page page{&g, 88, [&] { ++flagsShown; },
                                       [&](const QByteArray& r) { padLoaded = r; }, [&] { return padNow; }};
    // Never shown: leaving writes nothing.
    EXPECT_EQ(GeneratorSettings::WriteOnLeave(page), "");
    // WriteOnLeave returns an empty string when it succeeds or writes nothing, and an error text
    // otherwise.
    EXPECT_FALSE(QFile::exists(path("soundMorph.prfn")));

    // No file: nothing shown, but the next departure writes one.
    GeneratorSettings::ReadOnFirstShow(page);
    // Pref_Loaded marks the first showing as done even with no file, which allows the write below.
    EXPECT_TRUE(g.Pref_Loaded);
    EXPECT_EQ(flagsShown, 0);
    EXPECT_EQ(GeneratorSettings::WriteOnLeave(page), "");
    // The written pad is the one the page supplies at write time.
    EXPECT_EQ(readFile("soundMorph.prfn").mid(2000), padNow);

    // A page's file is read on its first showing only.
    GeneratParClass second;
    const GeneratorSettings::Page again{&second, 88, [&] { ++flagsShown; },
                                        [&](const QByteArray& r) { padLoaded = r; }, [&] { return padNow; }};
    GeneratorSettings::ReadOnFirstShow(again);
    // Reading a good file shows the flags once and hands over its pad.
    EXPECT_EQ(flagsShown, 1);
    EXPECT_EQ(padLoaded, padNow);
    writeFile("soundMorph.prfn", QByteArray(10, '\0'));
    // A later damaged file is not read, because the page already had its first showing.
    GeneratorSettings::ReadOnFirstShow(again);
    EXPECT_EQ(flagsShown, 1);

    // A file that holds the flags but no pad record shows the flags and leaves the
    // pad as it is.
    writeFile("soundMorph.prfn", image(1500));
    GeneratParClass shortFile;
    padLoaded.clear();
    const GeneratorSettings::Page noPad{&shortFile, 88, [&] { ++flagsShown; },
                                        [&](const QByteArray& r) { padLoaded = r; }, [&] { return padNow; }};
    GeneratorSettings::ReadOnFirstShow(noPad);
    EXPECT_EQ(flagsShown, 2);
    // A 1500-byte file has no pad record, so the pad callback is not called.
    EXPECT_TRUE(padLoaded.isEmpty());

    // A damaged file: kept aside, nothing shown; a later departure writes a good file.
    writeFile("soundMorph.prfn", QByteArray(10, '\0'));
    GeneratParClass third;
    // No pad callback is given here.
    const GeneratorSettings::Page damaged{&third, 88, [&] { ++flagsShown; }, {}, [&] { return padNow; }};
    GeneratorSettings::ReadOnFirstShow(damaged);
    EXPECT_EQ(flagsShown, 2);
    // The damaged file is kept aside under .bad with its bytes unchanged.
    EXPECT_EQ(readFile("soundMorph.prfn.bad"), QByteArray(10, '\0'));
    EXPECT_EQ(GeneratorSettings::WriteOnLeave(damaged), "");
    // Leaving after a damaged read still writes a full 2100-byte file.
    EXPECT_EQ(readFile("soundMorph.prfn").size(), 2100);

    // A failed write is reported and leaves what was there.
    QFile::remove(path("soundMorph.prfn"));
    // A folder at the file's path makes the write fail.
    ASSERT_TRUE(QDir().mkdir(path("soundMorph.prfn")));
    EXPECT_EQ(GeneratorSettings::WriteOnLeave(damaged), "The generator settings file soundMorph.prfn could not be saved.");
    EXPECT_TRUE(QFileInfo(path("soundMorph.prfn")).isDir());
}
