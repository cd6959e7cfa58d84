/*
 * Paints list cells in colours chosen by the appearance. Dark or light is read from the palette's
 * window colour, and the colour rules themselves (cellBackFilled, cellTextColour) decide what to
 * paint.
 */
#include "core/win/CellPainters.h"

#include <QGuiApplication>
#include <QPalette>

#include "core/Additions_Module.h"

namespace Additions_Module {

// Lightness runs 0..255, so a mid-grey window at 128 counts as light.
bool isDarkAppearance() { return QGuiApplication::palette().color(QPalette::Window).lightness() < 128; }

void Lib_CellBack(QPainter& g, int width, int height) {
    // When the rule says no fill, the cell keeps whatever was painted beneath it.
    if (!cellBackFilled(isDarkAppearance())) return;
    g.fillRect(0, 0, width, height, QColor(0, 0, 0));
}

namespace {
void setText(ListKind kind, QPainter& g, int64_t row, int64_t selectedRow, int64_t column) {
    // With no colour for this cell, the painter keeps its current pen.
    if (const auto c = cellTextColour(kind, isDarkAppearance(), row, selectedRow, column))
        g.setPen(QColor::fromRgb(static_cast<QRgb>(*c)));
}
}  // namespace

// The three list kinds differ only in the kind passed to the colour rule.
void Lib_CellText(QPainter& g, int64_t row, int64_t sel, int64_t col) { setText(ListKind::Lib, g, row, sel, col); }
void Kid_CellText(QPainter& g, int64_t row, int64_t sel, int64_t col) { setText(ListKind::Kid, g, row, sel, col); }
void Top_CellText(QPainter& g, int64_t row, int64_t sel, int64_t col) { setText(ListKind::Top, g, row, sel, col); }

}  // namespace Additions_Module
