/*
 * Exercises MorpherCont, the morpher page, against a simulated instrument linked through SimLink.
 * The fixture fills banks 0..9, programs 0..98, with distinct test records, so each list pick
 * names a known parent. Bank buttons BUT_A/BUT_B fill the lists PrGA and PrGB, and picking a row
 * in each builds the steps in the shared MorpherModule::Morphers. The SCR amount then selects
 * which step is sent as an edit-buffer dump, and each dump is recovered from the instrument's
 * sysex log. GFT, the embedded exclusion panel, triggers a rebuild. OpenMe and FirstShow read
 * stored settings and apply a preset.
 */
#include <QApplication>
#include <QKeyEvent>
#include <QSet>

#include "core/AppModel.h"
#include "generators/engine/GeneratParClass.h"
#include "generators/panels/win/GenFilters_cont.h"
#include "generators/panels/win/MorpherCont.h"
#include "params/Zuruzov_DA1_Module.h"
#include "performance/Key_Piano_Module.h"
#include "performance/win/PadControl.h"
#include "protocol/ProtocolFixture.h"
#include "support/SimLink.h"
#include "support/TempHome.h"
#include "support/VirtualDA1.h"
#include "ui/toolkit/Buttons.h"
#include "ui/toolkit/Displays.h"
#include "ui/toolkit/ScrollBars.h"
#include "ui/toolkit/Switches.h"
#include "ui/toolkit/VekGridCont.h"

using da1test::VirtualDA1;

namespace {

class MorpherPage : public ProtocolTest {
protected:
    void SetUp() override {
        ProtocolTest::SetUp();
        Zuruzov_DA1_Module::Load_Orv_Parameters();
        Prefer_Module::ButStyle_app = 203;
        AppModel::InitCat();
        // Program p of bank b gets testRecord(b * 100 + p), so no two parents are equal.
        for (int b = 0; b < 10; ++b)
            for (int p = 0; p < 99; ++p)
                Declaration_Module::EVL_PROG[size_t(b)][size_t(p)].SetData(VirtualDA1::testRecord(b * 100 + p));
        // The page is made after the records are set. processEvents lets the show complete before
        // tests run.
        page = std::make_unique<MorpherCont>();
        page->show();
        QCoreApplication::processEvents();
    }
    void TearDown() override {
        // The page goes before the base teardown. The hook is cleared because some tests install
        // their own.
        page.reset();
        Declaration_Module::PopupMenuHook.reset();
        ProtocolTest::TearDown();
    }
    // The edit-buffer dumps the instrument received, unpacked.
    static QList<QByteArray> dumps(const VirtualDA1& da1) {
        // Only 1182-byte messages with byte 9 equal to 0x03 count. Their 1171 bytes from offset 10
        // are unpacked, ending before the last byte.
        QList<QByteArray> out;
        for (const QByteArray& m : da1.sysexLog)
            if (m.size() == 1182 && uchar(m[9]) == 0x03) out.append(VirtualDA1::unpack(m.mid(10, 1171)));
        return out;
    }
    static void click(toolkit::DrawnControl* c) {
        c->simulatePress(3, 3);
        c->simulateRelease(3, 3);
    }
    // Sets Row and then emits ValueChanged, as the list does on a user choice.
    static void pick(VekGridCont* list, int row) {
        list->Row = row;
        emit list->ValueChanged(row);
    }
    // Amount s indexes the shared step array directly.
    const TRZ_program& step(int s) { return MorpherModule::Morphers[size_t(s)]; }

    std::unique_ptr<MorpherCont> page;
};

}  // namespace

