#pragma once
#include <QString>

#include "platform/Seam.h"

// What the menu commands and command codes ask of the editor window. The window
// implements it; src/app installs it in `EditorWindow::ops`. Unset, every call does
// nothing and the queries answer "voice page" defaults, so menu code needs no checks.
class EditorWindowOps {
public:
    virtual ~EditorWindowOps() = default;

    // The page switch: 1 banks, 2 voice, 3 morpher, 4 generator, 5 sequencer,
    // 6 global (EditorPages::Code). Asking for the page shown changes nothing.
    virtual void showPage(int displayType) {}
    // The code of the page shown (0 before the first page).
    virtual int shownPage() const { return 0; }
    // True while the bank page shows (Copy, Paste and Rename act on the bank slot then).
    virtual bool bankPageShown() const { return false; }
    // The voice page's view 0-20 (makes the voice page current first).
    virtual void arrangeVoice(int view) {}

    // Undo and redo on the history of the page shown (nothing on other pages).
    virtual void undo() {}
    virtual void redo() {}

    // Full screen on/off; the menu bar shows exactly when not in full screen.
    virtual void toggleFullScreen() {}
    // Leaves full screen (the Esc key).
    virtual void escape() {}
    // A close request: asks "Are you sure you want to exit?" unless already answered.
    virtual void quit() {}

    // A typed key's text to the computer-keyboard piano (empty text is ignored).
    virtual void playKeyText(const QString& text) {}
    // Arms the edit-buffer request: one request 100 ms after the last arming.
    virtual void requestEditBufferSoon() {}
};

namespace EditorWindow {
extern Seam<EditorWindowOps*> ops;
}
