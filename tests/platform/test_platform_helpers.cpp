/*
 * Tests three platform helpers: Seam, a named function slot that registers itself globally and can
 * be installed, reset, listed when unset, and saved and put back by snapshots; SuggestedName,
 * which turns a raw program name into a file name; and KeepAside, which renames a damaged file to
 * a .bad copy and records it for a message. Seams and the kept-aside list are global and outlive a
 * single test, so each test resets what it touches before and after use.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <memory>

#include "platform/KeepAside.h"
#include "platform/Seam.h"
#include "platform/SuggestedName.h"

namespace {
// Both seams live at namespace scope, so they are built, and registered, before any test runs; the
// second carries a default that adds one.
Seam<int(int)> testPlain{"Test::plain"};
Seam<int(int)> testWithDefault{"Test::withDefault", [](int x) { return x + 1; }};

// Scans the global seam registry by name; used to show that building a seam registers it.
bool registered(const char* name) {
    for (const auto& s : seams::registry())
        if (s.name == name) return true;
    return false;
}
// True when seams::unset() names the seam, that is, when it has neither an installed function nor
// a default.
bool listedUnset(const char* name) {
    for (const auto& n : seams::unset())
        if (n == name) return true;
    return false;
}
}  // namespace

TEST(Seam, UnsetAnswersNothingDefaultRunsInstalledWins) {
    testPlain.reset();
    testWithDefault.reset();
    EXPECT_TRUE(registered("Test::plain"));
    EXPECT_FALSE(static_cast<bool>(testPlain));
    // With nothing installed and no default, a call still returns, giving 0 for this int
    // signature.
    EXPECT_EQ(testPlain(5), 0);
    EXPECT_TRUE(listedUnset("Test::plain"));
    // A default runs, is not "installed", and is never listed as missing.
    EXPECT_EQ(testWithDefault(5), 6);
    EXPECT_FALSE(testWithDefault.installed());
    EXPECT_FALSE(listedUnset("Test::withDefault"));

    testPlain = [](int x) { return x * 2; };
    EXPECT_TRUE(testPlain.installed());
    EXPECT_EQ(testPlain(5), 10);
    EXPECT_FALSE(listedUnset("Test::plain"));
    testWithDefault = [](int x) { return -x; };
    EXPECT_EQ(testWithDefault(5), -5);

    // reset drops only the installed function: the default comes back, and the plain seam is
    // listed as unset again.
    testPlain.reset();
    testWithDefault.reset();
    EXPECT_EQ(testWithDefault(5), 6);
    EXPECT_TRUE(listedUnset("Test::plain"));
}

// A snapshot puts back what each seam held, installed or not; a seam gone since is skipped.
TEST(Seam, SnapshotPutsBackWhatEachSeamHeld) {
    struct View {
        virtual ~View() = default;
        virtual int id() { return 0; }
    };
    struct Seven : View {
        int id() override { return 7; }
    } seven;
    testPlain = [](int x) { return x * 3; };
    testWithDefault.reset();
    // found holds testPlain as x*3 and testWithDefault with only its default; withGone is taken
    // after Test::gone exists, and that seam is destroyed before either restore.
    const seams::Snapshot found;
    auto gone = std::make_unique<Seam<View*>>("Test::gone");
    const seams::Snapshot withGone;
    testPlain.reset();
    testWithDefault = [](int) { return 0; };
    *gone = &seven;
    gone.reset();

    // Restoring withGone must skip the destroyed seam; found is restored last so its values win:
    // 2*3 = 6, and the default gives 2+1 = 3.
    withGone.restore();
    found.restore();
    EXPECT_TRUE(testPlain.installed());
    EXPECT_EQ(testPlain(2), 6);
    EXPECT_FALSE(testWithDefault.installed());
    EXPECT_EQ(testWithDefault(2), 3);
    testPlain.reset();
}

// Trailing spaces are trimmed but a leading one is kept; slash, backslash and colon become
// underscores; control bytes, 0x7F and bytes above it each become one underscore; blank, empty and
// ".." names become Program.
TEST(SuggestedName, HouseRule) {
    const struct {
        QByteArray in;
        QString out;
    } cases[] = {
        {"Bass 01  ", "Bass 01"},
        {"a/b\\c:d", "a_b_c_d"},
        {QByteArray("x\x01y\x7f\xe9", 5), "x_y__"},
        {"    ", "Program"},
        {"", "Program"},
        {"..", "Program"},
        {" lead", " lead"},
    };
    // The input is printed as hex on failure because its raw bytes may not be printable.
    for (const auto& c : cases) EXPECT_EQ(SuggestedName::fromName(c.in), c.out) << c.in.toHex().constData();
}

TEST(KeepAside, RenamesReplacingOlderCopyAndReports) {
    QTemporaryDir dir;
    const QString path = dir.filePath("vorn_user.dat");
    auto write = [](const QString& p, const QByteArray& d) {
        QFile f(p);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(d);
    };
    write(path + ".bad", "old");
    write(path, "garbled");
    KeepAside::clear();
    EXPECT_TRUE(KeepAside::message().isEmpty());
    // keep returns the new path and moves the file over the existing .bad copy, so the old content
    // is gone and the copy holds "garbled"; thisRun and message then report it.
    EXPECT_EQ(KeepAside::keep(path), path + ".bad");
    EXPECT_FALSE(QFile::exists(path));
    QFile kept(path + ".bad");
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("garbled"));
    ASSERT_EQ(KeepAside::thisRun().size(), 1);
    EXPECT_TRUE(KeepAside::message().contains("vorn_user.dat.bad"));
    KeepAside::clear();
}
