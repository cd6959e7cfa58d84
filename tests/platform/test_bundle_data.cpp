/*
 * Tests for BundleData. Each bundled file is read from the current root on its first access, then
 * its bytes are kept for the rest of the run. A missing file is remembered as empty. BundleReset
 * clears that cached state before and after each test and puts the root back.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/BundleData.h"

namespace {
struct BundleReset {
    QString saved = BundleData::root();
    BundleReset() { BundleData::resetForTests(); }
    // Restoring the root and clearing again lets later tests load from the real bundle.
    ~BundleReset() {
        BundleData::setRoot(saved);
        BundleData::resetForTests();
    }
};
}  // namespace

TEST(BundleData, ReadsEachFileOnceAndKeepsItsBytes) {
    BundleReset reset;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    BundleData::setRoot(dir.path());
    QByteArray bytes;
    for (int i = 0; i < 1024; ++i) bytes += char(i * 7);  // bytes of no text encoding
    {
        QFile f(dir.filePath("BasicProgram_DA1.da1_p"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // The loaded flag stays false until the first call reads the file.
    EXPECT_FALSE(_x_BasicProgram_DA1::loaded);
    EXPECT_EQ(_x_BasicProgram_DA1::BasicProgram_DA1(), bytes);
    EXPECT_TRUE(_x_BasicProgram_DA1::loaded);
    QFile::remove(dir.filePath("BasicProgram_DA1.da1_p"));
    EXPECT_EQ(_x_BasicProgram_DA1::BasicProgram_DA1(), bytes);  // kept, not read again

    // a missing file stays empty for the run, even once it appears
    EXPECT_TRUE(_x_basicrez::basicrez().isEmpty());
    EXPECT_TRUE(_x_basicrez::loaded);
    QFile f(dir.filePath("basicrez.dat"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("late");
    f.close();
    EXPECT_TRUE(_x_basicrez::basicrez().isEmpty());
}

// With the default root, the real bundle's files are checked for their expected sizes.
TEST(BundleData, TheBundleCarriesTheInitProgramAndTheKnobFilm) {
    BundleReset reset;
    EXPECT_EQ(_x_BasicProgram_DA1::BasicProgram_DA1().size(), 1024);
    EXPECT_GE(_x_basicrez::basicrez().size(), 1213976);
}
