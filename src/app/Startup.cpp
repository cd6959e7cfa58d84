#include "app/Startup.h"

#include "app/AppWiring.h"
#include "core/Orv_FileTypes.h"
#include "core/win/App.h"
#include "core/win/MenuBarApp.h"
#include "editor/win/EditX.h"
#include "platform/TermSignals.h"
#include "ui/toolkit/Seams.h"

#include <QPointer>

namespace Startup {

EditX* open(App& app) {
    AppWiring::install();
    MenuBarApp::instance();
    app.Event_Open();
    EditX* window = EditX::instance();
    AppWiring::attachEditor(window);
    // Logout, kill and Ctrl+C save like an answered Quit, without asking: nobody may be
    // there to answer, so no box waits from then on and what fails goes to stderr.
    TermSignals::install([w = QPointer<EditX>(window)] {
        toolkit::setUnattended(true);
        if (w) w->quitWithoutAsking();
        else QCoreApplication::quit();
    });
    return window;
}

int run(int argc, char** argv) {
    Orv_FileTypes::_Initialize();
    App app(argc, argv);
    open(app)->show();
    return app.exec();
}

}  // namespace Startup
