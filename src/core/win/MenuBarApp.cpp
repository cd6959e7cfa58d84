/*
 * Creates the shared menu bar on the first call to instance(), and again if it has been deleted,
 * because the QPointer then reads null. Its Edit > Voice item calls App's voice action when an App
 * exists.
 */
#include "core/win/MenuBarApp.h"

#include <QPointer>

#include "core/win/App.h"

MenuBarApp* MenuBarApp::instance() {
    static QPointer<MenuBarApp> bar;
    if (!bar) bar = new MenuBarApp;
    return bar;
}

MenuBarApp::MenuBarApp() : QMenuBar(nullptr) { Untitled0(); }

void MenuBarApp::Untitled0() {
    QMenu* edit = addMenu(QStringLiteral("Edit"));
    edit->setObjectName(QStringLiteral("EditMenu"));
    m_voice = edit->addAction(QStringLiteral("Voice"));
    m_voice->setObjectName(QStringLiteral("VoiceMenu"));
    connect(m_voice, &QAction::triggered, this, [] {
        if (App* app = App::instance()) app->_VoiceMenu_Action();
    });
}
