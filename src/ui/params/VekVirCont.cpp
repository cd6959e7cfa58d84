/*
 * A drawn parameter control record. setValue clamps and stores a value that comes from the edit
 * buffer, marks the picture stale and mirrors the record into the control table. Gestures work out
 * a candidate chValue and hand it to Send_Change, which adds an undo entry and sends it through
 * ParamServices. Painting is lazy: picture(), GetImage and GetImageLT repaint only a stale
 * picture, while PaintCnt and PaintCap draw the face and the caption by control type. The effect
 * type records at indexes 44, 45 and 54 also relabel, show or hide the effect knobs at 50 to 53
 * and 56.
 */
#include "ui/params/VekVirCont.h"

#include <QFont>
#include <QFontMetrics>
#include <cmath>

#include "editor/DA1_Module.h"
#include "prefs/Pref_Module.h"
#include "ui/params/KnobMath.h"
#include "ui/params/ParamControls.h"
#include "ui/params/ParamServices.h"

namespace {

// Size is set in pixels rather than points.
QFont arial(int size) {
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(size);
    return f;
}

// The point given is on the text's baseline, not its top.
void drawText(QPainter& p, const QString& text, double x, double baseline, int size,
              QColor colour) {
    p.setFont(arial(size));
    p.setPen(colour);
    p.drawText(QPointF(x, baseline), text);
}

int textWidth(const QString& text, int size) {
    return QFontMetrics(arial(size)).horizontalAdvance(text);
}

// LED places of the strips, (x, y) of a 10 x 10 LED for value v.
int64_t placeArpMode(int64_t v, int64_t& y) { y = 16 * v + 2; return 4; }
// Each place function returns the LED's x and writes its y; for example, value 2 here gives (3,
// 37).
int64_t placeArpOct(int64_t v, int64_t& y) { y = 17 * v + 3; return 3; }
int64_t placeGlide(int64_t v, int64_t& y) { y = 18 * v; return 4; }
int64_t placeLfo(int64_t v, int64_t& y) { y = 16 * v + 2; return 4; }
// Values 0 to 4 fill a left column at x 68. Values 5 and up restart at the top of a second column
// at x 86; for example, 7 gives (86, 34).
int64_t placeTimeSig(int64_t v, int64_t& y) {
    if (v < 5) { y = 16 * v + 2; return 68; }
    y = 16 * (v - 5) + 2;
    return 86;
}

}  // namespace

void VekVirCont::InitializeMe(int64_t index, int64_t group, const QString& caption, int64_t left,
                              int64_t top, int64_t width, int64_t height, int64_t min, int64_t max,
                              int64_t type, int64_t kind, int64_t nrpn) {
    // When takeRow returns false, neither the LED pictures nor the strip background are set up.
    if (!takeRow(index, group, caption, left, top, width, height, min, max, type, kind, nrpn)) return;
    LedRdImageON = ParamServices::picture(QStringLiteral("IledR1.png"));
    LedRdImageOFF = ParamServices::picture(QStringLiteral("IledR0.png"));
    LedRdImageDN = ParamServices::picture(QStringLiteral("IledR2.png"));
    // A strip's background is copied from the panel picture once here; later value changes only
    // move its LED.
    if (isStrip()) DrawStripLED();
}

void VekVirCont::Reserved(int64_t index, int64_t group, const QString& caption, int64_t min,
                          int64_t max) {
    takePlaceholder(index, group, caption, min, max);
}

