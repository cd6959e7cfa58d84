#include "core/win/App.h"

#include <QMessageBox>
#include <QScreen>
#include <cstdio>
#include <exception>

#include "core/AppModel.h"
#include "core/Declaration_Module.h"

Seam<void(const QString&)> App::ShowWarning{"App::ShowWarning", [](const QString& text) {
                                                 QMessageBox::warning(nullptr, QStringLiteral("DA-1 Editor"), text);
                                             }};
Seam<void()> App::ShowEditor{"App::ShowEditor"};

namespace {
App* g_app = nullptr;
}  // namespace

App::App(int& argc, char** argv) : QApplication(argc, argv) {
    g_app = this;
    setApplicationName(QStringLiteral("DA-1 Editor"));
    setApplicationVersion(QStringLiteral("1.9.0"));
    setOrganizationName(QStringLiteral("Vorn Editor"));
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
    ShowEditor();
    return true;
}

bool App::is_DoubleClick(int64_t x, int64_t y) { return AppModel::is_DoubleClick(x, y); }
