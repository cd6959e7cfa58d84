#pragma once
#include <QKeySequence>
#include <QString>
#include <span>

#include "ui/menus/MenuTables.h"

class QAction;
class QMenuBar;

namespace menus {

class Dispatcher;

// "Cmd" is the Ctrl key, "Control" the Meta key, "Option" the Alt key.
QKeySequence shortcutOf(const char* notation);

// Builds a bar from its rows: a top-level row or a row with children of its own becomes
// a QMenu, any other row an action (a row whose only children have empty text is an
// action as well); rows with empty text are left out. objectName is the row's name and
// data() its index (array items only). Choosing an item or typing its shortcut runs
// dispatcher's handler of its name; items without an available handler are disabled,
// checked again each time a menu opens, the window (parent) becomes active or a key
// is typed into it. The window holds the items as well, so their shortcuts keep
// working while the bar is hidden.
QMenuBar* build(std::span<const Row> rows, Dispatcher* dispatcher, QWidget* parent = nullptr);

// Enables each item of the bar exactly when its dispatcher has an available handler.
void refreshEnabled(QMenuBar* bar);

// The item of that name anywhere in the bar (and of that index for an item array);
// a submenu is found by its menuAction(). Null when there is none.
QAction* findItem(QMenuBar* bar, const QString& name, int index = -1);

}  // namespace menus
