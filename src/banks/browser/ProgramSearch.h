#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

// The entries of the program-name search and what choosing one does. The search box
// shows ITEMZ as its drop-down list; entry i stands for the slot whose key is ENO(i).
//
// Key of an entry: bank * 1000 + program (U1 P01 is 0, F5 P99 is 9098).
class ProgramSearch {
public:
    QList<int64_t> ENO;     // key of entry i
    QStringList ITEMZ;      // text of entry i
    QString SearchMode;     // "4": the programs of banks 0..9; empty: no search
    int64_t ListUBound = -1;  // index of the last entry

    // Rebuilds the entries: mode "4" lists the trimmed names of banks 0..9, programs
    // 0..98 in that order (990 entries; a slot without a whole program gives an empty
    // entry); any other mode leaves no entries. n is not used.
    void PREPARESEARCH(int64_t n, const QString& mode);

    // Index of the first entry equal to the whole text, letter case ignored; -1 for none
    // and for an empty text.
    int64_t FindSelected(const QString& text) const;

    struct Found {
        int64_t bank;
        int64_t program;
        QString name;  // the program's name now, trimmed
    };
    // Selects the program of entry index on the instrument and in the bank grids, and
    // answers it; nothing for -1, an index without an entry, or no search mode.
    std::optional<Found> SEARCH(int64_t index);

    static int64_t key(int64_t bank, int64_t program) { return bank * 1000 + program; }
    static int64_t bankOf(int64_t key) { return int64_t(double(key) / 1000.0); }
    static int64_t programOf(int64_t key) { return key - 1000 * bankOf(key); }
};
