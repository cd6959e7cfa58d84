#pragma once

class QKeyEvent;

namespace toolkit {

// Hands a key-down's text to the computer-keyboard piano, unless a text field has
// the keyboard focus (typing a name plays nothing). True when it was handed on.
// Every window that plays the piano from its keys calls this from its key handler.
bool keyToPiano(const QKeyEvent* e);

}  // namespace toolkit
