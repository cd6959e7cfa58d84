// The page switch and the layout over fake pages: which page shows, where it sits,
// what each entry resets or requests, and the notice of a page left.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "core/Declaration_Module.h"
#include "editor/DA1_Module.h"
#include "editor/PageSwitch.h"
#include "protocol/ModuleNew.h"
#include "support/Hex.h"

namespace {

using namespace EditorPages;
namespace F = DA1_FunctionsModule;

// Counts each callback a page receives so tests can see what the switch did to it; arrange
// switches to Voice, as the voice page's own arrangement does, and onLeft runs inside pageLeft so
// a test can look at the state at that moment or ask for another page.
struct SwitchFakePage : EditorPage {
    bool shown = false;
    QRect rect{0, 0, 10, 10};
    int shows = 0, hides = 0, lefts = 0, arranges = 0, placements = 0;
    std::function<void()> onLeft;
    bool isShown() const override { return shown; }
    void setShown(bool s) override { shown = s; }
    QRect bounds() const override { return rect; }
    void setBounds(const QRect& r) override {
        rect = r;
        ++placements;
    }
    void pageShowing() override { ++shows; }
    void pageHidden(bool) override { ++hides; }
    void pageLeft() override {
        ++lefts;
        if (onLeft) onLeft();
    }
    void arrange(int view) override {
        ++arranges;
        F::OrganizeEdit(Voice);  // as the voice page's own arrangement does
        (void)view;
    }
};

// A 1154×746 window by default; placeStrips puts 20-pixel strips on each edge and placeTopFrame a
// frame 112 high.
struct SwitchFakeFrame : EditorFrame {
    QSize size{1154, 746};
    QRect top, left, right;
    int introHides = 0;
    QSize windowSize() const override { return size; }
    void placeStrips(int w, int h) override {
        left = QRect(0, 0, 20, h);
        right = QRect(w - 20, 0, 20, h);
    }
    void placeTopFrame(int l, int w) override { top = QRect(l, 0, w, 112); }
    void hideIntro() override { ++introHides; }
};

class PageSwitchTest : public ::testing::Test {
protected:
    SwitchFakeFrame frame;
    // Indexed by page code from kFirst to kLast, hence kLast + 1 entries.
    SwitchFakePage pages[kLast + 1];
    QString undoText, redoText;

    // detach drops bindings left by other tests before this fixture's frame and pages are
    // installed; fresh undo histories and an emptied MIDI buffer mean only this test's entries and
    // requests appear.
    void SetUp() override {
        F::detach();
        F::setFrame(&frame);
        for (int c = kFirst; c <= kLast; ++c) F::setPage(c, &pages[c]);
        pages[Voice].shown = true;  // as the window is built
        DA1_Module::CreateUndoHistories();
        DA1_Module::SetMenu_Undo = [this](const QString& t) { undoText = t; };
        DA1_Module::SetMenu_Redo = [this](const QString& t) { redoText = t; };
        Declaration_Module::MIDIOutXBuffer.clear();
    }
    // Detaching and clearing the menu hooks keeps later code from calling into this destroyed
    // fixture.
    void TearDown() override {
        F::detach();
        DA1_Module::SetMenu_Undo = nullptr;
        DA1_Module::SetMenu_Redo = nullptr;
    }
    // Counts shown pages; every switch must leave exactly one.
    int shownCount() const {
        int n = 0;
        for (int c = kFirst; c <= kLast; ++c) n += pages[c].shown;
        return n;
    }
};

// Worked widths: editWidth is the window width minus 41, so 1154 gives 1113, and the voice page is
// 2 narrower, 1111; full-page height is height minus 112, so 746 gives 634, and a window 64 or 112
// high gives 1, never less.
TEST(EditorGeometryTest, RegionsForWindowSizes) {
    struct Case {
        int w, h, editWidth, voiceWidth, fullHeight;
    };
    for (const Case& c : {Case{1154, 746, 1113, 1111, 634}, Case{1024, 746, 983, 981, 634},
                          Case{380, 746, 339, 337, 634}, Case{1154, 64, 1113, 1111, 1},
                          Case{1154, 112, 1113, 1111, 1}}) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        const EditorGeometry g = EditorGeometry::of(c.w, c.h);
        EXPECT_EQ(g.editWidth, c.editWidth);
        EXPECT_EQ(g.stripLeft, QRect(0, 0, 20, c.h));
        EXPECT_EQ(g.stripRight, QRect(c.w - 20, 0, 20, c.h));
        EXPECT_EQ(g.topFrame, QRect(20, 0, c.editWidth, 112));
        EXPECT_EQ(g.voice, QRect(20, 112, c.voiceWidth, 600));
        EXPECT_EQ(g.fullPage, QRect(20, 112, c.editWidth, c.fullHeight));
        EXPECT_GE(g.generator.height(), 1);
    }
}

