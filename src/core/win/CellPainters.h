#pragma once
#include <QPainter>
#include <cstdint>

// Cell painters of the librarian's and the sound mutator's lists: the list paints
// the selection and the text itself, in the pen colour set here.
namespace Additions_Module {

// Whether the platform currently shows the dark appearance.
bool isDarkAppearance();

void Lib_CellBack(QPainter& g, int width, int height);
void Lib_CellText(QPainter& g, int64_t row, int64_t selectedRow, int64_t column);
void Kid_CellText(QPainter& g, int64_t row, int64_t selectedRow, int64_t column);
void Top_CellText(QPainter& g, int64_t row, int64_t selectedRow, int64_t column);

}  // namespace Additions_Module
