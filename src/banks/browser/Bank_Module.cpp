/*
 * Serves the bank browser from the bank store Declaration_Module::EVL_PROG. Each grid fill builds
 * parallel bank and program lists and hands them whole to ProgramGrid::setRows. Each read of a
 * slot goes through storedProgram, which answers null for a slot outside the store or without a
 * whole record. An exchange is staged in the four Exch_ globals: the two SetSource calls set them,
 * is_Exchange_Ready checks them, and Exchange_Execute uses them and resets them to -1.
 */
#include "banks/browser/Bank_Module.h"

#include <vector>

#include "core/Categories.h"
#include "core/Declaration_Module.h"
#include "params/Zuruzov_DA1_Module.h"
#include "protocol/ZZZZZ.h"

namespace Bank_Module {

// A bank of -1 marks slot A unset; its program of 0 does not make it set, since isBankSlot rejects
// the bank.
int64_t Exch_Bn_A = -1;
int64_t Exch_Pr_A = 0;
int64_t Exch_Bn_B = -1;
int64_t Exch_Pr_B = 0;
TRZ_program EXCH_PROG_A;
TRZ_program EXCH_PROG_B;

namespace {

constexpr int kBankFillPrograms = 99;
constexpr int kScannedBanks = 10;  // the scratch bank is never scanned

// Banks 0..9 only, so the scratch bank 10 can never take part in an exchange.
bool isBankSlot(int64_t bank, int64_t program) { return bank >= 0 && bank <= 9 && program >= 0 && program <= 98; }

// Lists every slot of banks 0..9 that holds a whole program and passes the test.
template <class Test>
void populateScan(ProgramGrid& grid, Test wanted) {
    QList<int64_t> banks, programs;
    for (int b = 0; b < kScannedBanks; ++b)
        for (int p = 0; p < kBankFillPrograms; ++p) {
            // Null for a slot without a whole record, so such slots never appear in a scanned
            // grid.
            TRZ_program* prog = storedProgram(b, p);
            if (prog && wanted(*prog)) {
                banks.append(b);
                programs.append(p);
            }
        }
    grid.setRows(banks, programs);
}

}  // namespace

// ---------------------------------------------------------------- program grids

void Populate_Bank(int64_t bank, ProgramGrid& grid) {
    // Lists every slot of the bank, empty ones too: bank 3 gives rows (3,0) through (3,98).
    if (bank < 0 || bank >= Declaration_Module::kBanks) return;
    QList<int64_t> banks(kBankFillPrograms, bank), programs;
    programs.reserve(kBankFillPrograms);
    for (int p = 0; p < kBankFillPrograms; ++p) programs.append(p);
    grid.setRows(banks, programs);
}

void Populate_Cat(int64_t category, ProgramGrid& grid) {
    populateScan(grid, [category](TRZ_program& p) { return p.Cat() == category; });
}

void Populate_Arp(ProgramGrid& grid) {
    populateScan(grid, [](TRZ_program& p) { return p.Arp_ON(); });
}

void Populate_Cat_Menu(ProgramGrid& grid) {
    std::vector<Declaration_Module::MenuItem> items;
    items.reserve(26);
    // Each item carries its category number, which PopUp answers when that item is chosen.
    for (int c = 0; c <= 25; ++c) items.push_back({PROG_Lib_Module::CatLabel[size_t(c)], c});
    const int chosen = Declaration_Module::PopUp(std::move(items));
    // Any answer outside 0..25 leaves the grid untouched.
    if (chosen < 0 || chosen > 25) return;
    Populate_Cat(chosen, grid);
}

void Populate_FromKids(ProgramGrid& grid) {
    auto& kids = Declaration_Module::MW_Kid;
    // Without a whole kid 0, the scratch bank and the grid stay as they were.
    if (kids.empty() || kids[0].Data.size() != TRZ_program::kSize) return;
    auto& scratch = Declaration_Module::EVL_PROG[10];
    for (int k = 0; k < kBankFillPrograms; ++k) {
        TRZ_program copy;
        // The generator makes all 99 together; a kid without a whole record leaves an
        // empty slot rather than a half one.
        if (size_t(k) < kids.size() && kids[size_t(k)].Data.size() == TRZ_program::kSize) copy.CopyFrom(kids[size_t(k)]);
        // All 99 scratch slots are overwritten, so no kid of an earlier generation outlives a
        // later one that has fewer kids.
        scratch[size_t(k)] = copy;
    }
    Populate_Bank(10, grid);
}

// ---------------------------------------------------------------- row texts

TRZ_program* storedProgram(int64_t bank, int64_t program) {
    if (bank < 0 || bank >= Declaration_Module::kBanks || program < 0 || program >= Declaration_Module::kPrograms)
        return nullptr;
    TRZ_program& p = Declaration_Module::EVL_PROG[size_t(bank)][size_t(program)];
    // Bounds first, then a whole record of TRZ_program::kSize bytes; short or empty Data gives
    // null.
    return p.Data.size() == TRZ_program::kSize ? &p : nullptr;
}

QString cellText(int64_t bank, int64_t program, int column, const QString& arpMark) {
    TRZ_program* p = storedProgram(bank, program);
    if (!p) return {};
    // Column 3 falls to the default and is always empty.
    switch (column) {
    case 0: return Zuruzov_DA1_Module::FormatPrg(bank, program);
    case 1: return p->Name();
    case 2: return p->Category();
    case 4: return p->Arp_ON() ? arpMark : QString();
    default: return {};
    }
}

// ---------------------------------------------------------------- slot exchange

void Exchange_SetSource_A(int64_t bank, int64_t program) {
    Exch_Bn_A = bank;
    Exch_Pr_A = program;
}

void Exchange_SetSource_B(int64_t bank, int64_t program) {
    Exch_Bn_B = bank;
    Exch_Pr_B = program;
}

bool is_Exchange_Ready() {
    if (!isBankSlot(Exch_Bn_A, Exch_Pr_A) || !isBankSlot(Exch_Bn_B, Exch_Pr_B)) return false;
    if (Exch_Bn_A == Exch_Bn_B && Exch_Pr_A == Exch_Pr_B) return false;
    return storedProgram(Exch_Bn_A, Exch_Pr_A) && storedProgram(Exch_Bn_B, Exch_Pr_B);
}

void Exchange_Execute() {
    if (!is_Exchange_Ready()) return;
    const int64_t bankA = Exch_Bn_A, progA = Exch_Pr_A, bankB = Exch_Bn_B, progB = Exch_Pr_B;
    TRZ_program& slotA = *storedProgram(bankA, progA);
    TRZ_program& slotB = *storedProgram(bankB, progB);
    // Both programs are copied out before either slot is written, so the second CopyFrom does not
    // read what the first just wrote.
    EXCH_PROG_A = TRZ_program();
    EXCH_PROG_A.CopyFrom(slotA);
    EXCH_PROG_B = TRZ_program();
    EXCH_PROG_B.CopyFrom(slotB);
    slotA.CopyFrom(EXCH_PROG_B);
    slotB.CopyFrom(EXCH_PROG_A);
    // Target slot first: slot A's former program goes to B, then B's to A.
    ZZZZZ::Send_Write_Program(EXCH_PROG_A, bankB, progB);
    ZZZZZ::Send_Write_Program(EXCH_PROG_B, bankA, progA);
    // Both slots are unset, so a repeated call does nothing until both sources are set again.
    Exch_Bn_A = Exch_Bn_B = Exch_Pr_A = Exch_Pr_B = -1;
}

}  // namespace Bank_Module
