/*
 * Checks the template grid and window without sending anything: scroll bar range, arrow presses
 * and thumb drags, selection by mouse and keys, deletion and clearing, painting of rows and
 * starred texts, layout at several heights, the menu items, and the library file that is read on
 * first open and written only by saveAll. Rows are 46 px high, so the 276-px grid at the design
 * height shows six whole rows, and most expected numbers follow from that. countColour and
 * textPixels inspect grabbed images pixel by pixel; textPixels splits pixels that are not
 * background into grey and coloured ones.
 */
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QKeyEvent>

#include "TemplateFixture.h"
#include "performance/Key_Piano_Module.h"
#include "ui/toolkit/Buttons.h"
#include "ui/toolkit/Pictures.h"

using namespace tpltest;
using Templates::Kind;

namespace {

class TemplateGridTest : public TemplateWindowTest {};

// Both area edges are inclusive; the mask ignores the alpha byte, so only RGB is compared.
int countColour(const QImage& img, const QRect& area, QRgb colour) {
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) n += (img.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF);
    return n;
}

// Pixels of a text drawn over a flat 0x202020 row: grey ones (the "*" rule's colour
// and its smoothed edges) and coloured ones (the column's own colour).
struct TextPixels {
    // brighterThanGrey counts every non-background pixel whose red channel exceeds 0x72, whether
    // grey or coloured.
    int grey = 0, coloured = 0, brighterThanGrey = 0;
};
// Pixels equal to the flat 0x202020 background are skipped; the rest count as grey when red, green
// and blue are equal and as coloured otherwise.
TextPixels textPixels(const QImage& img, const QRect& area) {
    TextPixels t;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = img.pixelColor(x, y);
            if (c == QColor(0x20, 0x20, 0x20)) continue;
            if (c.red() == c.green() && c.green() == c.blue()) ++t.grey;
            else ++t.coloured;
            t.brighterThanGrey += c.red() > 0x72;
        }
    return t;
}

}  // namespace

TEST_F(TemplateGridTest, ScrollBarRangeArrowsAndPressesBySize) {
    // Six whole rows (276 px) at the design height.
    struct Case {
        int templates;
        bool bar;
        int max;
    };
    // With the bar, Max is the count minus the six visible rows plus one, so 7 templates give 2
    // and 30 give 25. Six templates fit without a bar.
    for (const Case& c : {Case{6, false, 5}, Case{7, true, 2}, Case{30, true, 25}}) {
        // Each case needs a fresh window, so windows and sequencer state are cleared first.
        TemplateWindows::destroyAll();
        Seq_Module::Clear();
        TemplateGrid* g = windowWith(Kind::Filter, c.templates)->Grid();
        ASSERT_EQ(g->height(), 276);
        g->SetMax();
        EXPECT_EQ(g->scrollVisible, c.bar) << c.templates;
        EXPECT_EQ(g->Max, c.max) << c.templates;
        if (!c.bar) {
            // Without a bar, the wheel is still accepted but TopIndex stays at 0.
            EXPECT_TRUE(g->simulateWheel(100, 100, 0, 1)) << "the wheel is consumed";
            EXPECT_EQ(g->TopIndex, 0);
        }
    }
    // This is the last case's window: 30 templates and a Max of 25.
    TemplateGrid* g = TemplateWindows::existing(Kind::Filter)->Grid();
    const int W = g->width(), H = g->height();
    QList<int64_t> down, up;
    // Presses 8 px from the right edge near the bottom step Value by 10, capped at Max: 10, 20,
    // 25. Presses near the top then step back 15, 5, 0, stopping at 0.
    for (int i = 0; i < 3; ++i) {
        g->simulatePress(W - 8, H - 5);
        g->simulateRelease(W - 8, H - 5);
        down << g->Value;
    }
    for (int i = 0; i < 3; ++i) {
        g->simulatePress(W - 8, 5);
        g->simulateRelease(W - 8, 5);
        up << g->Value;
    }
    EXPECT_EQ(down, QList<int64_t>({10, 20, 25}));
    EXPECT_EQ(up, QList<int64_t>({15, 5, 0}));

    // x = W - 19 belongs to the bar, x = W - 20 to the rows.
    g->simulatePress(W - 19, H - 5);
    g->simulateRelease(W - 19, H - 5);
    // A press on the bar's leftmost column steps Value from 0 to 10 and selects no row.
    EXPECT_EQ(g->Value, 10);
    EXPECT_EQ(g->Row, -1);
    g->simulatePress(W - 20, 5);
    g->simulateRelease(W - 20, 5);
    // One pixel to the left, the press lands on the first visible row, which is row 10 now that
    // the view starts at 10.
    EXPECT_EQ(g->Row, 10);

    // The thumb dragged past either end stops at 0 and Max.
    const int thumb = 16 + int(g->CalculateTop()) + 21;
    ASSERT_TRUE(g->simulatePress(W - 8, thumb));
    // Dragging far past either end clamps Value to Max (25) and then to 0.
    g->simulateMove(W - 8, H + 200);
    EXPECT_EQ(g->Value, 25);
    g->simulateMove(W - 8, -300);
    EXPECT_EQ(g->Value, 0);
    g->simulateRelease(W - 8, -300);
}

