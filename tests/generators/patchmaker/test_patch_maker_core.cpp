/*
 * Exercises PatchMakerCore, which copies parameter groups from stored bank programs into the edit
 * buffer EVL_EDIT and sends the result once a delay has passed. The fixture fills all banks with
 * distinct test records, gives EVL_EDIT a record of its own, sets the values three editor controls
 * show, and answers the core's Locked query from a list each test fills. Tests call Take to copy a
 * group and Arm to start the delay, then either wait or call FlushPending, and check the single
 * dump, the NRPN messages for locked parameters and the LockRestored signals.
 */
#include "core/ProgramHooks.h"
#include "generators/patchmaker/PatchMakerCore.h"
#include "params/Zuruzov_DA1_Module.h"
#include "protocol/ProtocolFixture.h"
#include "support/SimLink.h"
#include "support/VirtualDA1.h"

using da1test::VirtualDA1;

namespace {

class PatchMakerCoreTest : public ProtocolTest {
protected:
    void SetUp() override {
        ProtocolTest::SetUp();
        Zuruzov_DA1_Module::Load_Orv_Parameters();
        for (int b = 0; b < 10; ++b)
            for (int p = 0; p < 99; ++p) Declaration_Module::EVL_PROG[size_t(b)][size_t(p)].SetData(VirtualDA1::testRecord(b * 100 + p));
        // Record 7777 lies outside the b*100+p range the banks use, so copied bytes and kept bytes
        // can be told apart.
        Declaration_Module::EVL_EDIT.SetData(VirtualDA1::testRecord(7777));
        // What the editor's controls show before any change.
        shownValue(27) = 100;
        shownValue(91) = 1;
        shownValue(87) = 120;
        // Locked calls back into the fixture's list, so a test sets the locked indices before it
        // calls Take or Arm.
        core.Locked = [this](int index) { return locked.contains(index); };
    }
    // Returns a writable reference to the shown value of the parameter descriptor at index.
    static int64_t& shownValue(int index) { return Zuruzov_DA1_Module::ParV[size_t(index)].xValue; }
    // Builds the expected buffer. Group 0 copies every byte whose group is neither 100 nor 101,
    // and any other group copies only its own bytes. target is taken by value, so the caller's
    // array is left untouched.
    static QByteArray withGroupFrom(QByteArray target, int group, const QByteArray& source) {
        for (int i = 0; i < 1024; ++i) {
            const int g = ProgramHooks::groupOf(i);
            if (group == 0 ? (g != 100 && g != 101) : g == group) target[i] = source[i];
        }
        return target;
    }
    static const QByteArray& stored(int bank, int program) {
        return Declaration_Module::EVL_PROG[size_t(bank)][size_t(program)].Data;
    }
    // Counts logged sysex messages of 1182 bytes with 0x03 at byte 9.
    static int dumps(const VirtualDA1& da1) {
        int n = 0;
        for (const QByteArray& m : da1.sysexLog) n += m.size() == 1182 && uchar(m[9]) == 0x03;
        return n;
    }

    PatchMakerCore core;
    QList<int> locked;
};

}  // namespace

TEST_F(PatchMakerCoreTest, ChangesWithinTheDelayGiveOneDumpThenTheLocks) {
    VirtualDA1 da1;
    da1test::SimLink link(da1, false);
    // The three locked indices carry the shown values set in SetUp: 100, 1 and 120.
    locked = {27, 91, 87};
    QList<QPair<int, int>> restored;
    QObject::connect(&core, &PatchMakerCore::LockRestored, [&](int i, int v) { restored.append({i, v}); });

    QByteArray expected = Declaration_Module::EVL_EDIT.Data;
    const struct {
        int group, bank, program;
    } changes[] = {{0, 5, 6}, {4, 2, 3}, {19, 1, 1}};
    for (const auto& c : changes) {
        const QByteArray before = Declaration_Module::EVL_EDIT.Data;
        ASSERT_TRUE(core.Take(c.group, c.bank, c.program));
        expected = withGroupFrom(expected, c.group, stored(c.bank, c.program));
        EXPECT_EQ(Declaration_Module::EVL_EDIT.Data, expected) << c.group;
        // The delay is re-armed after every take, yet three arms inside the delay still produce
        // one send.
        core.Arm();
    }
    EXPECT_EQ(expected.mid(106, 21), VirtualDA1::testRecord(7777).mid(106, 21));  // name and category kept
    EXPECT_TRUE(link.sent.isEmpty());  // nothing goes out before the delay

    // Waiting on the three NRPNs also gives the dump time to arrive; exactly one dump is expected.
    ASSERT_TRUE(waitFor([&] { return da1.nrpnLog.size() == 3; }));
    EXPECT_EQ(dumps(da1), 1);
    EXPECT_EQ(VirtualDA1::unpack(da1.sysexLog.last().mid(10, 1171)), expected);
    // Each lock is sent under its own number with its shown value: index 27 goes out as 62, 91 as
    // 160 and 87 as 167.
    EXPECT_EQ(da1.nrpnLog, (QList<QPair<int, int>>{{62, 100}, {160, 1}, {167, 120}}));
    EXPECT_EQ(restored, (QList<QPair<int, int>>{{27, 100}, {91, 1}, {87, 120}}));
    // Both the instrument's buffer and EVL_EDIT end up as the dumped data with the three locked
    // bytes set back to their shown values.
    expected[27] = char(100);
    expected[91] = char(1);
    expected[87] = char(120);
    EXPECT_EQ(da1.editBuffer, expected);
    EXPECT_EQ(Declaration_Module::EVL_EDIT.Data, expected);
    EXPECT_FALSE(core.Pending());
}

