/*
 * Builds the program-name search entries from the bank store and turns a chosen entry back into a
 * selected slot. PREPARESEARCH fills the parallel ENO keys and ITEMZ names and sets ListUBound.
 * FindSelected maps typed text to an entry index, and SEARCH decodes that entry's key and selects
 * its slot through Program_Module.
 */
#include "banks/browser/ProgramSearch.h"

#include "banks/browser/Bank_Module.h"
#include "protocol/Program_Module.h"

namespace {
constexpr int kSearchBanks = 10;
constexpr int kSearchPrograms = 99;
}  // namespace

void ProgramSearch::PREPARESEARCH(int64_t, const QString& mode) {
    ENO.clear();
    ITEMZ.clear();
    SearchMode.clear();
    if (mode == QLatin1String("4")) {
        SearchMode = mode;
        ENO.reserve(kSearchBanks * kSearchPrograms);
        ITEMZ.reserve(kSearchBanks * kSearchPrograms);
        for (int b = 0; b < kSearchBanks; ++b)
            for (int p = 0; p < kSearchPrograms; ++p) {
                ENO.append(key(b, p));
                const TRZ_program* prog = Bank_Module::storedProgram(b, p);
                ITEMZ.append(prog ? prog->Name().trimmed() : QString());
            }
    }
    // An empty list leaves ListUBound at -1, so FindSelected then finds nothing.
    ListUBound = ITEMZ.size() - 1;
}

int64_t ProgramSearch::FindSelected(const QString& text) const {
    if (text.isEmpty()) return -1;
    for (int64_t i = 0; i <= ListUBound && i < ITEMZ.size(); ++i)
        if (text.compare(ITEMZ[i], Qt::CaseInsensitive) == 0) return i;
    return -1;
}

std::optional<ProgramSearch::Found> ProgramSearch::SEARCH(int64_t index) {
    if (index < 0 || index >= ENO.size()) return std::nullopt;
    static const QStringList kModes = {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                                       QStringLiteral("4")};
    if (!kModes.contains(SearchMode)) return std::nullopt;
    const int64_t k = ENO[index];
    // Key 9098 divides to 9.098, which truncates to bank 9 and leaves program 98.
    const int64_t bank = bankOf(k), program = programOf(k);
    // Only slots of the ten banks can be selected on the instrument.
    if (bank < 0 || bank > 9 || program < 0 || program > 98) return std::nullopt;
    Program_Module::SelectPrg(bank, program);
    const TRZ_program* prog = Bank_Module::storedProgram(bank, program);
    // The name is read again from the store, so it is the current one, and empty for a slot
    // without a whole record.
    return Found{bank, program, prog ? prog->Name().trimmed() : QString()};
}
