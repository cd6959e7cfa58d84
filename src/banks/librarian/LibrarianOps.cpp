/*
 * Carries out the librarian's commands on three stores: the bank store EVL_PROG (banks 0..9, slots
 * 0..98), the library categories of PROG_Lib_Module, and the clipboard COPY_PRG with its count
 * COPY_PROG_COUNT. Every write into a bank slot goes through ZZZZZ::Send_Write_Program, and in
 * most cases only after ask() has had answer 1. Library changes end by redrawing the current
 * category or one count label, through the library view where one exists. The file also reads the
 * library's autosave at start-up, writes it back, and builds the plain-text bank listings.
 */
#include "banks/librarian/LibrarianOps.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

#include "banks/library/LibraryStore.h"
#include "core/Declaration_Module.h"
#include "core/Declarations.h"
#include "core/Migration_Module.h"
#include "files/File_Manager.h"
#include "files/VEZ_FileL_Module.h"
#include "params/Zuruzov_DA1_Module.h"
#include "platform/KeepAside.h"
#include "protocol/BankNames.h"
#include "protocol/Program_Module.h"
#include "protocol/ProtocolHooks.h"
#include "protocol/ZZZZZ.h"

namespace Librarian {

using namespace PROG_Lib_Module;
using Declaration_Module::COPY_PRG;
using Declaration_Module::COPY_PROG_COUNT;
using Declaration_Module::EVL_PROG;

namespace {

// The highest slot index. A bank holds slots 0..98, so 99 programs.
constexpr int kLastSlot = 98;

// With no question hook the answer is 0, and every caller treats 0 as giving up. Callers that pass
// `no` true also act on answer 2. The answer is kept in OKSelect as well.
int ask(const QString& text, bool no) {
    if (!ProtocolHooks::askMOK) return 0;
    const int answer = ProtocolHooks::askMOK(text, true, true, no);
    Declaration_Module::OKSelect = answer;
    return answer;
}

bool validBank(int bank) { return bank >= 0 && bank <= 9; }

// One slot as text: the formatted location, two spaces, then the name as stored, not trimmed.
QString slotText(int bank, int program) {
    return Zuruzov_DA1_Module::FormatPrg(bank, program) + QStringLiteral("  ") +
           NameOf(EVL_PROG[size_t(bank)][size_t(program)]);
}

TRZ_program copyOf(const TRZ_program& source) {
    TRZ_program copy;
    copy.CopyFrom(source);
    return copy;
}

// Writes sources[0..] into slots first..last of a bank, each stored and sent, while
// the status window names the slot and program being sent.
void writeLoop(int bank, int first, int last, const std::vector<TRZ_program>& sources, const WriteStatus& status) {
    // The status window is shown once with the bare text, renamed before each send and closed at
    // the end. Each of these steps is skipped when its function is empty.
    if (status.show) status.show(QStringLiteral("Transmitting..."));
    // The loop stops at whichever runs out first, the slot range or the sources. For example,
    // first 97, last 98 and 5 sources write only two programs, into 97 and 98.
    for (int i = 0; first + i <= last && size_t(i) < sources.size(); ++i) {
        TRZ_program scratch = copyOf(sources[size_t(i)]);
        if (status.show)
            status.show(QStringLiteral("Transmitting... ") + Zuruzov_DA1_Module::FormatPrg(bank, first + i) +
                        QStringLiteral("  ") + NameOf(scratch));
        ZZZZZ::Send_Write_Program(scratch, bank, first + i);
    }
    if (status.close) status.close();
}

void appendToClipboard(const TRZ_program& program) {
    // A negative count counts as empty. Once the array is full, further programs are dropped
    // without notice.
    if (COPY_PROG_COUNT < 0) COPY_PROG_COUNT = 0;
    if (size_t(COPY_PROG_COUNT) >= COPY_PRG.size()) return;
    COPY_PRG[size_t(COPY_PROG_COUNT)] = copyOf(program);
    ++COPY_PROG_COUNT;
}

// The clipboard is empty when the count is not positive, when the array has no entries, or when
// its first entry holds no data.
bool clipboardEmpty() { return COPY_PROG_COUNT <= 0 || COPY_PRG.empty() || COPY_PRG[0].Data.isNull(); }

// For the category on show, the whole list is redrawn. For any other category only its count label
// changes, and without a view nothing changes.
void showCountOrList(int category) {
    if (category == Cur_Cat)
        Libra_DisplayCat(category);
    else if (LibraryView* v = libraryView())
        v->showCountLabel(category);
}

void setListVisible(bool visible) {
    if (LibraryView* v = libraryView()) v->setListVisible(visible);
}

}  // namespace

// ---------------------------------------------------------------- texts

QString NameOf(const TRZ_program& program) { return program.Data.size() >= 127 ? program.Name() : QString(); }

// Each value is clamped first: banks to 0..9, programs to 0..98. Only the program numbers decide
// the form. (0,5,0,5) gives one untrimmed slot text, (0,5,0,6) gives "first and last", and
// (0,5,0,9) gives "first... to last".
QString String_ProgramRange(int firstBank, int firstProgram, int lastBank, int lastProgram) {
    firstBank = std::clamp(firstBank, 0, 9);
    lastBank = std::clamp(lastBank, 0, 9);
    firstProgram = std::clamp(firstProgram, 0, kLastSlot);
    lastProgram = std::clamp(lastProgram, 0, kLastSlot);
    const QString first = slotText(firstBank, firstProgram);
    if (firstBank == lastBank && firstProgram == lastProgram) return first;
    const QString last = slotText(lastBank, lastProgram);
    if (lastProgram == firstProgram + 1) return first.trimmed() + QStringLiteral(" and ") + last.trimmed();
    return first.trimmed() + QStringLiteral("... to ") + last.trimmed();
}

// With `all` false, or with a single program, only the first name is given. With three programs A,
// B, C the text is "A ... C".
QString String_CopyRange(bool all) {
    if (clipboardEmpty()) return {};
    const QString first = NameOf(COPY_PRG[0]).trimmed();
    if (!all || COPY_PROG_COUNT == 1) return first;
    if (COPY_PROG_COUNT == 2) return first + QStringLiteral(" and ") + NameOf(COPY_PRG[1]).trimmed();
    return first + QStringLiteral(" ... ") + NameOf(COPY_PRG[size_t(COPY_PROG_COUNT - 1)]).trimmed();
}

// One slot gives the singular question. A range names only its first and last slot.
QString WriteQuestion(int bank, int first, int last) {
    const QString& nl = Declarations::NL;
    auto location = [bank](int slot) { return Zuruzov_DA1_Module::FormatPrg(bank, slot); };
    if (first == last)
        return QStringLiteral("Write/Replace Program: ") + nl + location(first) + nl + QStringLiteral(" in the Bank?");
    return QStringLiteral("Write/Replace Programs: ") + nl + location(first) + QStringLiteral("  . . . ") +
           location(last) + nl + QStringLiteral(" in the Bank?");
}

// ---------------------------------------------------------------- moves

void MoveFromBankToLib(int bank, const std::vector<int>& chosen) {
    // A single chosen slot goes into its own category without a question, and that category is
    // shown. Several slots bring the question: answer 1 sorts each program by its stored category,
    // answer 2 puts them all into the current category, and any other answer does nothing.
    if (!validBank(bank) || chosen.empty()) return;
    // A slot out of range, or one without a whole record, gives null and is skipped.
    auto slotProgram = [bank](int slot) -> const TRZ_program* {
        // Only whole records go into the library.
        if (slot < 0 || slot > kLastSlot) return nullptr;
        const TRZ_program& p = EVL_PROG[size_t(bank)][size_t(slot)];
        return p.Data.size() == TRZ_program::kSize ? &p : nullptr;
    };
    if (chosen.size() == 1) {
        const TRZ_program* p = slotProgram(chosen.front());
        if (!p) return;
        TRZ_program scratch = copyOf(*p);
        const int category = scratch.Cat();
        AddPresetToLibLg(scratch, category);
        Libra_DisplayCat(category);
        return;
    }
    const int answer = ask(QStringLiteral("Sort programs into corresponding library categories?"), true);
    if (answer == 1) {
        // The list's updates are off while many programs are added. Afterwards every count is
        // refreshed and the current category is redrawn.
        setListVisible(false);
        for (int slot : chosen)
            if (const TRZ_program* p = slotProgram(slot)) {
                TRZ_program scratch = copyOf(*p);
                AddPresetToLibLg(scratch, scratch.Cat());
            }
        Libra_DispNumsInCat();
        Libra_DisplayCat(Cur_Cat);
        setListVisible(true);
    } else if (answer == 2) {
        for (int slot : chosen)
            if (const TRZ_program* p = slotProgram(slot)) AddPresetToLibLg(*p, Cur_Cat);
        Libra_DisplayCat(Cur_Cat);
    }
}

int MoveFromLibToLib(const std::vector<int>& positions, int target) {
    // Nothing moves, and 0 is answered, when the target is the current category, lies outside
    // 0..kNamedCategories-1, or no positions are given.
    if (target == Cur_Cat || target < 0 || target >= kNamedCategories || positions.empty()) return 0;
    // Only what the target took leaves the current category, so nothing is lost or doubled.
    std::vector<int> moved;
    for (int position : positions)
        if (const TRZ_program* p = At(Cur_Cat, position))
            if (AddPresetToLibLg(*p, target)) moved.push_back(position);
    // Only the target's count is refreshed here. The current category's list is redrawn after its
    // rows are deleted.
    if (LibraryView* v = libraryView()) v->showCountLabel(target);
    Libra_DeleteItemS(moved, Cur_Cat);
    Libra_DisplayCat(Cur_Cat);
    return int(moved.size());
}

// The slots run from firstSlot, clamped to 0..98, for one slot per position, and stop at 98. For
// example, firstSlot 96 with 5 positions writes slots 96..98 from the first three positions.
void MoveFromLibToBank(int bank, int firstSlot, const std::vector<int>& positions) {
    if (!validBank(bank) || positions.empty()) return;
    const int first = std::clamp(firstSlot, 0, kLastSlot);
    const int last = std::min(first + int(positions.size()) - 1, kLastSlot);
    const QString& nl = Declarations::NL;
    const QString question = QStringLiteral("Write/Replace Program: ") + nl +
                             String_ProgramRange(bank, first, bank, last) + nl + QStringLiteral(" in the ") +
                             Zuruzov_DA1_Module::FormatBank(bank) + QStringLiteral(" Bank?");
    if (ask(question, false) != 1) return;
    std::vector<TRZ_program> sources;
    // All programs are read from the library before any is sent. A position that At() cannot
    // resolve is skipped, so the programs after it move up one slot each.
    for (int i = 0; first + i <= last; ++i)
        if (const TRZ_program* p = At(Cur_Cat, positions[size_t(i)])) sources.push_back(copyOf(*p));
    // This move shows no status window, unlike drops and pastes.
    for (int i = 0; size_t(i) < sources.size(); ++i) ZZZZZ::Send_Write_Program(sources[size_t(i)], bank, first + i);
}

// Order of checks: an invalid bank, or no position that resolves, ends silently. A bank row must
// be chosen before the question is asked.
void Drop_FromLibToBank(int bank, int firstSlot, const std::vector<int>& positions, const WriteStatus& status) {
    if (!validBank(bank)) return;
    std::vector<TRZ_program> dropped;
    for (int position : positions)
        if (const TRZ_program* p = At(Cur_Cat, position)) dropped.push_back(copyOf(*p));
    if (dropped.empty()) return;
    if (firstSlot < 0) {
        ProtocolHooks::messageBox(QStringLiteral("Select destination"));
        return;
    }
    // Here a firstSlot above 98 is lowered to 98 rather than refused. The range then ends at 98
    // however many programs were dropped.
    const int first = std::min(firstSlot, kLastSlot);
    const int last = std::min(first + int(dropped.size()) - 1, kLastSlot);
    if (ask(WriteQuestion(bank, first, last), false) != 1) return;
    if (first == last) {
        // One slot takes the program the drag began on.
        const TRZ_program& carried = Declaration_Module::drag_prg.front();
        if (!carried.Data.isNull()) ZZZZZ::Send_Write_Program(copyOf(carried), bank, first);
        return;
    }
    // Two or more slots take the dropped library programs in their selection order, with the
    // status window shown.
    writeLoop(bank, first, last, dropped, status);
}

// An empty clipboard or no chosen row ends the call before any question. The range is as long as
// the clipboard count, cut at slot 98. For example, 4 programs pasted at slot 97 fill 97 and 98.
void PasteTo_Bank(int bank, int firstSlot, const WriteStatus& status) {
    if (!validBank(bank) || clipboardEmpty() || firstSlot < 0) return;
    const int first = std::min(firstSlot, kLastSlot);
    const int last = std::min(first + COPY_PROG_COUNT - 1, kLastSlot);
    if (ask(WriteQuestion(bank, first, last), false) != 1) return;
    std::vector<TRZ_program> sources;
    // Entries 0..last-first are read, which never passes COPY_PROG_COUNT - 1.
    for (int i = 0; first + i <= last; ++i) sources.push_back(copyOf(COPY_PRG[size_t(i)]));
    writeLoop(bank, first, last, sources, status);
}

// ---------------------------------------------------------------- clipboard and library

void CopyFromBank(int bank, const std::vector<int>& chosen) {
    // The count is reset before the bank is checked, so an invalid bank still leaves the clipboard
    // empty.
    COPY_PROG_COUNT = 0;
    if (!validBank(bank)) return;
    // Slots are appended in the order given; those outside 0..98 are skipped.
    for (int slot : chosen)
        if (slot >= 0 && slot <= kLastSlot) appendToClipboard(EVL_PROG[size_t(bank)][size_t(slot)]);
}

void CopyFromLib(const std::vector<int>& positions) {
    if (positions.empty()) return;
    // Once any positions are given the clipboard is reset, even if none of them resolves.
    COPY_PROG_COUNT = 0;
    for (int position : positions)
        if (const TRZ_program* p = At(Cur_Cat, position)) appendToClipboard(*p);
}

void DeleteFromLib(const std::vector<int>& positions) {
    if (positions.empty()) return;
    Libra_DeleteItemS(positions, Cur_Cat);
    Libra_DisplayCat(Cur_Cat);
}

void PasteToLib() {
    if (clipboardEmpty()) return;
    // Every clipboard program goes into the current category. The loop is also bounded by the
    // array's size.
    for (int i = 0; i < COPY_PROG_COUNT && size_t(i) < COPY_PRG.size(); ++i) AddPresetToLibLg(COPY_PRG[size_t(i)], Cur_Cat);
    Libra_DisplayCat(Cur_Cat);
}

void AddDragged(int category) {
    const auto& list = Declaration_Module::drag_prg;
    if (list.empty() || list.front().Data.isNull()) return;
    // The count is the smaller of drag_prg_count and the list's length. A count of 0 adds nothing,
    // but the view is still refreshed.
    const int64_t count = std::min<int64_t>(Program_Module::drag_prg_count, int64_t(list.size()));
    for (int64_t i = 0; i < count; ++i) AddPresetToLibLg(list[size_t(i)], category);
    showCountOrList(category);
}

bool CopyFromTopToLib(bool mutatorOpened, int topRows) {
    if (!mutatorOpened || topRows <= 0) {
        ProtocolHooks::messageBox(QStringLiteral("Nothing to paste!"));
        return false;
    }
    auto& kids = Declaration_Module::TopKids;
    // Only whole records are taken. Each one is given the current category in TopKids itself
    // before it is added.
    for (int i = 0; i < Declaration_Module::TopKidsCount && size_t(i) < kids.size(); ++i) {
        if (kids[size_t(i)].Data.size() != TRZ_program::kSize) continue;
        kids[size_t(i)].SetCat(Cur_Cat);
        AddPresetToLibLg(kids[size_t(i)], Cur_Cat);
    }
    Libra_DisplayCat(Cur_Cat);
    return true;
}

void LoadBankIntoLibrary(int bank) {
    if (!validBank(bank)) return;
    const int answer = ask(QStringLiteral("Sort bank programs into corresponding library categories?"), true);
    // Answer 1 sorts by each record's category, answer 2 uses the current category, and anything
    // else leaves the library unchanged.
    if (answer != 1 && answer != 2) return;
    setListVisible(false);
    for (int j = 0; j <= kLastSlot; ++j) {
        TRZ_program& p = EVL_PROG[size_t(bank)][size_t(j)];
        if (p.Data.size() != TRZ_program::kSize) continue;
        AddPresetToLibLg(p, answer == 1 ? p.Cat() : Cur_Cat);
    }
    // Only the sorted load touches other categories, so only it refreshes every count.
    if (answer == 1) Libra_DispNumsInCat();
    Libra_DisplayCat(Cur_Cat);
    setListVisible(true);
}

bool NewLibrary() {
    // When Libra_CheckYes declines, nothing is asked and the library stays as it is.
    if (!Libra_CheckYes()) return false;
    const int answer = ask(QStringLiteral("Would you like to save changes to the library?"), true);
    if (answer == 0) return false;
    // The library goes only once it is safe in a file, or the user said not to save.
    if (answer == 1 && !File_Manager::Save_Library_As(QString())) return false;
    EmptyLibrary();
    return true;
}

// Answer 0 keeps the bank. Answer 1 first saves it and keeps it unchanged if the save fails. Any
// other answer fills it without saving.
bool NewBank(int bank) {
    if (!validBank(bank)) return false;
    const int answer = ask(QStringLiteral("Would you like to save Vavede DA-1 bank?"), true);
    if (answer == 0) return false;
    if (answer == 1 &&
        !File_Manager::Save_Single_Bank_As(bank, QStringLiteral("Vavede DA-1 Bank ") + Window_Menus::GetBankName(bank)))
        return false;
    TRZ_program init;
    init.INITIALIZE();
    // Each of the 99 slots gets its own copy of one initialised record. updateBanks then tells the
    // rest of the editor.
    for (int i = 0; i <= kLastSlot; ++i) EVL_PROG[size_t(bank)][size_t(i)] = copyOf(init);
    ProtocolHooks::updateBanks(bank);
    return true;
}

void InitializeProgram(int bank, int slot) {
    if (!validBank(bank) || slot < 0 || slot > kLastSlot) return;
    TRZ_program init;
    init.INITIALIZE();
    // The slot is written and sent without a question, unlike the library writes.
    ZZZZZ::Send_Write_Program(init, bank, slot);
}

// ---------------------------------------------------------------- autosave

QString AutosavePath() { return Declarations::App_App_Path + QStringLiteral("da1lib.ini"); }

QString PreLoad_Lib() {
    const QString path = AutosavePath();
    const KeepAside::Contents file =
        KeepAside::read(path, VEZ_FileL_Module::kLargestLibrary, [](const QByteArray& data) {
            return data.size() < 100 ||
                   VEZ_FileL_Module::ReadsWholeRecords(VEZ_FileL_Module::kLibStartTag, VEZ_FileL_Module::kLibEndTag, data);
        });
    // A missing or short file loads nothing and gives no message.
    if (file.data.size() < 100) return {};
    const VEZ_FileL_Module::LibraryLoad loaded = VEZ_FileL_Module::LoadLibraryRecords(file.data);
    // A message about the copy is needed only when programs were refused and the file was read as
    // it stands.
    if (loaded.refused == 0 || file.found != KeepAside::Found::Read) return VEZ_FileL_Module::RefusedText(loaded.refused);
    // The library now lacks programs that only the file holds. A copy of the file as it
    // was keeps them, and the library is saved as usual from then on; only when no copy
    // can be made is the file left as it is for the rest of the run.
    const QString copy = path + QStringLiteral(".bad");
    // The copy's name is the autosave path with ".bad" added. The autosave is held only when that
    // copy cannot be written.
    if (Migration_Module::Save_File(copy, file.data))
        return VEZ_FileL_Module::RefusedText(loaded.refused) + QStringLiteral(" The library file as it was is kept as ") +
               QDir::toNativeSeparators(copy) + QStringLiteral(": the programs that did not fit are there.");
    KeepAside::hold(path);
    return VEZ_FileL_Module::RefusedText(loaded.refused) + QStringLiteral(" They stay in ") +
           QFileInfo(path).fileName() + QStringLiteral(", which is not saved over when the editor quits.");
}

bool PreSave_Lib() {
    bool any = false;
    // The search stops at the first category that holds anything.
    for (int c = 0; c < kNamedCategories && !any; ++c) any = LIB_SIZE[size_t(c)] > 0;
    // An empty library writes nothing, so an autosave file from before stays as it is.
    if (!any) return true;
    return Migration_Module::Save_File(AutosavePath(), VEZ_FileL_Module::Save_Library_Data());
}

// ---------------------------------------------------------------- bank names

QString PrintBank(int bank, bool numbers, bool categories) {
    if (!validBank(bank)) return {};
    const QString& nl = Declarations::NL;
    // Banks 0..4 are headed "Bank U - 1".."Bank U - 5" and banks 5..9 "Bank F - 1".."Bank F - 5".
    // For example, bank 7 gives "Bank F - 3".
    QString text = bank < 5 ? QStringLiteral("Bank U - %1").arg(bank + 1) : QStringLiteral("Bank F - %1").arg(bank - 4);
    text += nl + nl;
    for (int p = 0; p <= kLastSlot; ++p) {
        TRZ_program& program = EVL_PROG[size_t(bank)][size_t(p)];
        // Numbers are 1-based and two digits wide, so slot 5 gets "06 ".
        if (numbers) text += QStringLiteral("%1 ").arg(p + 1, 2, 10, QLatin1Char('0'));
        if (categories) {
            // With categories, the name stays untrimmed at its stored width. The category follows
            // only for a whole record whose Cat() is above 0.
            text += NameOf(program);
            if (program.Data.size() == TRZ_program::kSize && program.Cat() > 0) text += QStringLiteral("    ") + program.Category();
        } else {
            text += NameOf(program).trimmed();
        }
        text += nl;
    }
    return text;
}

QString PrintBanks(int firstBank, bool numbers, bool categories) {
    QString text;
    // First bank 0 lists the user banks and 5 the factory banks. A bank outside 0..9 adds only its
    // two line endings.
    for (int b = firstBank; b < firstBank + 5; ++b) text += PrintBank(b, numbers, categories) + Declarations::NL + Declarations::NL;
    return text;
}

}  // namespace Librarian
