#pragma once
// The parent lists of the generator pages: the bank browser's listings (a bank, the
// programs with the arpeggiator on, a category chosen from a menu, the kids of the last
// breeding) shown in a program grid, with no selected row and the first row on top.
#include <QString>
#include <cstdint>

class VekGridCont;

namespace ParentLists {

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
