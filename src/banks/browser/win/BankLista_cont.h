#pragma once
#include <QSize>
#include <array>
#include <cstdint>

#include "ui/toolkit/DrawnControl.h"
#include "ui/toolkit/VekGridCont.h"

// The strip of the ten bank grids: grid b shows bank b (U1..U5, F1..F5), one program
// per row, read from the bank store at every paint. A click selects the program on
// the instrument, a click on the category line re-files it, a contextual click opens
// the program menu; the grids are the source and target of the slot exchange. Files
// dropped on the strip or a user grid are taken by the start-up wiring.
class BankLista_cont : public toolkit::DrawnControl {
    Q_OBJECT
public:
    static constexpr int kGrids = 10;
    static constexpr int kGridStep = 240;
    static constexpr int kGridTop = 20;
    static constexpr int kGridWidth = 230;
    static constexpr int64_t kBankRows = 99;  // a bank holds programs 0..98

    explicit BankLista_cont(QWidget* parent = nullptr);

    // The grid of bank index (0..9); null for any other index.
    VekGridCont* PBGrid(int64_t index) const;

    // Redraws one bank's grid when the strip can be seen.
    void redrawBank(int bank);

protected:
    void openMe() override;
    void paintMe(QPainter& g) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void PBGrid_ValueChanged(int64_t bank, int row);
    void PBGrid_Pop(int64_t bank, int row);
    void PBGrid_Pop_Menu(int64_t bank, int row);
    void fitGridHeights();

    std::array<VekGridCont*, kGrids> m_grids{};
    QSize m_paintedSize;  // size the picture was last drawn at
};
