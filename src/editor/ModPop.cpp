/*
 * Carries out the editor's menu actions by name or code: named actions, access codes for tools and
 * pages, numbered program actions, the bank slot pop-up and the category pop-up. The program
 * clipboard is Declaration_Module's COPY_PRG array, with COPY_PROG_COUNT entries in use. Copies
 * append to it, and pastes read a copy of it. Slot writes made here go through writeSlotWithUndo,
 * which records the slot's old program for undo before sending. Bank and slot numbers are
 * range-checked before EVL_PROG, the phantom banks or the library are indexed.
 */
#include "editor/ModPop.h"

#include <algorithm>
#include <vector>

#include "core/Categories.h"
#include "core/Declaration_Module.h"
#include "banks/library/LibraryStore.h"
#include "editor/EditorWindowOps.h"
#include "editor/ToolWindows.h"
#include "files/File_Manager.h"
#include "protocol/Program_Module.h"
#include "protocol/TransferCommands.h"
#include "protocol/VEZ_MIDI_Module.h"
#include "protocol/ZZZZZ.h"
#include "stores/Phantom_Module.h"
#include "stores/QSnapShots.h"

namespace ModPop {
namespace {

constexpr int kPageBanks = 1, kPageMorpher = 3, kPageGenerator = 4, kPageSequencer = 5, kPageGlobal = 6;
constexpr int kCategories = 26;

bool windowThere() { return EditorWindow::ops.get() != nullptr; }

using Declaration_Module::COPY_PRG;
using Declaration_Module::COPY_PROG_COUNT;
using Declaration_Module::EVL_PROG;

// Instrument slots span banks 0-9 and slots 0-98.
constexpr int64_t kLastInstrumentBank = 9, kLastSlot = 98;

// A program counts as present only when its data is exactly TRZ_program::kSize bytes long; an
// empty or partial record does not.
bool holdsProgram(const TRZ_program& p) { return p.Data.size() == TRZ_program::kSize; }

bool instrumentSlot(int64_t bank, int64_t slot) {
    return bank >= 0 && bank <= kLastInstrumentBank && slot >= 0 && slot <= kLastSlot;
}

// Appends a copy of a program to the clipboard. A place without a whole record adds
// nothing: an empty entry would only be skipped by every paste.
void appendToClipboard(const TRZ_program* source) {
    if (!source || !holdsProgram(*source)) return;
    // A negative count is taken as an empty clipboard; when the clipboard is full, the new copy is
    // dropped.
    if (COPY_PROG_COUNT < 0) COPY_PROG_COUNT = 0;
    if (size_t(COPY_PROG_COUNT) >= COPY_PRG.size()) return;
    COPY_PRG[size_t(COPY_PROG_COUNT)].SetData(source->Data);
    ++COPY_PROG_COUNT;
}

// Writes a program into a bank slot of the store and the instrument, recording the
// slot's program first so the bank page's Undo can put it back. An empty slot has
// nothing to put back: its entry would break the history's 1024-byte snapshots.
void writeSlotWithUndo(const TRZ_program& program, int64_t bank, int64_t slot) {
    const TRZ_program& old = EVL_PROG[size_t(bank)][size_t(slot)];
    if (holdsProgram(old)) old.set_PRG_UNDO(int(bank), int(slot));
    ZZZZZ::Send_Write_Program(program, bank, slot);
}

void pasteIntoBank(int64_t bank, int64_t first) {
    // A bank outside 0-9 pastes nothing.
    if (!instrumentSlot(bank, 0)) return;
    // The clipboard may change while the slots are written (views refresh): paste a copy.
    const int count = std::min<int>(COPY_PROG_COUNT, int(COPY_PRG.size()));
    // Only entries in use are copied; a count of 0 or less gives an empty copy.
    std::vector<TRZ_program> clip(COPY_PRG.begin(), COPY_PRG.begin() + std::max(0, count));
    int64_t p = first;
    for (const TRZ_program& entry : clip) {
        // An entry without a whole program is skipped without using up a slot, and entries past
        // slot 98 are dropped: three entries pasted at slot 97 fill 97 and 98 and drop the third.
        if (!holdsProgram(entry) || p < 0 || p > kLastSlot) continue;
        writeSlotWithUndo(entry, bank, p);
        ++p;
    }
}

// A program holding initial values, for codes 7 and 8.
TRZ_program initProgram() {
    TRZ_program p;
    p.INITIALIZE();
    return p;
}

// Null when out of range, so appendToClipboard adds nothing.
const TRZ_program* phantomProgram(int64_t bank, int64_t slot) {
    if (bank < 0 || bank >= Phantom_Module::kBanks || slot < 0 || slot >= Phantom_Module::kSlots) return nullptr;
    return &Phantom_Module::PHANP[size_t(bank)][size_t(slot)];
}

// Null for an unknown category or a position past the category's list.
const TRZ_program* libraryProgram(int64_t category, int64_t position) {
    if (category < 0 || category >= PROG_Lib_Module::kCategories) return nullptr;
    const auto& list = PROG_Lib_Module::LIB_PRG[size_t(category)];
    if (position < 0 || position >= int64_t(list.size())) return nullptr;
    return &list[size_t(position)];
}

QString trimmed(const QString& s) { return s.trimmed(); }

}  // namespace

Seam<void(int64_t, int64_t)> RenameBankProgram{"ModPop::RenameBankProgram"};

// A name other than these seven does nothing.
void EditorsListMenu(const QString& name) {
    if (name == QLatin1String("Receive")) VEZ_MIDI_Module::Dump_Reqest(6, 0, 0);
    else if (name == QLatin1String("Send")) ZZZZZ::Send_Edit_Program(Declaration_Module::EVL_EDIT, true);
    else if (name == QLatin1String("Write")) EditorTools::windows->show(ToolWindows::WriteProgram);
    else if (name == QLatin1String("Global")) EditorWindow::ops->showPage(kPageGlobal);
    else if (name == QLatin1String("Piano")) EditorTools::windows->show(ToolWindows::Piano);
    else if (name == QLatin1String("Banks")) EditorWindow::ops->showPage(kPageBanks);
    else if (name == QLatin1String("Seq")) EditorWindow::ops->showPage(kPageSequencer);
}

// Receive and Send are always available. Write and Piano need their tool windows, and the page
// names need the window ops. Unknown names are unavailable.
bool EditorsListAvailable(const QString& name) {
    if (name == QLatin1String("Receive") || name == QLatin1String("Send")) return true;
    if (name == QLatin1String("Write")) return EditorTools::windows->has(ToolWindows::WriteProgram);
    if (name == QLatin1String("Piano")) return EditorTools::windows->has(ToolWindows::Piano);
    if (name == QLatin1String("Global") || name == QLatin1String("Banks") || name == QLatin1String("Seq"))
        return windowThere();
    return false;
}

// Codes other than these six do nothing; the bank and slot arguments are not read.
void AccessPRO(int64_t code, int64_t, int64_t) {
    switch (code) {
    case 501: EditorTools::windows->show(ToolWindows::Librarian); break;
    case 503: EditorWindow::ops->showPage(kPageGenerator); break;
    case 505: EditorWindow::ops->showPage(kPageMorpher); break;
    case 506: EditorTools::windows->show(ToolWindows::Snapshots); break;
    case 508: EditorTools::windows->show(ToolWindows::PhantomBanks); break;
    case 800: QSnapShots::AddSnapShot(Declaration_Module::EVL_EDIT); break;
    default: break;
    }
}

bool AccessAvailable(int64_t code) {
    switch (code) {
    case 501: return EditorTools::windows->has(ToolWindows::Librarian);
    case 503:
    case 505: return windowThere();
    case 506: return EditorTools::windows->has(ToolWindows::Snapshots);
    case 508: return EditorTools::windows->has(ToolWindows::PhantomBanks);
    case 800: return true;
    default: return false;
    }
}

// Code 1 appends a bank slot to the clipboard, 2 replaces the clipboard with the edit buffer, 3
// pastes into the edit buffer, 4 pastes into a bank from a slot on, 5, 6, 12 and 15 go to
// File_Manager, 7 initializes a slot, 8 sends an initial program as the edit buffer, 9 renames a
// slot, 11 sends the selected slot, and 13 and 14 append a phantom or library program. Other codes
// do nothing.
void ProgramListMenu(int64_t code, int64_t bank, int64_t slot) {
    switch (code) {
    case 1:
        if (instrumentSlot(bank, slot)) appendToClipboard(&EVL_PROG[size_t(bank)][size_t(slot)]);
        break;
    case 2:
        // An edit buffer without a whole record leaves the old clipboard as it was.
        if (!holdsProgram(Declaration_Module::EVL_EDIT)) break;
        COPY_PROG_COUNT = 0;
        appendToClipboard(&Declaration_Module::EVL_EDIT);
        break;
    case 3:
        // Entries above the count are left from an earlier copy: not pasted.
        if (COPY_PROG_COUNT > 0) Window_Menus::Menu_Paste_Program_Single();
        break;
    case 4: pasteIntoBank(bank, slot); break;
    case 5:
    case 6:
    case 12:
    case 15: File_Manager::ProgramFileAction(int(code), int(bank), int(slot)); break;
    case 7:
        if (instrumentSlot(bank, slot)) writeSlotWithUndo(initProgram(), bank, slot);
        break;
    case 8: ZZZZZ::Send_Edit_Program(initProgram(), true); break;
    case 9:
        if (instrumentSlot(bank, slot)) RenameBankProgram(bank, slot);
        break;
    case 11: {
        // Uses the bank page's current selection, not the bank and slot arguments.
        const int64_t b = Program_Module::Cur_SBn, p = Program_Module::Cur_SPr;
        if (instrumentSlot(b, p) && holdsProgram(EVL_PROG[size_t(b)][size_t(p)]))
            ZZZZZ::Send_Edit_Program(EVL_PROG[size_t(b)][size_t(p)], true);
        break;
    }
    case 13: appendToClipboard(phantomProgram(bank, slot)); break;
    case 14: appendToClipboard(libraryProgram(bank, slot)); break;
    default: break;
    }
}

bool ProgramActionsAvailable() { return true; }
// Rename is offered only once a handler is installed in the RenameBankProgram seam.
bool RenameAvailable() { return RenameBankProgram.installed(); }

void ProgBankMenu(const QString& name, int64_t bank, int64_t program) {
    const QString shown = trimmed(name);
    // The Paste item names only the first clipboard entry, even when several entries are held.
    const TRZ_program& first = COPY_PRG.front();
    const QString paste = holdsProgram(first) ? QStringLiteral("Paste ") + trimmed(first.Name())
                                              : QStringLiteral("Paste Program");
    // Item values are this menu's own codes, mapped below to ProgramListMenu codes; separators
    // carry -1.
    std::vector<Declaration_Module::MenuItem> items = {
        {QStringLiteral("Copy ") + shown, 1},
        {paste, 2},
        {QStringLiteral("Rename ") + shown, 4},
        {QStringLiteral("-"), -1},
        {QStringLiteral("Save ") + shown, 5},
        {QStringLiteral("Load Program"), 6},
        {QStringLiteral("-"), -1},
        {QStringLiteral("Initialize "), 7},
    };
    const std::optional<int> chosen = Declaration_Module::PopUpChoice(std::move(items));
    // A dismissed menu does nothing.
    if (!chosen) return;
    switch (*chosen) {
    case 1:
        // Copy from this menu starts a new clipboard holding just this slot.
        COPY_PROG_COUNT = 0;
        ProgramListMenu(1, bank, program);
        break;
    case 2: ProgramListMenu(4, bank, program); break;
    case 4: ProgramListMenu(9, bank, program); break;
    case 5: ProgramListMenu(5, bank, program); break;
    case 6: ProgramListMenu(6, bank, program); break;
    case 7: ProgramListMenu(7, bank, program); break;
    default: break;
    }
}

// Shows a pop-up of the 26 category labels. It returns the chosen index, or -1 when the menu is
// dismissed or the answer is out of range.
int64_t SetCategory() {
    std::vector<Declaration_Module::MenuItem> items;
    items.reserve(kCategories);
    for (int i = 0; i < kCategories; ++i) items.push_back({PROG_Lib_Module::CatLabel[size_t(i)], i});
    const int chosen = Declaration_Module::PopUp(std::move(items));
    return (chosen >= 0 && chosen < kCategories) ? chosen : -1;
}

// Maps numeric command codes to named actions and access codes. Codes 1000-1020 select voice page
// views 0-20, so 1005 shows view 5. Any other code does nothing.
void CommandCode(int code, int, int) {
    switch (code) {
    case 70: EditorsListMenu(QStringLiteral("Send")); break;
    case 71: EditorsListMenu(QStringLiteral("Receive")); break;
    case 99: EditorsListMenu(QStringLiteral("Banks")); break;
    case 104: EditorsListMenu(QStringLiteral("Write")); break;
    case 106: EditorsListMenu(QStringLiteral("Global")); break;
    case 200: EditorsListMenu(QStringLiteral("Piano")); break;
    case 991: EditorsListMenu(QStringLiteral("Seq")); break;
    case 503:
    case 505:
    case 508:
    case 800: AccessPRO(code, 0, 0); break;
    default:
        if (code >= 1000 && code <= 1020) EditorWindow::ops->arrangeVoice(code - 1000);
        break;
    }
}

}  // namespace ModPop
