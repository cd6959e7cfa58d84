#include <gtest/gtest.h>

#include <QPainter>
#include <map>

#include "support/HelpersOpen.h"
#include "ui/toolkit/Pictures.h"

namespace pics = toolkit::pictures;

namespace {
struct LoaderReset {
    ~LoaderReset() {
        pics::setLoader({});
        pics::resetForTests();
    }
};
}  // namespace

TEST(Pictures, EveryPictureIsDrawnAtItsTableSize) {
    LoaderReset reset;
    pics::resetForTests();
    EXPECT_EQ(pics::table().size(), 78);
    for (const auto& p : pics::table()) {
        const QImage& img = pics::picture(p.name);
        ASSERT_FALSE(img.isNull()) << qPrintable(p.name);
        EXPECT_EQ(img.size(), QSize(p.width, p.height)) << qPrintable(p.name);
    }
}

TEST(Pictures, SizesTheDrawingCodeReliesOn) {
    const struct {
        QImage& (*get)();
        int w, h;  // 0 = at least the other constraint only
    } fixed[] = {
        {&_x_ButtSlvR::ButtSlvR, 10, 0},     {&_x_ButtSlvR18::ButtSlvR18, 10, 18}, {&_x_ButtDjR::ButtDjR, 3, 0},
        {&_x_msButtSlvR::msButtSlvR, 10, 0}, {&_x_msButtSlvR18::msButtSlvR18, 10, 18},
        {&_x_ButtSlvL18::ButtSlvL18, 0, 18}, {&_x_msButtSlvL18::msButtSlvL18, 0, 18},
        {&_x_Arrowleft::Arrowleft, 28, 31},  {&_x_Arrowright::Arrowright, 28, 31},
        {&_x_lockBut::lockBut, 24, 12},      {&_x_OrvMidOff::OrvMidOff, 40, 23},   {&_x_OrvMidOn::OrvMidOn, 40, 23},
        {&_x_OrvArp_off::OrvArp_off, 42, 25}, {&_x_OrvArp_on::OrvArp_on, 42, 25},
        {&_x_OrvLed_Off::OrvLed_Off, 36, 19}, {&_x_OrvLed_on::OrvLed_on, 36, 19},
        {&_x_LabelBoxL::LabelBoxL, 0, 18},   {&_x_LabelBoxR::LabelBoxR, 14, 18},
        {&_x_Top_Ver::Top_Ver, 0, 16},       {&_x_Bottom_Ver::Bottom_Ver, 0, 16},
        {&_x_Left_Hor::Left_Hor, 16, 0},     {&_x_right_Hor::right_Hor, 16, 0},
        {&_x_Thumb_Ver::Thumb_Ver, 16, 42},  {&_x_Thumb_Hor::Thumb_Hor, 42, 15},
        {&_x_SeqKeyImg::SeqKeyImg, 27, 120}, {&_x_key_Su::key_Su, 11, 63},         {&_x_key_Cu::key_Cu, 18, 0},
    };
    for (const auto& f : fixed) {
        const QImage& img = f.get();
        if (f.w) {
            EXPECT_EQ(img.width(), f.w);
        }
        if (f.h) {
            EXPECT_EQ(img.height(), f.h);
        }
    }
    // sheets and areas that others copy from
    EXPECT_GE(_x_ParGBack::ParGBack().width(), 885);
    EXPECT_GE(_x_ParGBack::ParGBack().height(), 120);
    EXPECT_GE(_x_da1_back::da1_back().width(), 764 + 40);
    EXPECT_GE(_x_da1_back::da1_back().height(), 620 + 20);
    EXPECT_GE(_x_Plistrow::Plistrow().width(), 208);
    EXPECT_GE(_x_Plistrow::Plistrow().height(), 45);
    EXPECT_GE(_x_oLEDdj::oLEDdj().width(), 242);
    EXPECT_GE(_x_oLEDdj::oLEDdj().height(), 66);
    EXPECT_GE(_x_morphpic::morphpic().width(), 607);  // covers the whole morph graph
    EXPECT_GE(_x_morphpic::morphpic().height(), 170);
    EXPECT_GE(_x_ButtSlvL::ButtSlvL().height(), 15);  // the horizontal bar stretches its 2 x 15 area
    EXPECT_GE(_x_LED_Rect0::LED_Rect0().width(), 20);
    EXPECT_GE(_x_LED_Rect0::LED_Rect0().height(), 12);
    EXPECT_GE(_x_FiltLED_1::FiltLED_1().width(), 10);
    // the left faces reach past where a wide button's right end begins
    EXPECT_GE(_x_ButtSlvL::ButtSlvL().width(), 300);
    EXPECT_GE(_x_ButtDjL::ButtDjL().width(), 300);
    // the white keys leave the black keys' places see-through
    EXPECT_EQ(qAlpha(_x_key_Cu::key_Cu().pixel(12, 10)), 0);
    EXPECT_EQ(qAlpha(_x_key_Cu::key_Cu().pixel(3, 10)), 255);
    EXPECT_EQ(qAlpha(_x_key_Cu::key_Cu().pixel(12, 80)), 255);
}

