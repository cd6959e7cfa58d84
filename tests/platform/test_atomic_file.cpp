#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "platform/AppPaths.h"
#include "platform/AtomicFile.h"
#include "support/FileSizeLimit.h"
#include "support/TempHome.h"

namespace {

QByteArray bytesOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

}  // namespace

TEST(AtomicFile, ReplacesWholeFileAndKeepsOldOneOnFailure) {
    const QString path = AppPaths::appFolder() + "atomic-test.txt";
    ASSERT_TRUE(AtomicFile::write(path, "first"));
    ASSERT_TRUE(AtomicFile::write(path, "second"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "second");
    f.close();

    // A target inside a missing folder cannot be written: false, nothing created.
    EXPECT_FALSE(AtomicFile::write(AppPaths::appFolder() + "no/such/dir/x.txt", "x"));
}

// A disk that fills up during the write: whether the data is smaller than the write
// buffer (it only fails when flushed), larger, or cut part of the way, the write
// reports failure and the old file stays as it was, with no leftover beside it.
TEST(AtomicFile, AFullDiskLeavesTheOldFileWhole) {
    struct Case {
        const char* what;
        rlim_t room;
        qsizetype size;
        bool fits;
    };
    const Case cases[] = {
        {"a few bytes, no room", 0, 28, false},
        {"a few bytes, room for part", 10, 28, false},
        {"more than a write buffer, no room", 0, 100000, false},
        {"more than a write buffer, room for part", 70000, 100000, false},
        {"exactly the room there is", 3098, 3098, true},
    };
    da1test::TempHome home;
    const QString path = AppPaths::appFolder() + "kept.ini";
    const QByteArray old("the old file, as the last run left it\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(AtomicFile::write(path, old));
        const QByteArray data(c.size, 'n');
        bool written = false;
        {
            da1test::FileSizeLimit disk(c.room);
            ASSERT_TRUE(disk.active());
            written = AtomicFile::write(path, data);
        }
        EXPECT_EQ(written, c.fits);
        EXPECT_EQ(bytesOf(path), c.fits ? data : old);
        EXPECT_EQ(QDir(AppPaths::appFolder()).entryList(QDir::Files), QStringList{"kept.ini"});
    }
}

TEST(AppPaths, FoldersFollowDa1Home) {
    const QString home = qEnvironmentVariable("DA1_HOME");
    ASSERT_FALSE(home.isEmpty());
    EXPECT_EQ(AppPaths::appFolder(), QDir::cleanPath(home) + "/");
    EXPECT_EQ(AppPaths::preferencesFolder(), QDir::cleanPath(home) + "/Preferences/");
    EXPECT_TRUE(QDir(AppPaths::preferencesFolder()).exists());
}
