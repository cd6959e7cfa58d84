#pragma once

class QPushButton;
class QWidget;

namespace toolkit {

// What the Escape key does in a window.
enum class EscapeKey {
    Closes,       // as Qt's dialogs do (a plain window ignores it anyway)
    DoesNothing,  // an answer button, or the close box where there is one, is the only way out
};

// Return, Enter and Escape, one way for every window. Return and Enter press
// `defaultButton` (when it shows and is enabled) whatever has the focus, another push
// button included, and no push button becomes the default by taking the focus (Qt's
// auto-default in dialogs). Only a key going down in this window presses it: the
// repeats of a held key press nothing, in this window or in one that opened meanwhile. Controls that take Return for themselves keep it: a text
// area's line break, a name edited in a list's cell (Return ends the edit and presses
// nothing). A null default button makes Return press nothing. Escape acts as `escape`
// says; a close box and reject() are left alone. Call once, when the window's buttons
// and lists exist.
void setWindowKeys(QWidget& window, QPushButton* defaultButton, EscapeKey escape = EscapeKey::Closes);

// Follows Return and Enter through the whole application, so that a window knows a key
// that went down in it from one held since before it opened. A Return or Enter that the
// window system gives to a window of ours that has closed since, or that a modal window
// blocks (while the keyboard is on its way to a window just opened), goes to the modal
// window in front: a quick second tap answers the question the first one opened.
// Start-up calls it before any window opens; setWindowKeys calls it too. Once per
// application object.
void followReturnKey();

}  // namespace toolkit
