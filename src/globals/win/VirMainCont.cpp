/*
 * Runs the drawn controls of the global page and the table that holds them. Each VirMainCont keeps
 * a value, its text and a small picture. setValue and ValueChanged repaint the picture, and each
 * value change is mirrored into Global_Module::MprV so the two tables agree. The gesture handlers
 * never write xValue themselves. They work out chValue, clamp it and pass it to
 * Global_Module::SendGlobalChange, with CallType marking the kind of call. GlobalControls::Build
 * rebuilds every control from the descriptor table, and MprV hands out a scratch control for
 * positions outside it.
 */
#include "globals/win/VirMainCont.h"

#include <QFontMetrics>
#include <cmath>
#include <vector>

#include "globals/Global_Module.h"
#include "prefs/Pref_Module.h"
#include "ui/params/KnobMath.h"
#include "ui/params/ParamServices.h"
#include "ui/toolkit/Drawing.h"

namespace {

// "Arial" at a size, with its metrics, made once: every value shown measures text.
struct Face {
    QFont font;
    QFontMetrics metrics;
    // The font and its metrics are built once per size and live for the run as function statics.
    explicit Face(int size) : font(toolkit::font(QStringLiteral("Arial"), size)), metrics(font) {}
    int width(const QString& text) const { return text.isEmpty() ? 0 : metrics.horizontalAdvance(text); }
};
const Face& face(int size) {
    static const Face ten(10), eleven(11);
    // Any size other than 11 gets the size-10 face.
    return size == 11 ? eleven : ten;
}

void text(QPainter& g, int size, QRgb colour, const QString& t, double x, double baseline) {
    g.setFont(face(size).font);
    g.setPen(QColor::fromRgb(colour));
    toolkit::drawText(g, t, x, baseline);
}

// x that centres a text of width w on a span.
double centred(double span, int w) { return std::trunc((span - w) / 2.0); }

constexpr QRgb kWhite = 0xFFFFFF;

}  // namespace

// ------------------------------------------------------------------ set-up

void VirMainCont::InitializeMe(int64_t index, int64_t group, const QString& caption, int64_t left, int64_t top,
                               int64_t width, int64_t height, int64_t min, int64_t max, int64_t kind,
                               int64_t textKind, int64_t nrpn) {
    // A row that takeRow refuses returns here and loads no LED pictures.
    if (!takeRow(index, group, caption, left, top, width, height, min, max, kind, textKind, nrpn)) return;
    LedRdImageON = ParamServices::picture(QStringLiteral("IledR11"));
    LedRdImageOFF = ParamServices::picture(QStringLiteral("IledR01"));
    LedRdImageDN = ParamServices::picture(QStringLiteral("IledR21"));
}

void VirMainCont::Reserved(int64_t index, int64_t group, const QString& caption, int64_t min, int64_t max) {
    takePlaceholder(index, group, caption, min, max);
}

void VirMainCont::ScaleMe() {
    rebuildPicture();
    Paint();
}

// ------------------------------------------------------------------ values

void VirMainCont::mirror() const {
    // Only a control that sits in the table at its own index mirrors its value. Copies and the
    // scratch control never write into Global_Module::MprV.
    if (xIndex >= 0 && xIndex < GlobalControls::kCount && &GlobalControls::MprV(xIndex) == this)
        Global_Module::MprV[size_t(xIndex)].xValue = xValue;
}

void VirMainCont::setValue(int64_t value, bool send) {
    // The text is that of the value shown, and so is the value sent: a value outside
    // the range never reaches the instrument.
    takeValue(value, Global_Module::MainValDes(Param, clamp(value)), false);
    // A control of kind kNone holds a value but never paints.
    if (CntType != kNone) Paint();
    mirror();
    // The value sent is xValue as stored, the same value just mirrored.
    if (send) Global_Module::SendGlobalChange(1, xIndex, Param, NRPN, xValue, true);
}

void VirMainCont::ValueChanged(int64_t value, const QString& t) {
    // A value that takeValue rejects stops here, with no mirror and no repaint.
    if (!takeValue(value, t, true)) return;
    mirror();
    PaintCnt();
}

void VirMainCont::ValueChanging(int64_t value, const QString& t) {
    // Unlike ValueChanged, this stores and mirrors the value without repainting.
    takeValue(value, t, false);
    mirror();
}

