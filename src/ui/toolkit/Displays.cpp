/*
 * Draws three controls on the DrawnControl base: an instrument-style display of the current
 * program's number, name, category and on-line mark; a surface that shows a picture the host
 * fills; and a selector over the ten-bank program store. The display paints its background picture
 * and text at offsets multiplied by its scale. A claimed press there opens the rename dialog for
 * the edit buffer when it is released. The selector keeps a bank and program, repaints its own
 * buffer from the stored names on each paint, and emits Changed whenever the selection or the
 * layer moves.
 */
#include "ui/toolkit/Displays.h"

#include <QCursor>
#include <QPainter>
#include <cmath>

#include "core/Declaration_Module.h"
#include "ui/toolkit/Dialogs.h"
#include "ui/toolkit/Pictures.h"
#include "ui/toolkit/Seams.h"
#include "ui/toolkit/ToolkitHooks.h"

// ---------------------------------------------------------------- OLEDClass

OLEDClass::OLEDClass(QWidget* parent) : DrawnControl(parent) {}

void OLEDClass::openMe() {
    ScaleMe(1.0f);
    emit OpenMe();
}

// ScaleWN starts at 0, so the first call always places the control. At 1.0 it sits at (20, 22) and
// is 240x62; at 1.5 it becomes (30, 33) and 360x93, with fractions truncated.
void OLEDClass::ScaleMe(float s) {
    if (s == ScaleWN) return;
    ScaleWN = s;
    const double d = s;
    setGeometry(int(std::trunc(20 * d)), int(std::trunc(22 * d)), int(std::trunc(240 * d)), int(std::trunc(62 * d)));
    reDraw(false);
}

// Only the name is trimmed; the category and number are kept as given.
void OLEDClass::setLCD(const QString& name, const QString& category, const QString& number) {
    CurSndT = name.trimmed();
    CurSndC = category;
    CurSndN = number;
    reDraw(false);
}

void OLEDClass::setProg(const QString& text) {
    CurSndT = text;
    reDraw(false);
}

void OLEDClass::setCat(const QString& text) {
    CurSndC = text;
    reDraw(false);
}

void OLEDClass::setNum(const QString& text) {
    CurSndN = text;
    reDraw(false);
}

// Repaints only the unscaled 60x16 corner at (180, 0), where the on-line mark is drawn at a fixed
// point.
void OLEDClass::setONLINE(bool on) {
    ONLINE_V = on;
    reDrawRect(180, 0, 60, 16, false);
}

void OLEDClass::reDrawRect(int x, int y, int w, int h, bool) { update(x, y, w, h); }

// The background's 242x66 source is stretched over the whole control. The grey bar behind the
// category uses fixed coordinates. Text positions follow the scale but font sizes do not.
void OLEDClass::paintMe(QPainter& g) {
    const double s = ScaleWN;
    const QImage& back = _x_oLEDdj::oLEDdj();
    if (!back.isNull()) g.drawImage(QRect(0, 0, width(), height()), back, QRect(0, 0, 242, 66));
    g.fillRect(10, 42, 220, 14, toolkit::rgb(0xB1B1B1));
    g.setPen(toolkit::rgb(0xDDDDDD));
    g.setFont(toolkit::font(QStringLiteral("Arial"), 14, true));
    toolkit::drawText(g, CurSndN, 10 * s, 18 * s);
    toolkit::drawText(g, CurSndT, 10 * s, 36 * s);
    g.setPen(toolkit::rgb(0x000000));
    g.setFont(toolkit::font(QStringLiteral("Arial"), 11, true));
    toolkit::drawText(g, CurSndC, 76 * s, 53 * s);
    if (!No_ONLINE) {
        g.setPen(toolkit::rgb(0xDDDDDD));
        g.setFont(toolkit::font(QStringLiteral("Arial"), 10, true));
        toolkit::drawText(g, ONLINE_V ? QStringLiteral("ON-LINE") : QStringLiteral("OFF-LINE"), 180, 16);
    }
}

// This runs only after a claimed press, and mouseDownAt always claims one, so every click and
// release on the display reaches here.
void OLEDClass::mouseUpAt(int, int) { renwin::Set_Rename(Declaration_Module::EVL_EDIT, 0, 0, QStringLiteral("ED")); }

// ---------------------------------------------------------------- MorphScreenClass

MorphScreenClass::MorphScreenClass(QWidget* parent) : DrawnControl(parent) { setAutoClear(false); }

// Every call replaces PPP with a new transparent picture of the new size, so the host must draw
// its content again.
void MorphScreenClass::setBounds(int left, int top, int w, int h) {
    DrawnControl::setBounds(left, top, w, h);
    PPP = newPicture(w, h);
}

void MorphScreenClass::paintMe(QPainter& g) {
    if (PPP.isNull()) return;  // nothing to show before the first setBounds
    // Source mode copies PPP's pixels, alpha included, onto the kept picture (auto-clear is off)
    // instead of blending them over it.
    g.setCompositionMode(QPainter::CompositionMode_Source);
    g.drawImage(0, 0, PPP);
}

// ---------------------------------------------------------------- GroupPrgClass