TEST_F(TemplateGridTest, PressesSelectRowsAndRaiseValueChanged) {
    TemplateGrid* g = windowWith(Kind::Arp, 3)->Grid();
    QList<int> changed;
    QObject::connect(g, &VekGridCont::ValueChanged, g, [&changed](int row) { changed << row; });
    // Three rows fill y 0 to 137; a press below them selects the last row, 2.
    g->simulatePress(50, 4 * 46 + 10);  // the fifth row slot, below the last row
    g->simulateRelease(50, 4 * 46 + 10);
    EXPECT_EQ(g->Row, 2);
    g->simulatePress(50, 2 * 46 + 3);
    g->simulateRelease(50, 2 * 46 + 3);
    // y 95 falls in row 2, already selected, yet ValueChanged is raised a second time.
    ASSERT_EQ(changed.size(), 2) << "the selected row again raises it again";
    EXPECT_EQ(changed[1], 2);
    // A right-button press on row 0 neither moves the selection nor raises ValueChanged.
    g->simulatePress(50, 5, Qt::RightButton);
    g->simulateRelease(50, 5, Qt::RightButton);
    EXPECT_EQ(g->Row, 2) << "a contextual press leaves the selection";
    EXPECT_EQ(changed.size(), 2);
}

TEST_F(TemplateGridTest, DeleteAndClearKeepTheViewInRange) {
    TemplateWindow* w = windowWith(Kind::Filter, 30);
    TemplateGrid* g = w->Grid();
    // The view sits at the bottom (Max 25 for 30 rows) with the last row selected.
    g->SetPosition(25);
    g->Row = 29;
    // Popup index 3 is Delete. With 29 rows left, Max drops to 24, so Value and TopIndex follow,
    // while Row stays at 29, one past the last index.
    w->ButEdit_PopMenu(3);  // the last template
    EXPECT_EQ(g->list().count(), 29);
    EXPECT_EQ(g->Row, 29) << "the selection stays, past the end";
    EXPECT_EQ(g->Value, 24) << "back to the last position";
    EXPECT_EQ(g->TopIndex, 24);
    // Row 29 no longer exists among rows 0 to 28, so this Delete removes nothing.
    w->ButEdit_PopMenu(3);
    EXPECT_EQ(g->list().count(), 29) << "a selection past the end deletes nothing";

    // Index 5 is Clear All; the empty list hides the grid.
    w->ButEdit_PopMenu(5);
    EXPECT_EQ(g->list().count(), 0);
    EXPECT_FALSE(g->isVisible());
    // Four rows fit in six, so the view goes back to the top.
    for (int i = 0; i < 4; ++i) w->ButAdd_Changed();
    EXPECT_TRUE(g->isVisible());
    EXPECT_EQ(g->TopIndex, 0) << "every row fits: back to the top";
    EXPECT_EQ(g->Value, 0);

    // Each Delete removes row 0 and the selection stays at 0, so four Deletes go from 4 rows to 0,
    // and the empty grid is hidden.
    g->Row = 0;
    w->ButEdit_PopMenu(3);
    w->ButEdit_PopMenu(3);
    w->ButEdit_PopMenu(3);
    w->ButEdit_PopMenu(3);
    EXPECT_FALSE(g->isVisible()) << "deleting the only template hides the grid";
    EXPECT_EQ(g->Row, 0);
}

