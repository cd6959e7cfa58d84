#pragma once
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <vector>

#include "core/TRZ_program.h"

// The three template libraries as one model, driven by a kind table: the list
// operations the grids and the file readers use, the cell texts, the clipboard
// commands, the bank fills and applying a template. (The files are the data files'.)
namespace Templates {

enum class Kind { Filter, Arp, Seq };

struct KindInfo {
    Kind kind;
    const char* title;         // window title
    const char* autosaveFile;  // in the application folder
    int fileType;              // file-type code for the load and save dialogs
    const char* addTip;        // tool tip of ADD
    int checkLeft;             // left edge of the Auto Send box
    bool activeArpEntry;       // LOAD FROM... offers "Active Arp from All Banks"
    bool trailingSeparator;    // LOAD FROM... ends with a separator line
};
const KindInfo& info(Kind kind);

class TemplateList {
public:
    explicit TemplateList(Kind kind) : m_kind(kind) {}
    Kind kind() const { return m_kind; }

    int count() const;
    // The template of a row, or null for a row outside the list.
    const TRZ_program* at(int64_t row) const;

    // Appends a copy of a whole 1024-byte record; any other block adds nothing.
    void add(const QByteArray& block);
    // Removes the template of row; the later ones move up. False outside the list.
    bool remove(int64_t row);
    void reset();

    // Cell text of the grid (number, name, category and the kind's two summaries).
    QString caption(int64_t row, int column) const;

    // Applies the template of row to the edit buffer and the instrument; false (and
    // nothing done) outside the list.
    bool apply(int64_t row) const;
    // Copies the template of row to the kind's clipboard; false outside the list.
    bool copy(int64_t row) const;
    // Appends the clipboard; false when nothing was copied yet.
    bool paste();
    // Appends the 99 programs of a bank (0..9) in program order.
    void addBank(int bank);
    // Appends every stored program of banks 0..9 whose arpeggiator is on; the count.
    int addActiveArps();

private:
    std::vector<TRZ_program>& items() const;
    Kind m_kind;
};

}  // namespace Templates
