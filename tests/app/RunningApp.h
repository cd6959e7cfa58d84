#pragma once
#include <QElapsedTimer>

#include "app/Startup.h"
#include "banks/library/LibraryStore.h"
#include "core/win/App.h"
#include "editor/win/EditACon.h"
#include "editor/win/EditX.h"
#include "midi/MIDI_OSX_Module.h"
#include "platform/midi/LoopbackMidi.h"
#include "stores/Phantom_Module.h"
#include "stores/QSnapShots.h"
#include "templates/Seq_Module.h"

namespace apptest {

// The program as main() starts it, offscreen and on the loopback MIDI system: the
// application object, the start-up wiring and steps, the editor window (not shown).
struct Arguments {
    int argc = 1;
    char name[10] = "da1editor";
    char* argv[2] = {name, nullptr};
    Arguments() {
        MIDI_OSX_Module::SetPlatform(LoopbackMidi::createCoreMidiClient);  // no MIDI system here
        Startup::prepare();
        // The stores a program starts with empty, whatever an earlier one in this
        // process put there: each start reads them from its own files.
        PROG_Lib_Module::Clear();
        Phantom_Module::Clear();
        QSnapShots::Clear();
        Seq_Module::Clear();
    }
    ~Arguments() { MIDI_OSX_Module::SetPlatform(nullptr); }
};

struct RunningApp : Arguments {
    App app{argc, argv};
    EditX* window = Startup::open(app);
    // The window goes with its program: the next one opens a new window, through the
    // whole start-up again.
    ~RunningApp() { delete window; }

    // Shows the editor window and waits until the start-up work after the first frame
    // is done (MIDI opens after the bank files are read, once the window is up).
    bool showUpToPages() {
        window->show();
        QElapsedTimer t;
        t.start();
        while (app.startUpPending() && t.elapsed() < 30000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QCoreApplication::processEvents();
        return !app.startUpPending() && window->EdP()->voicePage() != nullptr;
    }
};

}  // namespace apptest