TEST(Pictures, AccessorHandsOutOneHeldPicture) {
    LoaderReset reset;
    pics::resetForTests();
    QImage& a = _x_ParGBack::ParGBack();
    QImage& b = _x_ParGBack::ParGBack();
    EXPECT_EQ(&a, &b);
    QPainter(&a).fillRect(0, 0, 1, 1, Qt::green);
    EXPECT_EQ(b.pixel(0, 0), QColor(Qt::green).rgba());  // every caller sees the change
    // the lamp files are named without the picture name's last digit
    QStringList asked;
    pics::resetForTests();
    pics::setLoader([&](const QString& f) {
        asked << f;
        return pics::drawArt(f);
    });
    _x_IledR01::IledR01();
    _x_IledR11::IledR11();
    _x_IledR21::IledR21();
    EXPECT_EQ(asked, QStringList({"IledR0.png", "IledR1.png", "IledR2.png"}));
}

TEST(Pictures, AMissingFileGivesAnEmptyPictureAndIsReadLater) {
    LoaderReset reset;
    pics::resetForTests();
    bool present = false;
    int reads = 0;
    pics::setLoader([&](const QString& f) {
        ++reads;
        return present ? pics::drawArt(f) : QImage();
    });
    EXPECT_TRUE(_x_Thumb_Ver::Thumb_Ver().isNull());
    EXPECT_TRUE(_x_Kticks::Kticks().isNull());  // a masked one fails softly too
    present = true;
    EXPECT_FALSE(_x_Thumb_Ver::Thumb_Ver().isNull());
    const int after = reads;
    _x_Thumb_Ver::Thumb_Ver();
    EXPECT_EQ(reads, after);  // held: not read a second time
    EXPECT_TRUE(pics::picture("NoSuchPicture").isNull());
}

TEST(Pictures, TransparentAndMaskedPicturesCarryTheirTransparency) {
    LoaderReset reset;
    pics::resetForTests();
    const QImage& arrow = _x_Arrowleft::Arrowleft();
    EXPECT_EQ(qAlpha(arrow.pixel(0, 0)), 0);     // white corner not drawn
    EXPECT_EQ(qAlpha(arrow.pixel(14, 15)), 255);  // the face is
    const QImage& splash = _x_Splash_Screen_Img::Splash_Screen_Img();
    EXPECT_EQ(qAlpha(splash.pixel(0, 0)), 0);  // outside the rounded mask
    EXPECT_EQ(qAlpha(splash.pixel(100, 100)), 255);
    EXPECT_EQ(_x_MousePointer_Cross::MousePointer_Cross(), nullptr);
    EXPECT_TRUE(_x_MousePointer_Cross::loaded);
}

// Pictures drawn ahead by the worker are the ones drawn where they are asked for,
// however they are asked for: while being drawn, before their turn, after a stop.
TEST(Pictures, DrawnAheadTheyAreTheSameAsDrawnWhereAskedFor) {
    LoaderReset reset;
    const QStringList names = {"ParGBack", "OrvPlay_off", "Kticks", "da1_back", "IledR11", "side_img", "LabelBoxL"};
    std::map<QString, QImage> drawnHere;
    pics::resetForTests();
    for (const QString& n : names) drawnHere[n] = pics::picture(n).copy();
    const QRect piece(40, 500, 300, 120);
    da1test::HelperCount count;
    for (int round = 0; round < 3; ++round) {
        pics::resetForTests();
        da1test::HelpersOpen helpers;
        pics::drawAhead(names);
        EXPECT_EQ(count.owned(), 1u) << round;
        if (round == 2) pics::stopDrawingAhead();  // what was not drawn yet is drawn here
        // The first sheet asked for in parts, the second a piece of it first.
        while (!pics::makeInParts("ParGBack")) {
        }
        EXPECT_EQ(pics::piece("da1_back", piece), drawnHere["da1_back"].copy(piece)) << round;
        EXPECT_EQ(pics::taken("side_img"), drawnHere["side_img"]) << round;
        // Asked for last, the one drawn last: most likely still in the queue at round 0.
        for (auto it = names.rbegin(); it != names.rend(); ++it) {
            if (*it == "side_img") continue;
            EXPECT_EQ(pics::picture(*it), drawnHere[*it]) << qPrintable(*it) << " " << round;
        }
    }
}
