#pragma once
#include <QString>
#include <vector>

#include "ui/menus/MenuDispatcher.h"

class QAction;
class QMainWindow;
class QMenuBar;
class QWidget;

// The two windows' menu bars, each with the window's dispatcher.
namespace MenuBars {

// Gives the editor window its bar and a dispatcher holding the editor's commands.
// With DA1_DEBUG set (not empty, not "0") the bar ends with the developers' "Debug" menu.
QMenuBar* installEditorBar(QMainWindow* window);

// Gives the librarian window its bar and a dispatcher holding the window's handlers.
QMenuBar* installLibrarianBar(QMainWindow* window, const std::vector<menus::Dispatcher::Entry>& handlers);

// The window's dispatcher (null before its bar is installed); a page adds its own
// table here (Dispatcher::addPageTable).
menus::Dispatcher* dispatcherOf(QWidget* window);

// An item of the window's bar by name (and index for item arrays), e.g. "EditUndo".
QAction* item(QWidget* window, const QString& name, int index = -1);

// Gives an item of the window's bar a text of the running program (a program's name in
// "Restore ...", a bank's name), shown exactly as it is.
void setItemText(QWidget* window, const QString& name, const QString& text);

// True when the developers' menu is wanted (DA1_DEBUG set, not empty, not "0").
bool debugMenuWanted();

}  // namespace MenuBars