void VirMainCont::Send_Change() {
    // chValue is clamped before the comparison, so a drag past Max on a control already at Max
    // sends nothing.
    chValue = clamp(chValue);
    if (chValue == xValue) return;
    CallType = 1;
    Global_Module::SendGlobalChange(1, xIndex, Param, NRPN, chValue, true);
}

int64_t VirMainCont::GetValueK(int64_t v) const { return KnobMath::frame(v, Min, Range); }
int64_t VirMainCont::GetValueV(int64_t y) const { return KnobMath::sliderValue(y, Max, THUMBSize, Range); }
void VirMainCont::MoveSlider(int64_t v) { ThumbPosition = KnobMath::thumbPosition(v, Max, Range); }

void VirMainCont::SetCaption(const QString& t) {
    Caption = t;
    Global_Module::SendGlobalChange(1, xIndex, Param, NRPN, xValue, false);
}

// ------------------------------------------------------------------ gestures

void VirMainCont::toggle() {
    // Any non-zero value switches to 0, and 0 switches to 1.
    chValue = xValue == 0 ? 1 : 0;
    Send_Change();
}

bool VirMainCont::MouseDown(int64_t x, int64_t y) {
    X_onMouseDown = x;
    Y_onMouseDown = y;
    switch (CntType) {
    case kValueMenu:
        // Only the 18-pixel box at the top reacts. MouseUp sends only if the release also lands
        // above y 18.
        if (y >= 18) return false;
        DownOn = true;
        return true;
    case kSwitch:
        // Only the 40-pixel switch image toggles. The caption drawn from x 44 does not.
        if (x < 40) toggle();
        return false;
    case kKnob:
        beginDrag();
        return true;
    case kSlider:
    case kDragTarget:
        beginDrag();
        return false;
    case kToggle:
    case kCaption: toggle(); return false;
    case kLed: {
        // The LED is a 20-pixel band centred on the width. With Width 170, d is 75, so x between
        // 75 and 95 toggles.
        const double d = double(Width - 20) / 2.0;
        if (d < double(x) && double(x) < d + 20) toggle();
        return false;
    }
    case kTwoLeds: {
        const double m = double(Width) / 2.0;
        if (m - 24 < double(x) && double(x) < m) {
            // For the left LED, 0 or 2 goes to 1 and 1 goes back to 0. With Width 170 this is x
            // between 61 and 85.
            chValue = (xValue == 0 || xValue == 2) ? 1 : 0;
            Send_Change();
        } else if (m < double(x) && double(x) < m + 24) {
            // The right LED mirrors this: 0 or 1 goes to 2, and 2 goes back to 0, for x between 85
            // and 109.
            chValue = (xValue == 0 || xValue == 1) ? 2 : 0;
            Send_Change();
        }
        return false;
    }
    case kThreeSpots:
        // The two hot spots, x 20..40 and 64..84 in the top 15 pixels, match where PaintCnt draws
        // the lamps.
        if (y >= 15) return false;
        if (x >= 20 && x <= 40) {
            if (xValue == 0 || xValue == 2) chValue = 1;
            else if (xValue == 1) chValue = 0;
            Send_Change();
        } else if (x >= 64 && x <= 84) {
            if (xValue == 0 || xValue == 1) chValue = 2;
            else if (xValue == 2) chValue = 0;
            Send_Change();
        }
        return false;
    default: return false;
    }
}

void VirMainCont::MouseUp(int64_t, int64_t y) {
    if (CntType == kValueMenu && DownOn && y < 18) {
        CallType = 99;
        // The release sends CallType 99 with Max as the value, not the control's own value.
        Global_Module::SendGlobalChange(99, xIndex, Param, NRPN, Max, true);
    }
    // Any release ends both a drag and a press, whatever the kind.
    DragOn = false;
    DownOn = false;
}

void VirMainCont::MouseDrag(int64_t x, int64_t y) {
    if (!DragOn) return;
    if (CntType == kKnob) {
        const auto turn = [this](int64_t px, int64_t py, int64_t c) { return KnobImg_Turn(px, py, c); };
        // The knob drag takes the second control preference. A drag that yields no value leaves
        // the knob as it is.
        if (const auto v = KnobMath::knobDrag(*this, Pref_Module::Pref_Control[1], x, y, turn)) {
            chValue = *v;
            Send_Change();
        }
    } else if (CntType == kSlider) {
        chValue = GetValueV(y);
        Send_Change();
    }
}

