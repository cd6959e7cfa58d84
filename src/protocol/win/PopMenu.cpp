/*
 * Shows a pop-up menu built from a list of texts and maps the chosen entry back to its index in
 * that list.
 */
#include "protocol/win/PopMenu.h"

#include "ui/toolkit/Seams.h"

namespace Program_Module {

int PopMenu(const QStringList& items, int x, int y) {
    QList<toolkit::MenuEntry> entries;
    for (int i = 0; i < items.size(); ++i) {
        if (items[i].isEmpty()) continue;
        toolkit::MenuEntry e;
        e.text = items[i];
        // Tags are the index plus 1, so 0 marks separators and no choice; with {"A","","-","B"},
        // choosing B returns 3.
        e.tag = items[i] == QLatin1String("-") ? 0 : i + 1;
        entries.append(e);
    }
    const std::optional<int> chosen = toolkit::popUpMenu(entries, QPoint(x, y));
    return chosen && *chosen > 0 ? *chosen - 1 : -1;
}

}  // namespace Program_Module
