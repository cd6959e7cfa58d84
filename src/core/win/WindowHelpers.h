#pragma once
#include <QPainter>
#include <QWidget>

namespace Declaration_Module {

// Places the window centred on the available area of the main screen, or of the screen
// that shows onScreenOf when one is given, never above or left of its top left corner,
// then shows it. The window has its size already.
void CenterWithSize(QWidget* window, const QWidget* onScreenOf = nullptr);
// Tiles the 100 x 100 panel background over (0, 0) to at least (width, height).
void MakeBackGround(QPainter& g, int width, int height);
// The same over a whole 32-bit picture, copied line by line (large pictures: no painter).
void MakeBackGround(QImage& img);

}  // namespace Declaration_Module
