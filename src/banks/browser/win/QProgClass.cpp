/*
 * Draws one quick-program slot of the global page into an off-screen picture, BUFF, and paint
 * events only copy that picture. PaintBUFF reads the slot's bank and program from the global
 * controls each time it runs, so the slot never falls out of step with them. A click opens the
 * program picker as requester 1 with the slot's index, and each choice made there comes back
 * through SelectItem, which stores the values and redraws.
 */
#include "banks/browser/win/QProgClass.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

#include "banks/browser/ProgramSlots.h"
#include "banks/browser/win/ProgSelect.h"
#include "globals/Global_Module.h"
#include "globals/win/VirMainCont.h"
#include "protocol/BankNames.h"
#include "ui/toolkit/Drawing.h"

QProgClass::QProgClass(int index, QWidget* parent) : toolkit::DrawnControl(parent), Index(index) {
    setAutoClear(false);
    resize(120, 64);
}

void QProgClass::openMe() {
    emit OpenMe();  // before the picture exists, so the host can still set the look
    // std::max keeps the picture at least 1 x 1, even for a slot that has no width or height yet.
    BUFF = newPicture(std::max(width(), 1), std::max(height(), 1));
}

void QProgClass::SelectItem(int64_t index, int64_t bank, int64_t program, bool send) {
    // An index outside 0..kQuickPrograms-1 changes nothing and repaints nothing. The bank is
    // stored before the program.
    if (index < 0 || index >= Global_Module::kQuickPrograms) return;
    GlobalControls::MprV(Global_Module::quickBankPosition(index)).setValue(bank, send);
    GlobalControls::MprV(Global_Module::quickProgramPosition(index)).setValue(program, send);
    PaintBUFF();
    reDraw(false);
}

void QProgClass::PaintBUFF() {
    // The picture is rebuilt only when the widget's size has changed since it was made.
    if (BUFF.size() != size()) BUFF = newPicture(std::max(width(), 1), std::max(height(), 1));
    QPainter g(&BUFF);
    g.setRenderHint(QPainter::TextAntialiasing);
    const int w = BUFF.width(), h = BUFF.height();
    g.fillRect(0, 0, w, h, toolkit::rgb(Black ? 0x000000 : 0x404040));
    g.setPen(toolkit::rgb(Black ? 0x4D4D4D : 0x666666));
    g.drawRect(QRectF(0.5, 0.5, w - 2, h - 2));  // an outline W - 1 by H - 1 from the corner
    const int64_t bank = GlobalControls::MprV(Global_Module::quickBankPosition(Index)).xValue;
    const int64_t program = GlobalControls::MprV(Global_Module::quickProgramPosition(Index)).xValue;
    const QFont f = toolkit::font(QStringLiteral("Arial"), 11);
    g.setFont(f);
    const auto line = [&](const QString& t, int baseline) {
        // Each line is centred: x = trunc((w - text width) / 2). For example, w 120 and a text 50
        // wide give x 35.
        toolkit::drawText(g, t, std::trunc((w - toolkit::textWidth(f, t)) / 2.0), baseline);
    };
    g.setPen(toolkit::rgb(0xF5F5F5));
    line(Window_Menus::GetBankProgram(int(bank), int(program)), 16);
    line(ProgramSlots::name(bank, program).trimmed(), 36);
    g.setPen(toolkit::rgb(0xFFCE9D));
    line(ProgramSlots::category(bank, program), 56);
}

void QProgClass::paintMe(QPainter& g) { g.drawImage(QPoint(0, 0), BUFF); }

bool QProgClass::mouseDownAt(int, int) {
    ProgSelect::ShowMe(1, Index);
    return false;
}