void VekVirCont::setValue(int64_t value, bool send) {
    const int64_t v = clamp(value);
    // The effect type records relabel the effect knobs first. Records 44 and 54 together decide
    // the first effect, so each passes its new value together with the other's table value.
    if (xIndex == 44) setFX_1(v, ParamControls::ParV(54).xValue);
    else if (xIndex == 45) setFX_2(v);
    else if (xIndex == 54) setFX_1(ParamControls::ParV(44).xValue, v);
    xValue = v;
    // The text and the value sent are those of the value shown, never of an
    // out-of-range value that was asked for.
    xCaption = ParamServices::sndValDes(Param, v);
    // Only knobs and sliders keep a derived position: the film frame or the slider thumb.
    if (CntType == kKnob) KnobIndex = GetValueK(xValue);
    else if (CntType == kSlider) MoveSlider(xValue);
    // A value change never marks a sequencer step's picture stale.
    if (CntType != kSeqStep) m_pictureStale = true;
    // Mirrored after the value, text and position are set, so the mirrored copy carries all three.
    ParamControls::mirror(*this);
    // With send false the value is only shown; nothing goes to the edit buffer.
    if (send) ParamServices::sendParamChange(1, xIndex, Param, NRPN, v, true);
}

void VekVirCont::set_UNDO() {
    // Records the value before the change, since Send_Change calls this before sending.
    if (DA1_Module::UNDO_PAR) DA1_Module::UNDO_PAR->Add(1, xIndex, xValue, Caption);
}

void VekVirCont::Send_Change() {
    set_UNDO();
    // An out-of-range gesture value is clamped. One equal to the shown value is dropped, though
    // the undo entry has already been added.
    chValue = clamp(chValue);
    if (chValue == xValue) return;
    // CallType is set to the same kind, 1, that the call below passes.
    CallType = 1;
    // xValue is left alone here; the new value returns through the views, for example when
    // ParamViews::controlSetValue calls setValue.
    ParamServices::sendParamChange(1, xIndex, Param, NRPN, chValue, true);
    // Captions follow the gesture value at once instead of waiting for the value to come back.
    if (xIndex == 44) setFX_1(chValue, ParamControls::ParV(54).xValue);
    else if (xIndex == 45) setFX_2(chValue);
    else if (xIndex == 54) setFX_1(ParamControls::ParV(44).xValue, chValue);
}

void VekVirCont::ValueChanged(int64_t value, const QString& text) {
    picture();  // a change still waiting is drawn first, as it came first
    if (!takeValue(value, text, true)) return;
    ParamControls::mirror(*this);
    // Paints only the face, not the caption, and does it at once rather than marking the picture
    // stale.
    PaintCnt();
}

void VekVirCont::ValueChanging(int64_t value, const QString& text) {
    // A value that is still changing is stored and mirrored but not painted; the picture waits for
    // ValueChanged.
    takeValue(value, text, false);
    ParamControls::mirror(*this);
}

void VekVirCont::ScaleMe() {
    // The picture is rebuilt at the new scale and painted at once (when visible) instead of being
    // marked stale.
    rebuildPicture();
    Paint();
}

// A range of 0 would divide by zero: such a control shows its lowest frame.
int64_t VekVirCont::GetValueK(int64_t v) const { return KnobMath::frame(v, Min, Range); }

int64_t VekVirCont::GetValueK1(int64_t v) const {
    if (Range == 0) return 0;
    // The value is mapped onto 290 steps of travel, then onto frames 0 to 54 at 5.3 steps a frame.
    // For example, with Min 0 and Range 127: v 127 gives t 290, x about 54.7, clamped to 54; v 0
    // gives frame 0.
    const float s = float(290.0 / double(Range));
    const float t = float(290.0 - double(Range + Min - v) * double(s));
    float x = float(double(t) / 5.3);
    if (x > 54) x = 54;
    if (x < 0) x = 0;
    return int64_t(std::trunc(x));
}

// With a range of 0 the thumb stays at the top.
void VekVirCont::MoveSlider(int64_t v) { ThumbPosition = KnobMath::thumbPosition(v, Max, Range); }

int64_t VekVirCont::GetValueV(int64_t y) const { return KnobMath::sliderValue(y, Max, THUMBSize, Range); }

// ---- gestures ----

