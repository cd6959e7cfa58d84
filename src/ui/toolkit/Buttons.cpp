/*
 * Three owner-drawn buttons on DrawnControl. A press is taken by mouseDownAt, which returns true
 * to show the pressed face; mouseUpAt decides whether the release is a click; pressLost draws the
 * button up again without one. VekBut either sends its command code through ModuleNew with its
 * Index or, for code 9999, raises Changed; with menu items it pops a menu instead of pressing. The
 * picture styles build their face with pictureFace, while style 0 draws a framed rectangle.
 */
#include "ui/toolkit/Buttons.h"

#include <QPainter>

#include "protocol/ModuleNew.h"
#include "ui/toolkit/Drawing.h"
#include "ui/toolkit/Pictures.h"
#include "ui/toolkit/Seams.h"

namespace Prefer_Module {
// toolkit::StartUp sets this to 203; a host that reads it earlier gets 0.
int64_t ButStyle_app = 0;
}

namespace {

// The release counts as a click from just inside the left edge to the far edges.
bool insideForClick(int x, int y, int w, int h) { return x > 0 && x <= w && y >= 0 && y <= h; }

// Picture face: left part, right end, darkened while held.
QImage pictureFace(int w, int h, const QImage& left, const QImage& right, int rightAt, bool brighten,
                   bool down) {
    QImage face = toolkit::DrawnControl::newPicture(w, h);
    if (face.isNull()) return face;
    // The blank picture is brightened before the end pictures are drawn, so they keep their own
    // shade. The darkening for a held button comes last, so it covers the whole face.
    if (brighten) toolkit::brightness(face, 15);
    {
        QPainter p(&face);
        if (!left.isNull()) p.drawImage(0, 0, left);
        // rightAt places the right end: callers pass w - 10, or w - 3 for style 203.
        if (!right.isNull()) p.drawImage(rightAt, 0, right);
    }
    if (down) toolkit::brightness(face, -30);
    return face;
}

}  // namespace

// ---------------------------------------------------------------- VekBut

VekBut::VekBut(QWidget* parent) : DrawnControl(parent) {}

void VekBut::openMe() {
    // Value and Down are cleared before OpenMe, so the host's handler starts from a button that is
    // up and off.
    Value = false;
    Down = false;
    emit OpenMe();
}

void VekBut::SetMe(const QString& caption, int64_t command, int64_t style) {
    Caption = caption;
    CommandFlag = command;
    Style = style;
    // Only the three picture styles get a preset layout: centred text of size 11, one pixel down,
    // with their colours. For any other style the fields keep their values.
    if (style == 201 || style == 202 || style == 203) {
        SetJustific(1, 11, 0, 1);
        BackColor = toolkit::rgb(0x352E43);
        BackColorDn = toolkit::rgb(0x202020);
        // Style 203 gets white text; 201 and 202 get black.
        ForeColor = style == 203 ? toolkit::rgb(0xFFFFFF) : toolkit::rgb(0x000000);
        UpFrame = toolkit::rgb(0x2D8CBA);
        DnFrame = toolkit::rgb(0x000000);
    }
}

void VekBut::SetJustific(int64_t justific, int64_t fontSize, int64_t left, int64_t top) {
    Justific = justific;
    FontSize = fontSize;
    leftOffset = left;
    topOffset = top;
}

void VekBut::SetCaption(const QString& text) {
    Caption = text;
    reDraw(false);
}

void VekBut::SetValue(bool value, const QColor& colorOn, const QColor& foreColorOn) {
    // The on colours are read only by style 0, in its up state.
    BackColorOn = colorOn;
    ForeColorOn = foreColorOn;
    Value = value;
    reDraw(false);
}

void VekBut::AddMenuItem(const QString& text, bool check, bool /*flag*/) {
    // Menu_Item starts with an empty entry at index 0, so the first item added sits at 1. The flag
    // is ignored.
    Menu_Item.append(text);
    Menu_Check.append(check);
    ++MenuItemsCount;
}

void VekBut::Clicked() {
    // Code 9999 never reaches the module. Any other code goes out with Index, which stays kNoIndex
    // unless the host sets it.
    if (CommandFlag == 9999) {
        emit Changed();
        return;
    }
    ModuleNew::SendCommandMessage(int(Index), int(CommandFlag), 0, 0);
}

