#include "ui/toolkit/DrawnControl.h"

#include <QCursor>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include "platform/MappedMemory.h"

namespace toolkit {

DrawnControl::DrawnControl(QWidget* parent) : QWidget(parent) {
    setMouseTracking(true);  // pointer motion without a button reaches mouseMoveAt
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

DrawnControl::~DrawnControl() = default;

void DrawnControl::reDraw(bool erase) {
    if (erase) m_eraseNext = true;
    update();
}

void DrawnControl::setBounds(int left, int top, int width, int height) {
    move(left, top);
    resize(width, height);
}

QImage DrawnControl::newPicture(int width, int height, const QColor& fill) {
    // It comes transparent, its memory in place (the first write to new memory is the
    // slow one): made when the picture is, not at its first paint.
    QImage img = MappedMemory::image(width, height, QImage::Format_ARGB32_Premultiplied);
    if (!img.isNull() && fill.alpha() != 0) img.fill(fill);
    return img;
}

QImage& DrawnControl::image() {
    if (m_image.size() != size()) m_image = newPicture(width(), height());
    return m_image;
}

void DrawnControl::runOpen() {
    if (m_opened) return;
    m_opened = true;
    openMe();
}

bool DrawnControl::isContextualClick() const { return toolkit::isContextualClick(m_button, m_mods); }

bool isContextualClick(Qt::MouseButton button, Qt::KeyboardModifiers modifiers) {
    if (button == Qt::RightButton) return true;
#ifdef Q_OS_MACOS
    return button == Qt::LeftButton && modifiers.testFlag(Qt::MetaModifier);
#else
    (void)modifiers;
    return false;
#endif
}

void DrawnControl::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    openTree(this);
}

void DrawnControl::hideEvent(QHideEvent* e) {
    dropPress();
    QWidget::hideEvent(e);
}

bool DrawnControl::event(QEvent* e) {
    // A modal window that opens takes the mouse, and its release never comes here.
    if (e->type() == QEvent::UngrabMouse || e->type() == QEvent::WindowBlocked) dropPress();
    return QWidget::event(e);
}

void DrawnControl::dropPress() {
    if (!m_pressClaimed) return;
    m_pressClaimed = false;
    pressLost();
}

void DrawnControl::paintEvent(QPaintEvent*) {
    QImage& img = image();
    if (img.isNull()) return;
    if (m_autoClear || m_eraseNext) img.fill(Qt::transparent);
    m_eraseNext = false;
    {
        QPainter g(&img);
        paintMe(g);
    }
    QPainter screen(this);
    screen.drawImage(0, 0, img);
}

bool DrawnControl::doPress(int x, int y, Qt::MouseButton b, Qt::KeyboardModifiers m, QPoint global) {
    m_mods = m;
    m_button = b;
    m_global = global;
    if (m_pressClaimed) return true;  // a second button while one is held belongs to that press
    m_pressClaimed = mouseDownAt(x, y);
    return m_pressClaimed;
}

void DrawnControl::doMove(int x, int y, Qt::MouseButtons buttons, Qt::KeyboardModifiers m,
                        QPoint global) {
    m_mods = m;
    m_global = global;
    // With no button held the release went elsewhere: the drag is over.
    if (buttons == Qt::NoButton) dropPress();
    if (m_pressClaimed)
        mouseDragAt(x, y);
    else if (buttons == Qt::NoButton)
        mouseMoveAt(x, y);
}

void DrawnControl::doRelease(int x, int y, Qt::MouseButton b, Qt::KeyboardModifiers m,
                           QPoint global) {
    m_mods = m;
    m_button = b;
    m_global = global;
    if (!m_pressClaimed) return;
    m_pressClaimed = false;
    mouseUpAt(x, y);
}

void DrawnControl::mousePressEvent(QMouseEvent* e) {
    // With no other button held this is a fresh press, whatever became of the last.
    if (e->buttons() == e->button()) dropPress();
    const QPoint p = e->position().toPoint();
    doPress(p.x(), p.y(), e->button(), e->modifiers(), e->globalPosition().toPoint());
    e->accept();
}

void DrawnControl::mouseMoveEvent(QMouseEvent* e) {
    const QPoint p = e->position().toPoint();
    doMove(p.x(), p.y(), e->buttons(), e->modifiers(), e->globalPosition().toPoint());
    e->accept();
}

void DrawnControl::mouseReleaseEvent(QMouseEvent* e) {
    // Only the release of the last held button ends the press.
    if (e->buttons() != Qt::NoButton) return;
    const QPoint p = e->position().toPoint();
    doRelease(p.x(), p.y(), e->button(), e->modifiers(), e->globalPosition().toPoint());
    e->accept();
}

void DrawnControl::wheelEvent(QWheelEvent* e) {
    // Qt reports 120 per notch, positive away from the user; the editor counts
    // notches, positive towards the user (down) and to the right.
    m_wheelRestX += -e->angleDelta().x();
    m_wheelRestY += -e->angleDelta().y();
    const int dx = m_wheelRestX / 120;
    const int dy = m_wheelRestY / 120;
    m_wheelRestX -= dx * 120;
    m_wheelRestY -= dy * 120;
    if (dx == 0 && dy == 0) {
        e->accept();
        return;
    }
    m_mods = e->modifiers();
    m_global = e->globalPosition().toPoint();
    const QPoint p = e->position().toPoint();
    if (mouseWheelAt(p.x(), p.y(), dx, dy))
        e->accept();
    else
        e->ignore();
}

bool DrawnControl::simulatePress(int x, int y, Qt::MouseButton button, Qt::KeyboardModifiers mods) {
    return doPress(x, y, button, mods, mapToGlobal(QPoint(x, y)));
}

void DrawnControl::simulateMove(int x, int y, Qt::MouseButtons buttons) {
    doMove(x, y, buttons, m_mods, mapToGlobal(QPoint(x, y)));
}

void DrawnControl::simulateRelease(int x, int y, Qt::MouseButton button) {
    doRelease(x, y, button, m_mods, mapToGlobal(QPoint(x, y)));
}

bool DrawnControl::simulateWheel(int x, int y, int deltaX, int deltaY) {
    m_global = mapToGlobal(QPoint(x, y));
    return mouseWheelAt(x, y, deltaX, deltaY);
}

static void openBelow(QWidget* w) {
    for (QObject* o : w->children()) {
        if (auto* child = qobject_cast<QWidget*>(o)) {
            if (child->isWindow()) continue;  // separate windows open on their own
            openBelow(child);
            if (auto* d = qobject_cast<DrawnControl*>(child)) d->runOpen();
        }
    }
}

void openTree(QWidget* root) {
    if (!root) return;
    openBelow(root);
    if (auto* d = qobject_cast<DrawnControl*>(root)) d->runOpen();
}

}  // namespace toolkit