bool VekVirCont::MouseDown(int64_t x, int64_t y) {
    // The press point is stored for every control type before the type decides what the press
    // does.
    X_onMouseDown = x;
    Y_onMouseDown = y;
    switch (CntType) {
        case kValueMenu:
            // Only the top 18 pixels (the label box) arm the menu; it opens on release in MouseUp.
            if (y < 18) {
                DownOn = true;
                return true;
            }
            return false;
        case kKnob:
            // Knobs report the press as taken. Sliders and drag targets also start a drag but
            // return false.
            beginDrag();
            return true;
        case kSlider:
        case kDragTarget:
            beginDrag();
            return false;
        case kOnOff:
        case kToggle:
        case kSwitch:
        case kOneLed:
            // Two-state controls flip between 0 and 1; any nonzero value counts as on and goes to
            // 0.
            chValue = xValue == 0 ? 1 : 0;
            Send_Change();
            return false;
        case kThreeLeds: {
            // Two 24-pixel zones sit either side of the centre. For example, with width 100 the
            // left LED takes x 27 to 49 and the right takes 51 to 73; a press at 50 or outside
            // both does nothing.
            const double m = double(Width) / 2.0;
            if (m - 24 < x && x < m) {
                // In the left zone, 0 or 2 goes to 1 and 1 goes back to 0; the right zone does the
                // same with 2.
                chValue = (xValue == 0 || xValue == 2) ? 1 : 0;
                Send_Change();
            } else if (m < x && x < m + 24) {
                chValue = (xValue == 0 || xValue == 1) ? 2 : 0;
                Send_Change();
            }
            return false;
        }
        case kThreeSpots:
            // Only the top 15 pixels count. The zones at x 20 to 40 and 64 to 84 match where
            // PaintCnt draws the two spots.
            if (y < 15) {
                if (19 < x && x < 41) {
                    if (xValue == 0) chValue = 1;
                    else if (xValue == 1) chValue = 0;
                    else if (xValue == 2) chValue = 1;
                    Send_Change();
                } else if (63 < x && x < 85) {
                    if (xValue == 0 || xValue == 1) chValue = 2;
                    else if (xValue == 2) chValue = 0;
                    Send_Change();
                }
            }
            return false;
        // The count is the number of equal bands the strip's height is split into.
        case kStripArpMode: SwitchStripLedGesture(y, 5); return false;
        case kStripArpOct: SwitchStripLedGesture(y, 3); return false;
        case kStripGlide: SwitchStripLedGesture(y, 4); return false;
        case kStripLfo: SwitchStripLedGesture(y, 5); return false;
        // The time signature strip uses two columns of five, as placeTimeSig lays them out.
        case kStripTimeSig: SwitchStripLedGesture_10(x, y); return false;
        default: return false;
    }
}

void VekVirCont::MouseDrag(int64_t x, int64_t y) {
    // A drag only acts between the press that began it and MouseUp, which clears DragOn.
    if (!DragOn) return;
    if (CntType == kKnob) {
        // knobDrag takes a turn function that returns an optional value; this one always returns a
        // value.
        const auto turn = [this](int64_t px, int64_t py, int64_t c) {
            return std::optional<int64_t>(KnobImg_Turn(px, py, c));
        };
        // An empty result from knobDrag sends nothing.
        if (const auto v = KnobMath::knobDrag(*this, Pref_Module::Pref_Control[1], x, y, turn)) {
            chValue = *v;
            Send_Change();
        }
    } else if (CntType == kSlider) {
        // A slider maps the pointer height straight to a value on each move.
        chValue = GetValueV(y);
        Send_Change();
    }
}

void VekVirCont::MouseUp(int64_t x, int64_t y) {
    // The menu opens only when the release is still inside the label box and follows a press that
    // armed it.
    if (CntType == kValueMenu && DownOn && y < 18) {
        CallType = 99;
        ParamServices::sendParamChange(99, xIndex, Param, NRPN, Max, true);
    }
    // Both flags are cleared on every release, whatever the control type.
    DragOn = false;
    DownOn = false;
}

bool VekVirCont::MouseWheel(int64_t delta) {
    // The wheel step setting comes from Pref_Control[0]; an empty result sends nothing.
    if (const auto v = KnobMath::wheel(xValue, delta, Pref_Module::Pref_Control[0])) {
        chValue = *v;
        Send_Change();
    }
    return false;
}

