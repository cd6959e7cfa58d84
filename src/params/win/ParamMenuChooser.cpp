/*
 * Puts value menus on screen as a QMenu. fill mirrors a MenuItem tree: a child without a tag
 * becomes a submenu filled the same way, and a tagged child becomes an action holding its tag.
 * install points ParamMenu's hooks at that menu and at the cursor position.
 */
#include "params/win/ParamMenuChooser.h"

#include <QCursor>

namespace ParamMenuChooser {

void fill(QMenu& menu, const MenuItem& root) {
    for (const MenuItem& child : root.Children) {
        if (!child.Tag.has_value()) {
            QMenu* sub = menu.addMenu(child.Text);
            fill(*sub, child);
            continue;
        }
        QAction* action = menu.addAction(child.Text);
        action->setData(QVariant::fromValue<qint64>(*child.Tag));
    }
}

std::optional<int64_t> tagOf(const QAction* chosen) {
    if (!chosen || !chosen->data().isValid())
        return std::nullopt;
    return chosen->data().toLongLong();
}

void install() {
    ParamMenu::ChooserHook = [](const MenuItem& root, QPoint at) -> std::optional<int64_t> {
        QMenu menu;
        fill(menu, root);
        // exec blocks until the menu closes; a dismissed menu returns no action and so gives
        // nothing.
        return tagOf(menu.exec(at));
    };
    ParamMenu::PointerHook = [] { return QCursor::pos(); };
}

}  // namespace ParamMenuChooser
