#include "ui/toolkit/LostPresses.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QApplication>
#include <QCursor>
#include <QMouseEvent>

#include "platform/AppEventFilter.h"

namespace toolkit {

namespace {

// A slider's held press (its thumb, an arrow or the groove, with its repeat) is
// private to it: its own release handler ends it, and does nothing when no press is
// held. The release must not travel on to the parents when the slider ignores it.
void releaseSlider(QAbstractSlider* slider) {
    const bool wasStopping = slider->testAttribute(Qt::WA_NoMousePropagation);
    slider->setAttribute(Qt::WA_NoMousePropagation, true);
    const QPointF global = QCursor::pos();
    QMouseEvent release(QEvent::MouseButtonRelease, slider->mapFromGlobal(global), global, Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(slider, &release);
    slider->setAttribute(Qt::WA_NoMousePropagation, wasStopping);
}

// Blocking and hiding reach every widget of a window, children included.
class LostPressEnd final : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* target, QEvent* e) override {
        if (e->type() != QEvent::WindowBlocked && e->type() != QEvent::Hide) return false;
        if (!target->isWidgetType()) return false;
        if (auto* button = qobject_cast<QAbstractButton*>(target)) {
            if (button->isDown()) button->setDown(false);
        } else if (auto* slider = qobject_cast<QAbstractSlider*>(target)) {
            releaseSlider(slider);
        }
        return false;
    }
};

}  // namespace

void endLostPressesOfQtControls() { platform::installAppEventFilter<LostPressEnd>(); }

}  // namespace toolkit