// The knob centre itself counts as straight down.
int64_t VekVirCont::KnobImg_Turn(int64_t x, int64_t y, int64_t c) const {
    return KnobMath::offset(KnobMath::angle(x, y, c).value_or(0.0f), Min, Max);
}

void VekVirCont::SwitchStripLedGesture(int64_t y, int64_t n) {
    // The height is split into n bands, and the band under y becomes the value, clamped to Min and
    // Max. For example, height 80 and n 5 give bands of 16, so y 40 picks 2.
    const float band = float(double(Height) / double(n));
    // A zero height gives position 0 rather than a division by zero.
    int64_t p = band > 0 ? int64_t(std::trunc(double(y) / double(band))) : 0;
    if (p < Min) p = Min;
    if (p > Max) p = Max;
    chValue = p;
    Send_Change();
}

void VekVirCont::SwitchStripLedGesture_10(int64_t x, int64_t y) {
    const float band = float(double(Height) / 5.0);
    int64_t p = band > 0 ? int64_t(std::trunc(double(y) / double(band))) : 0;
    // The right half adds 5, so the right column carries values 5 to 9; for example, y 40 of
    // height 80 on the right picks 7.
    if (double(x) > double(Width) / 2.0) p += 5;
    if (p < Min) p = Min;
    if (p > Max) p = Max;
    chValue = p;
    Send_Change();
}

// ---- painting ----

