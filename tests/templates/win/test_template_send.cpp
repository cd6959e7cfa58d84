/*
 * Checks what a template window sends to the simulated instrument and what it writes into the edit
 * buffer. A filter template goes out as fourteen NRPNs in a fixed order, an arpeggiator template
 * as NRPNs framed by two switches, and a sequencer template as a single edit dump. The file also
 * covers auto-send on row clicks and the add, load, copy and paste menu actions. distinctTemplate
 * builds a template that differs from the edit buffer, and nrpnsOf reads the captured four-message
 * groups back as number/value pairs for comparison.
 */
#include <QCheckBox>

#include "TemplateFixture.h"
#include "ui/toolkit/Buttons.h"

using namespace tpltest;
using Templates::Kind;

namespace {

class TemplateSend : public TemplateWindowTest {
protected:
    // A template whose every byte differs from the edit buffer's.
    static QByteArray distinctTemplate() {
        // Adding 37 modulo 128 keeps every byte 7-bit and changes each one, because 37 is not a
        // multiple of 128; for example, 100 becomes 9.
        QByteArray t = Declaration_Module::EVL_EDIT.Data;
        for (int i = 0; i < t.size(); ++i) t[i] = char((uchar(t[i]) + 37) % 128);
        // Byte 91 is forced to 0, so it differs from the edit buffer only where the edit buffer's
        // byte is non-zero; the arpeggiator and sequencer tests expect byte 91 to end at 0.
        t[91] = 0;
        return t;
    }
    // Takes the data byte of each message; in a group of four, the first two give the number and
    // the last two give the value. For example, data 1, 40, 0, 5 gives (168, 5). A trailing group
    // of fewer than four messages is dropped.
    static QList<QPair<int, int>> nrpnsOf(const QList<QByteArray>& sent) {
        QList<QPair<int, int>> out;
        for (int i = 0; i + 3 < sent.size(); i += 4)
            out.append({uchar(sent[i][2]) * 128 + uchar(sent[i + 1][2]), uchar(sent[i + 2][2]) * 128 + uchar(sent[i + 3][2])});
        return out;
    }
};

}  // namespace

TEST_F(TemplateSend, FilterSendsTheFourteenParametersInOrder) {
    TemplateWindow* w = windowWith(Kind::Filter, 0);
    const QByteArray t = distinctTemplate();
    w->Grid()->Temp_Add(t);
    w->Grid()->setVisible();
    // No row is selected yet, so Send must send nothing.
    w->Send();
    EXPECT_TRUE(link->sent.isEmpty()) << "nothing selected";
    w->Grid()->ListIndex(0);
    const QByteArray before = edit().Data;
    w->Send();
    // bytes[k] is the template offset whose value must go out under NRPN numbers[k]; the pairs are
    // listed in the order the send must use.
    const int bytes[14] = {23, 24, 25, 26, 30, 19, 20, 29, 22, 21, 35, 37, 39, 41};
    const int numbers[14] = {49, 50, 51, 52, 82, 45, 46, 77, 48, 47, 78, 79, 80, 81};
    QList<QPair<int, int>> expected;
    for (int k = 0; k < 14; ++k) expected.append({numbers[k], uchar(t[bytes[k]])});
    // Fourteen NRPNs of four messages each make 56 messages.
    ASSERT_TRUE(waitFor([&] { return link->sent.size() >= 56; }));
    EXPECT_EQ(nrpnsOf(link->sent), expected);
    // Checked after the pairs so that any extra trailing message also fails.
    EXPECT_EQ(link->sent.size(), 56);
    // Only the fourteen listed offsets take the template's bytes; every other byte keeps its old
    // value.
    QByteArray after = before;
    for (int b : bytes) after[b] = t[b];
    EXPECT_EQ(edit().Data, after) << "only the fourteen filter bytes change";
    EXPECT_EQ(w->Grid()->list().at(0)->Data, t) << "the template is not changed";

    link->sent.clear();
    // The edit buffer is restored, so the bytes the next check expects can only come from this
    // send.
    edit().SetData(before);
    Declarations::GONOT = true;
    w->Send();
    Declarations::GONOT = false;
    EXPECT_EQ(edit().Data, after) << "stored while busy";
    // Gives any queued send a chance to arrive before checking that none did.
    QCoreApplication::processEvents();
    EXPECT_TRUE(link->sent.isEmpty()) << "and nothing sent";
}

TEST_F(TemplateSend, ArpeggiatorStartsWithTheSequencerOffAndEndsWithTheSwitch) {
    TemplateWindow* w = windowWith(Kind::Arp, 0);
    QByteArray t = distinctTemplate();
    t[91] = 0;
    w->Grid()->Temp_Add(t);
    w->Grid()->setVisible();
    w->Grid()->ListIndex(0);
    w->Send();
    // 24 messages are six NRPNs: the leading 168, the four parameters and the trailing 160.
    ASSERT_TRUE(waitFor([&] { return link->sent.size() >= 24; }));
    const QList<QPair<int, int>> sent = nrpnsOf(link->sent);
    ASSERT_GE(sent.size(), 2);
    EXPECT_EQ(sent.first(), qMakePair(168, 0));
    EXPECT_EQ(sent.last(), qMakePair(160, 0));
    QList<int> numbers;
    for (const auto& n : sent) numbers << n.first;
    QList<int> expected{168};
    // The four middle numbers are the NRPNs of ParV entries 89, 90, 92 and 87, in that order
    // rather than in offset order.
    for (int index : {89, 90, 92, 87}) expected << int(Zuruzov_DA1_Module::ParV[size_t(index)].NRPN);
    expected << 160;
    EXPECT_EQ(numbers, expected) << "mode, octaves, time signature, tempo";
    EXPECT_EQ(uchar(edit().Data[91]), 0) << "the template's arpeggiator is off";
    EXPECT_EQ(edit().Data[89], t[89]);
    EXPECT_EQ(edit().Data[87], t[87]);
}

