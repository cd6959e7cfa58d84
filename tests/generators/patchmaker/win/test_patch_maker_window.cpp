/*
 * Opens the single PatchMaker window through PatchMaker_ and checks its fixed layout, keyboard
 * forwarding, group selectors, a lock, the delayed send on close, and the library and write
 * buttons. The fixture fills all banks and the edit buffer with distinct test records before it
 * creates the window. TearDown deletes the window only if it still exists, because a test that
 * closes it may already have removed it. Sends are observed on a simulated instrument linked
 * inside each test, by counting dumps and NRPN messages.
 */
#include <QApplication>
#include <QKeyEvent>

#include "core/ProgramHooks.h"
#include "generators/patchmaker/win/PatchMaker.h"
#include "params/Zuruzov_DA1_Module.h"
#include "performance/Key_Piano_Module.h"
#include "protocol/ProtocolFixture.h"
#include "support/SimLink.h"
#include "support/VirtualDA1.h"
#include "banks/library/LibraryStore.h"
#include "ui/toolkit/Buttons.h"
#include "ui/toolkit/Dialogs.h"
#include "ui/toolkit/Displays.h"
#include "ui/params/VekVirCont.h"
#include "ui/params/SingleParam.h"

using da1test::VirtualDA1;

namespace {

class PatchMakerWindow : public ProtocolTest {
protected:
    void SetUp() override {
        ProtocolTest::SetUp();
        Zuruzov_DA1_Module::Load_Orv_Parameters();
        Prefer_Module::ButStyle_app = 203;
        for (int b = 0; b < 10; ++b)
            for (int p = 0; p < 99; ++p)
                Declaration_Module::EVL_PROG[size_t(b)][size_t(p)].SetData(VirtualDA1::testRecord(b * 100 + p));
        // The edit buffer uses record 4242, which no bank slot holds, so kept bytes differ from
        // copied ones.
        Declaration_Module::EVL_EDIT.SetData(VirtualDA1::testRecord(4242));
        // PatchMaker_ returns the one window, and a second call returns the same pointer.
        w = PatchMaker::PatchMaker_();
    }
    void TearDown() override {
        if (PatchMaker::existing()) delete PatchMaker::existing();
        ProtocolTest::TearDown();
    }
    // Counts logged sysex messages of 1182 bytes with 0x03 at byte 9, as the tests on this
    // protocol do.
    static int dumps(const VirtualDA1& da1) {
        int n = 0;
        for (const QByteArray& m : da1.sysexLog) n += m.size() == 1182 && uchar(m[9]) == 0x03;
        return n;
    }
    PatchMaker* w = nullptr;
};

}  // namespace

TEST_F(PatchMakerWindow, LayoutOfTheSingleWindow) {
    EXPECT_EQ(PatchMaker::PatchMaker_(), w);
    EXPECT_EQ(w->size(), QSize(719, 491));
    // Equal minimum and maximum sizes fix the window's size.
    EXPECT_EQ(w->minimumSize(), w->maximumSize());
    EXPECT_EQ(w->windowTitle(), "Patch Maker");
    EXPECT_FALSE(w->windowFlags() & Qt::WindowMaximizeButtonHint);
    // 52 controls and the send timer.
    EXPECT_EQ(w->findChildren<QWidget*>().size(), 52);
    // The send delay is a single-shot timer of 200 ms, so it fires once each time it is started.
    EXPECT_EQ(w->TimerSend().interval(), 200);
    EXPECT_TRUE(w->TimerSend().isSingleShot());

    int shown = 0;
    // Of the 20 selectors 19 are shown. Index 19 is the hidden one, with GroupType 21, while index
    // 18 has type 22.
    for (int i = 0; i < 20; ++i) shown += w->GroupPrgA(i)->isVisible();
    EXPECT_EQ(shown, 19);
    EXPECT_FALSE(w->GroupPrgA(19)->isVisible());
    EXPECT_EQ(w->GroupPrgA(19)->GroupType, 21);
    EXPECT_EQ(w->GroupPrgA(18)->GroupType, 22);
    EXPECT_EQ(w->GroupPrgA(7)->geometry(), QRect(96, 351, 240, 22));
    EXPECT_FALSE(w->LayerLab(20)->isVisible());
    EXPECT_EQ(w->LayerLab(21)->text(), "Miscellaneous ");
    EXPECT_EQ(w->LayerLab(7)->text(), "High Pass Fi;t");
    // LayerLab returns null for index 0.
    EXPECT_EQ(w->LayerLab(0), nullptr);
    EXPECT_EQ(w->ButF(0)->Caption, "CLOSE");
    EXPECT_EQ(w->ButF(2)->Caption, "ADD TO LIBRARY");
    EXPECT_EQ(w->OLED()->geometry(), QRect(20, 22, 240, 62));
    EXPECT_TRUE(w->OLED()->No_ONLINE);
    // SEQ lies wholly outside the window's rect.
    EXPECT_FALSE(w->rect().intersects(w->SEQ()->geometry()));
    EXPECT_EQ(w->VOLX_L()->mapTo(w, QPoint(0, 0)), QPoint(403, 114));
    EXPECT_EQ(w->ARPX_L()->mapTo(w, QPoint(0, 0)), QPoint(676, 125));
    // BPMX's descriptor uses NRPN 167, the number the core test sends for locked index 87.
    EXPECT_EQ(w->BPMX()->XarV->NRPN, 167);
    EXPECT_TRUE(w->StatH()->isVisible());
    // Saves a picture of the window to the working directory; nothing checks it.
    w->grab().save(QStringLiteral("patchmaker.png"));
}

