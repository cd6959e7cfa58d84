// The editor window's top frame, page bar, voice page arrangements and side-strip
// scroller, offscreen.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QMenuBar>
#include <set>

#include "core/Declaration_Module.h"
#include "editor/PageSwitch.h"
#include "editor/win/EditACon.h"
#include "editor/win/EditX.h"
#include "editor/win/ParBar.h"
#include "editor/win/TopFrame.h"
#include "editor/win/Wood_Class.h"
#include "params/Zuruzov_DA1_Module.h"
#include "protocol/ModuleNew.h"
#include "ui/params/EnvClass.h"
#include "ui/params/Group_Class.h"
#include "ui/toolkit/Buttons.h"
#include "ui/toolkit/Displays.h"
#include "ui/toolkit/ScrollBars.h"
#include "ui/toolkit/Switches.h"

namespace {

using namespace EditorPages;
namespace F = DA1_FunctionsModule;

class EditorPagesTest : public ::testing::Test {
protected:
    EditX* w = nullptr;
    EditACon* page = nullptr;
    void SetUp() override {
        Declaration_Module::EVL_EDIT.INITIALIZE();
        Declaration_Module::GlbNoShow = 1;
        w = EditX::instance();
        w->show();
        QCoreApplication::processEvents();
        w->TimerIntr()->stop();  // the intro panel would cover the screenshots
        w->hideIntro();
        page = w->EdP();
        sizeTo(1154, 746);
        F::OrganizeEdit(Voice);
        Declaration_Module::EditTop = 0;
        Declaration_Module::EditResize = false;
        page->ArrangeMe(0);
    }
    void TearDown() override {
        Declaration_Module::EditTop = 0;
        Declaration_Module::EditResize = false;
        w->WoodR()->MouseExit();
        w->WoodR()->LS()->SetPosition(0);
        sizeTo(1154, 746);
        F::OrganizeEdit(Voice);
        page->ArrangeMe(0);
    }
    void sizeTo(int width, int height) {
        w->resize(width, height + w->menuBar()->height() * !w->menuBar()->isHidden());
        w->body()->resize(width, height);
        QCoreApplication::processEvents();
    }
    std::set<int64_t> shownPanels() const {
        std::set<int64_t> shown;
        for (int64_t g : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 16})
            if (page->ParGroupA(g)->isVisible) shown.insert(g);
        return shown;
    }
    QPoint at(int64_t g) const { return page->ParGroupA(g)->pos(); }
    static void save(QWidget* widget, const QString& name) {
        const QString dir = QCoreApplication::applicationDirPath() + "/screens";
        QDir().mkpath(dir);
        EXPECT_TRUE(widget->grab().save(dir + "/" + name));
    }
};

}  // namespace

// Index 0 shows the grid with the envelope editors in their panels; 1 brings the
// right-hand column to the left edge; 100 hides everything.
TEST_F(EditorPagesTest, ArrangementsPlaceThePanelsOnTheGrid) {
    EXPECT_EQ(shownPanels(), (std::set<int64_t>{1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 12, 13, 14, 16}));
    EXPECT_EQ(at(1), QPoint(0, 0));
    EXPECT_EQ(at(7), QPoint(0, 500));
    EXPECT_EQ(at(16), QPoint(626, 400));
    EXPECT_EQ(page->EnvA(12)->geometry(), QRect(438, 213, 218, 80));
    EXPECT_EQ(page->EnvA(3)->geometry(), QRect(438, 313, 218, 80));
    EXPECT_FALSE(page->EnvA(3)->isHidden());
    save(w, "editor_voice_0.png");

    page->ArrangeMe(1);
    EXPECT_EQ(shownPanels(), (std::set<int64_t>{8, 9, 10, 11}));
    EXPECT_EQ(at(8), QPoint(0, 300));
    EXPECT_EQ(at(9), QPoint(0, 200));
    EXPECT_EQ(at(10), QPoint(1, 0));
    EXPECT_EQ(at(11), QPoint(1, 100));
    EXPECT_TRUE(page->EnvA(3)->isHidden());
    EXPECT_TRUE(page->EnvA(12)->isHidden());
    EXPECT_EQ(Zuruzov_DA1_Module::DispIndex, 1);
    save(w, "editor_voice_1.png");

    page->ArrangeMe(100);
    EXPECT_TRUE(shownPanels().empty());
    EXPECT_TRUE(page->EnvA(3)->isHidden());
    for (int64_t index : {2, 3, 6, 7, 0}) {
        page->ArrangeMe(index);
        EXPECT_EQ(shownPanels().size(), 14u) << index;
        EXPECT_EQ(at(10), QPoint(681, 0)) << index;
        EXPECT_EQ(Zuruzov_DA1_Module::DispIndex, index);
    }
}