// One Cutoff entry goes in before the switch; entering Voice empties the parameter history to
// Count -1 and sets both menu texts to "Can't …".
TEST_F(PageSwitchTest, OpeningOnTheVoicePageHidesTheRestAndEmptiesItsHistory) {
    DA1_Module::UNDO_PAR->Add(1, 5, 3, QStringLiteral("Cutoff"));
    F::OrganizeEdit(Voice);
    EXPECT_EQ(F::Display_Type, Voice);
    EXPECT_EQ(shownCount(), 1);
    EXPECT_TRUE(pages[Voice].shown);
    EXPECT_EQ(pages[Voice].rect, QRect(20, 112, 1111, 600));
    EXPECT_EQ(pages[Voice].arranges, 1);
    EXPECT_EQ(frame.top, QRect(20, 0, 1113, 112));
    EXPECT_EQ(ModuleNew::EditWidth, 1113);
    // Pages not shown are moved to large negative tops as well as hidden.
    EXPECT_EQ(pages[Banks].rect.top(), -10100);
    EXPECT_EQ(pages[Sequencer].rect.top(), -11100);
    EXPECT_EQ(pages[Global].rect.top(), -12100);
    EXPECT_EQ(pages[Morpher].rect.top(), -10100);
    EXPECT_EQ(DA1_Module::UNDO_PAR->Count, -1);
    EXPECT_EQ(undoText, QStringLiteral("Can't Undo "));
    EXPECT_EQ(redoText, QStringLiteral("Can't Redo "));
    // Global was never shown, so it gets no leaving notice.
    EXPECT_EQ(pages[Global].lefts, 0);  // hidden before: no notice
}

// Between the two calls the window size, EditWidth, MIDI buffer and undo text all change, and a
// repeated request must touch none of them: no placement, no request, no menu update.
TEST_F(PageSwitchTest, TheSamePageTwiceChangesNothing) {
    F::OrganizeEdit(Global);
    Declaration_Module::MIDIOutXBuffer.clear();
    undoText.clear();
    frame.size = QSize(900, 500);
    ModuleNew::EditWidth = 7;
    std::vector<int> placements;
    for (const auto& p : pages) placements.push_back(p.placements);
    F::OrganizeEdit(Global);
    for (int c = kFirst; c <= kLast; ++c) EXPECT_EQ(pages[c].placements, placements[size_t(c)]);
    EXPECT_TRUE(Declaration_Module::MIDIOutXBuffer.isEmpty());
    EXPECT_EQ(ModuleNew::EditWidth, 7);
    EXPECT_TRUE(undoText.isEmpty());
    EXPECT_EQ(pages[Global].lefts, 0);
}

// Banks, Sequencer and Voice reset their history, Global queues a request in MIDIOutXBuffer, and
// Morpher and Generator do neither; each case first shows a different page, so the switch is a
// real change.
TEST_F(PageSwitchTest, EachEntryPlacesItsPageResetsItsHistoryOrRequestsGlobals) {
    struct Case {
        int code;
        bool resetsHistory;
        bool requestsGlobals;
    };
    for (const Case& c : {Case{Banks, true, false}, Case{Sequencer, true, false}, Case{Global, false, true},
                          Case{Morpher, false, false}, Case{Generator, false, false}, Case{Voice, true, false}}) {
        SCOPED_TRACE(c.code);
        F::OrganizeEdit(c.code == Voice ? Banks : Voice);
        // Setting both menu texts to a marker shows whether the entry rewrote them.
        undoText = redoText = QStringLiteral("Undo Cutoff");
        Declaration_Module::MIDIOutXBuffer.clear();
        F::OrganizeEdit(c.code);
        EXPECT_EQ(shownCount(), 1);
        EXPECT_TRUE(pages[c.code].shown);
        EXPECT_EQ(pages[c.code].rect, c.code == Voice ? QRect(20, 112, 1111, 600) : QRect(20, 112, 1113, 634));
        EXPECT_EQ(undoText, c.resetsHistory ? QStringLiteral("Can't Undo ") : QStringLiteral("Undo Cutoff"));
        EXPECT_EQ(redoText, c.resetsHistory ? QStringLiteral("Can't Redo ") : QStringLiteral("Undo Cutoff"));
        EXPECT_EQ(Declaration_Module::MIDIOutXBuffer,
                  c.requestsGlobals ? hex("F0 00 40 05 00 00 01 08 10 0E F7") : QByteArray());
    }
}

// Generator is already hidden, yet each of the two changes calls its pageHidden again.
TEST_F(PageSwitchTest, EveryChangeHidesEveryOtherPageShownOrNot) {
    F::OrganizeEdit(Voice);
    const int before = pages[Generator].hides;
    F::OrganizeEdit(Banks);
    F::OrganizeEdit(Sequencer);
    EXPECT_EQ(pages[Generator].hides, before + 2);  // its settings are written on each
    EXPECT_EQ(pages[Generator].shows, 0);
}