namespace {
QString bankLabel(int64_t bank) {
    // Banks 0-4 are labelled U1-U5 and banks 5-9 F1-F5; for example, bank 6 gives "F2".
    return bank < 5 ? QStringLiteral("U%1").arg(bank + 1) : QStringLiteral("F%1").arg(bank - 4);
}
bool validSlot(int64_t bank, int64_t program) { return bank >= 0 && bank <= 9 && program >= 0 && program <= 98; }
// A place outside the ten banks of 99 programs, or a program whose data is shorter than 127 bytes,
// shows no name.
QString storedName(int64_t bank, int64_t program) {
    if (!validSlot(bank, program)) return QString();
    const TRZ_program& p = Declaration_Module::EVL_PROG[size_t(bank)][size_t(program)];
    return p.Data.size() >= 127 ? p.Name() : QString();
}
}  // namespace

GroupPrgClass::GroupPrgClass(QWidget* parent) : DrawnControl(parent) {}

void GroupPrgClass::openMe() {
    // BUFF takes the control's size at open; paints draw into it at that size.
    BUFF = newPicture(width(), height());
    emit OpenMe();
}

void GroupPrgClass::SelectItem(int64_t bank, int64_t program) {
    // Only slots of the ten banks can be named.
    if (!validSlot(bank, program)) return;
    gBank = bank;
    gProg = program;
    reDraw(false);
    emit Changed();
}

// Any step that leaves the bank lands on the neighbour's edge, not by the remainder. From bank 3
// program 0, a step of -1 goes to bank 2 program 98. A step of +5 from program 96 goes to program
// 0 of the next bank. Past bank 0 or bank 9 nothing changes.
void GroupPrgClass::Increment(int64_t d) {
    const int64_t a = gProg + d;
    if (a < 0) {
        if (gBank > 0) SelectItem(gBank - 1, 98);
    } else if (a <= 98) {
        SelectItem(gBank, a);
    } else if (gBank < 9) {
        SelectItem(gBank + 1, 0);
    }
}

// The program is one-based and zero-padded to two digits: bank 7, program 4 gives "F3 05".
QString GroupPrgClass::get_BankProg() const {
    return (gBank < 5 ? QStringLiteral("U%1").arg(gBank + 1) : QStringLiteral("F%1").arg(gBank - 4)) +
           QStringLiteral(" %1").arg(gProg + 1, 2, 10, QLatin1Char('0'));
}

QString GroupPrgClass::get_LayerName() const { return gLayer == 0 ? QStringLiteral("A") : QStringLiteral("B"); }

void GroupPrgClass::Paint_Me() {
    // The buffer is rebuilt in full on every paint, so a renamed program shows at the next
    // repaint.
    if (BUFF.isNull()) return;
    QPainter p(&BUFF);
    p.fillRect(BUFF.rect(), QColor(0, 0, 0));
    p.setPen(QColor(170, 170, 170));
    p.drawRect(0, 0, BUFF.width() - 1, BUFF.height() - 1);
    p.setFont(toolkit::font(QStringLiteral("Arial"), 12));
    p.setPen(QColor(204, 204, 204));
    toolkit::drawText(p, get_BankProg(), 6, 15);
    p.setPen(QColor(255, 255, 255));
    toolkit::drawText(p, storedName(gBank, gProg), 60, 15);
}

void GroupPrgClass::paintMe(QPainter& g) {
    Paint_Me();
    if (!BUFF.isNull()) g.drawImage(0, 0, BUFF);
}

bool GroupPrgClass::mouseDownAt(int, int) {
    if (isContextualClick())
        PopUp_gMenu();
    else
        ToolkitHooks::ProgSelectShowMe(2, Index);
    // Claims nothing, so no drag or release follows the click.
    return false;
}

bool GroupPrgClass::mouseWheelAt(int x, int, int, int deltaY) {
    // Over the right-hand 38 pixels the wheel toggles the layer in either direction. Elsewhere
    // each call moves one program, however many notches it carries.
    if (x > width() - 38) {
        gLayer = gLayer == 0 ? 1 : 0;
        emit Changed();
    } else if (deltaY < 0) {
        Increment(-1);
    } else if (deltaY > 0) {
        Increment(1);
    }
    return true;
}

// Builds ten submenus of 99 entries each, whose ids are bank*100 + program. For example, id 512
// decodes to bank 5, program 12, labelled "F1 P13". Bank headers carry id -1.
void GroupPrgClass::PopUp_gMenu() {
    QList<toolkit::MenuEntry> banks;
    for (int b = 0; b < 10; ++b) {
        toolkit::MenuEntry sub{QStringLiteral("Bank ") + bankLabel(b) + QLatin1Char(' '), -1, false};
        for (int p = 0; p < 99; ++p)
            sub.children.append({bankLabel(b) + QStringLiteral(" P") + QString::number(p + 1) + QStringLiteral("  ") +
                                     storedName(b, p),
                                 b * 100 + p, false});
        banks.append(sub);
    }
    const auto chosen = toolkit::popUpMenu(banks, QCursor::pos());
    // A dismissed menu returns no value and leaves the selection alone.
    if (!chosen) return;
    const int64_t bank = *chosen / 100;
    SelectItem(bank, *chosen - 100 * bank);
}

