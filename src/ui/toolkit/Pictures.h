#pragma once
#include <QCursor>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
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
// The picture read from a bundle file ("IledR1.png" is IledR11), or null.
const PictureInfo* infoByFile(const QString& file);

// The held picture of a name (what the accessors return). An unknown name or a
// picture that cannot be read gives an empty picture.
QImage& picture(const QString& name);
// The picture handed over for a caller that draws on it and keeps the result itself,
// so that no second copy is made or kept: taken out of the held pictures when it is
// held, else read or drawn anew.
QImage taken(const QString& name);
// Draws a picture into the held ones a band at a time, for start-up steps that must
// each leave the event loop free soon: true once it is held. Only the panel sheets
// drawn in code (a megapixel each) take more than one call.
bool makeInParts(const QString& name);
// A piece of a picture, held like the pictures. Of a panel sheet drawn in code (a
// megapixel each) only the piece is drawn, unless the whole sheet is held already.
const QImage& piece(const QString& name, const QRect& rect);

// The loader: given a bare file name ("ParGBack.bmp"), returns the picture or an
// empty one. The default draws our own art (see PictureArt.cpp). Tests replace it.
using Loader = std::function<QImage(const QString& file)>;
void setLoader(Loader loader);  // an empty loader restores the default
QImage defaultLoad(const QString& file);

// Has a worker draw these pictures now, in this order, for the first calls that ask
// for them (a call for one being drawn waits for it; one not begun yet is drawn by
// the caller instead). Nothing is drawn ahead while a test loader is set.
void drawAhead(const QStringList& names);
// Ends the drawing ahead; what was drawn ahead and not asked for yet is dropped.
void stopDrawingAhead();

// Forgets every held picture (tests only: the next call of an accessor reads again).
void resetForTests();

// Our art for a file name, drawn at the table's size; empty for unknown names.
QImage drawArt(const QString& file);
// The piece `rect` of that art (outside the picture: transparent).
QImage drawArtPiece(const QString& file, const QRect& rect);
// A panel sheet drawn in code a band of rows at a time: rows first..last of `sheet`,
// a blank picture of the sheet's size. False for a file that is no panel sheet.
bool drawSheetRows(const QString& file, QImage& sheet, int first, int last);

}  // namespace toolkit::pictures

// clang-format off
// Every bundle picture, by name; each has an accessor _x_<name>::<name>().
#define DA1_PICTURE_LIST(X) \
    X(ParGBack) X(da1_back) X(side_img) X(EnvBkNew) X(EnvNew) X(Kticks) X(Kticks_m) X(morphpic) \
    X(oLEDdj) X(Splash_Screen_Img) X(Splash_Screen_Img_Mask) X(libarr) X(SeqKeyImg) X(uOct127) \
    X(uOct127drk) X(Plistrow) X(SendPh_up) X(ButtSlvL) X(ButtSlvR) X(ButtSlvL18) X(ButtSlvR18) \
    X(ButtDjL) X(ButtDjR) X(msButtSlvL) X(msButtSlvR) X(msButtSlvL18) X(msButtSlvR18) \
    X(Arrowleft) X(Arrowright) X(ArrowRedLeft) X(lockBut) X(IledR01) X(IledR11) X(IledR21) \
    X(LED_Rect0) X(LED_Rect1) X(FiltLED_0) X(FiltLED_1) X(LED_Ch0) X(LED_Ch1) X(OrvMidOff) \
    X(OrvMidOn) X(OrvArp_off) X(OrvArp_on) X(OrvLed_Off) X(OrvLed_on) X(OrvPlay_off) \
    X(OrvPlay_on) X(OrvRec_on) X(OrvLargeOff) X(LabelBoxL) X(LabelBoxR) X(kind_LR) X(kind_RL) \
    X(Top_Ver) X(Bottom_Ver) X(Thumb_Ver) X(Left_Hor) X(right_Hor) X(Thumb_Hor) X(SliderVBlue) \
    X(ThumbBlue) X(key_Cd) X(key_Dd) X(key_Ed) X(key_Fd) X(key_Gd) X(key_Ad) X(key_Bd) \
    X(key_Sd) X(key_Cu) X(key_Du) X(key_Eu) X(key_Fu) X(key_Gu) X(key_Au) X(key_Bu) X(key_Su)
#define DA1_PICTURE_DECL(NAME) namespace _x_##NAME { QImage& NAME(); }
DA1_PICTURE_LIST(DA1_PICTURE_DECL)
#undef DA1_PICTURE_DECL
// clang-format on

// The cursor of the same family. Nothing ever assigns permaMouse, so the accessor
// gives back "nothing" (nullptr: the platform's default pointer).
namespace _x_MousePointer_Cross {
extern bool loaded;
extern QCursor* permaMouse;
QCursor* MousePointer_Cross();
}  // namespace _x_MousePointer_Cross
