#pragma once
#include <span>

// The editor's two menu bars as data: one row per item, in menu order, a parent
// before its children. The builder (MenuBuilder.h) turns a table into a QMenuBar.
namespace menus {

enum class Kind {
    Plain,        // an ordinary item
    Application,  // may sit in the application's own menu on some platforms
    Quit,         // the platform's quit command
};

struct Row {
    const char* name;      // the handler is bound by it (case-insensitive); objectName
    const char* text;      // "-" is a separator; "" is left out of the bar
    const char* shortcut;  // "Cmd+Shift+Option+L" notation; "" for none
    Kind kind;
    const char* parent;    // name of the parent item; "" for a top-level item
    int index;             // position in an item array (data()); -1 for none
};

// The editor window's bar: 11 top-level items, 114 items, 88 names.
std::span<const Row> editorBar();
// The librarian window's bar: 8 top-level items, 81 items, 77 names.
std::span<const Row> librarianBar();

}  // namespace menus
