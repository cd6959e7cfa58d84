#pragma once
#include <QWidget>

// A side strip of the editor window, 20 wide and as tall as the window: the left one
// (woodType 0) at the window's left edge, the right one (1) at its right edge.
class Wood_Class : public QWidget {
    Q_OBJECT
public:
    explicit Wood_Class(QWidget* parent = nullptr);
    int woodType = 0;
    // Places the strip for a window of the given size.
    void ScaleMe(int windowWidth, int windowHeight);

protected:
    void paintEvent(QPaintEvent* event) override;
};
