#pragma once

namespace toolkit {

// Qt's own push buttons, check boxes, scroll bars and sliders hold a press until its
// release, and do not notice when that release never comes: a modal window opened over
// them, or their window was hidden, mid-press. A button then stays drawn down and a
// late release over it clicks; a scroll bar arrow keeps repeating and scrolls its view
// to the end on its own. With this installed such a press ends as a drawn control's
// does (see DrawnControl::pressLost): a button comes up without a click, a scroll bar
// or slider stops as on its release. Installed once on the application; safe to call
// again.
void endLostPressesOfQtControls();

}  // namespace toolkit
