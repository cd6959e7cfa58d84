#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "core/Declarations.h"
#include "prefs/Pref_Module.h"

namespace {

class PrefFile : public ::testing::Test {
protected:
    QTemporaryDir dir;
    void SetUp() override {
        Declarations::App_App_Path = dir.path() + "/";
        Declarations::NL = "\n";
        Pref_Module::Pref_Control.fill(0);
        Pref_Module::Pref_Control[0] = 1;
        for (auto& c : Pref_Module::PrefColor) c.clear();
    }
    void TearDown() override { Declarations::App_App_Path.clear(); }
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
    EXPECT_FALSE(Pref_Module::ReadWritePref("R"));
    EXPECT_EQ(Pref_Module::Pref_Control[0], 1);
    EXPECT_FALSE(QFile::exists(path()));
    EXPECT_FALSE(Pref_Module::ReadWritePref("Q"));
    EXPECT_FALSE(QFile::exists(path()));
}

TEST_F(PrefFile, DefaultsWriteSixEmptyLinesThenOneThenTwentyZeros) {
    ASSERT_TRUE(Pref_Module::ReadWritePref("W"));
    EXPECT_EQ(content(), QByteArray(6, '\n') + "1\n" + QByteArray("0\n").repeated(20));
}

TEST_F(PrefFile, ReadsNumbersAndTextsByLine) {
    write("abc\n\n\n\n\n\n-1\n2.9\n1\n5\n5\n5\n5\n5\n5\n5\n5\n5\n5\n5\n5\n5\n5\n5\n5\n5\n5\nx\ny\nz\n");
    ASSERT_TRUE(Pref_Module::ReadWritePref("R"));
    EXPECT_EQ(Pref_Module::PrefColor[0], "abc");
    EXPECT_EQ(Pref_Module::Pref_Control[0], -1);
    EXPECT_EQ(Pref_Module::Pref_Control[1], 2);
    EXPECT_EQ(Pref_Module::Pref_Control[20], 5);
    ASSERT_TRUE(Pref_Module::ReadWritePref("W"));
    EXPECT_EQ(content().count('\n'), 27);
    EXPECT_TRUE(content().startsWith("abc\n"));

    write("");
    ASSERT_TRUE(Pref_Module::ReadWritePref("R"));
    EXPECT_EQ(Pref_Module::Pref_Control[0], 0) << "an empty file sets the wheel step to 0";
    EXPECT_TRUE(Pref_Module::PrefColor[0].isEmpty());
}
