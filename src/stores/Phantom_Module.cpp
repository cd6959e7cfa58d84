/*
 * Keeps up to 99 phantom banks of 99 programs in memory and moves them between their SysEx files,
 * the instrument bank store and the phantom banks window. The slot commands reach the selected
 * bank and current slot through phanSlot. When a slot's content changes they mark the bank changed
 * and ask the view seam to redraw the touched rows; with no view set, the store still does its
 * work. Loading a bank clears its changed flag and records its path once a program was taken.
 * Switching away from a changed bank first offers to save it. ReadWritePHAN carries the bank
 * list's paths from one run to the next.
 */
#include "stores/Phantom_Module.h"

#include <QFileInfo>

#include "core/Categories.h"
#include "core/Declaration_Module.h"
#include "core/Declarations.h"
#include "core/Migration_Module.h"
#include "midi/MIDI_Module.h"
#include "platform/AtomicFile.h"
#include "platform/FileIO.h"
#include "platform/FileNames.h"
#include "platform/KeepAside.h"
#include "protocol/BankTransmit.h"
#include "protocol/ProtocolHooks.h"
#include "protocol/SysexFile.h"
#include "protocol/VEZ_Format.h"
#include "protocol/VEZ_MIDI_Module.h"
#include "protocol/ZZZZZ.h"

