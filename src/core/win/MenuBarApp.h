#pragma once
#include <QMenuBar>

// The application's own menu bar: menu "Edit" with the item "Voice", which brings
// the editor window back. The editor window shows it until it has a menu bar of its own.
class MenuBarApp : public QMenuBar {
    Q_OBJECT
public:
    static MenuBarApp* instance();   // created on first use
    QAction* voiceItem() const { return m_voice; }

private:
    MenuBarApp();
    void Untitled0();
    QAction* m_voice = nullptr;
};