// When Global hears it was left, Banks is already shown; leaving Banks later sends Global no
// second notice.
TEST_F(PageSwitchTest, ThePageLeftHearsOfItOnlyOnceTheNewPageShows) {
    F::OrganizeEdit(Global);
    bool newPageUp = false;
    pages[Global].onLeft = [&] { newPageUp = pages[Banks].shown; };
    F::OrganizeEdit(Banks);
    EXPECT_EQ(pages[Global].lefts, 1);
    EXPECT_TRUE(newPageUp);
    // Leaving another page tells the global page nothing.
    F::OrganizeEdit(Voice);
    EXPECT_EQ(pages[Global].lefts, 1);
}

// The notice itself asks for Sequencer in the middle of the switch to Banks; the switch must still
// end with one page shown and Display_Type matching it.
TEST_F(PageSwitchTest, APageAskedForFromTheNoticeLeavesOnePageShown) {
    F::OrganizeEdit(Global);
    pages[Global].onLeft = [] { F::OrganizeEdit(Sequencer); };
    F::OrganizeEdit(Banks);
    EXPECT_EQ(shownCount(), 1);
    EXPECT_TRUE(pages[Sequencer].shown);
    EXPECT_EQ(F::Display_Type, Sequencer);
}

// At 380×64 the right strip sits at 360, the top frame is 339 wide and Banks is clamped to 1 high;
// at 1154×900 Banks grows to 788 while hidden Global keeps its old rectangle.
TEST_F(PageSwitchTest, ResizeKeepsTheShownPageInPlaceAndAtLeastOneHigh) {
    F::OrganizeEdit(Banks);
    frame.size = QSize(380, 64);
    F::ResizeAll();
    EXPECT_EQ(frame.introHides, 1);
    EXPECT_EQ(frame.left, QRect(0, 0, 20, 64));
    EXPECT_EQ(frame.right, QRect(360, 0, 20, 64));
    EXPECT_EQ(frame.top, QRect(20, 0, 339, 112));
    EXPECT_EQ(pages[Banks].rect, QRect(20, 112, 339, 1));
    const QRect hidden = pages[Global].rect;
    frame.size = QSize(1154, 900);
    F::ResizeAll();
    EXPECT_EQ(pages[Banks].rect, QRect(20, 112, 1113, 788));
    EXPECT_EQ(pages[Global].rect, hidden);  // hidden pages wait for their next show

    F::OrganizeEdit(Morpher);
    F::ResizeAll();
    // Morpher leaves 18 more pixels at the bottom, so 900 − 112 − 18 = 770 high.
    EXPECT_EQ(pages[Morpher].rect, QRect(20, 112, 1113, 900 - 112 - 18));
    F::OrganizeEdit(Voice);
    const int arranged = pages[Voice].arranges;
    F::ResizeAll();
    EXPECT_EQ(pages[Voice].rect, QRect(20, 112, 1111, 600));
    // Voice keeps its fixed 1111×600 and is arranged again on each resize.
    EXPECT_EQ(pages[Voice].arranges, arranged + 1);
}

// Undo and Redo use the shown page's history: Voice uses UNDO_PAR, Banks UNDO_DATA, Sequencer
// UNDO_SEQ, and the other three none.
TEST_F(PageSwitchTest, UndoAndRedoActOnTheHistoryOfThePageShown) {
    struct Case {
        int page;
        UndoClass* history;
    };
    for (const Case& c : {Case{Voice, DA1_Module::UNDO_PAR.get()}, Case{Banks, DA1_Module::UNDO_DATA.get()},
                          Case{Sequencer, DA1_Module::UNDO_SEQ.get()}, Case{Global, nullptr},
                          Case{Morpher, nullptr}, Case{Generator, nullptr}}) {
        SCOPED_TRACE(c.page);
        F::OrganizeEdit(c.page);
        for (UndoClass* h : {DA1_Module::UNDO_PAR.get(), DA1_Module::UNDO_DATA.get(), DA1_Module::UNDO_SEQ.get()})
            h->Add(UndoClass::kParam, 3, 4, QStringLiteral("x"));
        DA1_Module::UnDo_Function();
        for (UndoClass* h : {DA1_Module::UNDO_PAR.get(), DA1_Module::UNDO_DATA.get(), DA1_Module::UNDO_SEQ.get()})
            EXPECT_EQ(h->Count, h == c.history ? -1 : 0);
        DA1_Module::ReDo_Function();
        for (UndoClass* h : {DA1_Module::UNDO_PAR.get(), DA1_Module::UNDO_DATA.get(), DA1_Module::UNDO_SEQ.get()})
            EXPECT_EQ(h->Count, 0);
        for (UndoClass* h : {DA1_Module::UNDO_PAR.get(), DA1_Module::UNDO_DATA.get(), DA1_Module::UNDO_SEQ.get()})
            h->ResetTotal();
        F::OrganizeEdit(c.page == Voice ? Banks : Voice);
    }
}

}  // namespace