// The vertical offset counts only while the scroller shows; only the left edge
// decides whether a panel shows.
TEST_F(EditorPagesTest, ArrangementsTakeTheOffsetAndThePageWidth) {
    Declaration_Module::EditTop = -196;
    page->ArrangeMe(0);
    EXPECT_EQ(at(1).y(), 0);
    EXPECT_EQ(at(7).y(), 500);
    Declaration_Module::EditResize = true;
    Declaration_Module::EditTop = -294;
    page->ArrangeMe(0);
    EXPECT_EQ(at(7).y(), 206);
    EXPECT_EQ(at(1).y(), -294);
    EXPECT_TRUE(page->ParGroupA(1)->isVisible);
    EXPECT_EQ(page->EnvA(3)->y(), 6 + 13);
    Declaration_Module::EditResize = false;

    const QRect bounds = page->geometry();
    page->setBounds(bounds.left(), bounds.top(), 680, 600);
    page->ArrangeMe(0);
    EXPECT_FALSE(page->ParGroupA(10)->isVisible);
    EXPECT_FALSE(page->ParGroupA(11)->isVisible);
    EXPECT_TRUE(page->ParGroupA(8)->isVisible);
    EXPECT_TRUE(page->ParGroupA(9)->isVisible);
    page->setBounds(bounds.left(), bounds.top(), 679, 600);
    page->ArrangeMe(0);
    for (int64_t g : {8, 9, 10, 11}) EXPECT_FALSE(page->ParGroupA(g)->isVisible) << g;
    page->setBounds(bounds.left(), bounds.top(), bounds.width(), bounds.height());
}

// An arrangement asked for from another page shows the voice page and keeps its own
// index, so the scroller re-lays the arrangement shown.
TEST_F(EditorPagesTest, ArrangementFromAnotherPageKeepsItsIndex) {
    F::OrganizeEdit(Banks);
    page->ArrangeMe(4);
    EXPECT_EQ(F::Display_Type, Voice);
    EXPECT_EQ(Zuruzov_DA1_Module::DispIndex, 4);
    Wood_Class* right = w->WoodR();
    right->MouseEnter();
    right->LS()->SetPosition(1);
    EXPECT_EQ(shownPanels(), (std::set<int64_t>{8, 9, 10, 11}));
    EXPECT_EQ(at(8), QPoint(0, 300 - 98));
}

// The right strip's scroller: 626 high in a 746-high window, none below 161; two
// steps move every row up 196 and back; the left strip has none.
TEST_F(EditorPagesTest, RightStripScrollsTheVoicePage) {
    Wood_Class* right = w->WoodR();
    Wood_Class* left = w->WoodL();
    left->MouseEnter();
    EXPECT_TRUE(left->LS()->isHidden());
    EXPECT_FALSE(Declaration_Module::EditResize);

    right->MouseEnter();
    ASSERT_FALSE(right->LS()->isHidden());
    EXPECT_EQ(right->LS()->height(), 626);
    EXPECT_TRUE(Declaration_Module::EditResize);
    right->LS()->SetPosition(2);
    EXPECT_EQ(Declaration_Module::EditTop, -196);
    EXPECT_EQ(at(1).y(), -196);
    EXPECT_EQ(at(7).y(), 304);
    save(w, "editor_voice_scrolled2.png");
    right->LS()->SetPosition(0);
    EXPECT_EQ(at(1).y(), 0);
    EXPECT_EQ(at(7).y(), 500);

    // On another page the scroller only stores the offset.
    right->LS()->SetPosition(2);
    F::OrganizeEdit(Global);
    right->LS()->SetPosition(3);
    EXPECT_EQ(Declaration_Module::EditTop, -294);
    F::OrganizeEdit(Voice);

    right->MouseExit();
    EXPECT_TRUE(right->LS()->isHidden());
    EXPECT_FALSE(Declaration_Module::EditResize);
    sizeTo(1154, 160);
    right->MouseEnter();
    EXPECT_TRUE(right->LS()->isHidden());
    EXPECT_FALSE(Declaration_Module::EditResize);
}

