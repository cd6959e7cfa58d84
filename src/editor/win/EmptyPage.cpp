/*
 * Paints a placeholder page: the editor's dark background with the page title centred in grey,
 * 22-pixel Arial.
 */
#include "editor/win/EmptyPage.h"

#include <QPainter>

EmptyPage::EmptyPage(const QString& objectName, const QString& title, QWidget* parent)
    : QWidget(parent), m_title(title) {
    setObjectName(objectName);
}

void EmptyPage::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // The same colour as the editor body's background.
    p.fillRect(rect(), QColor(0x20, 0x21, 0x24));
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(22);
    p.setFont(f);
    p.setPen(QColor(0x80, 0x84, 0x8c));
    p.drawText(rect(), Qt::AlignCenter, m_title);
}
