#pragma once
// The windows that keep files (librarian, phantom banks, preferences, templates, X-Y
// pad) live as long as the program, and read their files only when first made: a test
// that opens them closes them again, and empties what they read, so that the next test
// in the same process makes its own and reads its own files.
#include "banks/librarian/win/MBANK.h"
#include "banks/library/LibraryStore.h"
#include "performance/win/MousePad.h"
#include "prefs/win/PrefWin.h"
#include "stores/Phantom_Module.h"
#include "stores/win/PhanSnd.h"
#include "templates/Seq_Module.h"
#include "templates/win/TemplateWindow.h"

namespace apptest {

// Made after the application object, so that the windows go before it does.
struct KeptWindowsClosedAfterwards {
    KeptWindowsClosedAfterwards() = default;
    KeptWindowsClosedAfterwards(const KeptWindowsClosedAfterwards&) = delete;
    KeptWindowsClosedAfterwards& operator=(const KeptWindowsClosedAfterwards&) = delete;
    ~KeptWindowsClosedAfterwards() {
        if (MBANK::exists()) delete MBANK::MBANK();
        delete PhanSnd::existing();
        if (PrefWin::exists()) delete PrefWin::PrefWin();
        TemplateWindows::destroyAll();
        MousePad::destroyForTests();
        PROG_Lib_Module::Clear();
        Phantom_Module::Clear();
        Seq_Module::Clear();
    }
};

}  // namespace apptest
