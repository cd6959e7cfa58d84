#pragma once
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>

#include "platform/Seam.h"

// The bank loader's model: the program dumps of a SysEx file staged in the staging
// bank store (Declaration_Module::BCK_PROG), listed by bank, and queued a bank at a time
// for the bank transmit window, which sends them to the instrument's user banks.
namespace BankLoader {

constexpr int kBanks = 10;

// Recognised dumps stored in each bank by the last Stage(), repeats of a slot included.
extern std::array<int, kBanks> Counts;

// Gives slots 0..98 of banks 0..9 of the staging store new records without data.
void EmptyStaging();

// Stores the program messages of a split in the staging store, in order: a program
// dump at the bank and slot it names; in a file without program dumps, an edit-buffer
// dump (which names no slot) by its place, the k-th at bank k div 99, slot k mod 99;
// edit-buffer dumps beside program dumps are passed over. A later dump for a slot
// replaces an earlier one. Dumps for a bank above 9 or a slot above 98 have no place
// and are passed over. Answers the number stored.
int Stage(const QList<QByteArray>& messages);

// "U-1" .. "U-5", "F-1" .. "F-5".
QString BankNameShort(int bank);
// "Content:", an empty row, then "Bank <name>    <count>" for each bank with dumps.
QStringList SummaryRows();

// One slot of a staged bank as listed: "No.", "Program", "Category". Listing reads the
// category as a program does, so a byte above 25 becomes 0 in the staged record.
struct SlotRow {
    QString number;
    QString program;
    QString category;
};
SlotRow Row(int bank, int slot);

// Queues every filled slot of the source bank for the target user bank (0..4), each at
// its own slot, opens the bank transmit window and redraws the target. Answers the
// number queued; with none nothing is shown.
int QueueBank(int source, int target);
// The same for user banks 0..4 of the file, each into itself.
int QueueAll();

// Shows the loader window with the dumps of VEZ_FileL_Module::SysexCol (set at start-up).
extern Seam<void()> openWindow;

}  // namespace BankLoader