bool VekBut::mouseDownAt(int x, int y) {
    if (MenuItemsCount > 0) {
        // MenuStatus is raised before the menu entries are built.
        emit MenuStatus();
        PopUp_Menu(x, y);
        return false;  // a menu button never shows the pressed look or clicks
    }
    Down = true;
    reDraw(false);
    return true;
}

void VekBut::mouseUpAt(int x, int y) {
    Down = false;
    reDraw(false);
    if (insideForClick(x, y, width(), height())) Clicked();
}

void VekBut::pressLost() {
    Down = false;
    reDraw(false);
}

void VekBut::PopUp_Menu(int /*x*/, int /*y*/) {
    QList<toolkit::MenuEntry> entries;
    // Items run from 1 up to MenuItemsCount and stop early if the list is shorter. Each entry's
    // tag is its index, and an entry is checked only if Menu_Check holds true at that index.
    for (int64_t i = 1; i <= MenuItemsCount && i < Menu_Item.size(); ++i)
        entries.append({Menu_Item[i], static_cast<int>(i), i < Menu_Check.size() && Menu_Check[i]});
    // top-left corner of the menu at the button's bottom-left corner
    const auto chosen = toolkit::popUpMenu(entries, mapToGlobal(QPoint(0, height())));
    // The tag is shifted down by one, so the first item added arrives as 0.
    if (chosen) emit PopMenu(*chosen - 1);
}

void VekBut::PaintMe(QPainter& g) {
    const int w = width(), h = height();
    const QFont f = toolkit::font(QStringLiteral("Arial"), int(FontSize));
    g.setFont(f);
    // Any nonzero Justific centres the caption: a width of 60 and a text 20 wide give x0 = 20.
    const int x0 = Justific == 0 ? 0 : (w - toolkit::textWidth(f, Caption)) / 2;

    if (Style == 201 || Style == 202 || Style == 203) {
        QImage left, right;
        // r is how far from the right edge the right-end picture starts: 10, or 3 for style 203.
        int r = 10;
        if (Style == 201) {
            left = _x_ButtSlvL::ButtSlvL();
            right = _x_ButtSlvR::ButtSlvR();
        } else if (Style == 202) {
            left = _x_ButtSlvL18::ButtSlvL18();
            right = _x_ButtSlvR18::ButtSlvR18();
        } else {
            left = _x_ButtDjL::ButtDjL();
            right = _x_ButtDjR::ButtDjR();
            r = 3;
        }
        // Every picture style except 203 is brightened.
        g.drawImage(0, 0, pictureFace(w, h, left, right, w - r, Style != 203, Down));
        g.setPen(ForeColor);
        // The baseline sits at topOffset + FontSize. After SetMe that is 1 + 11 = 12, or 13 for
        // style 203. These styles ignore leftOffset.
        toolkit::drawText(g, Caption, x0, topOffset + FontSize + (Style == 203 ? 1 : 0));
        return;
    }
    if (Style == 0) {
        g.setRenderHint(QPainter::Antialiasing, false);
        auto frame = [&](const QColor& topLeft, const QColor& bottomRight) {
            g.setPen(topLeft);
            g.drawLine(1, 0, w - 1, 0);
            g.drawLine(0, 1, 0, h - 1);
            g.setPen(bottomRight);
            g.drawLine(1, h - 1, w - 1, h - 1);
            g.drawLine(w - 1, 1, w - 1, h - 1);
        };
        // While held, the fill covers the whole rectangle, the frame colours swap and the caption
        // moves one pixel right and one pixel up.
        if (Down) {
            g.setPen(Qt::NoPen);
            g.setBrush(BackColorDn);
            g.drawRoundedRect(QRectF(0, 0, w, h), 2, 2);
            frame(DnFrame, UpFrame);
            g.setPen(ForeColor);
            toolkit::drawText(g, Caption, x0 + leftOffset + 1, topOffset + FontSize - 1);
        } else {
            g.setPen(Qt::NoPen);
            // When up, Value selects the on colours for both the fill and the text.
            g.setBrush(Value ? BackColorOn : BackColor);
            g.drawRoundedRect(QRectF(1, 1, w - 2, h - 2), 0.5, 0.5);
            g.setPen(Value ? ForeColorOn : ForeColor);
            toolkit::drawText(g, Caption, x0 + leftOffset, topOffset + FontSize);
            frame(UpFrame, DnFrame);
        }
        return;
    }
    // Style 9 draws a double outline and BackG, with no caption.
    if (Style == 9) {
        g.setBrush(Qt::NoBrush);
        g.setPen(toolkit::rgb(0x000000));
        g.drawRoundedRect(QRectF(0, 0, w - 1, h - 1), 1, 1);
        g.setPen(toolkit::rgb(0xC0C0C0));
        g.drawRoundedRect(QRectF(1, 1, w - 3, h - 3), 1, 1);
        if (!BackG.isNull()) g.drawImage(2, 2, BackG);
    }
}

