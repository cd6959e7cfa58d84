#include "banks/library/LibraryStore.h"

namespace PROG_Lib_Module {

std::array<std::vector<TRZ_program>, kCategories> LIB_PRG;
std::array<int, kCategories> LIB_SIZE{};
int Cur_Cat = 0;
Seam<LibraryView*()> libraryView{"PROG_Lib_Module::libraryView"};

bool Append(const TRZ_program& program, int category) {
    if (category < 0 || category >= kCategories) return false;
    if (program.Data.size() != TRZ_program::kSize) return false;
    auto& list = LIB_PRG[size_t(category)];
    if (int(list.size()) >= kCategoryCapacity) return false;
    TRZ_program copy;
    copy.SetData(program.Data);
    copy.setByte(106, static_cast<uint8_t>(category));
    list.push_back(std::move(copy));
    LIB_SIZE[size_t(category)] = int(list.size());
    return true;
}

bool Libra_AddItem(const TRZ_program& program, int category) {
    if (!Append(program, category)) return false;
    if (LibraryView* v = libraryView()) {
        if (category == Cur_Cat)
            v->showCategory(category);
        else
            v->showCountLabel(category);
    }
    return true;
}

void Libra_DispNumsInCat() {
    if (LibraryView* v = libraryView()) v->showCounts();
}

void Libra_DisplayCat(int category) {
    if (LibraryView* v = libraryView()) v->showCategory(category);
}

void Clear() {
    for (auto& list : LIB_PRG) list.clear();
    LIB_SIZE.fill(0);
}

}  // namespace PROG_Lib_Module
