/*
 * Tests OSUpdateFile, which checks that an OS update is nothing but complete SysEx messages, loads
 * a file with a verdict and a user message, and cuts the update into parts for sending. The
 * isWholeSysex rules are spelled out case by case; load is checked for each verdict, including a
 * file one byte over kMaxBytes that must be refused before it is read; sendParts is checked for
 * its part sizes and that the parts join back into the input.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "prefs/OSUpdateFile.h"
#include "support/Hex.h"

namespace {

using OSUpdateFile::Verdict;

}  // namespace

TEST(OSUpdateFile, OnlyCompleteSysexMessagesPass) {
    // Each message must open with F0, hold only bytes below 0x80 and end with F7, with nothing
    // before, between or after messages; empty input fails.
    const std::pair<QByteArray, bool> cases[] = {
        {hex("F07F00F7"), true},
        {hex("F0F7"), true},
        {hex("F00102F7F00304F7"), true},
        {{}, false},
        {hex("F0"), false},              // never closed
        {hex("F00102"), false},
        {hex("00F0F7"), false},          // starts outside a message
        {hex("F00180F7"), false},        // status byte inside
        {hex("F001F7F7"), false},        // stray end
        {hex("F001F702"), false},        // data after the last message
        {hex("F001F0F7"), false},        // a second start before the end
        {hex("903C40"), false},
    };
    for (const auto& [bytes, ok] : cases) EXPECT_EQ(OSUpdateFile::isWholeSysex(bytes), ok) << bytes.toHex().data();
}

TEST(OSUpdateFile, LoadChecksSizeBeforeReadingAndTellsWhatIsWrong) {
    QTemporaryDir dir;
    auto make = [&](const char* name, const QByteArray& bytes) {
        const QString p = dir.path() + "/" + name;
        QFile f(p);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return p;
    };
    // A header, 6000 bytes of 0x11 and F7 make one message of 6011 bytes, which must come back
    // byte for byte.
    QByteArray update = hex("F0004005000001081010");
    update += QByteArray(6000, '\x11');
    update += hex("F7");
    const auto good = OSUpdateFile::load(make("good.syx", update));
    EXPECT_EQ(good.verdict, Verdict::Ok);
    EXPECT_EQ(good.bytes, update) << "a valid file is taken whole and unchanged";

    EXPECT_EQ(OSUpdateFile::load(make("empty.syx", {})).verdict, Verdict::Empty);
    EXPECT_EQ(OSUpdateFile::load(make("text.syx", "hello")).verdict, Verdict::NotSysex);
    EXPECT_EQ(OSUpdateFile::load(dir.path() + "/missing.syx").verdict, Verdict::Unreadable);
    // A folder path is reported as Unreadable, the same as a missing file.
    EXPECT_EQ(OSUpdateFile::load(dir.path()).verdict, Verdict::Unreadable);

    // One byte over the cap is refused without being read into memory.
    const QString big = dir.path() + "/big.syx";
    {
        QFile f(big);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // resize grows the file to kMaxBytes + 1 bytes without the test writing any data, so the
        // refusal has to come from the size alone.
        ASSERT_TRUE(f.resize(OSUpdateFile::kMaxBytes + 1));
    }
    const auto tooBig = OSUpdateFile::load(big);
    EXPECT_EQ(tooBig.verdict, Verdict::TooLarge);
    EXPECT_TRUE(tooBig.bytes.isEmpty());

    // Each refusal tells the user nothing was sent; Ok and Empty carry no message.
    for (Verdict v : {Verdict::Unreadable, Verdict::TooLarge, Verdict::NotSysex})
        EXPECT_TRUE(OSUpdateFile::message(v).contains("Nothing was sent"));
    EXPECT_TRUE(OSUpdateFile::message(Verdict::Ok).isEmpty());
    EXPECT_TRUE(OSUpdateFile::message(Verdict::Empty).isEmpty());
}

TEST(OSUpdateFile, SendPartsAreWholeSlicesAndJoinToTheUpdate) {
    struct Case {
        int size;
        std::vector<int> parts;
    } const cases[] = {{0, {}}, {1, {1}}, {767, {767}}, {768, {384, 384}}, {1000, {384, 616}},
                       {6144, std::vector<int>(16, 384)}};
    // The cases fit parts cut at 384 bytes while at least 768 remain, so the last part holds 384
    // to 767 bytes: 1000 gives 384 then 616, 767 stays whole, 6144 is 16 even parts, and an empty
    // update gives no parts.
    for (const Case& c : cases) {
        QByteArray update(c.size, '\0');
        // Each byte is its index masked to 7 bits, so parts joined in the wrong order fail the
        // compare.
        for (int i = 0; i < c.size; ++i) update[i] = char(i & 0x7F);
        const std::vector<QByteArray> parts = OSUpdateFile::sendParts(update);
        std::vector<int> sizes;
        QByteArray joined;
        for (const QByteArray& p : parts) {
            sizes.push_back(int(p.size()));
            joined += p;
        }
        EXPECT_EQ(sizes, c.parts) << c.size;
        EXPECT_EQ(joined, update) << c.size;
    }
}
