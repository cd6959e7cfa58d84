#pragma once
#include <QList>
#include <QString>
#include <cstdint>

#include "core/TRZ_program.h"

// The bank browser's model: which bank slots a program grid lists, the texts a row
// shows, and swapping two bank slots by dragging one row onto another.
//
// A slot is (bank, program): banks 0..4 are U1..U5, 5..9 F1..F5, 10 the scratch bank
// of copied kids; programs 0..98.
namespace Bank_Module {

// ---------------------------------------------------------------- program grids
// A grid whose rows each show one slot. setRows replaces every row (bank and program
// of each, in screen order), leaves no row selected and puts the first row on top.
class ProgramGrid {
public:
    virtual ~ProgramGrid() = default;
    virtual void setRows(const QList<int64_t>& banks, const QList<int64_t>& programs) = 0;
};

// The 99 programs of one bank (0..10); any other bank leaves the grid as it was.
void Populate_Bank(int64_t bank, ProgramGrid& grid);
// Every program of banks 0..9 in that category, U1 first, programs ascending. A stored
// category byte above 25 reads (and is reset) as 0.
void Populate_Cat(int64_t category, ProgramGrid& grid);
// Every program of banks 0..9 whose arpeggiator is on, in the same order.
void Populate_Arp(ProgramGrid& grid);
// Pops up the 26 category names at the pointer and lists the chosen category; a
// dismissed menu leaves the grid as it was.
void Populate_Cat_Menu(ProgramGrid& grid);
// Copies the 99 generated kids into bank 10 and lists it; before the first generation
// (no kid 0) nothing changes.
void Populate_FromKids(ProgramGrid& grid);

// ---------------------------------------------------------------- row texts
// The record at a slot of banks 0..10 when it holds a whole program, else null.
TRZ_program* storedProgram(int64_t bank, int64_t program);
// Cell text of a row showing a slot: 0 location, 1 name as stored, 2 category name,
// 4 arpMark when the arpeggiator is on; anything else, and every cell of a slot
// without a whole record, is empty.
QString cellText(int64_t bank, int64_t program, int column, const QString& arpMark);
// The bank grids mark an arpeggiated program " (A)", the category list "(A)".
inline const QString kBankArpMark = QStringLiteral(" (A)");
inline const QString kListArpMark = QStringLiteral("(A)");

// ---------------------------------------------------------------- slot exchange
// Slot A is the dragged row, slot B the row it is dropped on; -1 = unset.
extern int64_t Exch_Bn_A;
extern int64_t Exch_Pr_A;
extern int64_t Exch_Bn_B;
extern int64_t Exch_Pr_B;
// Copies of the two programs made by the last exchange.
extern TRZ_program EXCH_PROG_A;
extern TRZ_program EXCH_PROG_B;

void Exchange_SetSource_A(int64_t bank, int64_t program);
void Exchange_SetSource_B(int64_t bank, int64_t program);
// True when both slots are bank slots of 0..9 / 0..98 holding whole programs and are
// not the same slot.
bool is_Exchange_Ready();
// Swaps the two programs in the bank store and writes each to its new slot of the
// instrument, slot B's first; then both slots are unset. Not ready: nothing happens.
void Exchange_Execute();

}  // namespace Bank_Module
