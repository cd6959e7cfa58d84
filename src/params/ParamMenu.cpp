/*
 * Shows a MenuItem tree through ChooserHook near the PointerHook position and turns the result
 * into a tag or -1.
 */
#include "params/ParamMenu.h"

#include <algorithm>

namespace ParamMenu {

Seam<std::optional<int64_t>(const MenuItem&, QPoint)> ChooserHook{"ParamMenu::ChooserHook"};
Seam<QPoint()> PointerHook{"ParamMenu::PointerHook"};

int64_t popUp(const MenuItem& root, int64_t xOffset) {
    if (!ChooserHook)
        return -1;
    const QPoint pointer = PointerHook ? PointerHook() : QPoint();
    // Clamped before narrowing to int; pointer x 500 with offset 120 opens at 380.
    const QPoint at(pointer.x() - static_cast<int>(std::clamp<int64_t>(xOffset, -100000, 100000)),
                    pointer.y());
    const std::optional<int64_t> chosen = ChooserHook(root, at);
    return chosen.has_value() && *chosen >= 0 ? *chosen : -1;
}

}  // namespace ParamMenu
