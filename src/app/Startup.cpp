#include "app/Startup.h"

#include "app/AppWiring.h"
#include "core/Orv_FileTypes.h"
#include "core/win/App.h"
#include "core/win/MenuBarApp.h"
#include "editor/win/EditX.h"
#include "platform/AppPaths.h"
#include "platform/FolderLock.h"
#include "platform/HelperThreads.h"
#include "platform/TermSignals.h"
#include "ui/toolkit/Pictures.h"
#include "ui/toolkit/Seams.h"

#include <QDir>
#include <QPointer>
#include <cstdio>

namespace Startup {
namespace {

// The kept files belong to this run alone from here on. Taken before anything reads
// them, so that nothing is read here and written back over another editor's saves.
// Held by the application object: let go as it goes, after the quit's last write.
bool takeFolder(App& app) {
    auto* lock = new FolderLock(AppPaths::appFolder(), &app);
    switch (lock->take()) {
    case FolderLock::Outcome::Held: return true;
    case FolderLock::Outcome::NotLocked:
        // Most likely nothing can be saved there either (a folder that can't be
        // written): the run goes on, and its saves report what fails.
        std::fprintf(stderr, "da1editor: could not make %s: another editor on these files would go unnoticed\n",
                     qPrintable(lock->path()));
        return true;
    case FolderLock::Outcome::InUse: break;
    }
    const QString text = QStringLiteral("The DA-1 Editor is already running on the files in %1 (%2).\n"
                                        "This one closes without changing them.")
                             .arg(QDir::toNativeSeparators(AppPaths::appFolder()), lock->holder());
    std::fprintf(stderr, "da1editor: %s\n", qPrintable(QString(text).replace('\n', ' ')));
    std::fflush(stderr);
    if (!toolkit::unattended()) App::ShowWarning(text);
    delete lock;
    return false;
}

}  // namespace

EditX* open(App& app) {
    if (!takeFolder(app)) return nullptr;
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

void prepare() {
    TermSignals::ignoreBrokenPipes();
    Orv_FileTypes::_Initialize();
}

int run(int argc, char** argv) {
    prepare();
    App app(argc, argv);
    EditX* window = open(app);
    if (!window) return kFolderInUse;
    window->show();
    return app.exec();
}

}  // namespace Startup