TEST_F(TemplateSend, SequencerSendsOneEditDumpWithTheSequence) {
    TemplateWindow* w = windowWith(Kind::Seq, 0);
    const QByteArray t = distinctTemplate();
    w->Grid()->Temp_Add(t);
    w->Grid()->setVisible();
    w->Grid()->ListIndex(0);
    const QByteArray before = edit().Data;
    w->Send();
    // The dump is a sysex message, so the test waits on the instrument's sysex log rather than on
    // a message count.
    ASSERT_TRUE(waitFor([&] { return !da1.sysexLog.isEmpty(); }));
    QCoreApplication::processEvents();
    ASSERT_EQ(link->sent.size(), 1);
    EXPECT_EQ(link->sent[0].size(), 1182);
    const QByteArray got = da1.editBuffer;
    // In the first 1024 bytes, only byte 95 and bytes 128 to 319 come from the template, and byte
    // 91 is zero. For example, byte 200 must equal t[200] and byte 96 must equal before[96].
    for (int i = 0; i < 1024; ++i) {
        const bool fromTemplate = i == 95 || (i >= 128 && i <= 319);
        const char expected = i == 91 ? char(0) : fromTemplate ? t[i] : before[i];
        ASSERT_EQ(got[i], expected) << "byte " << i;
    }
    // The local edit buffer must match what the instrument received.
    EXPECT_EQ(edit().Data, got);
    EXPECT_GE(views.undoResets, 1) << "the parameter undo history is emptied";
}

TEST_F(TemplateSend, AutoSendSendsEveryClickAndHidesSend) {
    TemplateWindow* w = windowWith(Kind::Filter, 3);
    TemplateGrid* g = w->Grid();
    // y 10 is in the first 46-px row; with auto-send off, the click only selects.
    g->simulatePress(50, 10);
    g->simulateRelease(50, 10);
    QCoreApplication::processEvents();
    EXPECT_TRUE(link->sent.isEmpty()) << "a click only selects";
    w->CheckAuto()->click();
    EXPECT_TRUE(w->AutoSend);
    EXPECT_FALSE(w->ButSend()->isVisible());
    // y 50 is in the second row; clicking it twice sends twice, 2 × 56 = 112 messages.
    for (int i = 0; i < 2; ++i) {
        g->simulatePress(50, 50);
        g->simulateRelease(50, 50);
    }
    ASSERT_TRUE(waitFor([&] { return link->sent.size() >= 112; }));
    EXPECT_EQ(link->sent.size(), 112) << "the same row twice: two sends";
    // Turning auto-send off must show the Send button again.
    w->CheckAuto()->click();
    EXPECT_FALSE(w->AutoSend);
    EXPECT_TRUE(w->ButSend()->isVisible());
}

TEST_F(TemplateSend, AddLoadCopyPasteAndSave) {
    TemplateWindow* w = windowWith(Kind::Seq, 0);
    // The grid stays hidden while the list is empty.
    EXPECT_FALSE(w->Grid()->isVisible());
    // Edit popup index n is menu item n + 1: 0 is Copy and 1 is Paste. Here nothing has been
    // copied yet.
    w->ButEdit_PopMenu(1);
    EXPECT_EQ(w->Grid()->list().count(), 0) << "paste before any copy";
    w->ButSave_Changed();  // empty: no dialog (the chooser seam would fail the test by blocking)
    w->ButAdd_Changed();
    ASSERT_EQ(w->Grid()->list().count(), 1);
    EXPECT_TRUE(w->Grid()->isVisible());
    // Column 1 of the added row shows the edit buffer's name.
    EXPECT_EQ(w->Grid()->list().caption(0, 1), edit().Name());
    for (int p = 0; p < 99; ++p) Declaration_Module::EVL_PROG[9][size_t(p)].SetData(da1test::VirtualDA1::testRecord(900 + p));
    // Load popup index 11 is From Factory Bank 5, which reads bank 9's 99 programs after the one
    // added row, for 100 rows in all.
    w->ButLoad_PopMenu(11);
    ASSERT_EQ(w->Grid()->list().count(), 100);
    EXPECT_EQ(w->Grid()->list().at(1)->Data, da1test::VirtualDA1::testRecord(900));
    // Row 2 holds the bank's second program, testRecord(901); Copy then Paste appends it at index
    // 100 and also fills SEQ_COPY.
    w->Grid()->ListIndex(2);
    w->ButEdit_PopMenu(0);
    w->ButEdit_PopMenu(1);
    ASSERT_EQ(w->Grid()->list().count(), 101);
    EXPECT_EQ(w->Grid()->list().at(100)->Data, da1test::VirtualDA1::testRecord(901));
    EXPECT_EQ(Declaration_Module::SEQ_COPY->Data, da1test::VirtualDA1::testRecord(901));
    // ListIndex(-1) clears the selection.
    w->Grid()->ListIndex(-1);
    w->Send();
    QCoreApplication::processEvents();
    EXPECT_TRUE(link->sent.isEmpty()) << "no selection: nothing sent";
    screenshot(w, "template_window_seq.png");
}
