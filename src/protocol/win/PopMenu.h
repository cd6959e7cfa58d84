#pragma once
#include <QStringList>

namespace Program_Module {

// Pops up a menu of the texts ("-" a separator, "" skipped) at a screen position and
// returns the position in items of the chosen entry, or -1 when dismissed.
int PopMenu(const QStringList& items, int x, int y);

}  // namespace Program_Module
