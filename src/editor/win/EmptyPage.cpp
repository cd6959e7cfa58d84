#include "editor/win/EmptyPage.h"

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

#include "core/Declaration_Module.h"
#include "ui/toolkit/Seams.h"

EmptyPage::EmptyPage(const QString& objectName, const QString& title, QWidget* parent)
    : QWidget(parent), m_title(title) {
    setObjectName(objectName);
}

void EmptyPage::pageLeft() {
    if (objectName() == QLatin1String("GlbC") && !Declaration_Module::GlbNoShow) EmptyGlobalNotice::ShowModal(window());
}

void EmptyPage::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), QColor(0x20, 0x21, 0x24));
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(22);
    p.setFont(f);
    p.setPen(QColor(0x80, 0x84, 0x8c));
    p.drawText(rect(), Qt::AlignCenter, m_title);
}

namespace EmptyGlobalNotice {

void ShowModal(QWidget* parent) {
    QDialog d(parent);
    d.setObjectName(QStringLiteral("GlbWarning"));
    d.setWindowTitle(QStringLiteral("Global Settings"));
    d.setFixedSize(362, 115);
    auto* text = new QLabel(
        QStringLiteral("Please use GLOBAL button  on the unit to apply the changes by entering and exiting the "
                       "Global mode.\n"),
        &d);
    text->setWordWrap(true);
    text->setGeometry(12, 8, 338, 56);
    auto* box = new QCheckBox(QStringLiteral("Don't show this again "), &d);
    box->setObjectName(QStringLiteral("DontShow"));
    box->setGeometry(12, 76, 220, 24);
    QObject::connect(box, &QCheckBox::toggled, [](bool on) {
        if (on) Declaration_Module::GlbNoShow = 1;  // unticking does not bring it back
    });
    auto* ok = new QPushButton(QStringLiteral("OK"), &d);
    ok->setObjectName(QStringLiteral("OK"));
    ok->setDefault(true);
    ok->setGeometry(270, 74, 80, 28);
    QObject::connect(ok, &QPushButton::clicked, &d, &QDialog::accept);
    toolkit::runModal(d);
}

}  // namespace EmptyGlobalNotice
