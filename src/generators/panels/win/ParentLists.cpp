/*
 * Connects the bank browser's listings to a VekGridCont and reads programs back from it. Each
 * Populate_ function wraps the grid in a short-lived ParentGridRows and passes it to the matching
 * Bank_Module listing, which calls setRows with parallel bank and program lists. The grid's BN, PR
 * and Rows then bound what CellText and SelectedProgram may index. Both readers go through
 * listedProgram, so a row outside the grid or pointing outside EVL_PROG gives nothing.
 */
#include "generators/panels/win/ParentLists.h"

#include <algorithm>

#include "banks/browser/Bank_Module.h"
#include "core/Declaration_Module.h"
#include "ui/toolkit/VekGridCont.h"

namespace ParentLists {

namespace {

// The bank browser's listings fill a VekGridCont through this.
class ParentGridRows : public Bank_Module::ProgramGrid {
public:
    // Holds only a reference, and each wrapper lives for one Populate_ call, so the grid must
    // outlive that call.
    explicit ParentGridRows(VekGridCont& list) : m_list(list) {}
    void setRows(const QList<int64_t>& banks, const QList<int64_t>& programs) override {
        m_list.BN = banks;
        m_list.PR = programs;
        // Rows is the shorter list's length: for example, 5 banks and 4 programs give 4 rows.
        m_list.Rows = std::min(banks.size(), programs.size());
        m_list.ResetTopIndex();
        m_list.reDraw();
    }

private:
    VekGridCont& m_list;
};

// Maps a grid row to its stored program. Returns nullptr when the row is negative or past Rows or
// either list, or when it names a bank or program outside EVL_PROG's bounds.
TRZ_program* listedProgram(const VekGridCont& list, int64_t row) {
    if (row < 0 || row >= list.Rows || row >= list.BN.size() || row >= list.PR.size()) return nullptr;
    const int64_t b = list.BN[row];
    const int64_t p = list.PR[row];
    if (b < 0 || b >= Declaration_Module::kBanks || p < 0 || p >= Declaration_Module::kPrograms) return nullptr;
    return &Declaration_Module::EVL_PROG[size_t(b)][size_t(p)];
}

}  // namespace

void Populate_Bank(int64_t bank, VekGridCont& list) {
    ParentGridRows rows(list);
    Bank_Module::Populate_Bank(bank, rows);
}

void Populate_Arp(VekGridCont& list) {
    ParentGridRows rows(list);
    Bank_Module::Populate_Arp(rows);
}

void Populate_Cat(int64_t category, VekGridCont& list) {
    ParentGridRows rows(list);
    Bank_Module::Populate_Cat(category, rows);
}

void Populate_Cat_Menu(VekGridCont& list) {
    ParentGridRows rows(list);
    Bank_Module::Populate_Cat_Menu(rows);
}

void Populate_FromKids(VekGridCont& list) {
    ParentGridRows rows(list);
    Bank_Module::Populate_FromKids(rows);
}

QString CellText(const VekGridCont& list, int64_t row, int64_t column) {
    if (!listedProgram(list, row)) return {};
    return Bank_Module::cellText(list.BN[row], list.PR[row], int(column), QString());
}

bool SelectedProgram(const VekGridCont& list, int64_t& bank, int64_t& program) {
    if (!listedProgram(list, list.Row)) return false;
    bank = list.BN[list.Row];
    program = list.PR[list.Row];
    return true;
}

}  // namespace ParentLists
