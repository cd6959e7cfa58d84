#pragma once

class QWidget;

namespace toolkit {

// Keeps a modal window within the user's reach. Some window managers offer to minimise
// a modal window whatever its hints say, and the windows it blocks then answer no key
// or click, with nothing on screen to bring it back (on X a click on a blocked window
// reaches the program not at all). So a modal window minimised while a window it blocks
// still shows comes back at once, and a blocked window that is activated or restored
// from the taskbar brings it back too: shown, raised and active.
// Installed once on the application; safe to call again.
void keepModalWindowsInReach();

// Keeps every window of the editor on its screen when it first shows: whoever placed
// it (the editor, or the window manager at its default place), a window whose frame
// reaches beyond the screen's available area is moved inside it; one larger than the
// area keeps its top left corner, with its title bar, in view. Installed once on the
// application; safe to call again.
void keepNewWindowsOnScreen();

// Keeps the focus on what the user sees: every shown control that lies wholly outside
// its window's area (kept there, never seen) takes no focus, so Tab passes it by and
// no key can change it. Called once the window has placed its controls for good;
// controls hidden then are left as they are.
void noFocusOutside(QWidget* window);

}  // namespace toolkit
