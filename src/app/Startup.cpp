#include "app/Startup.h"

#include "app/AppWiring.h"
#include "core/Orv_FileTypes.h"
#include "core/win/App.h"
#include "core/win/MenuBarApp.h"
#include "editor/win/EditX.h"
#include "platform/HelperThreads.h"
#include "platform/TermSignals.h"
#include "ui/toolkit/Pictures.h"
#include "ui/toolkit/Seams.h"

#include <QPointer>

namespace Startup {

EditX* open(App& app) {
    AppWiring::install();
    // Building the first menu bar may fork a helper process (D-Bus): no thread of ours
    // runs before it exists.
    MenuBarApp::instance();
    HelperThreads::open();
    // The pictures of the first frame and of the steps after it, in that order, drawn
    // while the window is made.
    toolkit::pictures::drawAhead({"ButtDjL", "ButtDjR", "oLEDdj", "OrvPlay_off", "side_img", "IledR11", "IledR01",
                                  "IledR21", "ParGBack", "da1_back", "FiltLED_0", "FiltLED_1", "OrvArp_off",
                                  "LabelBoxL", "LabelBoxR", "EnvBkNew", "OrvMidOff", "OrvMidOn", "kind_LR", "kind_RL",
                                  "SeqKeyImg"});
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

void prepare() { Orv_FileTypes::_Initialize(); }

int run(int argc, char** argv) {
    prepare();
    App app(argc, argv);
    open(app)->show();
    return app.exec();
}

}  // namespace Startup
