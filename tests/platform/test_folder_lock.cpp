#include <gtest/gtest.h>

#include <QFile>

#include "platform/AppPaths.h"
#include "platform/FolderLock.h"

// A folder where no lock can be made (here a file stands where the folder should be)
// is not one in use: the editor starts there as it did before locks, and its saves
// report what fails. Only a lock that a running program holds keeps an editor out.
TEST(FolderLock, WhereNoLockCanBeMadeTheFolderIsNotInUse) {
    const QString notAFolder = AppPaths::appFolder() + "not-a-folder";
    QFile f(notAFolder);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    FolderLock lock(notAFolder + "/");
    EXPECT_EQ(lock.take(), FolderLock::Outcome::NotLocked);
    QFile::remove(notAFolder);
}
