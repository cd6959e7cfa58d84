#pragma once
// What the parent lists of the generator pages can show: a bank, the programs with
// the arpeggiator on, a category chosen from a menu, or the kids of the last breeding.
// Each listing leaves the grid with no selected row, scrolled to its first row.
#include <QString>
#include <cstdint>

class VekGridCont;

namespace ParentLists {

constexpr int kListedBanks = 10;     // U1..U5, F1..F5
constexpr int kListedPrograms = 99;  // programs 0..98 of a bank
constexpr int kScratchBank = 10;

void Populate_Bank(int64_t bank, VekGridCont& list);
void Populate_Arp(VekGridCont& list);
void Populate_Cat(int64_t category, VekGridCont& list);
// Pops the 26 category names up; a dismissed menu leaves the list as it was.
void Populate_Cat_Menu(VekGridCont& list);
// Copies the kids into the scratch bank and lists it; nothing before the first breeding.
void Populate_FromKids(VekGridCont& list);

// Texts of a program grid's cells: location, name as stored, category name.
QString CellText(const VekGridCont& list, int64_t row, int64_t column);
// The (bank, program) of the selected row; false when no row is selected or the row
// is not one of the list's rows.
bool SelectedProgram(const VekGridCont& list, int64_t& bank, int64_t& program);

}  // namespace ParentLists