TEST_F(TemplateGridTest, KeyStepsKeepTheSelectionInView) {
    TemplateGrid* g = windowWith(Kind::Seq, 30)->Grid();
    // Sends a real key press to the grid and returns whether the grid accepted it.
    auto key = [g](int k) {
        QKeyEvent e(QEvent::KeyPress, k, Qt::NoModifier);
        QApplication::sendEvent(g, &e);
        return e.isAccepted();
    };
    EXPECT_TRUE(key(Qt::Key_Down));
    EXPECT_EQ(g->Row, 0) << "no selection: row 0";
    // Right steps forward like Down: five presses reach row 5, the sixth row, which is still
    // visible from top 0.
    for (int i = 0; i < 5; ++i) key(Qt::Key_Right);
    EXPECT_EQ(g->Row, 5);
    EXPECT_EQ(g->TopIndex, 0) << "row 5 is the sixth whole row";
    // Row 6 lies below the six visible rows, so the view scrolls by one.
    key(Qt::Key_Down);
    EXPECT_EQ(g->TopIndex, 1);
    // Forty more presses stop at row 29 without wrapping; TopIndex 24 shows rows 24 to 29, with
    // the last row at the bottom.
    for (int i = 0; i < 40; ++i) key(Qt::Key_Down);
    EXPECT_EQ(g->Row, 29);
    EXPECT_EQ(g->TopIndex, 24) << "never past Max - 1: the last row is the bottom one";
    // The view jumps to the top while row 29 stays selected; Up moves to row 28 and scrolls until
    // 28 is the bottom row, 28 − 5 = 23.
    g->SetPosition(0);
    key(Qt::Key_Up);
    EXPECT_EQ(g->Row, 28);
    EXPECT_EQ(g->TopIndex, 23) << "a selection below the view is brought back";
    g->ListIndex(0);
    g->SetPosition(0);
    key(Qt::Key_Up);
    EXPECT_EQ(g->Row, 0) << "no wrap";
    // A letter key is left unaccepted, so it can reach the window.
    EXPECT_FALSE(key(Qt::Key_A));
}

TEST_F(TemplateGridTest, LowGridKeepsTheThumbAtTheTop) {
    // Height 100 leaves room for one 46-px row, so five templates need the bar.
    TemplateGrid* g = windowWith(Kind::Filter, 5, 100)->Grid();
    ASSERT_EQ(g->height(), 46);
    g->SetMax();
    ASSERT_TRUE(g->scrollVisible);
    g->SetPosition(3);
    // With one row of height, the thumb's offset stays 0 even at position 3, and dragging it
    // changes nothing.
    EXPECT_EQ(g->CalculateTop(), 0);
    const int W = g->width();
    ASSERT_TRUE(g->simulatePress(W - 8, 30));  // on the thumb
    g->simulateMove(W - 8, 10);
    g->simulateMove(W - 8, 45);
    EXPECT_EQ(g->Value, 3) << "no travel: the thumb cannot be dragged";
    g->simulateRelease(W - 8, 45);
}

