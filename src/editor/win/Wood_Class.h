#pragma once
#include <QWidget>

class EditACon;
class LscrollClass;

// A side strip of the editor window, 20 wide and as tall as the window: the left one
// (woodType 0) at the window's left edge, the right one (1) at its right edge. The
// right one carries a scroller, shown while the pointer is over it on the voice page,
// that scrolls the voice page's rows up in 98-pixel steps.
class Wood_Class : public QWidget {
    Q_OBJECT
public:
    explicit Wood_Class(QWidget* parent = nullptr);
    int woodType = 0;
    LscrollClass* LS() const { return m_ls; }
    // The voice page it scrolls, and the strip whose scroller holds the offset.
    void setVoicePage(EditACon* page) { m_voice = page; }
    void setScrollerStrip(Wood_Class* strip) { m_scrollerStrip = strip; }
    // Places the strip for a window of the given size and takes the voice page back
    // to its unscrolled rows.
    void ScaleMe(int windowWidth, int windowHeight);
    // The pointer came over the strip or left it.
    void MouseEnter();
    void MouseExit();
    // Applies the scroller's position to the voice page.
    void LS_Changed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    bool voiceShown() const;
    LscrollClass* m_ls = nullptr;
    EditACon* m_voice = nullptr;
    Wood_Class* m_scrollerStrip = nullptr;
};