// BUT_A has entries 0..11 and no 12th. StaticText2 sits wholly above the page, since its bottom is
// below 0.
TEST_F(MorpherPage, ControlsStandWhereTheLayoutPutsThem) {
    EXPECT_EQ(page->size(), QSize(1024, 632));
    EXPECT_EQ(page->BUT_A(11)->geometry(), QRect(54, 242, 82, 18));
    EXPECT_EQ(page->BUT_B(9)->geometry(), QRect(584, 221, 40, 18));
    EXPECT_EQ(page->BUT_A(12), nullptr);
    EXPECT_EQ(page->BUT_A(0)->Caption, "U - 1");
    EXPECT_EQ(page->BUT_B(7)->Caption, "F - 3");
    EXPECT_EQ(page->BUT_A(10)->Caption, "Arps");
    EXPECT_EQ(page->BUT_B(11)->Caption, "By Category");
    EXPECT_EQ(page->BUT_ADD()->Caption, "Add to Lib");
    EXPECT_EQ(page->BUT_WRITE()->Caption, "Write");
    EXPECT_EQ(page->Morph_Screen()->geometry(), QRect(16, 10, 607, 130));
    EXPECT_EQ(page->Morph_Screen()->PPP.size(), QSize(607, 130));
    EXPECT_EQ(page->ResetMBut()->height(), 12);
    EXPECT_TRUE(page->ResetMBut()->Value && page->ResetDBut()->Value);
    EXPECT_EQ(page->PadC()->geometry(), QRect(226, 271, 184, 361));
    EXPECT_EQ(page->GFT()->geometry().topLeft(), QPoint(659, 5));
    EXPECT_LT(page->StaticText2()->geometry().bottom(), 0);
    // Tab order is creation order: 8 and 9 of each array come after the lists.
    const QList<VekBut*> buttons = page->findChildren<VekBut*>(Qt::FindDirectChildrenOnly);
    EXPECT_EQ(buttons.size(), 26);
    EXPECT_EQ(buttons.indexOf(page->BUT_A(8)), 22);
}

// The preset picks row 50 of bank index 4 for A and row 93 for B at amount 41. Labels count from
// 1, hence "U-5 P 51" and "P 94". Step 0 is sent first and step 41 after it, and EVL_EDIT ends
// holding step 41.
TEST_F(MorpherPage, FirstShowingAppliesThePresetAndSendsStepZeroThenItsAmount) {
    VirtualDA1 da1;
    da1test::SimLink link(da1, false);
    page->OpenMe();
    EXPECT_TRUE(page->Loaded);
    EXPECT_EQ(page->PrGA()->Row, 50);
    EXPECT_EQ(page->PrGB()->Row, 93);
    EXPECT_EQ(page->PrGA()->TopIndex, 0);
    EXPECT_EQ(page->PrGA()->BN[0], 4);
    EXPECT_EQ(page->SCR()->Value, 41);
    QString caption;
    // The caption comes through the GetCaption signal as the amount plus " %".
    emit page->SCR()->GetCaption(caption);
    EXPECT_EQ(caption, "41 %");
    EXPECT_TRUE(page->MorphLabel()->text().startsWith("U-5 P 51  "));
    EXPECT_TRUE(page->MorphLabel()->text().contains(" to -> U-5 P 94  "));
    // waitFor polls because the link delivers dumps after the call returns.
    ASSERT_TRUE(waitFor([&] { return dumps(da1).size() == 2; }));
    EXPECT_EQ(dumps(da1)[0], step(0).Data);
    EXPECT_EQ(dumps(da1)[1], step(41).Data);
    EXPECT_EQ(Declaration_Module::EVL_EDIT.Data, step(41).Data);
    EXPECT_EQ(page->SlidTag, 41);
}

// The editor's page switch runs the first showing before it shows the page: the
// graph drawn then must still be there once the page is on screen.
TEST_F(MorpherPage, GraphOfTheFirstShowingSurvivesThePageComingOnScreen) {
    VirtualDA1 da1;
    da1test::SimLink link(da1, false);
    page = std::make_unique<MorpherCont>();
    // pageShowing runs before show(), the order in which the page switch calls them.
    page->pageShowing();
    page->show();
    QCoreApplication::processEvents();
    const QImage& graph = page->Morph_Screen()->PPP;
    // Every second pixel is sampled. More than four colours means plotted columns rather than a
    // plain fill.
    QSet<QRgb> colours;
    for (int y = 0; y < graph.height(); y += 2)
        for (int x = 0; x < graph.width(); x += 2) colours.insert(graph.pixel(x, y));
    EXPECT_GT(colours.size(), 4) << "the graph's plots, not a blank picture";
}

