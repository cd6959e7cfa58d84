#pragma once
#include "platform/Seam.h"

// The single windows of other subsystems that the editor's commands show. The
// start-up wiring installs them; a window not there yet answers false to has(), and
// the menu items that show it are disabled.
class ToolWindows {
public:
    enum Tool {
        About,
        Preferences,
        WriteProgram,      // the write dialog for the edit buffer
        RenameEditBuffer,  // the rename dialog for the edit buffer (kind "ED")
        Piano,             // centred the first time, then where the user left it
        XYPad,             // centred the first time, then where the user left it
        PatchMaker,
        SequencerTemplates,
        ArpTemplates,
        FilterTemplates,
        Librarian,
        Snapshots,
        PhantomBanks,
        OnlineHelp,  // the maker's help page in the web browser
        DebugLog,
        ProgramBytes,  // the edit buffer's bytes
        SequencerNoteList,
        OSUpdate,    // sends an operating-system update file to the instrument
        AboutModal,  // the About window, modal (from the librarian)
    };
    virtual ~ToolWindows() = default;
    virtual bool has(Tool) const { return false; }
    virtual void show(Tool) {}
};

namespace EditorTools {
extern Seam<ToolWindows*> windows;
}