namespace Phantom_Module {

// Indexed [bank][slot]. A slot without valid data keeps its place and is recognised with OK().
std::array<std::array<TRZ_program, kSlots>, kBanks> PHANP;
int PhantomBank = 0;
// Starts at 0 here; the window sets it to -1 while opening, so its first bank selection shows the
// bank without a save prompt.
int mPhantomBank = 0;
int PhantomProg = 0;
std::array<bool, kBanks> PhantomBankChg{};
std::array<QString, kBanks> PhantomPath;
std::array<QString, kBanks> PhantomFile;
Seam<PhantomView*()> phantomView{"Phantom_Module::phantomView"};

namespace {
// Upper bound on the bytes read from the bank list file: 99 × 4097 = 405603.
constexpr qint64 kLargestListFile = kBanks * 4097;  // 99 lines of the longest path
bool validBank(int bank) { return bank >= 0 && bank < kBanks; }
bool validSlot(int slot) { return slot >= 0 && slot < kSlots; }

void phanSay(const QString& text) { ProtocolHooks::messageBox(text); }

// Points into the selected bank, or is null when the bank or the slot is out of range; every
// caller returns early on null.
TRZ_program* phanSlot(int slot) {
    if (!validBank(PhantomBank) || !validSlot(slot)) return nullptr;
    return &PHANP[size_t(PhantomBank)][size_t(slot)];
}

void phanMarkChanged() {
    if (validBank(PhantomBank)) PhantomBankChg[size_t(PhantomBank)] = true;
}

void phanShowAllRows() {
    if (PhantomView* v = phantomView()) v->allProgramRows();
}

// Only slots without valid data get the init program, and full slots are left alone. Rows are
// redrawn only when this is the selected bank. The changed flag is set only when something was
// filled, so a bank with no empty slot stays unmarked.
void phanFillEmpty(int bank) {
    bool filled = false;
    PhantomView* v = bank == PhantomBank ? phantomView() : nullptr;
    for (int s = 0; s < kSlots; ++s) {
        TRZ_program& p = PHANP[size_t(bank)][size_t(s)];
        if (p.OK()) continue;
        p = TRZ_program();
        p.INITIALIZE();
        filled = true;
        if (v) v->programRow(s);
    }
    if (filled) PhantomBankChg[size_t(bank)] = true;
}
}  // namespace

QString rowName(int slot) {
    TRZ_program* p = phanSlot(slot);
    return p && p->OK() ? p->Name() : QString();
}

// The byte at offset 106 indexes the category labels; any value above 25 shows label 0, which
// keeps the index within 0..25.
QString rowCategory(int slot) {
    TRZ_program* p = phanSlot(slot);
    if (!p || !p->OK()) return {};
    int c = p->byteAt(106);
    if (c > 25) c = 0;
    return PROG_Lib_Module::CatLabel[size_t(c)];
}

// Only the selected bank's rows are on show, so other banks are ignored here.
void PhanList(int bank, int slot) {
    if (bank != PhantomBank || !validSlot(slot)) return;
    if (PhantomView* v = phantomView()) v->programRow(slot);
}

// PhantomBank takes the new bank at once, while mPhantomBank is the bank on show. At -1 (the first
// selection) the bank is shown straight away. Choosing the bank already on show does nothing. If
// the shown bank has unsaved changes, the user is asked what to do before the new bank is shown.
void ChangePhanBank(int bank) {
    if (!validBank(bank)) return;
    PhantomBank = bank;
    if (mPhantomBank < 0) {
        mPhantomBank = bank;
        Display_Phantom(bank);
        return;
    }
    if (bank == mPhantomBank) return;
    if (validBank(mPhantomBank) && PhantomBankChg[size_t(mPhantomBank)]) {
        const QString oldPath = PhantomPath[size_t(mPhantomBank)];
        const int answer = ProtocolHooks::askMOK(
            QStringLiteral("Save changes in the bank ") + FileNames::shortName(oldPath), true, true, true);
        // Answer 0 puts PhantomBank and the list's selection back and keeps the old bank on show,
        // with its changes still marked.
        if (answer == 0) {
            PhantomBank = mPhantomBank;
            if (PhantomView* v = phantomView()) v->selectBankRow(mPhantomBank);
            return;
        }
        // Answer 1 writes the old bank to its own path. Any other answer moves on without writing.
        if (answer == 1) {
            const QByteArray data = Save_Phantom_Bank(mPhantomBank);
            // No valid program: "Nothing to save." was said; the file stays as it was.
            if (!data.isEmpty()) {
                // An empty path and a failed write both give the bad-path message.
                if (!oldPath.isEmpty() && Migration_Module::Save_File(oldPath, data))
                    phanSay(QStringLiteral("Changes saved"));
                else
                    phanSay(QStringLiteral(" Bad file path - changes NOT saved!"));
            }
        }
    }
    // mPhantomBank moves only here and at the first selection, so a cancelled change never moves
    // it.
    mPhantomBank = PhantomBank;
    Display_Phantom(PhantomBank);
}

// A bank without a path is cleared. An unreadable or oversized file leaves the bank's data and
// path as they were. An empty read counts as a missing file and clears the bank, path included.
void Display_Phantom(int bank) {
    if (!validBank(bank)) return;
    const QString path = PhantomPath[size_t(bank)];
    if (path.isEmpty()) {
        ClearPhantomBank(bank);
        return;
    }
    const ZZZZZ::FileRead file = ZZZZZ::ReadFile(path, SysexFile::kLargestFile);
    if (file.status == ZZZZZ::ReadStatus::Unreadable || file.status == ZZZZZ::ReadStatus::TooLarge) {
        // The bank keeps its file: it may be readable again later.
        phanSay(QStringLiteral("Could not read ") + QFileInfo(path).fileName() + QStringLiteral("."));
        phanShowAllRows();
        return;
    }
    if (file.data.isEmpty()) {
        phanSay(QStringLiteral("Cannot locate file: ") + Declarations::NL + path);
        ClearPhantomBank(bank);
        return;
    }
    // A file that filled nothing still leaves the grid showing this bank's own slots.
    if (!Load_Phantom_Bank(bank, file.data, path)) phanShowAllRows();
}

// Updates of the program list are held off while the slots fill, so the grid repaints once rather
// than once per row.
void InstertInitialPrograms() {
    if (!validBank(PhantomBank)) return;
    PhantomView* v = phantomView();
    if (v) v->setProgramListVisible(false);
    phanFillEmpty(PhantomBank);
    if (v) v->setProgramListVisible(true);
}

// The short name fills the File column, while the full path is kept for later reads and saves.
void LogPhantomPath(const QString& path, int bank) {
    if (!validBank(bank)) return;
    PhantomPath[size_t(bank)] = path;
    PhantomFile[size_t(bank)] = FileNames::shortName(path);
    if (PhantomView* v = phantomView()) v->bankRow(bank);
}

// Example: a file split into 99 or more messages fills slot s from message s, and messages past
// the 99th are ignored. A file of 98 messages returns false before anything changes, the changed
// flag included.
bool Load_Phantom_Bank(int bank, const QByteArray& data, const QString& path) {
    if (!validBank(bank)) return false;
    const QByteArray bytes = data.size() < 100 ? ZZZZZ::Open_File(path, SysexFile::kLargestFile) : data;
    const QList<QByteArray> messages = SysexFile::Split(bytes);
    if (messages.size() < kSlots) return false;
    bool filled = false;
    for (int s = 0; s < kSlots; ++s) {
        // By position; only program dumps fill their slot, anything else leaves it.
        if (SysexFile::Classify(messages[s]).kind != SysexFile::Kind::ProgramDump) continue;
        TRZ_program p;
        p.SetData(SysexFile::Record(messages[s]));
        PHANP[size_t(bank)][size_t(s)] = std::move(p);
        filled = true;
    }
    if (filled && bank == PhantomBank) phanShowAllRows();
    if (filled) LogPhantomPath(path, bank);
    // Reached whenever at least 99 messages were found, filled or not.
    PhantomBankChg[size_t(bank)] = false;
    return filled;
}

// Fills the bank's empty slots with the init program before formatting, so PHANP itself changes
// and the file always holds 99 dumps. Each dump carries bank 0 and its slot number. Empty data
// after the message tells callers such as ChangePhanBank that there is nothing to write.
QByteArray Save_Phantom_Bank(int bank) {
    if (!validBank(bank)) return {};
    bool any = false;
    for (TRZ_program& p : PHANP[size_t(bank)]) any = any || p.OK();
    if (!any) {
        phanSay(QStringLiteral("Nothing to save."));
        return {};
    }
    phanFillEmpty(bank);
    QByteArray data;
    for (int s = 0; s < kSlots; ++s) data += ZZZZZ::Format_TRZ_program(PHANP[size_t(bank)][size_t(s)], 0, s);
    PhantomBankChg[size_t(bank)] = false;
    return data;
}

// Rows are redrawn only when this is the selected bank, but the bank-list row is always redrawn.
void ClearPhantomBank(int bank) {
    if (!validBank(bank)) return;
    for (auto& p : PHANP[size_t(bank)]) p = TRZ_program();
    PhantomPath[size_t(bank)].clear();
    PhantomFile[size_t(bank)].clear();
    PhantomBankChg[size_t(bank)] = false;
    PhantomView* v = phantomView();
    if (v && bank == PhantomBank) phanShowAllRows();
    if (v) v->bankRow(bank);
}

// Source banks are limited to 0..9. A slot whose source lacks a full kSize block becomes an empty
// program, so it does not keep its old content. The bank is not marked changed and no path is
// recorded.
void CopyBankToPhantom(int sourceBank, int phantomBank) {
    if (sourceBank < 0 || sourceBank > 9 || !validBank(phantomBank)) return;
    PhantomView* v = phantomBank == PhantomBank ? phantomView() : nullptr;
    for (int s = 0; s < kSlots; ++s) {
        const TRZ_program& source = Declaration_Module::EVL_PROG[size_t(sourceBank)][size_t(s)];
        TRZ_program p;
        if (source.Data.size() == TRZ_program::kSize) p.CopyFrom(source);
        PHANP[size_t(phantomBank)][size_t(s)] = std::move(p);
        if (v) v->programRow(s);
    }
}

bool DumpPhantomBank(int targetBank, int phantomBank) {
    if (targetBank < 0 || targetBank > 9 || !validBank(phantomBank)) return false;
    auto& bank = PHANP[size_t(phantomBank)];
    // All or nothing: a bank with an empty slot leaves the queues and staging alone.
    for (TRZ_program& p : bank)
        if (!p.OK()) return false;
    // Reached only when all 99 slots are valid. Each program is staged in BCK_PROG for the target
    // bank and handed to VEZ_Format with its slot. Receive_TYPE becomes targetBank + 1, so bank 0
    // gives 1.
    VEZ_Format::Clear();
    for (int s = 0; s < kSlots; ++s) {
        TRZ_program& staged = Declaration_Module::BCK_PROG[size_t(targetBank)][size_t(s)];
        staged = TRZ_program();
        staged.CopyFrom(bank[size_t(s)]);
        VEZ_Format::Format_Program_Set(staged, targetBank, s);
    }
    MIDI_Module::Receive_TYPE = targetBank + 1;
    BankTransmit::instance().Open();
    return true;
}

QString listFilePath() { return Declarations::App_App_Path + QStringLiteral("da1phan.ini"); }

// Any mode other than "R" or "W" does nothing and returns true.
bool ReadWritePHAN(const QString& mode) {
    if (mode == QLatin1String("R")) {
        // A list that cannot be read, or holds bytes no path has, is kept aside, so the
        // quit's write of this run's list never replaces it.
        const KeepAside::Contents file = KeepAside::read(listFilePath(), kLargestListFile,
                                                         [](const QByteArray& all) { return !all.contains('\0'); });
        // A missing list, or one set aside, still counts as success: the bank list just stays
        // empty.
        if (file.found != KeepAside::Found::Read) return true;
        QList<QByteArray> lines = file.data.split('\n');
        // A last line ended by its line ending leaves an empty piece after it; an
        // empty file still gives one (empty) line.
        if (lines.size() > 1 && lines.last().isEmpty()) lines.removeLast();
        // Line n goes to bank n, and lines past the 99th are ignored. Example: "a\r\nb\r\n" splits
        // into "a\r", "b\r" and "". The empty last piece is dropped and each "\r" is chopped,
        // giving banks 0 and 1.
        for (int n = 0; n < lines.size() && n < kBanks; ++n) {
            QByteArray line = lines[n];
            if (line.endsWith('\r')) line.chop(1);
            LogPhantomPath(QString::fromUtf8(line), n);
        }
        return true;
    }
    if (mode == QLatin1String("W")) {
        QStringList lines;
        // Only non-empty paths are written, one per line, in bank order.
        for (const QString& path : PhantomPath)
            if (!path.isEmpty()) lines << path;
        return AtomicFile::writeLines(listFilePath(), lines);
    }
    return true;
}

// The edit buffer is taken only when it holds a full kSize block. The slot is reset first, so
// CopyFrom starts from an empty program.
void AddCurrentProgram() {
    TRZ_program* p = phanSlot(PhantomProg);
    const TRZ_program& edit = Declaration_Module::EVL_EDIT;
    if (!p || edit.Data.size() != TRZ_program::kSize) return;
    *p = TRZ_program();
    p->CopyFrom(edit);
    PhanList(PhantomBank, PhantomProg);
    phanMarkChanged();
}

// Accepts the same 0..25 range that rowCategory can show.
bool SetSlotCategory(int slot, int category) {
    TRZ_program* p = phanSlot(slot);
    if (!p || !p->OK() || category < 0 || category > 25) return false;
    p->SetCat(category);
    PhanList(PhantomBank, slot);
    phanMarkChanged();
    return true;
}

void RenameInPlace(int slot, const QString& text) {
    TRZ_program* p = phanSlot(slot);
    if (!p || !p->OK()) return;
    p->SetNameA(VEZ_MIDI_Module::Format_Name(text));
    // A typed name is a change that no file holds yet.
    phanMarkChanged();
}

// Needs a valid program in the current slot, although it copies the selected rows. Invalid rows
// are skipped, and copying stops at the clipboard's size. Example: with rows 3, 4 and 5 selected
// and 4 empty, rows 3 and 5 go to clipboard entries 0 and 1, giving a count of 2. With no copy,
// the old count stays.
bool CopySlots(const QList<int>& selectedRows) {
    TRZ_program* current = phanSlot(PhantomProg);
    if (!current || !current->OK()) return false;
    auto& clip = Declaration_Module::COPY_PRG;
    int count = 0;
    for (int row : selectedRows) {
        TRZ_program* p = phanSlot(row);
        if (!p || !p->OK() || count >= int(clip.size())) continue;  // only whole programs
        clip[size_t(count)] = TRZ_program();
        clip[size_t(count)].CopyFrom(*p);
        ++count;
    }
    if (count == 0) return false;
    Declaration_Module::COPY_PROG_COUNT = count;
    return true;
}

// Entry i goes to slot PhantomProg + i, and the paste stops at the last slot. Example: 3 entries
// pasted from slot 97 fill 97 and 98 only. A skipped entry still uses up its slot position.
bool PasteSlots() {
    const auto& clip = Declaration_Module::COPY_PRG;
    bool pasted = false;
    for (int i = 0; i < Declaration_Module::COPY_PROG_COUNT && i < int(clip.size()); ++i) {
        TRZ_program* target = phanSlot(PhantomProg + i);
        if (!target) break;
        // An entry without a program never empties a slot.
        if (clip[size_t(i)].Data.size() != TRZ_program::kSize) continue;
        *target = TRZ_program();
        target->CopyFrom(clip[size_t(i)]);
        PhanList(PhantomBank, PhantomProg + i);
        pasted = true;
    }
    if (pasted) phanMarkChanged();
    return pasted;
}

// Works even on an empty slot, which is how a single slot gets the init program.
void InitSlot() {
    TRZ_program* p = phanSlot(PhantomProg);
    if (!p) return;
    *p = TRZ_program();
    p->INITIALIZE();
    PhanList(PhantomBank, PhantomProg);
    phanMarkChanged();
}

bool DropProgram(const TRZ_program& source) {
    TRZ_program* p = phanSlot(PhantomProg);
    if (!p || source.Data.size() != TRZ_program::kSize) return false;
    *p = TRZ_program();
    p->CopyFrom(source);
    PhanList(PhantomBank, PhantomProg);
    phanMarkChanged();
    // Moves on by one only when the next slot is empty, so repeated drops fill a run of empty
    // slots. At the last slot, or before a filled one, the current slot stays.
    if (PhantomProg < kSlots - 1 && !PHANP[size_t(PhantomBank)][size_t(PhantomProg + 1)].OK()) ++PhantomProg;
    return true;
}

bool LoadTopOffspring() {
    // The mutator page lists every kept offspring: none kept, or the page never shown,
    // leaves nothing to paste.
    if (Declaration_Module::Win_GENE == 0 || Declaration_Module::TopKidsCount <= 0) {
        phanSay(QStringLiteral("Nothing to paste!"));
        return false;
    }
    const auto& kids = Declaration_Module::TopKids;
    int s = PhantomProg;
    bool filled = false;
    // s advances together with i, even past a skipped entry, so offspring i always lands at
    // PhantomProg + i. The loop stops at the last slot.
    for (int i = 0; i < Declaration_Module::TopKidsCount && i < int(kids.size()) && s < kSlots; ++i, ++s) {
        TRZ_program* p = phanSlot(s);
        if (!p || kids[size_t(i)].Data.size() != TRZ_program::kSize) continue;
        *p = TRZ_program();
        p->CopyFrom(kids[size_t(i)]);
        PhanList(PhantomBank, s);
        filled = true;
    }
    if (filled) phanMarkChanged();
    return filled;
}

// Resets without telling any view. mPhantomBank returns to 0, not -1.
void Clear() {
    for (auto& bank : PHANP)
        for (auto& p : bank) p = TRZ_program();
    PhantomBank = 0;
    mPhantomBank = 0;
    PhantomProg = 0;
    PhantomBankChg.fill(false);
    for (auto& path : PhantomPath) path.clear();
    for (auto& file : PhantomFile) file.clear();
}

}  // namespace Phantom_Module
