#include "app/Startup.h"

#include "app/AppWiring.h"
#include "core/AppModel.h"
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
#include <QFileInfo>
#include <QPointer>
#include <cstdio>

namespace Startup {
namespace {

void tell(const QString& text) {
    std::fprintf(stderr, "da1editor: %s\n", qPrintable(QString(text).replace('\n', ' ')));
    std::fflush(stderr);
    if (!toolkit::unattended()) App::ShowWarning(text);
}

// Takes one folder of kept files for this run: false when another editor holds it
// (the user was told). Where no lock can be had the run goes on, and the user is told
// that another editor there would go unnoticed.
bool takeOne(App& app, const QString& folder) {
    auto* lock = new FolderLock(folder, &app);
    const QString where = QDir::toNativeSeparators(folder);
    switch (lock->take()) {
    case FolderLock::Outcome::Held: return true;
    case FolderLock::Outcome::NotLocked:
        tell(QStringLiteral("The files in %1 could not be locked for this editor (%2).\n"
                            "Another DA-1 Editor started on them would go unnoticed, and the one that quits last "
                            "would write over what the other saved.")
                 .arg(where, lock->why()));
        return true;
    case FolderLock::Outcome::InUse: break;
    }
    // Nothing was read or written: a logout while the box waits ends this one as the
    // answer does.
    TermSignals::endAtOnce(kFolderInUse);
    tell(QStringLiteral("The DA-1 Editor is already running on the files in %1 (%2).\n"
                        "This one closes without changing them.")
             .arg(where, lock->holder()));
    TermSignals::endAtOnce(-1);
    delete lock;
    return false;
}

// The kept files belong to this run alone from here on: those of the application
// folder, and the generator and pad records, which lie apart from them in the user's
// configuration folder, shared by editors run from different folders. Taken before
// anything reads them, so that nothing is read here and written back over another
// editor's saves. Held by the application object, and let go right after the quit's
// last write (or as the object goes).
bool takeFolder(App& app) {
    const QString folder = AppPaths::appFolder();
    if (!takeOne(app, folder)) return false;
    const QString records = AppModel::path_Preferences();
    QDir().mkpath(records);  // one that can't be made can't be locked either: the user is told
    if (QFileInfo(records).canonicalFilePath() == QFileInfo(folder).canonicalFilePath()) return true;
    return takeOne(app, records);
}

}  // namespace

EditX* open(App& app) {
    if (!takeFolder(app)) return nullptr;
    AppWiring::install();
    // The quit lets go of them once its last file is written, before MIDI closes.
    AppModel::hooks().releaseFolders = [a = QPointer<App>(&app)] {
        if (!a) return;
        for (QObject* child : a->children())
            if (auto* lock = dynamic_cast<FolderLock*>(child)) lock->release();
    };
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
