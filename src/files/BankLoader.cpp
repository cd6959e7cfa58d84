/*
 * Stages the program messages of a split SysEx file in the staging store BCK_PROG, counts them per
 * bank, lists the staged slots and queues filled slots for sending. Stage fills the store and
 * Counts, and SummaryRows and Row read them back. QueueBank and QueueAll clear the VEZ_Format
 * queue and format each filled slot into it. Only when something was queued do they set
 * Receive_TYPE to 11, open the bank transmit window and redraw the target banks.
 * LoadSysexFileToBanks is the way in: it splits the file and opens the loader window only when
 * some message is a program.
 */
#include "files/BankLoader.h"

#include "core/Declaration_Module.h"
#include "files/VEZ_FileL_Module.h"
#include "midi/MIDI_Module.h"
#include "protocol/BankNames.h"
#include "protocol/BankTransmit.h"
#include "protocol/ProtocolHooks.h"
#include "protocol/SysexFile.h"
#include "protocol/VEZ_Format.h"
#include "protocol/VEZ_Zip.h"

#include <algorithm>

namespace BankLoader {

std::array<int, kBanks> Counts{};
Seam<void()> openWindow{"BankLoader::openWindow"};

namespace {
using Declaration_Module::BCK_PROG;

// A slot counts as filled only when its record holds exactly 1024 bytes, so records from
// EmptyStaging, or any record of another size, are never queued.
bool filled(int bank, int slot) { return BCK_PROG[size_t(bank)][size_t(slot)].Data.size() == 1024; }

void startTransmit(int queued) {
    // With nothing queued, Receive_TYPE keeps its earlier value and no window opens.
    if (queued == 0) return;
    MIDI_Module::Receive_TYPE = 11;
    BankTransmit::instance().Open();
}

// Each filled slot keeps its slot number in the target bank and empty slots are skipped, so the
// answer is anywhere from 0 to 99.
int queueInto(int source, int target) {
    int queued = 0;
    for (int s = 0; s < 99; ++s)
        if (filled(source, s)) {
            VEZ_Format::Format_Program_Set(BCK_PROG[size_t(source)][size_t(s)], target, s);
            ++queued;
        }
    return queued;
}
}  // namespace

void EmptyStaging() {
    for (int b = 0; b < kBanks; ++b)
        for (int s = 0; s < 99; ++s) BCK_PROG[size_t(b)][size_t(s)] = TRZ_program();
}

int Stage(const QList<QByteArray>& messages) {
    // Only the counts start again; the store is not emptied here, so slots this file does not name
    // keep what they held.
    Counts.fill(0);
    // Edit-buffer dumps are placed by position only in a file made of them: in a file
    // that also holds program dumps, they would land on slots those dumps address.
    const bool addressed = std::any_of(messages.begin(), messages.end(), [](const QByteArray& m) {
        return SysexFile::Classify(m).kind == SysexFile::Kind::ProgramDump;
    });
    int stored = 0;
    int unaddressed = 0;
    for (const QByteArray& m : messages) {
        const SysexFile::Message kind = SysexFile::Classify(m);
        if (!kind.isProgram()) continue;
        int bank = kind.bank;
        int slot = kind.slot;
        if (kind.kind == SysexFile::Kind::EditDump) {
            if (addressed) continue;
            // Example: the 100th edit-buffer dump (unaddressed 99) goes to bank 1, slot 0; the
            // 991st (990) gives bank 10, which the range check below drops, though the counter has
            // already moved on.
            bank = unaddressed / 99;
            slot = unaddressed % 99;
            ++unaddressed;
        }
        if (bank < 0 || bank >= kBanks || slot < 0 || slot > 98) continue;
        TRZ_program record;
        // A repeat of a slot overwrites the record but still adds to Counts, so a bank's count can
        // exceed its filled slots.
        record.SetData(VEZ_Zip::UnPackData(m));
        BCK_PROG[size_t(bank)][size_t(slot)] = std::move(record);
        ++Counts[size_t(bank)];
        ++stored;
    }
    return stored;
}

QString BankNameShort(int bank) { return Window_Menus::GetBankName(bank); }

QStringList SummaryRows() {
    QStringList rows{QStringLiteral("Content:"), QString()};
    for (int b = 0; b < kBanks; ++b)
        if (Counts[size_t(b)] > 0)
            rows << QStringLiteral("Bank ") + BankNameShort(b) + QStringLiteral("    ") + QString::number(Counts[size_t(b)]);
    return rows;
}

SlotRow Row(int bank, int slot) {
    SlotRow row;
    // Out-of-range positions give a row whose three texts are all empty.
    if (bank < 0 || bank >= kBanks || slot < 0 || slot > 98) return row;
    // The shown slot is one-based: slot 0 of a bank lists as "<bank name>  P 1".
    row.number = BankNameShort(bank) + QStringLiteral("  P ") + QString::number(slot + 1);
    TRZ_program& p = BCK_PROG[size_t(bank)][size_t(slot)];
    if (p.Data.size() == 1024) {
        row.program = p.Name();
        row.category = p.Category();
    } else {
        row.category = QStringLiteral("          empty");
    }
    return row;
}

int QueueBank(int source, int target) {
    // The source may be any of the ten staging banks, but the target must be one of user banks
    // 0..4.
    if (source < 0 || source >= kBanks || target < 0 || target > 4) return 0;
    // The queue is cleared first, so only this call's programs are queued.
    VEZ_Format::Clear();
    const int queued = queueInto(source, target);
    startTransmit(queued);
    if (queued > 0) VEZ_FileL_Module::UpdateBanks(target);
    return queued;
}

int QueueAll() {
    VEZ_Format::Clear();
    int queued = 0;
    // Only banks 0..4 are queued, each into the same-numbered bank; clearing once beforehand lets
    // all five go out in one transmit.
    for (int b = 0; b < 5; ++b) queued += queueInto(b, b);
    startTransmit(queued);
    if (queued > 0)
        for (int b = 0; b < 5; ++b) VEZ_FileL_Module::UpdateBanks(b);
    return queued;
}

}  // namespace BankLoader

namespace VEZ_FileL_Module {

void LoadSysexFileToBanks(const QByteArray& data) {
    bool found = SortSysexFile(data) > 0;
    if (found) {
        found = false;
        // Once a program message is found, the || skips classifying the rest.
        for (const QByteArray& m : SysexCol) found = found || SysexFile::Classify(m).isProgram();
    }
    if (!found) {
        if (ProtocolHooks::messageBox)
            ProtocolHooks::messageBox(QStringLiteral("No Vavede DA-1 Programs Data found in this file!"));
        return;
    }
    // The loader window is shown only after the check, so a file with no program messages shows
    // just the message box.
    BankLoader::openWindow();
}

}  // namespace VEZ_FileL_Module
