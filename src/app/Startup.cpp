#include "app/Startup.h"

#include "app/AppWiring.h"
#include "core/Orv_FileTypes.h"
#include "core/win/App.h"
#include "core/win/MenuBarApp.h"
#include "editor/win/EditX.h"

namespace Startup {

EditX* open(App& app) {
    AppWiring::install();
    MenuBarApp::instance();
    app.Event_Open();
    EditX* window = EditX::instance();
    AppWiring::attachEditor(window);
    return window;
}

int run(int argc, char** argv) {
    Orv_FileTypes::_Initialize();
    App app(argc, argv);
    open(app)->show();
    return app.exec();
}

}  // namespace Startup
