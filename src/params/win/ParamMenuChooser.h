#pragma once
#include <QMenu>

#include "params/ParamMenu.h"

// The pop-up that shows value menus on screen (a QMenu), installed as
// ParamMenu's chooser and pointer at start-up.
namespace ParamMenuChooser {

// Fills a QMenu with the root's children; chosen actions carry the tag as data.
void fill(QMenu& menu, const MenuItem& root);

// Tag of a chosen action, nothing for no action.
std::optional<int64_t> tagOf(const QAction* chosen);

// Sets ParamMenu::ChooserHook and ParamMenu::PointerHook.
void install();

}  // namespace ParamMenuChooser