// A resize places the strips and takes the page back to its unscrolled rows; the
// right strip's scroller goes back to 0 with it, so it shows what the page shows.
TEST_F(EditorPagesTest, ResizeResetsTheOffsetAndTheRightScroller) {
    Wood_Class* right = w->WoodR();
    right->MouseEnter();
    right->LS()->SetPosition(2);
    ASSERT_EQ(at(1).y(), -196);
    sizeTo(1150, 746);
    EXPECT_EQ(Declaration_Module::EditTop, 0);
    EXPECT_EQ(right->LS()->Value, 0);
    EXPECT_EQ(at(1).y(), 0);
    right->LS()->SetPosition(1);
    EXPECT_EQ(at(1).y(), -98);
}

// The top frame: panels side by side from 270, the switch over the sequencer panel,
// the logo never left of 670, the display scaled once per factor.
TEST_F(EditorPagesTest, TopFramePlacesItsPanelsAndScalesOnce) {
    TopFrame* top = w->DSPL();
    EXPECT_EQ(top->ParGroupA(17)->pos(), QPoint(270, 14));
    EXPECT_EQ(top->ParGroupA(19)->pos(), QPoint(510, 14));
    EXPECT_EQ(top->ParGroupA(18)->pos(), QPoint(740, 14));
    EXPECT_EQ(top->ParGroupA(15)->pos(), QPoint(856, 14));
    for (int64_t g : {15, 17, 18, 19}) EXPECT_TRUE(top->ParGroupA(g)->isVisible) << g;
    EXPECT_EQ(top->SeqSwitch()->geometry(), QRect(772, 47, 42, 25));
    EXPECT_EQ(top->ParamBar()->geometry(), QRect(22, 92, 260, 17));
    EXPECT_EQ(top->Logo()->x(), 1113 - 276 - 20);
    sizeTo(900, 746);
    EXPECT_EQ(top->Logo()->x(), 670);
    sizeTo(1154, 746);

    top->ScaleMe(1.0f);
    const QRect shown = top->OLED()->geometry();
    top->OLED()->move(0, 0);
    top->ScaleMe(1.0f);
    EXPECT_EQ(top->OLED()->pos(), QPoint(0, 0));  // the same factor again: nothing
    top->ScaleMe(1.5f);
    EXPECT_EQ(top->OLED()->geometry(), QRect(30, 33, 360, 93));
    top->ScaleMe(1.0f);
    EXPECT_EQ(top->OLED()->geometry(), shown);
    save(top, "editor_top_frame.png");
}

// The page bar's captions and codes; a click sends its code, a press released
// outside the button sends nothing.
TEST_F(EditorPagesTest, PageBarButtonsSendTheirCodes) {
    ParBar* bar = w->DSPL()->ParamBar();
    const struct {
        VekBut* button;
        const char* caption;
        int64_t code;
        int64_t index;
    } buttons[] = {{bar->BUTB(), "BANKS", 99, -1}, {bar->BUT(0), "VOICE", 1000, 0},
                   {bar->BUT(5), "SEQUENCER", 991, 5}, {bar->BUT(6), "GLOBAL", 106, 6}};
    QList<QPair<int, int>> sent;
    ModuleNew::CommandDispatch = [&](int code, int index, int) { sent.append({code, index}); };
    for (const auto& b : buttons) {
        ASSERT_NE(b.button, nullptr);
        EXPECT_EQ(b.button->Caption, b.caption);
        EXPECT_EQ(b.button->CommandFlag, b.code);
        sent.clear();
        b.button->simulatePress(5, 5);
        b.button->simulateRelease(5, 5);
        ASSERT_EQ(sent.size(), 1) << b.caption;
        EXPECT_EQ(sent[0].first, b.code);
        sent.clear();
        b.button->simulatePress(5, 5);
        b.button->simulateRelease(5, 40);
        EXPECT_TRUE(sent.isEmpty()) << b.caption;
    }
    EXPECT_EQ(bar->BUT(1), nullptr);
    ModuleNew::CommandDispatch.reset();
}
