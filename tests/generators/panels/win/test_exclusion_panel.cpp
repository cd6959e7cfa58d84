/*
 * Drives GenFilters_cont, the exclusion panel, with synthetic mouse events and checks both its
 * widgets and the GeneratParClass it holds through GEN_OBJ. The grid has one line per table row:
 * number, check box and description. Group LEDs from EXCLF_ and a Reset button overwrite row flags
 * in bulk. Each user change emits Changed once, which the fixture counts, while LoadPref shows
 * stored flags without emitting. Declarations::GONOT blocks box clicks while set, so the fixture
 * clears it around every test.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QScrollBar>

#include "core/Declarations.h"
#include "generators/panels/win/GenFilters_cont.h"
#include "params/Zuruzov_DA1_Module.h"
#include "ui/toolkit/Buttons.h"

namespace {

class ExclusionPanel : public ::testing::Test {
protected:
    // The parameter table is loaded once for the suite. The panel builds its rows from it when
    // constructed.
    static void SetUpTestSuite() { Zuruzov_DA1_Module::Load_Orv_Parameters(); }
    void SetUp() override {
        // The button style is set before the panel is shown.
        Prefer_Module::ButStyle_app = 203;
        Declarations::GONOT = false;
        panel.show();
        QObject::connect(&panel, &GenFilters_cont::Changed, [this] { ++changed; });
    }
    void TearDown() override { Declarations::GONOT = false; }

    GeneratParClass& gen() { return *panel.GEN_OBJ; }
    // Column 1 holds each row's check box.
    bool marked(int row) { return panel.PPGrid()->item(row, 1)->checkState() == Qt::Checked; }
    // A press and release on a cell, as the mouse gives them.
    void clickCell(int row, int column) {
        QTableWidget* grid = panel.PPGrid();
        grid->scrollToItem(grid->item(row, column));
        const QPoint at = grid->visualItemRect(grid->item(row, column)).center();
        for (const QEvent::Type t : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent e(t, at, grid->viewport()->mapToGlobal(at), Qt::LeftButton,
                          t == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(grid->viewport(), &e);
        }
    }
    // Press and release at (3, 3), inside the drawn control.
    void clickLed(int index) {
        panel.EXCLF_(index)->simulatePress(3, 3);
        panel.EXCLF_(index)->simulateRelease(3, 3);
    }

    GenFilters_cont panel;
    int changed = 0;
};

}  // namespace

// Rows are numbered with three zero-padded digits. LEDs exist for indexes 0..16 and 100, and not
// for 17.
TEST_F(ExclusionPanel, ANewPanelListsEveryRowWithNothingExcluded) {
    QTableWidget* grid = panel.PPGrid();
    ASSERT_EQ(grid->rowCount(), 108);
    EXPECT_EQ(grid->item(0, 0)->text(), "000");
    EXPECT_EQ(grid->item(107, 0)->text(), "107");
    EXPECT_EQ(grid->item(15, 2)->text(), "Env VCA  amount");
    for (int r = 0; r < 108; ++r) ASSERT_FALSE(marked(r));
    for (const int i : {0, 1, 2, 7, 15, 16, 100}) {
        ASSERT_NE(panel.EXCLF_(i), nullptr);
        EXPECT_FALSE(panel.EXCLF_(i)->Value);
    }
    EXPECT_EQ(panel.EXCLF_(17), nullptr);
    EXPECT_EQ(panel.EXCLF_(2)->GroupType, 4);
    EXPECT_EQ(panel.ResetBut()->Caption, "Reset All");
    EXPECT_TRUE(panel.LS()->isVisible());  // 108 rows do not fit in 288 pixels
    EXPECT_EQ(changed, 0);
}

// Each click on a box toggles the flag and the check together and emits exactly one Changed.
TEST_F(ExclusionPanel, RowBoxesAndRowClicksSetTheirFlag) {
    clickCell(11, 1);
    EXPECT_EQ(gen().GF_FILTER[11], 1);
    EXPECT_TRUE(marked(11));
    EXPECT_EQ(changed, 1);
    clickCell(11, 1);
    EXPECT_EQ(gen().GF_FILTER[11], 0);
    EXPECT_EQ(changed, 2);

    // The number or the text toggles the row like its box, with one change.
    clickCell(40, 2);
    EXPECT_EQ(gen().GF_FILTER[40], 1);
    EXPECT_TRUE(marked(40));
    EXPECT_EQ(changed, 3);
    clickCell(40, 0);
    EXPECT_EQ(gen().GF_FILTER[40], 0);
    EXPECT_FALSE(marked(40));
    EXPECT_EQ(changed, 4);

    // While the editor itself is busy a box changes nothing.
    Declarations::GONOT = true;
    clickCell(12, 1);
    EXPECT_EQ(gen().GF_FILTER[12], 0);
    EXPECT_FALSE(marked(12));
    EXPECT_EQ(changed, 4);
}

// LED 2 sets GF_BUTSET[2] and rows 11..14. The second click clears all four, including row 12 that
// was set by hand, so an LED overwrites rather than merges. Each LED click emits one Changed.
TEST_F(ExclusionPanel, GroupLedsOverwriteTheirRows) {
    clickCell(12, 1);  // by hand first
    changed = 0;
    clickLed(2);  // "MIXER"
    EXPECT_EQ(gen().GF_BUTSET[2], 1);
    EXPECT_EQ(gen().GF_BUTSET[4], 0);
    for (int r = 0; r < 108; ++r) ASSERT_EQ(gen().GF_FILTER[size_t(r)], r >= 11 && r <= 14 ? 1 : 0) << r;
    for (int r = 11; r <= 14; ++r) EXPECT_TRUE(marked(r));
    EXPECT_EQ(changed, 1);
    clickLed(2);
    EXPECT_EQ(gen().GF_BUTSET[2], 0);
    for (int r = 11; r <= 14; ++r) EXPECT_FALSE(marked(r) || gen().GF_FILTER[size_t(r)]);
    EXPECT_EQ(changed, 2);

    // LED 100 covers rows 88..107, the name characters.
    clickLed(100);  // "PROGRAM NAME"
    EXPECT_EQ(gen().GF_BUTSET[100], 1);
    for (int r = 0; r < 108; ++r) ASSERT_EQ(gen().GF_FILTER[size_t(r)], r >= 88 ? 1 : 0) << r;

    // After an LED and a hand-set row, Reset clears every box, flag and LED with a single Changed.
    clickLed(0);
    clickCell(30, 1);
    changed = 0;
    panel.ResetBut()->simulatePress(5, 5);
    panel.ResetBut()->simulateRelease(5, 5);
    for (int r = 0; r < 108; ++r) ASSERT_FALSE(marked(r) || gen().GF_FILTER[size_t(r)]) << r;
    for (const int i : {0, 100}) EXPECT_FALSE(panel.EXCLF_(i)->Value || gen().GF_BUTSET[size_t(i)]);
    EXPECT_EQ(changed, 1);
}

// LoadPref only reads the arrays. GF_BUTSET[50], which no LED shows, is kept unchanged.
TEST_F(ExclusionPanel, LoadPrefShowsTheFlagsSilently) {
    gen().GF_FILTER[5] = 1;
    gen().GF_BUTSET[16] = 1;
    gen().GF_BUTSET[50] = 1;
    const auto filter = gen().GF_FILTER;
    const auto buttons = gen().GF_BUTSET;
    panel.LoadPref();
    EXPECT_TRUE(marked(5));
    EXPECT_FALSE(marked(6));
    EXPECT_TRUE(panel.EXCLF_(16)->Value);  // "SLIDER"
    EXPECT_FALSE(panel.EXCLF_(15)->Value);
    EXPECT_EQ(gen().GF_FILTER, filter);
    EXPECT_EQ(gen().GF_BUTSET, buttons);
    EXPECT_EQ(changed, 0);
    panel.PPGrid()->selectRow(3);
    panel.grab().save(QStringLiteral("exclusion_panel.png"));
}

// A height of 9 falls back to kHeight. A height of 60 is taken but leaves the list at its old
// height. 620 gives list and bar 568, leaving 52 pixels above them.
TEST_F(ExclusionPanel, ResizeFitsTheList) {
    const int listHeight = panel.PPGrid()->height();
    panel.ResizeMe(9);
    EXPECT_EQ(panel.height(), GenFilters_cont::kHeight);
    panel.ResizeMe(60);
    EXPECT_EQ(panel.height(), 60);
    EXPECT_EQ(panel.PPGrid()->height(), listHeight);
    panel.ResizeMe(620);
    EXPECT_EQ(panel.PPGrid()->height(), 568);
    EXPECT_EQ(panel.LS()->height(), 568);
    EXPECT_TRUE(panel.LS()->isVisible());
    // At 2000 pixels all 108 rows fit, so the bar hides.
    panel.ResizeMe(2000);  // every row fits: no bar
    EXPECT_FALSE(panel.LS()->isVisible());

    // The bar and the list move together.
    panel.ResizeMe(620);
    // Setting either the bar or the list's own scroll bar moves the other to the same value.
    panel.LS()->SetPosition(40);
    EXPECT_EQ(panel.PPGrid()->verticalScrollBar()->value(), panel.LS()->Value);
    panel.PPGrid()->verticalScrollBar()->setValue(10);
    EXPECT_EQ(panel.LS()->Value, 10);
}
