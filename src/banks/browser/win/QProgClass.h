#pragma once
#include <QImage>
#include <cstdint>

#include "globals/win/Glob_Con.h"
#include "ui/toolkit/DrawnControl.h"

// A quick-program slot of the global page (120 x 64): where quick program `Index`
// points (bank and program), that program's name and its category as the editor's
// bank store holds them. The slot keeps no values of its own: the bank and program
// live in the global controls at positions 33 + Index and 20 + Index. A click opens
// the program picker for the slot (ProgSelect::ShowMe(1, Index)); every program chosen
// there comes back through SelectItem with send true.
//
// For the bank-browser work that extends it: the slot paints everything in PaintBUFF
// from ProgramSlots (empty texts for a slot without a whole record), so a category line
// or any other text comes from there. Other code reaches a slot through the global page
// (Global_Module::GlbC, then SelectQuickProgram, or Glob_Con::QProg).
class QProgClass : public toolkit::DrawnControl, public QuickSlot {
    Q_OBJECT
public:
    explicit QProgClass(int index, QWidget* parent = nullptr);

    const int Index;   // the quick program this slot shows, 0..12
    bool Black = false;
    QImage BUFF;       // the slot's picture; painting only copies it

    // Stores bank then program in the global controls of quick program `index` (each
    // clamped to its range and, with send, sent), then repaints the slot.
    void SelectItem(int64_t index, int64_t bank, int64_t program, bool send) override;
    void PaintBUFF();

    QWidget* widget() override { return this; }
    void setBlack(bool black) override { Black = black; }

protected:
    void openMe() override;
    void paintMe(QPainter& g) override;
    bool mouseDownAt(int x, int y) override;
};
