#pragma once
#include <cstdint>
#include <optional>

// Colours shared by the librarian's and the sound mutator's lists, in the light and
// the dark appearance. The painters in core/win apply them.
namespace Additions_Module {

enum class ListKind { Lib, Kid, Top };

// Whether the cell background is filled black (light appearance only).
bool cellBackFilled(bool dark);
// Text colour of a cell as 0xRRGGBB, or nullopt when the list keeps its own colour.
std::optional<uint32_t> cellTextColour(ListKind list, bool dark, int64_t row, int64_t selectedRow, int64_t column);

}  // namespace Additions_Module