TEST_F(PatchMakerWindow, KeysReachTheKeyboardPianoAndGoOn) {
    Key_Piano_Module::resetHeld();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Z, Qt::NoModifier, QStringLiteral("z"));
    QApplication::sendEvent(w, &press);
    // This window plays the key itself, giving a note count of 1, yet it still leaves the event
    // unaccepted so the key passes on.
    EXPECT_EQ(Key_Piano_Module::notes[size_t('z')], 1);
    EXPECT_FALSE(press.isAccepted());
    Key_Piano_Module::resetHeld();
}

TEST_F(PatchMakerWindow, SelectorsCopyShowTheirTextAndSendOnce) {
    VirtualDA1 da1;
    da1test::SimLink link(da1, false);
    const QByteArray start = Declaration_Module::EVL_EDIT.Data;

    // Hover texts name the selector's source.
    QEvent enter(QEvent::Enter), leave(QEvent::Leave);
    QApplication::sendEvent(w->GroupPrgA(3), &enter);
    EXPECT_EQ(w->Stat_Caption, "Replace mixer group with paramers from voice A U1 01 " + PatchMakerCore::SourceName(0, 0));
    QApplication::sendEvent(w->GroupPrgA(3), &leave);
    // Leaving the selector clears the status text.
    EXPECT_EQ(w->Stat_Caption, "");

    // The whole voice: every selector follows, the strip shows the voice text.
    w->GroupPrgA(0)->SelectItem(6, 7);
    // After the whole-voice pick, every other selector reports bank 6 program 7.
    for (int i = 1; i < 20; ++i) EXPECT_EQ(std::make_pair(w->GroupPrgA(i)->gBank, w->GroupPrgA(i)->gProg), std::make_pair(int64_t(6), int64_t(7)));
    EXPECT_EQ(w->Stat_Caption, "Replace with Voice  form: F2 08 " + PatchMakerCore::SourceName(6, 7));
    // Then one group from another program.
    w->GroupPrgA(3)->SelectItem(2, 9);
    // Bank 6 program 7 shows as F2 08, and bank 2 program 9 as U3 10.
    EXPECT_EQ(w->Stat_Caption, "Replace mixer group  with parameters from  U3 10 " + PatchMakerCore::SourceName(2, 9));
    QByteArray expected = start;
    // The expected buffer is the whole voice of bank 6 program 7 except groups 100 and 101, with
    // group 4 from bank 2 program 9 laid over it.
    for (int i = 0; i < 1024; ++i) {
        const int g = ProgramHooks::groupOf(i);
        if (g != 100 && g != 101) expected[i] = Declaration_Module::EVL_PROG[6][7].Data[i];
        if (g == 4) expected[i] = Declaration_Module::EVL_PROG[2][9].Data[i];
    }
    EXPECT_EQ(Declaration_Module::EVL_EDIT.Data, expected);
    // The timer is running and nothing has gone out yet.
    EXPECT_TRUE(w->TimerSend().isActive());
    EXPECT_EQ(dumps(da1), 0);

    // The volume lock keeps what the editor showed; closing before the send still sends.
    Zuruzov_DA1_Module::ParV[27].xValue = 33;
    w->VOLX_L()->simulatePress(2, 2);
    ASSERT_TRUE(w->VOLX_L()->ON());
    // CLOSE is clicked while the send timer is still pending; the dump still goes out, followed by
    // NRPN 62 carrying 33.
    w->ButF(0)->simulatePress(5, 5);
    w->ButF(0)->simulateRelease(5, 5);
    ASSERT_TRUE(waitFor([&] { return da1.nrpnLog.size() == 1; }));
    EXPECT_EQ(dumps(da1), 1);
    EXPECT_EQ(VirtualDA1::unpack(da1.sysexLog.last().mid(10, 1171)), expected);
    EXPECT_EQ(da1.nrpnLog.first(), qMakePair(62, 33));
    EXPECT_EQ(da1.editBuffer[27], char(33));
    // The window is only gone once events have run, hence the wait.
    ASSERT_TRUE(waitFor([] { return PatchMaker::existing() == nullptr; }));
}

TEST_F(PatchMakerWindow, AddToLibraryKeepsACopyEachClickAndWriteOpensTheDialog) {
    // The library is emptied so that the count for the edit buffer's category starts at 0.
    PROG_Lib_Module::Clear();
    const int category = Declaration_Module::EVL_EDIT.Cat();
    // Each click adds another entry, so two clicks give a size of 2 and entry 1 equals the edit
    // buffer.
    for (int n = 1; n <= 2; ++n) {
        w->ButF(2)->simulatePress(5, 5);
        w->ButF(2)->simulateRelease(5, 5);
        ASSERT_EQ(PROG_Lib_Module::LIB_SIZE[size_t(category)], n);
    }
    EXPECT_EQ(PROG_Lib_Module::LIB_PRG[size_t(category)][1].Data, Declaration_Module::EVL_EDIT.Data);
    PROG_Lib_Module::Clear();

    // Button 1 opens the write dialog, which is hidden afterwards.
    w->ButF(1)->simulatePress(5, 5);
    w->ButF(1)->simulateRelease(5, 5);
    ASSERT_TRUE(writesnd::exists());
    EXPECT_TRUE(writesnd::writesnd()->isVisible());
    writesnd::writesnd()->hide();
}
