#pragma once
#include <QLabel>
#include <array>
#include <cstdint>

#include "banks/browser/Bank_Module.h"
#include "ui/toolkit/Buttons.h"
#include "ui/toolkit/DrawnControl.h"
#include "ui/toolkit/VekGridCont.h"

// The category view of the bank page: 26 category buttons and ten bank buttons fill
// one program list under a status line. The list keeps its rows until the next
// button press; its texts are read from the bank store at every paint.
class CatBankCont : public toolkit::DrawnControl, private Bank_Module::ProgramGrid {
    Q_OBJECT
public:
    static constexpr int kCategories = 26;
    static constexpr int kBanks = 10;

    explicit CatBankCont(QWidget* parent = nullptr);

    VekBut* ButC(int index) const { return index >= 0 && index < kCategories ? m_cats[size_t(index)] : nullptr; }
    VekBut* ButB(int index) const { return index >= 0 && index < kBanks ? m_banks[size_t(index)] : nullptr; }
    QLabel* Stat() const { return m_stat; }
    VekGridCont* PrGD() const { return m_grid; }

    // The fills the buttons run (also reached by tests).
    void ButC_Changed(int index);
    void ButB_Changed(int index);

protected:
    void openMe() override;
    void paintMe(QPainter& g) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void setRows(const QList<int64_t>& banks, const QList<int64_t>& programs) override;
    // The slot of a listed row, or false for a row the list does not hold.
    bool rowSlot(int row, int64_t& bank, int64_t& program) const;

    std::array<VekBut*, kCategories> m_cats{};
    std::array<VekBut*, kBanks> m_banks{};
    QLabel* m_stat = nullptr;
    VekGridCont* m_grid = nullptr;
};
