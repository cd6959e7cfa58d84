/*
 * Holds the program library as 32 category vectors with a count array kept equal to their sizes,
 * and tells an optional view what changed. Every append passes libraryAccepts and writes the
 * target category into the stored record's byte 106. The Libra_ functions add, delete or clear,
 * then refresh either the current category's list or another category's count label through the
 * libraryView seam. Append, Libra_DeleteItemS and Clear change only the model, so their callers
 * must redraw with Libra_DispNumsInCat or Libra_DisplayCat.
 */
#include "banks/library/LibraryStore.h"

#include <algorithm>

#include "core/Declaration_Module.h"
#include "protocol/ProtocolHooks.h"

namespace PROG_Lib_Module {

std::array<std::vector<TRZ_program>, kCategories> LIB_PRG;
std::array<int, kCategories> LIB_SIZE{};
int Cur_Cat = 0;
int Cur_InBank = 0;
int DragPosition = 0;
Seam<LibraryView*()> libraryView{"PROG_Lib_Module::libraryView"};

namespace {
bool validCategory(int category) { return category >= 0 && category < kCategories; }

// The current category's list, or only the count label of another one.
void refresh(int category) {
    // With no view wired the model still changes; only the drawing is skipped.
    if (LibraryView* v = libraryView()) {
        if (category == Cur_Cat)
            v->showCategory(category);
        else
            v->showCountLabel(category);
    }
}

// Room for a whole program in a valid category.
bool libraryAccepts(const TRZ_program& program, int category) {
    // A category already holding 10001 programs rejects the next one, and a record not exactly
    // kSize bytes long is never stored.
    return validCategory(category) && program.Data.size() == TRZ_program::kSize &&
           int(LIB_PRG[size_t(category)].size()) < kCategoryCapacity;
}
}  // namespace

bool Append(TRZ_program&& program, int category) {
    if (!libraryAccepts(program, category)) return false;
    // Only Data is taken over, into a default-constructed record.
    TRZ_program stored;
    stored.Data = std::move(program.Data);
    // Writing through a non-const QByteArray detaches a shared block, so the stored
    // record never shares its bytes with the caller's.
    stored.setByte(106, static_cast<uint8_t>(category));
    auto& list = LIB_PRG[size_t(category)];
    list.push_back(std::move(stored));
    LIB_SIZE[size_t(category)] = int(list.size());
    return true;
}

bool Append(const TRZ_program& program, int category) {
    // Checking before the copy means a rejected program is never copied; the rvalue overload
    // checks again, which passes for the same bytes.
    if (!libraryAccepts(program, category)) return false;
    TRZ_program copy;
    copy.SetData(program.Data);
    return Append(std::move(copy), category);
}

bool Libra_AddItem(const TRZ_program& program, int category) {
    if (!Append(program, category)) return false;
    refresh(category);
    return true;
}

bool Libra_AddCurrent() { return Libra_AddItem(Declaration_Module::EVL_EDIT, Cur_Cat); }

void Libra_DeleteItem(int position, int category) {
    if (!validCategory(category)) return;
    auto& list = LIB_PRG[size_t(category)];
    if (position < 0 || position >= int(list.size())) return;
    list.erase(list.begin() + position);
    LIB_SIZE[size_t(category)] = int(list.size());
    refresh(category);
}

void Libra_DeleteItemS(const std::vector<int>& positions, int category) {
    if (!validCategory(category)) return;
    auto& list = LIB_PRG[size_t(category)];
    // One pass with marks: a position listed twice is removed once and out-of-range ones are
    // skipped. Example: five programs and positions {3, 1, 3} keep old positions 0, 2 and 4, now
    // at 0, 1 and 2.
    std::vector<char> marked(list.size(), 0);
    for (int p : positions)
        if (p >= 0 && p < int(list.size())) marked[size_t(p)] = 1;
    size_t kept = 0;
    for (size_t i = 0; i < list.size(); ++i)
        if (!marked[i]) {
            if (kept != i) list[kept] = std::move(list[i]);
            ++kept;
        }
    list.resize(kept);
    LIB_SIZE[size_t(category)] = int(kept);
}

void Libra_ClearCat(int category) {
    if (!validCategory(category)) return;
    LIB_PRG[size_t(category)].clear();
    LIB_SIZE[size_t(category)] = 0;
    refresh(category);
}

bool Libra_CheckYes() {
    // Only the 26 named categories count; programs in 26..31 do not prevent the message.
    for (int c = 0; c < kNamedCategories; ++c)
        if (LIB_SIZE[size_t(c)] > 0) return true;
    ProtocolHooks::messageBox(QStringLiteral("Nothing in the Library!"));
    return false;
}

void EmptyLibrary() {
    // Categories 26..31 keep their programs.
    for (int c = 0; c < kNamedCategories; ++c) {
        LIB_PRG[size_t(c)].clear();
        LIB_SIZE[size_t(c)] = 0;
    }
    Libra_DispNumsInCat();
    Libra_DisplayCat(Cur_Cat);
}

QString CountText(int category) {
    // An invalid category reads as empty; three programs give "(3)".
    if (!validCategory(category) || LIB_SIZE[size_t(category)] == 0) return QStringLiteral("-");
    return QStringLiteral("(%1)").arg(LIB_SIZE[size_t(category)]);
}

TRZ_program* At(int category, int position) {
    if (!validCategory(category)) return nullptr;
    auto& list = LIB_PRG[size_t(category)];
    if (position < 0 || position >= int(list.size())) return nullptr;
    return &list[size_t(position)];
}

void Libra_DispNumsInCat() {
    if (LibraryView* v = libraryView()) v->showCounts();
}

void Libra_DisplayCat(int category) {
    if (!validCategory(category)) return;
    // Cur_Cat changes even when no view is set.
    Cur_Cat = category;
    if (LibraryView* v = libraryView()) v->showCategory(category);
}

void Clear() {
    for (auto& list : LIB_PRG) list.clear();
    LIB_SIZE.fill(0);
}

}  // namespace PROG_Lib_Module