TEST_F(MorpherPage, PicksSendTheirStepAndTheAmountSendsEachNewValueOnce) {
    VirtualDA1 da1;
    da1test::SimLink link(da1, false);
    click(page->BUT_A(0));
    click(page->BUT_B(5));
    // After bank button B 5, list B shows bank 5 with no row chosen (-1).
    EXPECT_EQ(page->PrGB()->BN[0], 5);
    EXPECT_EQ(page->PrGB()->Row, -1);

    // Only one side chosen: nothing happens.
    pick(page->PrGA(), 0);
    EXPECT_EQ(page->MorphLabel()->text(), "Morph");
    // Reset on: parent B goes to 100 %.
    pick(page->PrGB(), 9);
    EXPECT_EQ(page->SCR()->Value, 100);
    EXPECT_TRUE(page->MorphLabel()->text().startsWith("U-1 P 01  "));
    EXPECT_TRUE(page->MorphLabel()->text().contains(" to -> F-1 P 10  "));
    ASSERT_TRUE(waitFor([&] { return dumps(da1).size() == 1; }));
    EXPECT_EQ(dumps(da1)[0], step(100).Data);

    // Reset off: the amount stays; the same row again resends.
    page->ResetMBut()->Value = false;
    // Dumps so far: 0 is step 100. Then 40 is sent, re-picking row 0 resends 40, 41 is sent, and
    // 42 is sent once although set twice, for five in all.
    page->SCR()->SetPosition(40);
    pick(page->PrGA(), 0);
    page->SCR()->SetPosition(41);
    page->SCR()->SetPosition(42);
    page->SCR()->SetPosition(42);
    ASSERT_TRUE(waitFor([&] { return dumps(da1).size() == 5; }));
    EXPECT_EQ(dumps(da1)[1], step(40).Data);
    EXPECT_EQ(dumps(da1)[2], step(40).Data);
    EXPECT_EQ(dumps(da1)[4], step(42).Data);
    // After the event queue drains, no late sixth dump arrives.
    QCoreApplication::processEvents();
    EXPECT_EQ(dumps(da1).size(), 5);

    // An exclusion change recomputes and resends the same amount.
    const QByteArray before = step(42).Data;
    // Excluding LED 0's rows changes step 42 itself, and the rebuilt step is sent at the same
    // amount.
    page->GFT()->EXCLF_(0)->simulatePress(3, 3);
    ASSERT_TRUE(waitFor([&] { return dumps(da1).size() == 6; }));
    EXPECT_NE(step(42).Data, before);
    EXPECT_EQ(dumps(da1)[5], step(42).Data);
}

TEST_F(MorpherPage, ListingsAndRowsThatNameNoParentChangeNothing) {
    // Arps: U banks first, then F, programs ascending.
    for (int b = 0; b < 10; ++b)
        for (int p = 0; p < 99; ++p) Declaration_Module::EVL_PROG[size_t(b)][size_t(p)].TurnOn_Seq();
    Declaration_Module::EVL_PROG[6][3].TurnOn_Arp();
    Declaration_Module::EVL_PROG[1][8].TurnOn_Arp();
    click(page->BUT_A(10));
    ASSERT_EQ(page->PrGA()->Rows, 2);
    EXPECT_EQ(page->PrGA()->BN[0], 1);
    EXPECT_EQ(page->PrGA()->PR[1], 3);
    QString text;
    emit page->PrGA()->GetCaption(1, 0, text);
    EXPECT_EQ(text, "F-2 P 04");
    emit page->PrGA()->GetCaption(1, 1, text);
    EXPECT_EQ(text, Declaration_Module::EVL_PROG[6][3].Name());

    // A dismissed category menu leaves the list and its selection.
    page->PrGA()->Row = 1;
    // The category menu offers 26 items. nullopt returns it closed.
    Declaration_Module::PopupMenuHook = [](const std::vector<Declaration_Module::MenuItem>& items) -> std::optional<int> {
        EXPECT_EQ(items.size(), 26u);
        return std::nullopt;
    };
    click(page->BUT_A(11));
    EXPECT_EQ(page->PrGA()->Rows, 2);
    EXPECT_EQ(page->PrGA()->Row, 1);

    // A selected row past the list's rows names no parent.
    click(page->BUT_B(0));
    // Row 5 is past list A's rows after bank button 0 refilled it.
    page->PrGA()->Row = 5;
    pick(page->PrGB(), 3);
    EXPECT_EQ(page->MorphLabel()->text(), "Morph");
}