bool VirMainCont::MouseWheel(int64_t delta) {
    if (const auto v = KnobMath::wheel(xValue, delta, Pref_Module::Pref_Control[0])) {
        chValue = *v;
        Send_Change();
    }
    // Returns false even when the wheel changed the value.
    return false;
}

// The knob centre has no angle: a drag there keeps the value.
std::optional<int64_t> VirMainCont::KnobImg_Turn(int64_t x, int64_t y, int64_t c) const {
    const std::optional<float> a = KnobMath::angle(x, y, c);
    if (!a) return std::nullopt;
    return KnobMath::offset(*a, Min, Max);
}

// ------------------------------------------------------------------ painting

void VirMainCont::PaintCnt() {
    if (ImageX.isNull()) return;
    QPainter g(&ImageX);
    g.setRenderHint(QPainter::TextAntialiasing);
    // The background is cut in first for every kind, so a value with nothing to show leaves the
    // control blank.
    cutBackground(g);  // whatever the kind
    const bool on = xValue == 1 || xValue == 2;
    // on covers values 1 and 2. known limits the LED kinds to 0..2, so any other value shows only
    // background.
    const bool known = xValue >= 0 && xValue <= 2;
    switch (CntType) {
    case kValueMenu: {
        // The left image is cut to the full width and the right end covers the last 14 pixels,
        // which makes a box of any width.
        g.drawImage(QRectF(0, 0, mWidth, 18), ParamServices::picture(QStringLiteral("LabelBoxL.bmp")), QRectF(0, 0, mWidth, 18));
        g.drawImage(QRectF(mWidth - 14, 0, 14, 18), ParamServices::picture(QStringLiteral("LabelBoxR.bmp")), QRectF(0, 0, 14, 18));
        const QString t = xCaption.toUpper();
        // With mWidth 100 and a text 38 pixels wide, x is trunc(62 / 2) = 31.
        text(g, 10, 0xFFB0B0, t, centred(mWidth, face(10).width(t)), 12);
        break;
    }
    case kSwitch:
        // A value other than 0, 1 or 2 draws no switch.
        if (xValue == 0 || on)
            g.drawImage(QPoint(0, 0), ParamServices::picture(on ? QStringLiteral("OrvMidOn.bmp") : QStringLiteral("OrvMidOff.bmp")),
                        QRect(0, 0, 40, 23));
        break;
    case kKnob: {
        // The knob film is a strip of frames 58 pixels apart. KnobIndex picks one 56-pixel frame
        // from it.
        g.drawImage(QPoint(int((Width - 50) / 2), 0), ParamServices::knobFilm(), QRect(int(KnobIndex * 58), 0, 56, 56));
        text(g, 10, kWhite, xCaption, centred(mWidth, face(10).width(xCaption)), 48);
        break;
    }
    case kThreeSpots:
        if (known) {
            const QImage& off = ParamServices::picture(QStringLiteral("LED_Rect0.bmp"));
            const QImage& lit = ParamServices::picture(QStringLiteral("LED_Rect1.bmp"));
            g.drawImage(QRect(20, 0, 20, 11), xValue == 1 ? lit : off, QRect(0, 0, 20, 12));
            g.drawImage(QRect(64, 0, 20, 11), xValue == 2 ? lit : off, QRect(0, 0, 20, 12));
        }
        break;
    case kValueBox:
        g.drawImage(QPoint(0, 0), ParamServices::picture(QStringLiteral("LabelBoxL.bmp")), QRect(0, 0, 40, 18));
        g.drawImage(QPoint(26, 0), ParamServices::picture(QStringLiteral("LabelBoxR.bmp")), QRect(0, 0, 14, 18));
        text(g, 11, 0xB6FFFD, xCaption, centred(40, face(11).width(xCaption)), 13);
        break;
    case kLed:
        if (!known) break;
        if (LED_TYPE == 2)
            g.drawImage(QRectF((Width - 42) / 2.0, 0, 42, 25),
                        ParamServices::picture(on ? QStringLiteral("OrvArp_on.bmp") : QStringLiteral("OrvArp_off.bmp")));
        else
            g.drawImage(QRectF((Width - 36) / 2.0, 0, 36, 19),
                        ParamServices::picture(on ? QStringLiteral("OrvLed_on.bmp") : QStringLiteral("OrvLed_Off.bmp")));
        break;
    case kTwoLeds:
        if (known) {
            // With Width 170, the two LEDs sit at x 70 and 90.
            const int x1 = int((Width - 30) / 2), x2 = x1 + 20;
            const QImage& off = ParamServices::picture(QStringLiteral("FiltLED_0.bmp"));
            const QImage& lit = ParamServices::picture(QStringLiteral("FiltLED_1.bmp"));
            g.drawImage(QRect(x1, 0, 10, 10), xValue == 1 ? lit : off);
            g.drawImage(QRect(x2, 0, 10, 10), xValue == 2 ? lit : off);
        }
        break;
    default: break;  // the background only
    }
}

