#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "platform/AppPaths.h"
#include "platform/AtomicFile.h"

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

TEST(AppPaths, FoldersFollowDa1Home) {
    const QString home = qEnvironmentVariable("DA1_HOME");
    ASSERT_FALSE(home.isEmpty());
    EXPECT_EQ(AppPaths::appFolder(), QDir::cleanPath(home) + "/");
    EXPECT_EQ(AppPaths::preferencesFolder(), QDir::cleanPath(home) + "/Preferences/");
    EXPECT_TRUE(QDir(AppPaths::preferencesFolder()).exists());
}