void VekVirCont::PaintCnt() {
    // A record without a picture paints nothing.
    if (ImageX.isNull()) return;
    QPainter p(&ImageX);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QColor white(0xFF, 0xFF, 0xFF);
    switch (CntType) {
        case kValueMenu: {
            cutBackground(p);
            const QImage& l = ParamServices::picture(QStringLiteral("LabelBoxL.bmp"));
            // The left box is cut to the control's width, and the 14-pixel right end is drawn over
            // its last 14 pixels, so one pair of pictures fits any width.
            p.drawImage(QRectF(0, 0, mWidth, 18), l, QRectF(0, 0, mWidth, 18));
            p.drawImage(QRectF(mWidth - 14, 0, 14, 18), ParamServices::picture(QStringLiteral("LabelBoxR.bmp")));
            const QString t = xCaption.toUpper();
            // Text is centred by its measured width, with x truncated to a whole pixel.
            drawText(p, t, std::trunc((mWidth - textWidth(t, 10)) / 2), 12, 10,
                     QColor(0xFF, 0xB0, 0xB0));
            break;
        }
        case kOnOff:
            cutBackground(p);
            // Values 1 and 2 both draw the on picture; any other value leaves only the cut
            // background.
            if (xValue == 0) p.drawImage(QRect(0, 0, 40, 23), ParamServices::picture(QStringLiteral("OrvMidOff.bmp")));
            else if (xValue == 1 || xValue == 2)
                p.drawImage(QRect(0, 0, 40, 23), ParamServices::picture(QStringLiteral("OrvMidOn.bmp")));
            break;
        case kSwitch:
            cutBackground(p);
            // LED_TYPE 2 uses the wider 42 x 25 picture; both pictures are centred across the
            // width.
            if (LED_TYPE == 2) {
                const QRectF r((Width - 42) / 2.0, 0, 42, 25);
                if (xValue == 0) p.drawImage(r, ParamServices::picture(QStringLiteral("OrvArp_off.bmp")));
                else if (xValue == 1 || xValue == 2) p.drawImage(r, ParamServices::picture(QStringLiteral("OrvArp_on.bmp")));
            } else {
                const QRectF r((Width - 40) / 2.0, 0, 40, 23);
                if (xValue == 0) p.drawImage(r, ParamServices::picture(QStringLiteral("OrvMidOff.bmp")));
                else if (xValue == 1 || xValue == 2) p.drawImage(r, ParamServices::picture(QStringLiteral("OrvMidOn.bmp")));
            }
            break;
        case kThreeLeds: {
            cutBackground(p);
            const int x1 = int((Width - 30) / 2), x2 = x1 + 20;
            const QImage& off = ParamServices::picture(QStringLiteral("FiltLED_0.bmp"));
            const QImage& on = ParamServices::picture(QStringLiteral("FiltLED_1.bmp"));
            // Value 0 shows both LEDs off, 1 lights the left and 2 the right; other values draw
            // neither.
            if (xValue >= 0 && xValue <= 2) {
                p.drawImage(QRect(x1, 0, 10, 10), xValue == 1 ? on : off);
                p.drawImage(QRect(x2, 0, 10, 10), xValue == 2 ? on : off);
            }
            break;
        }
        case kOneLed: {
            cutBackground(p);
            const int x = int((Width - 10) / 2);
            if (xValue == 1) p.drawImage(QRect(x, 0, 10, 10), ParamServices::picture(QStringLiteral("FiltLED_1.bmp")));
            else if (xValue == 0) p.drawImage(QRect(x, 0, 10, 10), ParamServices::picture(QStringLiteral("FiltLED_0.bmp")));
            break;
        }
        case kKnob: {
            // Indexes 23 and 19 draw their own background, four pixels taller than the control.
            // Source mode makes that picture replace the pixels already there instead of blending
            // with them.
            if (xIndex == 23 || xIndex == 19) {
                const QImage& k = ParamServices::picture(xIndex == 23 ? QStringLiteral("kind_LR.bmp")
                                                       : QStringLiteral("kind_RL.bmp"));
                p.setCompositionMode(QPainter::CompositionMode_Source);
                p.drawImage(QRect(0, 0, int(Width), int(Height + 4)), k,
                            QRect(0, 0, int(Width), int(Height + 4)));
                p.setCompositionMode(QPainter::CompositionMode_SourceOver);
            } else {
                // Other knobs take the top-left corner of the panel background, of the control's
                // own size.
                p.drawImage(QPoint(0, 0), ParamServices::picture(QStringLiteral("ParGBack.bmp")),
                            QRect(0, 0, int(Width), int(Height)));
            }
            // The frame is cut from the film at x 58 * KnobIndex; for example, frame 30 starts at
            // 1740.
            p.drawImage(QRect(int((Width - 40) * 0.5), 0, 56, 56), ParamServices::knobFilm(),
                        QRect(int(58 * KnobIndex), 0, 56, 56));
            // The value text sits at baseline 52, over the lower part of the knob.
            drawText(p, xCaption, std::trunc((mWidth - textWidth(xCaption, 10)) / 2), 52, 10, white);
            break;
        }
        case kThreeSpots: {
            cutBackground(p);
            const QImage& off = ParamServices::picture(QStringLiteral("LED_Rect0.bmp"));
            const QImage& on = ParamServices::picture(QStringLiteral("LED_Rect1.bmp"));
            if (xValue >= 0 && xValue <= 2) {
                // Each spot's 20 x 12 source is squeezed to 11 pixels high.
                p.drawImage(QRect(20, 0, 20, 11), xValue == 1 ? on : off, QRect(0, 0, 20, 12));
                p.drawImage(QRect(64, 0, 20, 11), xValue == 2 ? on : off, QRect(0, 0, 20, 12));
            }
            break;
        }
        case kValueBox:
            cutBackground(p);
            // The value box has a fixed 40-pixel width, unlike the menu's label box.
            p.drawImage(QRect(0, 0, 40, 18), ParamServices::picture(QStringLiteral("LabelBoxL.bmp")));
            p.drawImage(QRect(26, 0, 14, 18), ParamServices::picture(QStringLiteral("LabelBoxR.bmp")));
            drawText(p, xCaption, std::trunc((40 - textWidth(xCaption, 11)) / 2.0), 13, 11,
                     QColor(0xB6, 0xFF, 0xFD));
            break;
        // The painter is ended first because the strip step opens its own painter on the same
        // picture, and a picture takes only one active painter.
        case kStripArpMode: p.end(); Make_ArpM(); break;
        case kStripArpOct: p.end(); Make_ArpO(); break;
        case kStripGlide: p.end(); Make_GlideM(); break;
        case kStripLfo: p.end(); Make_LFOSh(); break;
        case kStripTimeSig: p.end(); Make_TmSig(); break;
        default: break;
    }
}

