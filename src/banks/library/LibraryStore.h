#pragma once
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

// Appends a copy of a 1024-byte program to a category, its category byte set to that
// category. False, and nothing changes, for a record of another size, a category
// outside 0..31 or a full category. Nothing is redrawn.
bool Append(const TRZ_program& program, int category);

// Append(), then the librarian shows the change: the category's list when it is the
// current one, else its count label.
bool Libra_AddItem(const TRZ_program& program, int category);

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
