#pragma once
#include <QImage>
#include <QPoint>
#include <QWidget>

class QPainter;

namespace toolkit {

// Base of every drawn control of the editor.
//
// What it gives a subclass (and nothing more; keep this surface stable):
//  * An off-screen picture, image(), 32-bit ARGB, the size of the control. A new
//    picture is always filled (transparent) before anything draws into it, so no
//    stale memory can show. newPicture() makes such pictures for other uses.
//  * reDraw(erase): only asks for a repaint. The paint event then calls paintMe()
//    with a painter on the off-screen picture and copies the picture to the screen.
//    By default the picture is cleared before each paintMe(); a control that keeps
//    its picture between paints (a panel that copies records into it) calls
//    setAutoClear(false) and draws into image() whenever it likes.
//  * Mouse in control coordinates. mouseDownAt() answers whether the control claims
//    the press; mouseDragAt()/mouseUpAt() are delivered only after a claimed press
//    and only while the button is held. mouseMoveAt() is plain pointer motion with no
//    claimed press. A claimed press whose release the control never sees (a modal
//    window opened mid-drag, the control lost the mouse or was hidden, the pointer
//    moves with no button held) ends with pressLost() instead of mouseUpAt(). Modifiers, button, screen position and the contextual-click test
//    of the current event are readable during the handler.
//  * Wheel in whole steps with the sign the editor uses everywhere: a positive
//    vertical amount means scrolling down (towards the user), a positive horizontal
//    amount scrolling right. Fractional (touchpad) deltas are summed into steps.
//  * An "Open" step run once, children before their parent: openMe() runs on the
//    first show (or through openTree() on a window that is about to be shown). The
//    OpenMe signal is emitted after the subclass's own open work in openMe() has run
//    (subclasses call emit OpenMe() themselves where their order requires).
class DrawnControl : public QWidget {
    Q_OBJECT
public:
    explicit DrawnControl(QWidget* parent = nullptr);
    ~DrawnControl() override;

    // Asks the framework to repaint the whole control. erase clears the off-screen
    // picture before the next paint even when auto-clear is off.
    virtual void reDraw(bool erase = false);

    // left, top, width, height, in that order.
    void setBounds(int left, int top, int width, int height);

    // The off-screen picture, resized (and refilled) to the control's size when needed.
    QImage& image();
    void setAutoClear(bool on) { m_autoClear = on; }
    bool autoClear() const { return m_autoClear; }

    // A new 32-bit picture of the given size, filled with fill (transparent by default).
    static QImage newPicture(int width, int height, const QColor& fill = Qt::transparent);

    // Runs the open step once. Safe to call again.
    void runOpen();
    bool isOpened() const { return m_opened; }

    // Whether a claimed press is under way.
    bool pressClaimed() const { return m_pressClaimed; }

    // State of the mouse or wheel event being handled.
    Qt::KeyboardModifiers eventModifiers() const { return m_mods; }
    Qt::MouseButton eventButton() const { return m_button; }
    QPoint eventGlobalPos() const { return m_global; }
    // The press is a contextual click (toolkit::isContextualClick).
    bool isContextualClick() const;

    // Test entry points: deliver events exactly as the framework would, in control
    // coordinates, without a window system.
    bool simulatePress(int x, int y, Qt::MouseButton button = Qt::LeftButton,
                       Qt::KeyboardModifiers mods = Qt::NoModifier);
    void simulateMove(int x, int y, Qt::MouseButtons buttons = Qt::LeftButton);
    void simulateRelease(int x, int y, Qt::MouseButton button = Qt::LeftButton);
    bool simulateWheel(int x, int y, int deltaX, int deltaY);

signals:
    void OpenMe();

protected:
    // Ends a claimed press without a release, for a gesture that the framework
    // finished elsewhere (a drag and drop swallows the release).
    void endPress() { m_pressClaimed = false; }

    // Subclass hooks; the defaults do nothing and claim nothing.
    virtual void openMe() { emit OpenMe(); }
    virtual void paintMe(QPainter& g) { (void)g; }
    virtual bool mouseDownAt(int x, int y) { (void)x; (void)y; return false; }
    virtual void mouseDragAt(int x, int y) { (void)x; (void)y; }
    virtual void mouseUpAt(int x, int y) { (void)x; (void)y; }
    virtual void mouseMoveAt(int x, int y) { (void)x; (void)y; }
    virtual bool mouseWheelAt(int x, int y, int deltaX, int deltaY) {
        (void)x; (void)y; (void)deltaX; (void)deltaY; return false;
    }
    // A claimed press ended without its release: drop any drag state, commit nothing.
    virtual void pressLost() {}

    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    bool event(QEvent* e) override;

private:
    bool doPress(int x, int y, Qt::MouseButton b, Qt::KeyboardModifiers m, QPoint global);
    void doMove(int x, int y, Qt::MouseButtons buttons, Qt::KeyboardModifiers m, QPoint global);
    void doRelease(int x, int y, Qt::MouseButton b, Qt::KeyboardModifiers m, QPoint global);
    void dropPress();

    QImage m_image;
    bool m_autoClear = true;
    bool m_eraseNext = false;
    bool m_opened = false;
    bool m_pressClaimed = false;
    Qt::KeyboardModifiers m_mods;
    Qt::MouseButton m_button = Qt::NoButton;
    QPoint m_global;
    int m_wheelRestX = 0;
    int m_wheelRestY = 0;
};

// Whether a press opens a context menu: the right button, and on macOS a left press
// with the physical Control key, which Qt reports there as Meta. Ctrl (Linux, Windows)
// and Command (macOS) both arrive as ControlModifier and add to a selection instead.
bool isContextualClick(Qt::MouseButton button, Qt::KeyboardModifiers modifiers);

// Runs the open step of every drawn control below root (deepest first, so children
// open before their parents), then of root itself when it is a drawn control.
// Windows call it before they show and before their own open work.
void openTree(QWidget* root);

}  // namespace toolkit
