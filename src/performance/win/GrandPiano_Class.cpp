/*
 * Draws a piano keyboard from per-key pictures and turns pointer presses and drags into Key_ON and
 * Key_OFF signals. InitializeMe fills each key's left edge and semitone, and paintMe, PianoZone
 * and the partial repaints all rely on those values. A press or drag maps the pointer to a key
 * through PianoZone and marks that key in KON. A release or a lost press emits Key_OFF for every
 * marked key and clears it.
 */
#include "performance/win/GrandPiano_Class.h"

#include <QPainter>

#include "ui/toolkit/Pictures.h"

namespace {

// Left edge of each semitone within a 126-pixel octave, counted in pixels from that octave's C.
constexpr int kKeyOffset[12] = {0, 11, 18, 32, 36, 54, 65, 72, 84, 90, 104, 108};

// The seven white semitones each have their own pictures, while the five black ones share one
// pair.
const QImage& keyPicture(int semitone, bool down) {
    switch (semitone) {
        case 0: return down ? _x_key_Cd::key_Cd() : _x_key_Cu::key_Cu();
        case 2: return down ? _x_key_Dd::key_Dd() : _x_key_Du::key_Du();
        case 4: return down ? _x_key_Ed::key_Ed() : _x_key_Eu::key_Eu();
        case 5: return down ? _x_key_Fd::key_Fd() : _x_key_Fu::key_Fu();
        case 7: return down ? _x_key_Gd::key_Gd() : _x_key_Gu::key_Gu();
        case 9: return down ? _x_key_Ad::key_Ad() : _x_key_Au::key_Au();
        case 11: return down ? _x_key_Bd::key_Bd() : _x_key_Bu::key_Bu();
        default: return down ? _x_key_Sd::key_Sd() : _x_key_Su::key_Su();
    }
}

}  // namespace

GrandPiano_Class::GrandPiano_Class(QWidget* parent) : DrawnControl(parent) { InitializeMe(); }

void GrandPiano_Class::InitializeMe() {
    for (int i = 0; i <= 12; ++i)
        for (int s = 0; s < 12; ++s) {
            // Example: key 61, octave 5 and semitone 1, starts at 126 * 5 + 11 = 641.
            kLeft[size_t(12 * i + s)] = kOctaveWidth * i + kKeyOffset[s];
            kIndex[size_t(12 * i + s)] = s;
        }
}

void GrandPiano_Class::openMe() {
    InitializeMe();
    setCursor(Qt::PointingHandCursor);
    DrawnControl::openMe();
}

// Ascending order draws each black key before the white key to its right; the white
// pictures leave the black keys' places see-through, so the black keys stay visible.
void GrandPiano_Class::paintMe(QPainter& g) {
    for (int k = 0; k < 128; ++k) {
        // Keys whose left edge is at or past the widget's right edge are not drawn.
        if (kLeft[size_t(k)] >= width()) continue;
        g.drawImage(int(kLeft[size_t(k)]), 0, keyPicture(int(kIndex[size_t(k)]), KON[size_t(k)]));
    }
}

void GrandPiano_Class::PaintKeyDN(int64_t key, bool refresh) {
    if (key < 0 || key > 127) return;
    // LastN lets a repeated press, or a drag over the same key, play that key only once.
    LastN = key;
    KON[size_t(key)] = true;
    if (refresh) {
        const QImage& pic = keyPicture(int(kIndex[size_t(key)]), true);
        reDrawRect(int(kLeft[size_t(key)]), 0, pic.width(), pic.height(), false);
    }
}

void GrandPiano_Class::PaintKeyUP(int64_t key, bool refresh) {
    if (key < 0 || key > 127) return;
    KON[size_t(key)] = false;
    // Clearing LastN lets the next press on the same key play again.
    LastN = -1;
    if (refresh) {
        const QImage& pic = keyPicture(int(kIndex[size_t(key)]), false);
        reDrawRect(int(kLeft[size_t(key)]), 0, pic.width(), pic.height(), false);
    }
}

void GrandPiano_Class::reDrawRect(int x, int y, int w, int h, bool erase) {
    if (erase) image().fill(Qt::transparent);
    // White keys overlap their black neighbours' places: repaint the neighbours too.
    update(QRect(x - 11, y, w + 22, h));
}

int64_t GrandPiano_Class::PianoZone(int64_t x, int64_t y) const {
    // Splits x into an octave and a position within it. Black keys are tested first and only above
    // kBlackBottom, so their upper parts win over the white keys beneath them.
    const int64_t n = x / kOctaveWidth;
    const int64_t X = x - kOctaveWidth * n;
    int64_t result = -1;
    if (y < kBlackBottom) {
        for (int s : {1, 3, 6, 8, 10}) {
            const int64_t from = kLeft[size_t(s)] - (s == 1 ? 1 : 0);
            // The C sharp zone starts one pixel left of its picture. Example: x = 140, y = 30
            // gives octave 1 and X = 14, which lies inside 10..21, so the result is key 13.
            if (X >= from && X <= kLeft[size_t(s)] + 10) result = 12 * n + s;
        }
    }
    if (result < 1) {
        // White zones are 18 pixels wide and overlap their neighbours; where they overlap, the
        // later semitone in this list wins.
        for (int s : {0, 2, 4, 5, 7, 9, 11})
            if (X >= kLeft[size_t(s)] && X <= kLeft[size_t(s)] + 17) result = 12 * n + s;
    }
    return result;
}

bool GrandPiano_Class::mouseDownAt(int x, int y) {
    // The pointer must be inside the widget's width and within its top 96 pixels.
    if (x < 0 || x > width() - 1 || y < 0 || y > 95) return false;
    xqx = x;
    const int64_t key = PianoZone(x, y);
    if (key < 0 || key > 127) return false;
    // Pressing the key that is already down emits nothing.
    if (key != LastN) {
        emit Key_ON(int(key));
        PaintKeyDN(key, true);
    }
    return true;
}

void GrandPiano_Class::mouseDragAt(int x, int y) {
    // Only horizontal motion plays keys while dragging, so a vertical move within one pixel column
    // does nothing.
    if (!DragMe || x == xqx) return;
    if (x < 0 || x > width() - 1 || y < 0 || y > 95) return;
    xqx = x;
    const int64_t key = PianoZone(x, y);
    if (key != LastN && key >= 0 && key <= 127) {
        emit Key_ON(int(key));
        PaintKeyDN(key, true);
    }
}

void GrandPiano_Class::mouseUpAt(int, int) { releaseAll(); }

void GrandPiano_Class::pressLost() { releaseAll(); }

void GrandPiano_Class::releaseAll() {
    // Every key shown pressed gets Key_OFF, and then one full redraw stands in for the skipped
    // per-key repaints.
    for (int k = 0; k < 128; ++k) {
        if (!KON[size_t(k)]) continue;
        PaintKeyUP(k, false);
        emit Key_OFF(k);
    }
    reDraw(false);
    // Setting xqx to -1 makes the next drag at any x count as a move.
    xqx = -1;
}