void VekVirCont::PaintCap() {
    if (ImageX.isNull()) return;
    switch (CntType) {
        // These types draw no caption here.
        case kValueMenu: case kSwitch: case kStripArpMode: case kStripArpOct: case kStripGlide:
        case kStripLfo: case kStripTimeSig:
            return;
        default: break;
    }
    // Knobs show their caption only in groups 6 and 13.
    if (CntType == kKnob && Group != 6 && Group != 13) return;
    QPainter p(&ImageX);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QColor white(0xFF, 0xFF, 0xFF);
    // The centred x is used by the types whose caption sits below; kOnOff, kThreeSpots and
    // kValueBox use fixed places.
    const double x = std::trunc((mWidth - textWidth(Caption, 10)) / 2);
    switch (CntType) {
        case kOnOff: drawText(p, Caption, 30, 12, 10, white); break;
        case kThreeLeds: {
            drawText(p, QStringLiteral("Half"), (Width - 30) / 2.0 - 6, 22, 10, white);
            drawText(p, QStringLiteral("Full"), (Width - 30) / 2.0 + 18, 22, 10, white);
            // The caption of a three-LED control is one size larger than its LED labels.
            drawText(p, Caption, x, 35, 11, white);
            break;
        }
        case kOneLed: drawText(p, Caption, x, 22, 10, white); break;
        case kKnob: drawText(p, Caption, x, 65, 10, white); break;
        case kThreeSpots:
            drawText(p, QStringLiteral("A + B"), 17, 28, 10, white);
            drawText(p, QStringLiteral("A  |  B"), 61, 28, 10, white);
            break;
        case kValueBox: drawText(p, Caption, 44, 13, 10, white); break;
        default: break;
    }
}

void VekVirCont::Paint() {
    if (!Visible) return;  // stays stale: drawn once the control shows
    // The flag is cleared here, so each stale mark costs at most one paint.
    m_pictureStale = false;
    PaintCnt();
    PaintCap();
}

const QImage& VekVirCont::picture() {
    if (m_pictureStale) Paint();
    return ImageX;
}

void VekVirCont::GetImage(QPainter& g) {
    picture();
    copyImage(g);
}

// Draws the control at a given point without moving it: Left and Top are swapped in for the call
// and put back afterwards.
void VekVirCont::GetImageLT(QPainter& g, int64_t left, int64_t top) {
    const int64_t keepL = Left, keepT = Top;
    Left = left;
    Top = top;
    // Re-applying the shown value without sending rebuilds the text and marks the picture stale,
    // so the picture is repainted below. For indexes 44, 45 and 54 it also re-runs the effect
    // relabelling.
    setValue(xValue, false);
    if (!picture().isNull()) g.drawImage(QPoint(int(left), int(top)), ImageX);
    Left = keepL;
    Top = keepT;
}

void VekVirCont::SetCaption(const QString& text) {
    Caption = text;
    ParamControls::mirror(*this);
    // The caption goes to the edit buffer with the current value and send false, so it is shown
    // but no NRPN goes out.
    ParamServices::sendParamChange(1, xIndex, Param, NRPN, xValue, false);
}

// ---- LED strips ----

void VekVirCont::DrawStripLED() {
    if (!isStrip() || ImageX.isNull()) return;
    QPoint corner;
    int w = int(Width), h = int(Height);
    switch (CntType) {
        // Each strip copies the area of da1_back.bmp at its own corner. The time signature strip
        // takes a fixed 158 x 78 area at (78, 14) instead of its own size.
        case kStripArpMode: corner = {380, 14}; break;
        case kStripArpOct: corner = {306, 28}; break;
        case kStripGlide: corner = {764, 620}; break;
        case kStripLfo: corner = {140, 616}; break;
        default: corner = {78, 14}; w = 158; h = 78; break;
    }
    QPainter p(&ImageX);
    p.drawImage(QPoint(0, 0), ParamServices::picture(QStringLiteral("da1_back.bmp")), QRect(corner, QSize(w, h)));
}

