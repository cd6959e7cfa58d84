/*
 * Picks list cell colours by appearance: dark gives fixed colours to columns 0 and 3 only and
 * ignores selection; light turns the selected row black and colours columns 0 to 2, column 0 by
 * list kind.
 */
#include "core/Additions_Module.h"

namespace Additions_Module {

bool cellBackFilled(bool dark) { return !dark; }

std::optional<uint32_t> cellTextColour(ListKind list, bool dark, int64_t row, int64_t selectedRow, int64_t column) {
    if (dark) {
        if (column == 0) return 0xB58B0F;
        if (column == 3) return 0x6098D7;
        return std::nullopt;
    }
    if (row == selectedRow) return 0x000000;
    switch (column) {
        case 0:
            return list == ListKind::Lib ? 0xD3A412 : list == ListKind::Kid ? 0x8BBEF1 : 0xFCD381;
        case 1: return 0xFFFFFF;
        case 2: return 0x6098D7;
        default: return std::nullopt;
    }
}

}  // namespace Additions_Module
