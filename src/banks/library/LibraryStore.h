#pragma once
#include <QString>
#include <array>
#include <vector>

#include "core/TRZ_program.h"
#include "platform/Seam.h"

// The program library: programs by category, each category a list in the order the
// programs were added. Categories 0..25 are the named ones the librarian shows and
// saves; 26..31 exist in the model only.
namespace PROG_Lib_Module {

constexpr int kCategories = 32;
constexpr int kNamedCategories = 26;
constexpr int kCategoryCapacity = 10001;  // positions 0..10000

extern std::array<std::vector<TRZ_program>, kCategories> LIB_PRG;
extern std::array<int, kCategories> LIB_SIZE;  // always LIB_PRG[c].size()
extern int Cur_Cat;                            // the category the librarian lists
extern int Cur_InBank;                         // bank slot last chosen in the librarian's bank list
extern int DragPosition;                       // library position where the last library drag began

// Appends a copy of a 1024-byte program to a category, its category byte set to that
// category. False, and nothing changes, for a record of another size, a category
// outside 0..31 or a full category. Nothing is redrawn.
bool Append(const TRZ_program& program, int category);
// The same, taking over the program's block (copied only when it is shared), so a
// loader storing many programs copies each of them once.
bool Append(TRZ_program&& program, int category);
inline bool AddPresetToLibLg(const TRZ_program& program, int category) { return Append(program, category); }

// Append(), then the librarian shows the change: the category's list when it is the
// current one, else its count label.
bool Libra_AddItem(const TRZ_program& program, int category);
// The edit buffer into the current category.
bool Libra_AddCurrent();

// Removes one program (a position below the count) and shows the change.
void Libra_DeleteItem(int position, int category);
// Removes the programs at the given positions (others ignored, repeats once), keeping
// the order of the rest. Nothing is redrawn.
void Libra_DeleteItemS(const std::vector<int>& positions, int category);
// Empties a category and shows it.
void Libra_ClearCat(int category);
// True when categories 0..25 hold a program; else says "Nothing in the Library!".
bool Libra_CheckYes();
// Empties categories 0..25 and shows the empty library (the current category stays).
void EmptyLibrary();

// "(n)" for a category holding n programs, "-" for none.
QString CountText(int category);
// The program at a position, or null outside the category.
TRZ_program* At(int category, int position);

// The librarian's count labels of the 26 categories, and the list of one category.
void Libra_DispNumsInCat();
void Libra_DisplayCat(int category);

// Empties every category (tests and a new library).
void Clear();

// What the librarian window shows of the library. Unset, nothing is shown.
class LibraryView {
public:
    virtual ~LibraryView() = default;
    virtual void showCounts() {}              // every category's count label
    virtual void showCountLabel(int category) {}
    virtual void showCategory(int category) {}  // mark the category and list its programs
    virtual void setListVisible(bool visible) {}  // hide the list while many rows are added
};
extern Seam<LibraryView*()> libraryView;

}  // namespace PROG_Lib_Module
