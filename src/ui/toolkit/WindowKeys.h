#pragma once

class QPushButton;
class QWidget;

namespace toolkit {

// Return and Enter in a window, one way for every window: they press `defaultButton`
// (when it shows and is enabled) whatever has the focus, another push button included,
// and no push button becomes the default by taking the focus (Qt's auto-default in
// dialogs). Controls that take Return for themselves keep it: a text area's line break,
// a name edited in a list's cell (Return ends the edit and presses nothing). A null
// default button makes Return press nothing. Call once, when the window's buttons and
// lists exist.
void setWindowKeys(QWidget& window, QPushButton* defaultButton);

}  // namespace toolkit
