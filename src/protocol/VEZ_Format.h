#pragma once
#include <QByteArray>
#include <QList>

#include "core/Declaration_Module.h"

// The bank transmit queue: program dump messages paired with the record each carries.
// Position k of one list belongs to position k of the other. A record that is not
// 1024 bytes is queued as an empty message and an empty record, which the transmit
// window skips, so the pairing and the slot order stay intact.
namespace VEZ_Format {

extern QList<QByteArray> Q_BANK_SYX;
extern QList<QByteArray> Q_BANK_PRG;

void Clear();
void Format_Program_Set(const TRZ_program& program, int bank, int slot);
void Format_Program_Bank(const Declaration_Module::BankStore& banks, int bank, bool clear);

}  // namespace VEZ_Format
