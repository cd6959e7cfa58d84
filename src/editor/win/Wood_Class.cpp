/*
 * Draws a side strip of the editor window; the right strip (woodType 1) also shows a vertical
 * scroller while the pointer is over it. The scroller's value sets Declaration_Module::EditTop in
 * steps of 98 pixels and re-arranges the voice page. ScaleMe pins each strip to its window edge
 * and sets a nonzero offset back to zero.
 */
#include "editor/win/Wood_Class.h"

#include <QPainter>
#include <algorithm>

#include "core/Declaration_Module.h"
#include "editor/win/EditACon.h"
#include "params/Zuruzov_DA1_Module.h"
#include "ui/toolkit/Pictures.h"
#include "ui/toolkit/ScrollBars.h"

namespace {
constexpr int kWoodScrollerTop = 100, kWoodScrollStep = 98;
}  // namespace

Wood_Class::Wood_Class(QWidget* parent) : QWidget(parent) {
    m_ls = new LscrollClass(this);
    m_ls->setObjectName(QStringLiteral("LS"));
    m_ls->setGeometry(2, kWoodScrollerTop, 16, 400);
    m_ls->Orient = 0;
    m_ls->Value = 0;
    // Values run from 0 to 5 in steps of one, giving offsets from 0 down to −490.
    m_ls->Max = 5;
    m_ls->LargeChange = 1;
    m_ls->hide();
    connect(m_ls, &toolkit::ScrollBarBase::Changed, this, [this] { LS_Changed(); });
}

bool Wood_Class::voiceShown() const { return m_voice && !m_voice->isHidden(); }

void Wood_Class::ScaleMe(int windowWidth, int windowHeight) {
    const int w = Declaration_Module::Wood_Width;
    setGeometry(woodType == 0 ? 0 : windowWidth - w, 0, w, std::max(1, windowHeight));
    // Nothing more when unscrolled; otherwise both scrollers go to 0 and the voice page is laid
    // out again at the top.
    if (Declaration_Module::EditTop == 0) return;
    Declaration_Module::EditTop = 0;
    // The offset lives in the right strip's scroller, whichever strip is placed first.
    Wood_Class* holder = m_scrollerStrip ? m_scrollerStrip : this;
    holder->LS()->SetPosition(0);
    m_ls->SetPosition(0);
    if (voiceShown()) m_voice->ArrangeMe(Zuruzov_DA1_Module::DispIndex);
}

void Wood_Class::MouseEnter() {
    if (woodType != 1 || !voiceShown()) return;
    m_ls->show();
    // Fills from y 100 to 20 above the bottom; a strip 160 or less high leaves 40 or less and
    // hides it.
    const int h = height() - m_ls->y() - 20;
    if (h > 40) {
        m_ls->resize(m_ls->width(), h);
        m_ls->raise();
    } else {
        m_ls->hide();
    }
    Declaration_Module::EditResize = !m_ls->isHidden();
}

void Wood_Class::MouseExit() {
    if (woodType != 1) return;
    m_ls->hide();
    Declaration_Module::EditResize = false;
}

void Wood_Class::LS_Changed() {
    const int offset = -kWoodScrollStep * int(m_ls->Value);
    // Value 2 gives −196; an unchanged offset skips the re-arrangement.
    if (offset == Declaration_Module::EditTop) return;
    Declaration_Module::EditTop = offset;
    if (!voiceShown()) return;
    m_voice->hide();
    m_voice->ArrangeMe(Zuruzov_DA1_Module::DispIndex);
    m_voice->show();
}

void Wood_Class::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawImage(QPoint(0, 0), _x_side_img::side_img());
}

void Wood_Class::enterEvent(QEnterEvent* event) {
    QWidget::enterEvent(event);
    MouseEnter();
}

void Wood_Class::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    MouseExit();
}
