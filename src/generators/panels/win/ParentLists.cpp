#include "generators/panels/win/ParentLists.h"

#include "core/Categories.h"
#include "core/Declaration_Module.h"
#include "params/Zuruzov_DA1_Module.h"
#include "ui/toolkit/VekGridCont.h"

namespace ParentLists {

namespace {

bool parentListHolds(const TRZ_program& p) { return p.Data.size() == TRZ_program::kSize; }

template <class Pick>
void listWhere(VekGridCont& list, Pick pick) {
    list.BN.clear();
    list.PR.clear();
    for (int b = 0; b < kListedBanks; ++b)
        for (int p = 0; p < kListedPrograms; ++p)
            if (pick(Declaration_Module::EVL_PROG[size_t(b)][size_t(p)])) {
                list.BN.append(b);
                list.PR.append(p);
            }
    list.Rows = list.BN.size();
    list.ResetTopIndex();
    list.reDraw();
}

TRZ_program* listedProgram(const VekGridCont& list, int64_t row) {
    if (row < 0 || row >= list.Rows || row >= list.BN.size() || row >= list.PR.size()) return nullptr;
    const int64_t b = list.BN[row];
    const int64_t p = list.PR[row];
    if (b < 0 || b >= Declaration_Module::kBanks || p < 0 || p >= Declaration_Module::kPrograms) return nullptr;
    return &Declaration_Module::EVL_PROG[size_t(b)][size_t(p)];
}

}  // namespace

void Populate_Bank(int64_t bank, VekGridCont& list) {
    if (bank < 0 || bank >= Declaration_Module::kBanks) return;
    list.BN.clear();
    list.PR.clear();
    for (int p = 0; p < kListedPrograms; ++p) {
        list.BN.append(bank);
        list.PR.append(p);
    }
    list.Rows = kListedPrograms;
    list.ResetTopIndex();
    list.reDraw();
}

void Populate_Arp(VekGridCont& list) {
    listWhere(list, [](const TRZ_program& p) { return parentListHolds(p) && p.Arp_ON(); });
}

void Populate_Cat(int64_t category, VekGridCont& list) {
    listWhere(list, [category](TRZ_program& p) { return parentListHolds(p) && p.Cat() == category; });
}

void Populate_Cat_Menu(VekGridCont& list) {
    std::vector<Declaration_Module::MenuItem> items;
    for (int c = 0; c <= 25; ++c) items.push_back({PROG_Lib_Module::CatLabel[size_t(c)], c});
    const std::optional<int> chosen = Declaration_Module::PopUpChoice(std::move(items));
    if (!chosen || *chosen < 0 || *chosen > 25) return;
    Populate_Cat(*chosen, list);
}

void Populate_FromKids(VekGridCont& list) {
    auto& kids = Declaration_Module::MW_Kid;
    if (kids.empty() || !parentListHolds(kids[0])) return;
    for (int k = 0; k < kListedPrograms && k < int(kids.size()); ++k)
        Declaration_Module::EVL_PROG[kScratchBank][size_t(k)].CopyFrom(kids[size_t(k)]);
    Populate_Bank(kScratchBank, list);
}

QString CellText(const VekGridCont& list, int64_t row, int64_t column) {
    TRZ_program* p = listedProgram(list, row);
    if (!p) return {};
    switch (column) {
    case 0:
        return Zuruzov_DA1_Module::FormatPrg(list.BN[row], list.PR[row]);
    case 1:
        return p->Name();
    case 2:
        return p->Category();
    default:
        return {};
    }
}

bool SelectedProgram(const VekGridCont& list, int64_t& bank, int64_t& program) {
    if (!listedProgram(list, list.Row)) return false;
    bank = list.BN[list.Row];
    program = list.PR[list.Row];
    return true;
}

}  // namespace ParentLists