void VirMainCont::PaintCap() {
    if (ImageX.isNull()) return;
    QPainter g(&ImageX);
    g.setRenderHint(QPainter::TextAntialiasing);
    // The centred x is worked out once. The switch, value box and three-spot kinds use fixed
    // places instead.
    const double x = centred(mWidth, face(10).width(Caption));
    switch (CntType) {
    case kSwitch: text(g, 10, kWhite, Caption, 44, 12); break;
    case kKnob: text(g, 10, kWhite, Caption, x, 61); break;
    case kThreeSpots:
        text(g, 10, kWhite, QStringLiteral("A + B"), 17, 28);
        text(g, 10, kWhite, QStringLiteral("A  |  B"), 61, 28);
        break;
    case kValueBox: text(g, 10, kWhite, Caption, 44, 13); break;
    // LED type 2 uses the taller 25-pixel picture, so its caption moves down to baseline 36.
    case kLed: text(g, 10, kWhite, Caption, x, LED_TYPE == 2 ? 36 : (LED_TYPE == 3 || LED_TYPE == 4) ? 32 : 29); break;
    case kTwoLeds: {
        const double u = (Width - 30) / 2.0;
        text(g, 10, kWhite, QStringLiteral("Half"), u - 6, 21);
        text(g, 10, kWhite, QStringLiteral("Full"), u + 18, 21);
        text(g, 11, kWhite, Caption, x, 35);
        break;
    }
    case kCaption: text(g, 10, kWhite, Caption, x, 21); break;
    default: break;
    }
}

void VirMainCont::GetImage(QPainter& g) const { copyImage(g); }

void VirMainCont::GetImageLT(QPainter& g, int64_t left, int64_t top) {
    // Draws the control as if it were placed at left/top, then puts back its place. setValue
    // repaints with the current value and does not send.
    const int64_t keepLeft = Left, keepTop = Top;
    Left = left;
    Top = top;
    setValue(xValue, false);
    if (!ImageX.isNull()) g.drawImage(QPoint(int(left), int(top)), ImageX);
    Left = keepLeft;
    Top = keepTop;
}

// ------------------------------------------------------------------ the table's controls

namespace GlobalControls {

namespace {
std::vector<VirMainCont>& table() {
    // Made on first use with kCount default controls, and it lives for the run.
    static std::vector<VirMainCont> t(static_cast<size_t>(kCount));
    return t;
}
}  // namespace

VirMainCont& MprV(int64_t position) {
    if (position < 0 || position >= kCount) {
        // One shared scratch control, reset on every such call. Writes to it are lost, and a
        // reference kept from an earlier call sees the reset.
        static VirMainCont detached;
        detached = VirMainCont();
        return detached;
    }
    return table()[size_t(position)];
}

void ResetAll() {
    for (VirMainCont& c : table()) c = VirMainCont();
}

void Build() {
    ResetAll();
    // ResetAll runs first, so an invisible position ends up as a default control except for
    // LED_TYPE and xValue.
    for (int64_t p = 0; p < kCount; ++p) {
        const ParamDescriptor& d = Global_Module::MprV[size_t(p)];
        VirMainCont& c = table()[size_t(p)];
        if (d.Visible)
            c.InitializeMe(d.xIndex, d.Group, d.Caption, d.Left, d.Top + 16, d.Width, d.Height, d.Min, d.Max,
                           d.CntType, d.Param, d.NRPN);
        c.LED_TYPE = d.LED_TYPE;
        c.xValue = d.xValue;
    }
}

}  // namespace GlobalControls
