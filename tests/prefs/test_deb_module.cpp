/*
 * Checks Deb_Module's debug text: Hex writes upper-case hex with no leading zeros and a minus sign
 * for negatives, and DumpLine writes the full length in parentheses, each byte in that hex form
 * followed by a space, then CR LF.
 */
#include <gtest/gtest.h>

#include "prefs/Deb_Module.h"

TEST(DebugText, HexValuesAndDumps) {
    const std::pair<int64_t, const char*> values[] = {{0, "0"}, {9, "9"}, {10, "A"}, {255, "FF"},
                                                      {256, "100"}, {-26, "-1A"}};
    for (const auto& [v, text] : values) EXPECT_EQ(Deb_Module::Hex(v), text) << v;

    const QByteArray request = QByteArray::fromHex("F0004005000001081006F7");
    EXPECT_EQ(QStringLiteral("TRN ") + Deb_Module::DumpLine(request), "TRN (11) F0 0 40 5 0 0 1 8 10 6 F7 \r\n");
    EXPECT_EQ(Deb_Module::DumpLine({}), "(0) \r\n");
    EXPECT_EQ(Deb_Module::HexDump(QByteArray::fromHex("00FF")), "0 FF ");

    // A count keeps the whole length in the parentheses and dumps only bytes that exist.
    const QByteArray three = QByteArray::fromHex("0102FF");
    EXPECT_EQ(Deb_Module::DumpLine(three, 0), "(3) \r\n");
    EXPECT_EQ(Deb_Module::DumpLine(three, 2), "(3) 1 2 \r\n");
    EXPECT_EQ(Deb_Module::DumpLine(three, 50), "(3) 1 2 FF \r\n");
    // A negative count, like a zero one, dumps no bytes.
    EXPECT_EQ(Deb_Module::DumpLine(three, -4), "(3) \r\n");
}
