#pragma once
// Pop-up menus as plain data, and the one seam through which they are shown.
#include <QPoint>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>
#include "platform/Seam.h"

// An item that can be chosen has a text and a tag; a submenu has a text, no tag
// and children; the root has neither text nor tag and is never shown itself.
struct MenuItem {
    QString Text;
    std::optional<int64_t> Tag;
    std::vector<MenuItem> Children;

    static MenuItem item(const QString& text, int64_t tag) { return MenuItem{text, tag, {}}; }
    static MenuItem submenu(const QString& title) { return MenuItem{title, std::nullopt, {}}; }
};

namespace ParamMenu {

// Shows the root's children at a screen position and answers the chosen item's
// tag, or nothing when the menu is closed without a choice.
using Chooser = std::function<std::optional<int64_t>(const MenuItem& root, QPoint at)>;
// The mouse pointer's position on screen.
using PointerPos = std::function<QPoint()>;

extern Seam<std::optional<int64_t>(const MenuItem& root, QPoint at)> ChooserHook;
extern Seam<QPoint()> PointerHook;

// Pops the root up at the pointer moved left by xOffset; -1 when nothing is
// chosen or no chooser is installed.
int64_t popUp(const MenuItem& root, int64_t xOffset);

}  // namespace ParamMenu
