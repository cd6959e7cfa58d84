#pragma once
#include <QCursor>
#include <QImage>
#include <QList>
#include <QString>
#include <functional>

// The editor's bundle pictures. Each picture has its own accessor, a function named
// after the picture in a namespace "_x_" + name (for example _x_ParGBack::ParGBack()).
// An accessor reads its picture on the first call that succeeds and then hands out
// that one held picture (the same object every time). A picture that cannot be read
// comes back as an empty (null) QImage, never a fault; the next call tries again.
// Drawing code may call an accessor in every paint: after the first read it costs
// one test.
namespace toolkit::pictures {

enum class Variant { Plain, Transparent, Masked };

struct PictureInfo {
    QString name;     // the picture's name (its accessor's name)
    QString file;     // the bundle file the loader is given
    Variant variant;
    int width;        // the size our art is drawn at
    int height;
    QString mask;     // name of the mask picture (masked variant only)
};

// Every bundle picture, in a fixed order.
const QList<PictureInfo>& table();
const PictureInfo* info(const QString& name);

// The held picture of a name (what the accessors return). An unknown name or a
// picture that cannot be read gives an empty picture.
QImage& picture(const QString& name);

// The loader: given a bare file name ("ParGBack.bmp"), returns the picture or an
// empty one. The default draws our own art (see PictureArt.cpp). Tests replace it.
using Loader = std::function<QImage(const QString& file)>;
void setLoader(Loader loader);  // an empty loader restores the default
QImage defaultLoad(const QString& file);

// Forgets every held picture (tests only: the next call of an accessor reads again).
void resetForTests();

// Our art for a file name, drawn at the table's size; empty for unknown names.
QImage drawArt(const QString& file);

}  // namespace toolkit::pictures

// clang-format off
#define DA1_PICTURE(NAME) namespace _x_##NAME { QImage& NAME(); }
DA1_PICTURE(ParGBack) DA1_PICTURE(da1_back) DA1_PICTURE(side_img) DA1_PICTURE(EnvBkNew)
DA1_PICTURE(EnvNew) DA1_PICTURE(Kticks) DA1_PICTURE(Kticks_m) DA1_PICTURE(morphpic)
DA1_PICTURE(oLEDdj) DA1_PICTURE(Splash_Screen_Img) DA1_PICTURE(Splash_Screen_Img_Mask)
DA1_PICTURE(libarr) DA1_PICTURE(SeqKeyImg) DA1_PICTURE(uOct127) DA1_PICTURE(uOct127drk)
DA1_PICTURE(Plistrow) DA1_PICTURE(SendPh_up) DA1_PICTURE(ButtSlvL) DA1_PICTURE(ButtSlvR)
DA1_PICTURE(ButtSlvL18) DA1_PICTURE(ButtSlvR18) DA1_PICTURE(ButtDjL) DA1_PICTURE(ButtDjR)
DA1_PICTURE(msButtSlvL) DA1_PICTURE(msButtSlvR) DA1_PICTURE(msButtSlvL18) DA1_PICTURE(msButtSlvR18)
DA1_PICTURE(Arrowleft) DA1_PICTURE(Arrowright) DA1_PICTURE(ArrowRedLeft) DA1_PICTURE(lockBut)
DA1_PICTURE(IledR01) DA1_PICTURE(IledR11) DA1_PICTURE(IledR21) DA1_PICTURE(LED_Rect0)
DA1_PICTURE(LED_Rect1) DA1_PICTURE(FiltLED_0) DA1_PICTURE(FiltLED_1) DA1_PICTURE(LED_Ch0)
DA1_PICTURE(LED_Ch1) DA1_PICTURE(OrvMidOff) DA1_PICTURE(OrvMidOn) DA1_PICTURE(OrvArp_off)
DA1_PICTURE(OrvArp_on) DA1_PICTURE(OrvLed_Off) DA1_PICTURE(OrvLed_on) DA1_PICTURE(OrvPlay_off)
DA1_PICTURE(OrvPlay_on) DA1_PICTURE(OrvRec_on) DA1_PICTURE(OrvLargeOff) DA1_PICTURE(LabelBoxL)
DA1_PICTURE(LabelBoxR) DA1_PICTURE(kind_LR) DA1_PICTURE(kind_RL) DA1_PICTURE(Top_Ver)
DA1_PICTURE(Bottom_Ver) DA1_PICTURE(Thumb_Ver) DA1_PICTURE(Left_Hor) DA1_PICTURE(right_Hor)
DA1_PICTURE(Thumb_Hor) DA1_PICTURE(SliderVBlue) DA1_PICTURE(ThumbBlue)
DA1_PICTURE(key_Cd) DA1_PICTURE(key_Dd) DA1_PICTURE(key_Ed) DA1_PICTURE(key_Fd)
DA1_PICTURE(key_Gd) DA1_PICTURE(key_Ad) DA1_PICTURE(key_Bd) DA1_PICTURE(key_Sd)
DA1_PICTURE(key_Cu) DA1_PICTURE(key_Du) DA1_PICTURE(key_Eu) DA1_PICTURE(key_Fu)
DA1_PICTURE(key_Gu) DA1_PICTURE(key_Au) DA1_PICTURE(key_Bu) DA1_PICTURE(key_Su)
#undef DA1_PICTURE
// clang-format on

// The cursor of the same family. Nothing ever assigns permaMouse, so the accessor
// gives back "nothing" (nullptr: the platform's default pointer).
namespace _x_MousePointer_Cross {
extern bool loaded;
extern QCursor* permaMouse;
QCursor* MousePointer_Cross();
}  // namespace _x_MousePointer_Cross
