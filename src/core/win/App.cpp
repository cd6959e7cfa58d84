#include "core/win/App.h"

#include "core/win/AppWiring.h"

#include <QCursor>
#include <QMenu>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <cstdio>
#include <exception>

#include "core/AppModel.h"
#include "core/Declaration_Module.h"
#include "core/Orv_FileTypes.h"
#include "core/win/KnobFilm.h"
#include "core/win/MenuBarApp.h"
#include "editor/EditX.h"

std::function<void(const QString&)> App::ShowWarning = [](const QString& text) {
    QMessageBox::warning(nullptr, QStringLiteral("DA-1 Editor"), text);
};

namespace {

App* g_app = nullptr;

// Pop-up menus of the model open here, at the mouse pointer.
int popUpAtPointer(const std::vector<Declaration_Module::MenuItem>& items) {
    QMenu menu;
    for (const auto& item : items) menu.addAction(item.text)->setData(item.tag);
    QAction* chosen = menu.exec(QCursor::pos());
    return chosen ? chosen->data().toInt() : -1;
}

}  // namespace

App::App(int& argc, char** argv) : QApplication(argc, argv) {
    g_app = this;
    setApplicationName(QStringLiteral("DA-1 Editor"));
    setApplicationVersion(QStringLiteral("1.9.0"));
    setOrganizationName(QStringLiteral("Vorn Editor"));
    if (!Declaration_Module::PopupMenuHook) Declaration_Module::PopupMenuHook = popUpAtPointer;
    AppModel::Hooks& h = AppModel::hooks();
    // Cut once the window is up (a knob painted earlier cuts it itself).
    if (!h.loadKnobFilm)
        h.loadKnobFilm = [] {
            auto cut = [] {
                if (Additions_Module::KnobFilmImage.isNull()) KnobFilm::Load();
            };
            if (App* app = App::instance())
                app->afterFirstShow(cut);
            else
                cut();
        };
    AppWiring::install();
    connect(this, &QCoreApplication::aboutToQuit, this, [this] { Event_Close(); });
}

App::~App() {
    if (g_app == this) g_app = nullptr;
}

App* App::instance() { return g_app; }

bool App::notify(QObject* receiver, QEvent* event) {
    return guarded([&] { return QApplication::notify(receiver, event); });
}

bool App::guarded(const std::function<bool()>& deliver) {
    try {
        return deliver();
    } catch (const std::exception& e) {
        Event_UnhandledException(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        Event_UnhandledException(QStringLiteral("unknown error"));
    }
    return false;
}

bool App::Event_UnhandledException(const QString& what) {
    std::fprintf(stderr, "da1editor: unhandled error: %s\n", qPrintable(what));
    return true;
}

void App::Event_Open() {
    const QStringList failures = AppModel::Event_Open();
    // Kept for the record of the original layout; nothing reads it.
    if (QScreen* s = primaryScreen()) Declaration_Module::LRES = s->availableGeometry().width() < 1150;
    (void)failures;  // each failure was printed by its step
}

void App::Event_Close() {
    if (m_closed) return;
    m_closed = true;
    const QStringList failures = AppModel::Event_Close();
    if (!failures.isEmpty())
        ShowWarning(QStringLiteral("Some data could not be saved at exit:\n") + failures.join('\n'));
}

bool App::_VoiceMenu_Action() {
    EditX* w = EditX::instance();
    w->show();
    w->raise();
    w->activateWindow();
    return true;
}

bool App::is_DoubleClick(int64_t x, int64_t y) { return AppModel::is_DoubleClick(x, y); }

int App::run(int argc, char** argv) {
    Orv_FileTypes::_Initialize();
    App app(argc, argv);
    app.startUp();
    return app.exec();
}

void App::startUp() {
    MenuBarApp::instance();
    Event_Open();
    EditX* w = EditX::instance();
    // Watched from before it is shown, so the first exposure is never missed; the
    // window's own watch (which builds its pages) comes after, and runs first.
    w->createWinId();
    if (QWindow* handle = w->windowHandle())
        handle->installEventFilter(this);
    else
        QTimer::singleShot(0, this, [this] { runAfterFirstShow(); });
    w->show();
}

void App::afterFirstShow(std::function<void()> work) {
    if (!work) return;
    if (m_shown)
        work();
    else
        m_afterFirstShow.push_back(std::move(work));
}

bool App::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Expose) {
        auto* window = qobject_cast<QWindow*>(watched);
        if (window && window->isExposed()) {
            watched->removeEventFilter(this);
            // After the pages, which the window builds from the same moment on.
            QTimer::singleShot(0, this, [this] { runAfterFirstShow(); });
        }
    }
    return QApplication::eventFilter(watched, event);
}

void App::runAfterFirstShow() {
    if (m_shown) return;
    m_shown = true;
    const auto work = std::move(m_afterFirstShow);
    m_afterFirstShow.clear();
    for (const auto& w : work) guarded([&] {
        w();
        return true;
    });
}
