/*
 * Drives the SndMutCont page through simulated clicks, list picks, drops and key presses, and
 * checks its layout, breeding, auditioning, the top offspring list and resizing. SetUp fills ten
 * banks of 99 distinct test records, resets the shared kid, count and drag state, and routes
 * message boxes into a list before it builds and opens the page. TearDown destroys the page before
 * zeroing the counters again. Most tests begin with breed, because the kid list and the arrow
 * button only come into use once two parents have produced kids.
 */
#include <QApplication>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>

#include "core/AppModel.h"
#include "generators/engine/GeneratParClass.h"
#include "generators/panels/win/GenFilters_cont.h"
#include "generators/panels/win/SndMutCont.h"
#include "params/Zuruzov_DA1_Module.h"
#include "performance/Key_Piano_Module.h"
#include "performance/win/PadControl.h"
#include "protocol/ProtocolFixture.h"
#include "support/SimLink.h"
#include "support/VirtualDA1.h"
#include "ui/toolkit/Buttons.h"
#include "ui/toolkit/ListBox.h"
#include "ui/toolkit/ProgramDrag.h"
#include "ui/toolkit/VekGridCont.h"

using da1test::VirtualDA1;

namespace {

class SoundMutatorPage : public ProtocolTest {
protected:
    // Order matters here: parameters, the catalogue and every bank slot are in place before the
    // page is built, so OpenMe sees filled banks. Bank b, program p gets record b*100+p, so bank 1
    // program 2 holds record 102 and no two slots match.
    void SetUp() override {
        ProtocolTest::SetUp();
        Zuruzov_DA1_Module::Load_Orv_Parameters();
        Prefer_Module::ButStyle_app = 203;
        AppModel::InitCat();
        for (int b = 0; b < 10; ++b)
            for (int p = 0; p < 99; ++p)
                Declaration_Module::EVL_PROG[size_t(b)][size_t(p)].SetData(VirtualDA1::testRecord(b * 100 + p));
        // Every kid slot is reset to an empty program, so the names and data compared later come
        // only from the breeding the test does.
        for (auto& k : Declaration_Module::MW_Kid) k = TRZ_program();
        Declaration_Module::TopKidsCount = 0;
        Program_Module::drag_prg_count = 0;
        Declaration_Module::LIVEEDIT = true;
        // Message box texts are appended to messages instead of being shown, so a refusal can be
        // asserted on without a modal dialog.
        ProtocolHooks::messageBox = [this](const QString& text) { messages.append(text); };
        page = std::make_unique<SndMutCont>();
        page->show();
        page->OpenMe();
        // Lets events queued by show and OpenMe run before any test inspects the page.
        QCoreApplication::processEvents();
    }
    void TearDown() override {
        // The page is destroyed before the shared counters are zeroed and before the base fixture
        // tears down.
        page.reset();
        Declaration_Module::TopKidsCount = 0;
        Program_Module::drag_prg_count = 0;
        ProtocolTest::TearDown();
    }
    // Counts logged sysex messages that are 1182 bytes long with 0x03 at byte 9; each match adds
    // one through the bool sum. Tests wait on this count to see whether the page sent a program.
    static int dumps(const VirtualDA1& da1) {
        int n = 0;
        for (const QByteArray& m : da1.sysexLog) n += m.size() == 1182 && uchar(m[9]) == 0x03;
        return n;
    }
    // One full click is a press followed by a release at the same point, near the control's
    // top-left corner.
    static void click(toolkit::DrawnControl* c) {
        c->simulatePress(3, 3);
        c->simulateRelease(3, 3);
    }
    // Row is set before the signal is emitted, so handlers that read Row see the new choice, as
    // they would after a user pick.
    static void pick(VekGridCont* grid, int row) {
        grid->Row = row;
        emit grid->ValueChanged(row);
    }
    // Picks row 0 in PrGM and row 1 in PrGD as the two parents, then presses the generate button
    // of the given mode.
    void breed(int mode = 1) {
        pick(page->PrGM(), 0);
        pick(page->PrGD(), 1);
        click(page->ButGen(mode));
    }
    // A drag-enter goes to the list's viewport before the drop, the same order a real drag takes.
    // The mime data must outlive both events, and it is deleted here because Qt events do not own
    // it.
    void dropOnTop(const QByteArray& text) {
        QMimeData* mime = toolkit::newProgramMime(text);
        QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(page->TopList()->viewport(), &enter);
        QDropEvent e(QPointF(20, 20), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(page->TopList()->viewport(), &e);
        delete mime;
    }

    // One test assigns a fresh page here; the earlier page is destroyed when the new one is
    // assigned.
    std::unique_ptr<SndMutCont> page;
    // Message box texts in the order they were raised, collected through the hook set in SetUp.
    QStringList messages;
};

}  // namespace

TEST_F(SoundMutatorPage, ControlsStandWhereTheLayoutPutsThem) {
    EXPECT_EQ(page->BUT_M(12)->geometry(), QRect(134, 70, 82, 18));
    EXPECT_EQ(page->BUT_D(12)->geometry(), QRect(417, 70, 82, 18));
    EXPECT_EQ(page->BUT_D(11)->geometry(), QRect(335, 70, 82, 18));
    EXPECT_EQ(page->BUT_M(9)->geometry(), QRect(175, 49, 40, 18));
    EXPECT_EQ(page->BUT_M(12)->Caption, "From Kids");
    EXPECT_EQ(page->BUT_D(5)->Caption, "F - 1");
    EXPECT_EQ(page->ButGen(3)->Caption, "Random");
    EXPECT_EQ(page->BUT_CT()->Caption, "Clear");
    EXPECT_EQ(page->BUT_ADD()->Style, 202);
    EXPECT_EQ(page->PadC()->geometry(), QRect(917, 70, 184, 358));
    EXPECT_TRUE(page->AutoA()->isChecked());
    EXPECT_FALSE(page->AButton()->isVisible());
    // The parent list holds the bank's 99 rows, with nothing chosen yet (Row -1).
    EXPECT_EQ(page->PrGM()->Rows, 99);
    EXPECT_EQ(page->PrGM()->Row, -1);
    // Win_GENE reads 1 once SetUp has opened the page.
    EXPECT_EQ(Declaration_Module::Win_GENE, 1);
    // Only direct children of type VekBut are counted, so buttons nested deeper do not change the
    // 33.
    EXPECT_EQ(page->findChildren<VekBut*>(Qt::FindDirectChildrenOnly).size(), 33);
}

// The editor's page switch runs the first showing before it shows the page: the
// parent lists keep the bank's 99 rows when the page then comes on screen.
TEST_F(SoundMutatorPage, ParentListsOfTheFirstShowingSurviveThePageComingOnScreen) {
    // A fresh page replaces the fixture's page, and pageShowing runs before show, in the order the
    // page switch uses.
    page = std::make_unique<SndMutCont>();
    page->pageShowing();
    page->show();
    QCoreApplication::processEvents();
    EXPECT_EQ(page->PrGM()->Rows, 99);
    EXPECT_EQ(page->PrGD()->Rows, 99);
}

TEST_F(SoundMutatorPage, BreedingNeedsBothParentsAndListsNinetyNineKids) {
    // With neither parent chosen, generate only raises the message and lists no kids.
    click(page->ButGen(0));
    EXPECT_EQ(messages, QStringList{"Please select Parent 1 and 2!"});
    EXPECT_EQ(page->Kids()->rowCount(), 0);

    // A source pressed on one side clears only that side's selection.
    pick(page->PrGM(), 0);
    pick(page->PrGD(), 1);
    click(page->BUT_D(3));
    click(page->ButGen(0));
    // The cleared PrGD choice makes generate refuse again, adding a second message.
    EXPECT_EQ(messages.size(), 2);

    breed(1);
    // A successful breed lists 99 kids numbered 01 to 99 in column 0, with each kid's name in
    // column 1; the arrow button then becomes visible.
    ASSERT_EQ(page->Kids()->rowCount(), 99);
    EXPECT_EQ(page->Kids()->cell(0, 0), "01");
    EXPECT_EQ(page->Kids()->cell(98, 0), "99");
    EXPECT_EQ(page->Kids()->cell(4, 1), Declaration_Module::MW_Kid[4].Name());
    EXPECT_TRUE(page->AButton()->isVisible());
    EXPECT_EQ(page->Kids()->cell(98, 1), Declaration_Module::MW_Kid[98].Name());

    // From Kids lists the kids as the scratch bank.
    click(page->BUT_M(12));
    // Bank 10 is one past the filled banks 0 to 9, and kid 98 ends up as EVL_PROG[10][98].
    EXPECT_EQ(page->PrGM()->BN[0], 10);
    EXPECT_EQ(Declaration_Module::EVL_PROG[10][98].Data, Declaration_Module::MW_Kid[98].Data);
}

TEST_F(SoundMutatorPage, ChoosingAKidAuditionsItWhileAutoAuditionIsOn) {
    breed(2);
    // The instrument is linked only after breeding, so the one dump counted below comes from the
    // audition alone.
    VirtualDA1 da1;
    da1test::SimLink link(da1, false);
    page->Kids()->setListIndex(4);
    EXPECT_EQ(page->kdrow, 4);
    // The dump is sent asynchronously, hence the wait for a count of exactly one.
    ASSERT_TRUE(waitFor([&] { return dumps(da1) == 1; }));
    // Bytes 10 to 1180 of the message unpack to kid 4's data, which also became the edit buffer.
    EXPECT_EQ(VirtualDA1::unpack(da1.sysexLog.last().mid(10, 1171)), Declaration_Module::MW_Kid[4].Data);
    EXPECT_EQ(Declaration_Module::EVL_EDIT.Data, Declaration_Module::MW_Kid[4].Data);
    EXPECT_FALSE(Declarations::GONOT);

    // With auto-audition off, a kid pick still moves kdrow, but neither it nor a parent pick sends
    // anything: the count stays at 1.
    page->AutoA()->setChecked(false);
    page->Kids()->setListIndex(7);
    EXPECT_EQ(page->kdrow, 7);
    pick(page->PrGM(), 5);
    QCoreApplication::processEvents();
    EXPECT_EQ(dumps(da1), 1);
    // A change while the busy flag is set does nothing and leaves the flag alone.
    page->AutoA()->setChecked(true);
    Declarations::GONOT = true;
    page->Kids()->setListIndex(9);
    EXPECT_EQ(page->kdrow, 7);
    EXPECT_TRUE(Declarations::GONOT);
    // Cleared so that TearDown and later tests start with the flag down.
    Declarations::GONOT = false;
}

TEST_F(SoundMutatorPage, TopOffspringTakesKidsAndDropsAndClears) {
    breed(0);
    // The arrow adds the kid chosen last, "01" before any choice.
    click(page->AButton());
    click(page->AButton());
    ASSERT_EQ(page->TopList()->rowCount(), 2);
    // The second add lands at index 1 and is numbered 02; both adds copy kid 0, the default
    // choice.
    EXPECT_EQ(page->TopList()->cell(1, 0), "02");
    EXPECT_EQ(Declaration_Module::TopKidsCount, 2);
    EXPECT_EQ(Declaration_Module::TopKids[1].Data, Declaration_Module::MW_Kid[0].Data);

    // Drops: three programs of a taken kind are appended; others are not, and the
    // drag list is emptied either way.
    const struct {
        const char* text;
        int added;
    } drops[] = {{"Bank Preset", 3}, {"Top Offspring", 0}, {"Program", 0}, {"Lib Panel", 3}};
    for (const auto& d : drops) {
        // Each round resets the drag list and drags programs 0 to 2 of bank 1 again, because every
        // drop empties it.
        Program_Module::drag_prg_count = 0;
        for (int i = 0; i < 3; ++i) ASSERT_TRUE(Program_Module::DragProgram(&Declaration_Module::EVL_PROG[1][size_t(i)]));
        const int before = page->TopList()->rowCount();
        dropOnTop(d.text);
        EXPECT_EQ(page->TopList()->rowCount() - before, d.added) << d.text;
        EXPECT_EQ(Program_Module::drag_prg_count, 0);
    }
    // Two adds and two accepted drops of three give 8 rows. Row 4, numbered 05, is the third
    // program of the first drop: bank 1, program 2.
    EXPECT_EQ(page->TopList()->cell(4, 0), "05");
    EXPECT_EQ(Declaration_Module::TopKids[4].Data, Declaration_Module::EVL_PROG[1][2].Data);

    // Clear empties both the list and TopKidsCount, so numbering restarts at 01 with the next add.
    click(page->BUT_CT());
    EXPECT_EQ(page->TopList()->rowCount(), 0);
    EXPECT_EQ(Declaration_Module::TopKidsCount, 0);
    click(page->AButton());
    EXPECT_EQ(page->TopList()->cell(0, 0), "01");
}

TEST_F(SoundMutatorPage, AFullTopOffspringRefusesAdds) {
    breed(0);
    // Setting the count to kTopOffspringMax makes the list full without any rows, so AddToTopOf
    // must refuse and leave both the count and the rows unchanged.
    Declaration_Module::TopKidsCount = SndMutCont::kTopOffspringMax;
    EXPECT_FALSE(page->AddToTopOf(Declaration_Module::MW_Kid[0]));
    EXPECT_EQ(Declaration_Module::TopKidsCount, SndMutCont::kTopOffspringMax);
    EXPECT_EQ(page->TopList()->rowCount(), 0);
    // The row chosen last outside the list drags nothing.
    page->torow = 5;
    // torow 5 lies past the last index, 1, of a two-kid count.
    Declaration_Module::TopKidsCount = 2;
    EXPECT_TRUE(page->TopList()->dragRows({0}).isEmpty());
}

TEST_F(SoundMutatorPage, ResizeFitsListsAndPanel) {
    // A request for a height of 9 is raised to 600.
    page->ResizeMe(9);
    EXPECT_EQ(page->height(), 600);
    // At a height of 700, both lists get 700 - 317 = 383 and the panel gets 700 - 51 = 649.
    page->ResizeMe(700);
    EXPECT_EQ(page->Kids()->height(), 700 - 317);
    EXPECT_EQ(page->TopList()->height(), 700 - 317);
    EXPECT_EQ(page->GFT()->height(), 700 - 51);
}

// Keys go on to the editor window, which plays them; the page plays nothing itself.
TEST_F(SoundMutatorPage, KeysGoOnToTheWindow) {
    // Held notes are reset before and after the press, so no key state carries into another test.
    Key_Piano_Module::resetHeld();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Z, Qt::NoModifier, QStringLiteral("z"));
    QApplication::sendEvent(page.get(), &press);
    EXPECT_EQ(Key_Piano_Module::notes[size_t('z')], 0);
    // The event is left unaccepted, which lets Qt pass it on to the parent window.
    EXPECT_FALSE(press.isAccepted());
    Key_Piano_Module::resetHeld();
}

TEST_F(SoundMutatorPage, Screenshot) {
    breed(3);
    click(page->AButton());
    page->ResizeMe(640);
    // Saves an image of the page, after a mode-3 breed and one add, into the working directory;
    // nothing is asserted.
    page->grab().save(QStringLiteral("sound_mutator_page.png"));
}