// ---------------------------------------------------------------- MSButton

MSButton::MSButton(QWidget* parent) : DrawnControl(parent) {}

void MSButton::openMe() {
    // Each open resets the colour, the offset and Down before OpenMe reaches the host.
    ForeColor = QColor(0, 0, 0);
    topOffset = 0;
    Down = false;
    emit OpenMe();
}

void MSButton::SetCaption(const QString& text) {
    Caption = text;
    reDraw(false);
}

bool MSButton::mouseDownAt(int, int) {
    Down = true;
    reDraw(false);
    return true;
}

void MSButton::mouseUpAt(int x, int y) {
    Down = false;
    reDraw(false);
    if (insideForClick(x, y, width(), height())) Clicked();
}

void MSButton::pressLost() {
    Down = false;
    reDraw(false);
}

void MSButton::PaintMe(QPainter& g) {
    // Only styles 16 and 18 draw anything.
    if (Style != 16 && Style != 18) return;
    const int w = width(), h = height();
    // The font size is always 11, while the baseline uses FontSize: after openMe, topOffset 0 plus
    // the default 12 puts it at 12.
    const QFont f = toolkit::font(QStringLiteral("Arial"), 11);
    g.setFont(f);
    const int x0 = (w - toolkit::textWidth(f, Caption)) / 2;
    const QImage& left = Style == 16 ? _x_msButtSlvL::msButtSlvL() : _x_msButtSlvL18::msButtSlvL18();
    const QImage& right = Style == 16 ? _x_msButtSlvR::msButtSlvR() : _x_msButtSlvR18::msButtSlvR18();
    g.drawImage(0, 0, pictureFace(w, h, left, right, w - 10, true, Down));
    g.setPen(ForeColor);
    toolkit::drawText(g, Caption, x0, topOffset + FontSize);
}

// ---------------------------------------------------------------- ArrowButton

ArrowButton::ArrowButton(QWidget* parent) : DrawnControl(parent) {}

bool ArrowButton::mouseDownAt(int, int) {
    Arbdowm = true;
    reDraw(false);
    return true;
}

void ArrowButton::mouseUpAt(int x, int y) {
    Arbdowm = false;
    // Both bounds are strict here, so a release on any edge gives no action. Action is raised
    // before the redraw.
    if (x > 0 && x < width() && y > 0 && y < height()) emit Action();
    reDraw(false);
}

void ArrowButton::pressLost() {
    Arbdowm = false;
    reDraw(false);
}

void ArrowButton::paintMe(QPainter& g) {
    const int w = width(), h = height();
    g.setPen(Arbdowm ? toolkit::rgb(0x888888) : toolkit::rgb(0x6A6A6A));
    g.setBrush(Arbdowm ? toolkit::rgb(0x494949) : toolkit::rgb(0x383838));
    g.drawRect(0, 0, w - 1, h - 1);
    // The arrow is centred as a 28 by 31 picture: a button 40 wide and 100 high puts it at (6,
    // 34.5).
    const QPointF at((w - 28) / 2.0, (h - 31) / 2.0);
    if (Facing == 0) g.drawImage(at, _x_Arrowleft::Arrowleft());
    if (Facing == 1) g.drawImage(at, _x_Arrowright::Arrowright());
}