TEST_F(TemplateGridTest, PaintsSelectionAndStarredTextsInTheirColours) {
    TemplateWindow* w = windowWith(Kind::Arp, 0);
    // Both templates differ only in byte 91, 1 in row 0 and 0 in row 1; row 1's texts are the ones
    // expected to be drawn starred.
    QByteArray on = da1test::VirtualDA1::testRecord(1, "Arp On");
    on[91] = 1;
    on[87] = 120;
    on[92] = 6;
    on[89] = 0;
    QByteArray off = on;
    off[91] = 0;
    w->Grid()->Temp_Add(on);
    w->Grid()->Temp_Add(off);
    w->Grid()->setVisible();
    QCoreApplication::processEvents();
    // A flat row picture, so every other pixel of a row belongs to its texts.
    toolkit::pictures::setLoader([](const QString& file) {
        if (file.startsWith(QLatin1String("Plistrow"))) {
            QImage flat(208, 45, QImage::Format_RGB32);
            flat.fill(QColor(0x20, 0x20, 0x20));
            return flat;
        }
        return toolkit::pictures::defaultLoad(file);
    });
    toolkit::pictures::resetForTests();
    const QImage plain = w->Grid()->grab().toImage();
    toolkit::pictures::setLoader({});
    toolkit::pictures::resetForTests();
    // Row 1 starts at y 46; its texts at x 170 to 299 must be pure grey with none brighter, while
    // row 0's texts must be coloured.
    const TextPixels starred = textPixels(plain, QRect(170, 46 + 5, 130, 30));
    const TextPixels plainTexts = textPixels(plain, QRect(170, 5, 130, 30));
    EXPECT_GT(starred.grey, 20) << "starred texts in grey";
    EXPECT_EQ(starred.coloured, 0);
    EXPECT_EQ(starred.brighterThanGrey, 0);
    EXPECT_GT(plainTexts.coloured, 20) << "texts without a star in the column's colour";
    // The two rows end at y 92; the 289×40 area below them must be entirely black.
    EXPECT_EQ(countColour(plain, QRect(1, 2 * 46 + 2, 289, 40), 0x000000), 289 * 40) << "black below the rows";
    w->Grid()->ListIndex(0);
    QCoreApplication::processEvents();
    const QImage img = w->Grid()->grab().toImage();
    // Once row 0 is selected, pixel (295, 44) shows the selected-row grey and (150, 45), the row's
    // last line, shows the separating line.
    EXPECT_EQ(img.pixel(295, 44) & 0xFFFFFF, 0x4E4E4Eu) << "selected row";
    EXPECT_EQ(img.pixel(150, 45) & 0xFFFFFF, 0x7C7C7Cu) << "line under the row";
    // Saved to the working folder on every run, separately from the DA1_SCREENSHOTS grab.
    img.save(QStringLiteral("template_grid_arp.png"));
    screenshot(w, "template_window_arp.png");
}

