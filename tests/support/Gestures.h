#pragma once
#include <QCoreApplication>
#include <QMouseEvent>
#include <QWidget>

namespace da1test {

// A click as the window system delivers it: a press and a release at the same place.
inline void click(QWidget* w, QPointF at = QPointF(3, 3), Qt::MouseButton button = Qt::LeftButton) {
    QMouseEvent press(QEvent::MouseButtonPress, at, w->mapToGlobal(at), button, button, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, w->mapToGlobal(at), button, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &release);
}

}  // namespace da1test