TEST_F(MorpherPage, SettingsAreReadOnTheFirstShowingOnly) {
    // TempHome isolates the settings file. The stored object excludes row 0 and carries a pad
    // record of 100 'p' bytes, saved under kChannelMorpher.
    da1test::TempHome home;
    // A file whose exclusions the preset's steps must honour.
    {
        GeneratParClass stored;
        stored.set_ParFilter(0, true);
        QByteArray pad(100, 'p');
        stored.SetPadRecord(pad);
        ASSERT_TRUE(stored.File_Save_Instance(GeneratParClass::kChannelMorpher));
    }
    // The height is set before FirstShow to show that the settings leave it alone.
    page->resize(page->width(), 600);
    page->FirstShow();
    EXPECT_EQ(page->GFT()->GEN_OBJ->GF_FILTER[0], 1);
    const int64_t byte0 = page->GFT()->GEN_OBJ->GenPar_Inx[0];
    // Row 0 is excluded, so its byte in step 41 stays parent A's, bank 4 program 50.
    EXPECT_EQ(step(41).Data[int(byte0)], Declaration_Module::EVL_PROG[4][50].Data[int(byte0)]);
    // The pad took the record as a preset: a 60-byte name, rows above the limit as none.
    QByteArray padBack(100, '\0');
    // The first 60 bytes keep the name, and bytes 60, 61, 70, 71, 80, 81, 90 and 91 read back as
    // 0xFF.
    padBack.replace(0, 60, QByteArray(60, 'p'));
    for (int at : {60, 61, 70, 71, 80, 81, 90, 91}) padBack[at] = char(0xFF);
    EXPECT_EQ(page->PadC()->SavePad(), padBack);
    EXPECT_EQ(page->height(), 600);
    // The lists take the height below their top: 600 - 281 = 319.
    EXPECT_EQ(page->PrGA()->height(), 600 - 281);

    page->SCR()->SetPosition(7);
    // A second FirstShow keeps the amount at 7, so the settings are not read again.
    page->FirstShow();
    EXPECT_EQ(page->SCR()->Value, 7);
    // SaveSettings returns an empty string, and rereading the file still finds row 0 excluded.
    EXPECT_EQ(page->SaveSettings(), "");
    GeneratParClass reread;
    ASSERT_TRUE(reread.File_Load_Instance(GeneratParClass::kChannelMorpher));
    EXPECT_EQ(reread.GF_FILTER[0], 1);
}

TEST_F(MorpherPage, ResizeKeepsListsAboveTenPixels) {
    const QSize lists = page->PrGA()->size();
    // A height of 9 is ignored and the page stays 632. At 290 the page takes the height but the
    // lists keep their size. At 291 the lists get 291 - 281 = 10.
    page->ResizeMe(9);
    EXPECT_EQ(page->height(), 632);
    page->ResizeMe(290);
    EXPECT_EQ(page->height(), 290);
    EXPECT_EQ(page->PrGA()->size(), lists);
    page->ResizeMe(291);
    EXPECT_EQ(page->PrGA()->height(), 10);
    EXPECT_EQ(page->PrGB()->height(), 10);
}

// Keys go on to the editor window, which plays them; the page plays nothing itself.
TEST_F(MorpherPage, KeysGoOnToTheWindow) {
    // Held notes are cleared before and after so no other test sees them. The event stays
    // unaccepted, so it passes on to the parent window.
    Key_Piano_Module::resetHeld();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Z, Qt::NoModifier, QStringLiteral("z"));
    QApplication::sendEvent(page.get(), &press);
    EXPECT_EQ(Key_Piano_Module::notes[size_t('z')], 0);
    EXPECT_FALSE(press.isAccepted());
    Key_Piano_Module::resetHeld();
}

// Saves an image of the page after OpenMe.
TEST_F(MorpherPage, Screenshot) {
    page->OpenMe();
    page->grab().save(QStringLiteral("morpher_page.png"));
}
