/*
 * Tests for the core window helpers. They check that the bundled knob film decodes to a fixed
 * frame layout, that KnobFilm::LoadAhead decodes it once and gives the same image Load would, and
 * that short or altered content does not decode. They also check cell text colours for each list
 * kind, the cell background in light and dark appearance, and the intro panel's centring and timer
 * sequence. The last test checks that CenterWithSize keeps a window inside the area.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

#include "core/Additions_Module.h"
#include "core/Declaration_Module.h"
#include "core/win/CellPainters.h"
#include "core/win/IntroCon.h"
#include "support/HelpersOpen.h"
#include "ui/toolkit/KnobFilm.h"
#include "core/win/WindowHelpers.h"

TEST(KnobFilm, BundledFilmDecodesToTheFrameLayout) {
    ASSERT_TRUE(KnobFilm::Load()) << "resources/basicrez.dat should decode";
    const QImage& film = Additions_Module::KnobFilmImage;
    EXPECT_EQ(film.height(), 56);
    // 61 frames lie side by side, 58 columns each; column 57 is the gap after frame 0, and frame
    // 10 starts at column 580.
    EXPECT_EQ(film.width(), 58 * 61);
    // The gap columns between frames and the corners of a frame are clear; its centre is not.
    EXPECT_EQ(qAlpha(film.pixel(57, 28)), 0);
    EXPECT_EQ(qAlpha(film.pixel(58 * 10 + 1, 1)), 0);
    EXPECT_EQ(qAlpha(film.pixel(58 * 10 + 28, 28)), 255);
    // First and last frames differ (the pointer moves).
    EXPECT_NE(KnobFilm::frameAt(0), KnobFilm::frameAt(60));
    // Indexes past the last frame, 60, give the last frame.
    EXPECT_EQ(KnobFilm::frameAt(99), KnobFilm::frameAt(60));
}

// Cut off the event loop, the film taken is the one cut where it is asked for.
TEST(KnobFilm, CutAheadItIsTheSameFilm) {
    ASSERT_TRUE(KnobFilm::Load());
    const QImage cutHere = Additions_Module::KnobFilmImage;
    Additions_Module::KnobFilmImage = QImage();
    da1test::HelperCount count;
    da1test::HelpersOpen helpers;
    KnobFilm::LoadAhead();
    KnobFilm::LoadAhead();  // asked twice: cut once
    // Two calls to LoadAhead leave one helper owned, so a second request while the film is being
    // decoded starts nothing new.
    EXPECT_EQ(count.owned(), 1u);
    EXPECT_TRUE(KnobFilm::Load());
    // The film Load takes after LoadAhead equals the one decoded directly, pixel for pixel.
    EXPECT_EQ(Additions_Module::KnobFilmImage, cutHere);
    KnobFilm::LoadAhead();  // the film is there: nothing to cut
    EXPECT_TRUE(KnobFilm::Load());
    EXPECT_EQ(Additions_Module::KnobFilmImage, cutHere);
}

TEST(KnobFilm, ShortOrGarbledContentDoesNotDecode) {
    QFile f(":/basicrez.dat");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray content = f.readAll();
    // Content cut at 4096 + 604940 bytes, short of the whole resource, decodes to a null image, as
    // does content with 64 bytes overwritten after the first 4096.
    EXPECT_TRUE(KnobFilm::decode(content.left(4096 + 604940)).isNull());
    QByteArray garbled = content;
    for (int i = 4096; i < 4096 + 64; ++i) garbled[i] = 'x';
    EXPECT_TRUE(KnobFilm::decode(garbled).isNull());
    EXPECT_TRUE(KnobFilm::decode(QByteArray()).isNull());
}

TEST(CellPainters, TextColoursByAppearanceRowAndColumn) {
    using Additions_Module::cellTextColour;
    using Additions_Module::ListKind;
    // When the third and fourth arguments are equal, columns 0 to 4 are black for all three list
    // kinds.
    for (ListKind k : {ListKind::Lib, ListKind::Kid, ListKind::Top})
        for (int col = 0; col < 5; ++col) EXPECT_EQ(cellTextColour(k, false, 4, 4, col), 0x000000u) << col;
    EXPECT_EQ(cellTextColour(ListKind::Lib, false, 3, -1, 0), 0xD3A412u);
    EXPECT_EQ(cellTextColour(ListKind::Kid, false, 3, -1, 0), 0x8BBEF1u);
    EXPECT_EQ(cellTextColour(ListKind::Top, false, 3, 5, 0), 0xFCD381u);
    EXPECT_EQ(cellTextColour(ListKind::Top, false, 3, 5, 1), 0xFFFFFFu);
    EXPECT_EQ(cellTextColour(ListKind::Lib, false, 3, 5, 2), 0x6098D7u);
    // Some cells get no colour at all: an empty optional rather than a default.
    EXPECT_FALSE(cellTextColour(ListKind::Lib, false, 3, 5, 3).has_value());
    EXPECT_EQ(cellTextColour(ListKind::Kid, true, 5, 5, 0), 0xB58B0Fu);
    EXPECT_FALSE(cellTextColour(ListKind::Kid, true, 5, 5, 1).has_value());
    EXPECT_FALSE(cellTextColour(ListKind::Kid, true, 5, 5, 2).has_value());
    EXPECT_EQ(cellTextColour(ListKind::Lib, true, 1, 5, 3), 0x6098D7u);

    QImage cell(40, 10, QImage::Format_RGB32);
    cell.fill(Qt::red);
    QPainter p(&cell);
    Additions_Module::Lib_CellBack(p, 40, 10);
    p.end();
    // Lib_CellBack paints the bottom-right pixel black in light appearance and leaves the red fill
    // there in dark appearance.
    EXPECT_EQ(cell.pixel(39, 9), Additions_Module::isDarkAppearance() ? qRgb(255, 0, 0) : qRgb(0, 0, 0));
}

TEST(IntroPanel, CentresThePictureAndRunsItsSequence) {
    QWidget host;
    host.resize(1000, 700);
    IntroCon intro(&host);
    EXPECT_FALSE(intro.isVisible());
    // Before ShowIntro the panel sits at a fixed 112 × 17 rectangle with a negative top.
    EXPECT_EQ(intro.geometry(), QRect(60, -57, 112, 17));
    intro.ShowIntro(1000, 700);
    ASSERT_FALSE(intro.Pic.isNull());
    // Centring uses integer division: the picture's left edge is half the free width, rounded
    // toward zero.
    EXPECT_EQ(intro.Picleft, (1000 - intro.Pic.width()) / 2);
    EXPECT_EQ(intro.Pictop, (700 - intro.Pic.height()) / 2);
    EXPECT_EQ(intro.geometry(), QRect(0, 0, 1000, 700));
    EXPECT_EQ(intro.SplImg()->geometry(), QRect(intro.Picleft, intro.Pictop, intro.Pic.width(), intro.Pic.height()));
    EXPECT_TRUE(intro.TimerStart()->isActive());

    // An area smaller than the picture: negative offsets truncated toward zero.
    const int oddWidth = intro.Pic.width() - 201;
    // The area is 201 columns narrower than the picture, so the offset is -201 / 2, which C++
    // truncates to -100 rather than -101.
    intro.ShowIntro(oddWidth, 100);
    EXPECT_EQ(intro.Picleft, -100);

    // Clicks are taken and change nothing.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(&intro, &press);
    EXPECT_TRUE(press.isAccepted());
    EXPECT_TRUE(intro.TimerStart()->isActive());

    // Five ticks keep the start timer running; the sixth stops the start and credit timers and
    // starts the close timer.
    for (int tick = 1; tick <= 5; ++tick) intro.TimerStart_Action();
    EXPECT_TRUE(intro.TimerStart()->isActive());
    EXPECT_FALSE(intro.TimerClose()->isActive());
    intro.TimerStart_Action();
    EXPECT_EQ(intro.g3, 6);
    EXPECT_FALSE(intro.TimerStart()->isActive());
    EXPECT_FALSE(intro.TimerCredit()->isActive());
    EXPECT_TRUE(intro.TimerClose()->isActive());
    // HideMe moves the panel to the rectangle (-100, -1000, 10, 10), and the close timer's action
    // then hides it.
    intro.HideMe();
    EXPECT_EQ(intro.geometry(), QRect(-100, -1000, 10, 10));
    intro.TimerClose_Action();
    EXPECT_FALSE(intro.isVisible());
}

TEST(WindowHelpers, CenterWithSizeNeverPlacesAboveOrLeftOfTheArea) {
    QWidget w;
    w.resize(400, 300);
    // CenterWithSize also shows the widget it places.
    Declaration_Module::CenterWithSize(&w);
    EXPECT_TRUE(w.isVisible());
    EXPECT_GE(w.x(), 0);
    EXPECT_GE(w.y(), 0);
    QWidget huge;
    huge.resize(5000, 5000);
    Declaration_Module::CenterWithSize(&huge);
    // A window larger than the area goes to (0, 0) rather than to negative coordinates.
    EXPECT_EQ(huge.pos(), QPoint(0, 0));
}
