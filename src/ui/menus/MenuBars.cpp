/*
 * Installs the menu bars of the editor and librarian windows. Each install first replaces the
 * window's dispatcher with a fresh one named menuDispatcher and fills it with handlers. It then
 * builds the bar from row tables against that dispatcher and sets the bar, first detaching any
 * shown bar the window does not own. dispatcherOf finds the dispatcher by that name, and item and
 * setItemText look up the bar's actions by object name.
 */
#include "ui/menus/MenuBars.h"

#include <QAction>
#include <QLayout>
#include <QMainWindow>
#include <QMenuBar>

#include "editor/EditorCommands.h"
#include "editor/ToolWindows.h"
#include "ui/menus/MenuBuilder.h"
#include "ui/menus/MenuTables.h"
#include "ui/toolkit/Seams.h"

namespace MenuBars {
namespace {

constexpr menus::Kind kPlainItem = menus::Kind::Plain;

// The developers' windows; only with DA1_DEBUG.
// clang-format off
constexpr menus::Row kDebugMenuRows[] = {
    {"DebugMenu", "Debug", "", kPlainItem, "", -1},
    {"Debug_Window", "Debug Log", "", kPlainItem, "DebugMenu", -1},
    {"Debug_Seq_Data", "Program Bytes", "", kPlainItem, "DebugMenu", -1},
    {"SequencerNoteList", "Sequencer Note List", "", kPlainItem, "DebugMenu", -1},
};
// clang-format on

menus::Dispatcher* freshDispatcher(QMainWindow* window) {
    if (menus::Dispatcher* old = dispatcherOf(window)) {
        // The old dispatcher loses its name at once, because deleteLater keeps it alive for a
        // while and findChild would still return it.
        old->setObjectName(QString());
        old->deleteLater();
    }
    auto* d = new menus::Dispatcher(window);
    d->setObjectName(QStringLiteral("menuDispatcher"));
    return d;
}

void setBar(QMainWindow* window, QMenuBar* bar) {
    // A bar the window shows but does not own (the application's own) is handed back
    // instead of being deleted with the window's next bar.
    if (QLayout* l = window->layout(); l && l->menuBar() && l->menuBar()->parent() != window) {
        QWidget* old = l->menuBar();
        l->setMenuBar(nullptr);
        old->hide();
        old->setParent(nullptr);
    }
    window->setMenuBar(bar);
}

}  // namespace

bool debugMenuWanted() {
    const QByteArray v = qgetenv("DA1_DEBUG");
    // Any other value turns the menu on, for example "1".
    return !v.isEmpty() && v != "0";
}

QMenuBar* installEditorBar(QMainWindow* window) {
    menus::Dispatcher* d = freshDispatcher(window);
    // Handlers are added before build, because build sets each item's enabled state from the
    // dispatcher.
    for (const EditorCommands::Command& c : EditorCommands::table())
        d->add(QString::fromLatin1(c.name), c.run, c.available);
    std::vector<menus::Row> rows(menus::editorBar().begin(), menus::editorBar().end());
    if (debugMenuWanted()) {
        // Appended after the editor rows, so Debug is the last menu on the bar.
        rows.insert(rows.end(), std::begin(kDebugMenuRows), std::end(kDebugMenuRows));
        d->add(
            QStringLiteral("SequencerNoteList"),
            [](int) {
                EditorTools::windows->show(ToolWindows::SequencerNoteList);
                return true;
            },
            [] { return EditorTools::windows->has(ToolWindows::SequencerNoteList); });
    }
    QMenuBar* bar = menus::build(rows, d, window);
    setBar(window, bar);
    return bar;
}

QMenuBar* installLibrarianBar(QMainWindow* window, const std::vector<menus::Dispatcher::Entry>& handlers) {
    menus::Dispatcher* d = freshDispatcher(window);
    d->add(handlers);
    QMenuBar* bar = menus::build(menus::librarianBar(), d, window);
    setBar(window, bar);
    return bar;
}

menus::Dispatcher* dispatcherOf(QWidget* window) {
    // Searches direct children only, so a dispatcher deeper in the tree is never taken for the
    // window's own.
    return window ? window->findChild<menus::Dispatcher*>(QStringLiteral("menuDispatcher"), Qt::FindDirectChildrenOnly)
                  : nullptr;
}

QAction* item(QWidget* window, const QString& name, int index) {
    auto* mw = qobject_cast<QMainWindow*>(window);
    // Only a QMainWindow has a bar here; any other widget gives null.
    return mw ? menus::findItem(mw->menuBar(), name, index) : nullptr;
}

void setItemText(QWidget* window, const QString& name, const QString& text) {
    // A name that matches no item changes nothing.
    if (QAction* a = item(window, name)) a->setText(toolkit::menuItemText(text));
}

}  // namespace MenuBars
