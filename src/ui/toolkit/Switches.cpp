/*
 * Draws the editor's small switch controls: a channel chooser, LED check boxes and the sequencer
 * switch. A mouse press toggles or picks, stores the state and repaints through reDraw. The check
 * boxes and chooser then emit a signal. The sequencer switch instead flips a value in
 * Zuruzov_DA1_Module and tells the module. All pictures come from the bundle accessors.
 */
#include "ui/toolkit/Switches.h"

#include <QApplication>
#include <QPainter>

#include "params/Zuruzov_DA1_Module.h"
#include "ui/toolkit/Drawing.h"
#include "ui/toolkit/Pictures.h"
#include "ui/toolkit/Seams.h"

// ---------------------------------------------------------------- MChannelClass

MChannelClass::MChannelClass(QWidget* parent) : DrawnControl(parent) {}

// OpenMe is emitted before the resize to 110 by 18, so a handler still sees the earlier size; the
// LED check boxes resize first.
void MChannelClass::openMe() {
    emit OpenMe();
    resize(110, 18);
}

void MChannelClass::SetChannel(int64_t n) {
    Cap = n == 0 ? QStringLiteral("All Channels") : QStringLiteral("Channel ") + QString::number(n);
    reDraw(false);
}

// Five lines, each two pixels shorter than the one above (9, 7, 5, 3, 1 wide), make a downward
// triangle 9 wide and 5 high.
void MChannelClass::DrawArrDown(QPainter& g, int x, int y) {
    for (int k = 0; k < 5; ++k) g.drawLine(x + k, y + k, x + 8 - k, y + k);
}

void MChannelClass::paintMe(QPainter& g) {
    const int w = width(), h = height();
    g.fillRect(0, 0, w, h, toolkit::rgb(0x000000));
    g.setPen(toolkit::rgb(0xB6B6B6));
    g.setBrush(Qt::NoBrush);
    g.drawRect(0, 0, w - 1, h - 1);
    g.setPen(toolkit::rgb(0xFFFFFF));
    QFont system = QApplication::font();  // the system font, 12 points
    system.setPixelSize(12);
    g.setFont(system);
    toolkit::drawText(g, Cap, 5, 14);
    g.setPen(toolkit::rgb(0xC0C0C0));
    DrawArrDown(g, 96, 7);
}

bool MChannelClass::mouseDownAt(int, int) {
    PopChan();
    return false;
}

void MChannelClass::PopChan() {
    // Menu tags are 100 plus the channel, with 100 for all channels, so a chosen tag of 103 gives
    // channel 3; tags outside 100 to 116 are ignored.
    QList<toolkit::MenuEntry> entries{{QStringLiteral("All Channels"), 100, false}};
    for (int n = 1; n <= 16; ++n) entries.append({QStringLiteral("Channel ") + QString::number(n), 100 + n, false});
    const auto chosen = toolkit::popUpMenu(entries, QCursor::pos());
    if (!chosen) return;
    const int ch = *chosen - 100;
    if (ch < 0 || ch > 16) return;
    emit Changed(ch);  // before the text changes: the handler still reads the old choice
    SetChannel(ch);
}

// ---------------------------------------------------------------- LED check boxes

LedCheckClass::LedCheckClass(QWidget* parent) : DrawnControl(parent) {}

void LedCheckClass::openMe() {
    resize(width(), 12);
    emit OpenMe();
}

void LedCheckClass::SetValue(bool value) {
    Value = value;
    reDraw(false);
}

bool LedCheckClass::mouseDownAt(int, int) {
    SetValue(!Value);
    emit Clicked();
    return false;
}

void LedCheckClass::paintMe(QPainter& g) { g.drawImage(0, 0, Value ? _x_LED_Ch1::LED_Ch1() : _x_LED_Ch0::LED_Ch0()); }

LedCheckClassLb::LedCheckClassLb(QWidget* parent) : DrawnControl(parent) {}

void LedCheckClassLb::SetValue(bool value) {
    Value = value;
    reDraw(false);
}

bool LedCheckClassLb::mouseDownAt(int, int) {
    SetValue(!Value);
    emit Clicked();
    return false;
}

void LedCheckClassLb::Paint_Me(QPainter& g) {
    const int w = width(), h = height();
    g.fillRect(0, 0, w, h, toolkit::rgb(0x282828));
    const QImage& lamp = Value ? _x_LED_Ch1::LED_Ch1() : _x_LED_Ch0::LED_Ch0();
    if (Caption.isEmpty()) {
        g.drawImage(0, 0, lamp);
        return;
    }
    // The lamp is centred for a 12-pixel height: in a 20-pixel box its top is 4, and with tSize 11
    // the caption's baseline is 15, to the right of the lamp at x 24.
    const int top = (h - 12) / 2;
    g.drawImage(0, top, lamp);
    g.setPen(fcolor);
    g.setFont(toolkit::font(QStringLiteral("Arial"), int(tSize)));
    toolkit::drawText(g, Caption, 24, top + tSize);
}

msCheckClass::msCheckClass(QWidget* parent) : DrawnControl(parent) {}

void msCheckClass::openMe() {
    resize(20, 20);
    emit OpenMe();
}

void msCheckClass::SetValue(bool value) {
    mValue = value;
    reDraw(false);
}

bool msCheckClass::mouseDownAt(int, int) {
    SetValue(!mValue);
    emit Clicked();
    return false;
}

void msCheckClass::paintMe(QPainter& g) {
    const QImage& on = _x_LED_Ch1::LED_Ch1();
    // Both lamps are placed by the lit lamp's size, at fractional offsets; a 12-pixel lamp in a 20
    // by 20 box sits at 4, 4.
    const QPointF at((width() - on.width()) / 2.0, (height() - on.height()) / 2.0);
    g.drawImage(at, mValue ? on : _x_LED_Ch0::LED_Ch0());
}

// ---------------------------------------------------------------- SeqSwitchClass

SeqSwitchClass::SeqSwitchClass(QWidget* parent) : DrawnControl(parent) {}

bool SeqSwitchClass::mouseDownAt(int, int) {
    using namespace Zuruzov_DA1_Module;
    // The click flips the module's on/off value (0 becomes 1, anything else becomes 0) and passes
    // it to Set_Sequencer_OnOff before repainting.
    Seq_ONOFF_Value = Seq_ONOFF_Value == 0 ? 1 : 0;
    Set_Sequencer_OnOff(Seq_ONOFF_Value, true);
    reDraw(false);
    return false;
}

void SeqSwitchClass::paintMe(QPainter& g) {
    using namespace Zuruzov_DA1_Module;
    // TipeRECPLAY 0 shows the play pictures chosen by the on/off value, and 1 shows the record
    // pictures chosen by Seq_REC_Value, which a click here does not change. Other values draw
    // nothing.
    if (TipeRECPLAY == 0)
        g.drawImage(0, 0, Seq_ONOFF_Value == 0 ? _x_OrvPlay_off::OrvPlay_off() : _x_OrvPlay_on::OrvPlay_on());
    else if (TipeRECPLAY == 1)
        g.drawImage(0, 0, Seq_REC_Value == 0 ? _x_OrvLargeOff::OrvLargeOff() : _x_OrvRec_on::OrvRec_on());
}