void VekVirCont::moveStripLed(int64_t (*place)(int64_t, int64_t&)) {
    if (ImageX.isNull()) return;
    QPainter p(&ImageX);
    int64_t y = 0;
    // The LED at the previous value bValue is drawn off first, then the one at xValue on. For
    // example, the arp octave strip going from 0 to 2 darkens (3, 3) and lights (3, 37).
    int64_t x = place(bValue, y);
    p.drawImage(QRect(int(x), int(y), 10, 10), ParamServices::picture(QStringLiteral("FiltLED_0.bmp")));
    x = place(xValue, y);
    p.drawImage(QRect(int(x), int(y), 10, 10), ParamServices::picture(QStringLiteral("FiltLED_1.bmp")));
    // bValue must follow the lit LED, or the next change would darken the wrong place and leave
    // the old LED lit.
    bValue = xValue;
}

void VekVirCont::Make_ArpM() { moveStripLed(placeArpMode); }
void VekVirCont::Make_ArpO() { moveStripLed(placeArpOct); }
void VekVirCont::Make_GlideM() { moveStripLed(placeGlide); }
void VekVirCont::Make_LFOSh() { moveStripLed(placeLfo); }
void VekVirCont::Make_TmSig() { moveStripLed(placeTimeSig); }

// ---- effect captions ----

void VekVirCont::SetFX_1_Sync(int64_t type, int64_t sync) {
    // Only effect type 1 with sync 1 shows knob 56 in place of knob 50; any other pair shows knob
    // 50.
    const bool syncKnob = type == 1 && sync == 1;
    ParamControls::ParV(50).Visible = !syncKnob;
    ParamControls::ParV(56).Visible = syncKnob;
    // Both records are mirrored so that the hosts see the change in visibility.
    ParamControls::mirror(ParamControls::ParV(50));
    ParamControls::mirror(ParamControls::ParV(56));
}

void VekVirCont::setFX_1(int64_t type, int64_t sync) {
    SetFX_1_Sync(type, sync);
    VekVirCont& k50 = ParamControls::ParV(50);
    VekVirCont& k52 = ParamControls::ParV(52);
    VekVirCont& k56 = ParamControls::ParV(56);
    // Type 1 keeps knob 56's own caption but still calls SetCaption so that the caption reaches
    // the edit buffer.
    if (type == 1) {
        if (k50.Visible) k50.SetCaption(QStringLiteral("DLY TIME"));
        if (k56.Visible) k56.SetCaption(k56.Caption);
        k52.SetCaption(QStringLiteral("FEEDBACK"));
        return;
    }
    // Types without a case, 0 included, get the generic labels.
    QString a = QStringLiteral("PARAM 1"), b = QStringLiteral("PARAM 2");
    switch (type) {
        case 2: a = QStringLiteral("DRIVE"); b = QStringLiteral("TONE"); break;
        case 3: a = QStringLiteral("TUNE"); b = QStringLiteral("KEY FLW"); break;
        case 4: case 5: case 6: case 8: case 9:
            a = QStringLiteral("RATE"); b = QStringLiteral("DEPTH"); break;
        case 7: a = QStringLiteral("FREQ"); b = QStringLiteral("PITCH T."); break;
        default: break;
    }
    k50.SetCaption(a);
    k52.SetCaption(b);
}

void VekVirCont::setFX_2(int64_t type) {
    VekVirCont& k51 = ParamControls::ParV(51);
    VekVirCont& k53 = ParamControls::ParV(53);
    // Type 0 gets generic labels; every other type is labelled rate and depth.
    if (type == 0) {
        k51.SetCaption(QStringLiteral("PARAM 1"));
        k53.SetCaption(QStringLiteral("PARAM 2"));
    } else {
        k51.SetCaption(QStringLiteral("RATE"));
        k53.SetCaption(QStringLiteral("DEPTH"));
    }
}
