/*
 * Keeps windows usable with two application-wide event filters and one focus helper. ModalReach
 * watches activation and state changes of top-level widgets. When the active modal window is
 * minimised over a window it blocks, or a blocked window comes forward, it schedules one deferred
 * bringBack of the modal window; blocks() and showsBlockedWindow() decide which windows count as
 * blocked. OnScreen watches the first real exposure of each normal, dialog or tool window, marks
 * it with a property, and moves a frame that overhangs its screen's available area back inside.
 * noFocusOutside acts on one window's children only when it is called.
 */
#include "ui/toolkit/WindowsInReach.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>

#include "platform/AppEventFilter.h"

namespace toolkit {

namespace {

// Whether the modal window keeps the user from a top-level window.
bool blocks(const QWidget* modal, const QWidget* window) {
    // Popups and tooltips stay usable over a modal window, and a modal window never blocks itself,
    // so none of these count.
    if (!modal || !window || window == modal || window->windowType() == Qt::Popup ||
        window->windowType() == Qt::ToolTip)
        return false;
    for (const QWidget* p = window->parentWidget(); p; p = p->parentWidget())
        if (p == modal) return false;  // a window of the modal one's own
    // An application-modal window blocks every other top-level window; a window-modal one blocks
    // only the windows that hold one of its ancestors.
    if (modal->windowModality() != Qt::WindowModal) return true;
    for (const QWidget* p = modal->parentWidget(); p; p = p->parentWidget())
        if (p->window() == window) return true;
    return false;
}

bool showsBlockedWindow(const QWidget* modal) {
    for (const QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && !w->isMinimized() && blocks(modal, w)) return true;
    return false;
}

void bringBack(QWidget* modal) {
    // show() alone does not undo minimisation, so the minimised bit is cleared first; raise and
    // activate then give it the keyboard back.
    if (modal->isMinimized()) modal->setWindowState(modal->windowState() & ~Qt::WindowMinimized);
    modal->show();
    modal->raise();
    modal->activateWindow();
}

class ModalReach final : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* target, QEvent* e) override {
        const QEvent::Type type = e->type();
        // Only activation and state changes of widgets matter here, and the filter never consumes
        // an event.
        if ((type != QEvent::WindowStateChange && type != QEvent::WindowActivate) || !target->isWidgetType())
            return false;
        auto* w = static_cast<QWidget*>(target);
        QWidget* modal = QApplication::activeModalWidget();
        if (!w->isWindow() || !modal) return false;
        // First trigger: the modal window itself has just been minimised while a window it blocks
        // still shows. Second: a blocked window that is not minimised was activated, or changed
        // state while the modal one is minimised or hidden, as a restore from the taskbar does.
        const bool minimisedOverShownWindow =
            w == modal && type == QEvent::WindowStateChange && modal->isMinimized() && showsBlockedWindow(modal);
        const bool blockedWindowBack = blocks(modal, w) && !w->isMinimized() &&
                                       (type == QEvent::WindowActivate || modal->isMinimized() || !modal->isVisible());
        if (minimisedOverShownWindow || blockedWindowBack) later(modal);
        return false;
    }

private:
    // After the event: the window system is still busy with the change that sent it.
    void later(QWidget* modal) {
        // A restore can bring a state change and an activation in one turn; both schedule a single
        // bringBack.
        if (m_pending) return;
        m_pending = true;
        QTimer::singleShot(0, this, [this, guard = QPointer<QWidget>(modal)] {
            m_pending = false;
            // The guard covers a modal window deleted meanwhile; the comparison skips one that is
            // no longer the active modal window when the timer fires.
            if (guard && guard == QApplication::activeModalWidget()) bringBack(guard);
        });
    }
    bool m_pending = false;
};

// The first exposure of a window comes once it is placed and mapped.
class OnScreen final : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* target, QEvent* e) override {
        if (e->type() != QEvent::Expose || !target->isWindowType()) return false;
        auto* window = static_cast<QWindow*>(target);
        const Qt::WindowType type = window->type();
        // Only an exposure that really shows a Window, Dialog or Tool counts; popups, tooltips and
        // other types keep their own placement.
        if (!window->isExposed() || (type != Qt::Window && type != Qt::Dialog && type != Qt::Tool)) return false;
        // The mark is set before any check, so a window is looked at once only, moved or not, even
        // when it has no screen; later exposures, as after a restore, never move it.
        if (window->property(kPlaced).toBool()) return false;
        window->setProperty(kPlaced, true);
        const QScreen* screen = window->screen();
        if (!screen) return false;
        const QRect area = screen->availableGeometry();
        const QRect frame = window->frameGeometry();
        if (area.contains(frame)) return false;
        // A length that fits is clamped so that it ends inside the area; one at least as long as
        // the area starts at its first pixel. Example: area 0..1920, frame at 1800 and 400 wide
        // gives clamp(1800, 0, 1520) = 1520; 2000 wide gives 0.
        const auto inside = [](int at, int length, int first, int room) {
            return length >= room ? first : std::clamp(at, first, first + room - length);
        };
        // Placed by its inside corner: on X a frame position lands off by the title bar.
        const QMargins margins = window->frameMargins();
        window->setPosition(inside(frame.x(), frame.width(), area.x(), area.width()) + margins.left(),
                            inside(frame.y(), frame.height(), area.y(), area.height()) + margins.top());
        return false;
    }

private:
    static constexpr const char* kPlaced = "da1PlacedOnScreen";
};

}  // namespace

void keepNewWindowsOnScreen() { platform::installAppEventFilter<OnScreen>(); }

void keepModalWindowsInReach() { platform::installAppEventFilter<ModalReach>(); }

void noFocusOutside(QWidget* window) {
    for (QWidget* w : window->findChildren<QWidget*>()) {
        // Controls of nested windows, those that already take no focus and those hidden in this
        // window are skipped.
        if (w->window() != window || w->focusPolicy() == Qt::NoFocus || !w->isVisibleTo(window)) continue;
        // The control's rectangle in window coordinates. Only one sharing no pixel with the
        // window's area loses focus; a partly visible control keeps it.
        if (!QRect(w->mapTo(window, QPoint(0, 0)), w->size()).intersects(window->rect()))
            w->setFocusPolicy(Qt::NoFocus);
    }
}

}  // namespace toolkit