TEST_F(PatchMakerCoreTest, ClosingWithinTheDelayStillSendsOnce) {
    VirtualDA1 da1;
    da1test::SimLink link(da1, false);
    ASSERT_TRUE(core.Take(17, 3, 4));  // clock: tempo and time signature
    core.Arm();
    // FlushPending sends at once what Arm scheduled. Neither the second call nor waiting twice the
    // delay adds another dump.
    core.FlushPending();
    EXPECT_EQ(dumps(da1), 1);
    EXPECT_TRUE(da1.nrpnLog.isEmpty());  // no lock engaged: the source's tempo stays
    EXPECT_EQ(da1.editBuffer[87], stored(3, 4)[87]);
    core.FlushPending();
    QElapsedTimer t;
    t.start();
    waitFor([&] { return t.elapsed() > 2 * PatchMakerCore::kSendDelayMs; });
    EXPECT_EQ(dumps(da1), 1);
}

TEST_F(PatchMakerCoreTest, RefusedSourcesChangeNothing) {
    const QByteArray before = Declaration_Module::EVL_EDIT.Data;
    // An empty program at bank 2 program 2 is refused just like the out-of-range sources.
    Declaration_Module::EVL_PROG[2][2] = TRZ_program{};
    // Banks outside 0 to 9 and programs outside 0 to 98 are refused for both group 1 and the whole
    // voice, and have no source name.
    const int64_t bad[][2] = {{-1, 0}, {10, 0}, {0, -1}, {0, 99}, {2, 2}};
    for (const auto& b : bad) {
        EXPECT_FALSE(core.Take(1, b[0], b[1])) << b[0] << "," << b[1];
        EXPECT_FALSE(core.Take(0, b[0], b[1]));
        EXPECT_EQ(PatchMakerCore::SourceName(b[0], b[1]), "");
    }
    EXPECT_EQ(Declaration_Module::EVL_EDIT.Data, before);
    // A group no descriptor carries copies nothing.
    EXPECT_TRUE(core.Take(5, 1, 1));
    EXPECT_EQ(Declaration_Module::EVL_EDIT.Data, before);
}

// The texts are compared exactly, spacing included, with the name padded to 20 characters.
TEST_F(PatchMakerCoreTest, StatusTexts) {
    const QString name = "Big Pad             ";
    const std::tuple<QString, QString> cases[] = {
        {PatchMakerCore::TakenText(0, "U1 01", name), "Replace with Voice  form: U1 01 " + name},
        {PatchMakerCore::TakenText(4, "F5 99", name), "Replace mixer group  with parameters from  F5 99 " + name},
        {PatchMakerCore::TakenText(22, "U2 05", name), "Replace  group  with parameters from  U2 05 " + name},
        {PatchMakerCore::HoverText(0, "A", "U1 01", name), "Replace current Voice with the Voice form: U1 01 " + name},
        {PatchMakerCore::HoverText(7, "B", "U3 10", name),
         "Replace low frequency oscillators group with paramers from voice B U3 10 " + name},
    };
    for (const auto& [got, want] : cases) EXPECT_EQ(got, want);
    // SourceName reads 20 bytes of the stored program, starting at offset 107, as Latin-1.
    EXPECT_EQ(PatchMakerCore::SourceName(0, 0), QString::fromLatin1(stored(0, 0).mid(107, 20)));
}