TEST_F(TemplateGridTest, LayoutFollowsTheHeightInWholeRows) {
    TemplateWindow* w = windowWith(Kind::Filter, 2);
    EXPECT_EQ(w->windowTitle(), "Filter Templates");
    EXPECT_EQ(w->minimumSize(), QSize(414, 100));
    struct Case {
        int height, grid, send;
    };
    // The grid is always 321 px wide at (6, 32), even in a 700-px window, and as tall as a whole
    // number of rows: 314 gives 6 rows, 100 gives 1, 500 gives 10. The 18-px Send button ends at
    // the grid's bottom edge, e.g. 290 + 18 = 32 + 276.
    for (const Case& c : {Case{314, 276, 290}, Case{100, 46, 60}, Case{500, 460, 474}}) {
        w->resize(700, c.height);
        QCoreApplication::processEvents();
        EXPECT_EQ(w->Grid()->geometry(), QRect(6, 32, 321, c.grid)) << c.height;
        EXPECT_EQ(w->ButSend()->geometry(), QRect(339, c.send, 63, 18)) << c.height;
    }
    EXPECT_EQ(w->ButLoad()->geometry(), QRect(6, 2, 78, 18));
    EXPECT_EQ(w->ButAdd()->Caption, "ADD");
    // Item 0 is skipped by mid(1); popup indexes count from item 1.
    EXPECT_EQ(w->ButLoad()->Menu_Item.mid(1),
              QList<QString>({"From File...", "-", "From User Bank 1", "From User Bank 2", "From User Bank 3",
                              "From User Bank 4", "From User Bank 5", "From Factory Bank 1", "From Factory Bank 2",
                              "From Factory Bank 3", "From Factory Bank 4", "From Factory Bank 5"}));
    // Only the arpeggiator load menu continues past factory bank 5, with a separator and one more
    // item.
    EXPECT_EQ(TemplateWindows::window(Kind::Arp)->ButLoad()->Menu_Item.mid(12),
              QList<QString>({"From Factory Bank 5", "-", "Active Arp from All Banks"}));
    EXPECT_EQ(TemplateWindows::window(Kind::Seq)->ButLoad()->Menu_Item.last(), "-");
    EXPECT_EQ(w->ButEdit()->Menu_Item.mid(1), QList<QString>({"Copy", "Paste", "-", "Delete", "-", "Clear All"}));
    EXPECT_EQ(TemplateWindows::window(Kind::Seq)->windowTitle(), "Step Sequencer Templates");

    // Held keys are cleared before and after, so this press leaves no note held for other tests.
    Key_Piano_Module::resetHeld();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Z, Qt::NoModifier, QStringLiteral("z"));
    QApplication::sendEvent(w, &press);
    EXPECT_EQ(Key_Piano_Module::notes[size_t('z')], 1) << "keys play the keyboard piano";
    // The window plays the note but leaves the event unaccepted.
    EXPECT_FALSE(press.isAccepted());
    Key_Piano_Module::resetHeld();
}

TEST_F(TemplateGridTest, AutosaveIsReadOnOpenAndWrittenOnlyAtQuit) {
    const QString fltFile = dir.path() + "/da1fltlib.ini";
    {
        QFile f(fltFile);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The file holds a start marker, three records and an end marker.
        f.write("Zud2FltTempl>");
        for (int i = 0; i < 3; ++i) f.write(da1test::VirtualDA1::testRecord(70 + i));
        f.write("<Zud2FltTempl");
    }
    // The size is recorded so the test can show that hiding the window writes nothing.
    const qint64 before = QFile(fltFile).size();
    TemplateWindow* w = TemplateWindows::window(Kind::Filter);
    w->show();
    ASSERT_EQ(w->Grid()->list().count(), 3);
    EXPECT_EQ(w->Grid()->list().at(2)->Data, da1test::VirtualDA1::testRecord(72));
    EXPECT_TRUE(w->Grid()->isVisible());

    // Clear All empties the list, then close only hides the window; the same window stays
    // registered.
    w->ButEdit_PopMenu(5);
    w->close();
    EXPECT_TRUE(w->isHidden());
    EXPECT_EQ(TemplateWindows::existing(Kind::Filter), w) << "closing only hides";
    EXPECT_EQ(QFile(fltFile).size(), before) << "nothing written on hide";

    EXPECT_TRUE(TemplateWindows::saveAll());
    // After Clear All, the file is 26 bytes, as long as the two markers alone.
    EXPECT_EQ(QFile(fltFile).size(), 26);
    // Arp and sequencer windows were never opened in this test, so saveAll creates neither file.
    EXPECT_FALSE(QFile::exists(dir.path() + "/da1arplib.ini")) << "a window never opened writes nothing";
    EXPECT_FALSE(QFile::exists(dir.path() + "/da1seqlib.ini"));

    // A list that cannot be written reaches the quit's report.
    ASSERT_TRUE(QFile::remove(fltFile));
    // A folder now sits at the file's path, so the write fails and saveAll reports false.
    ASSERT_TRUE(QDir().mkpath(fltFile + "/in the way"));
    EXPECT_FALSE(TemplateWindows::saveAll());
}
