#pragma once
#include <array>
#include <cstdint>

#include "core/TRZ_program.h"

// The shared editor state: the edit buffer and the bank stores.
namespace Declaration_Module {

constexpr int kBanks = 11;     // 0-4 user U1-U5, 5-9 factory F1-F5, 10 scratch
constexpr int kPrograms = 99;

using BankStore = std::array<std::array<TRZ_program, kPrograms>, kBanks>;

extern TRZ_program EVL_EDIT;   // the edit buffer
extern BankStore EVL_PROG;     // the bank store
extern BankStore BCK_PROG;     // staging copy for bank transmit and the bank loader
extern int64_t OKSelect;       // answer of the last question: 0 Cancel, 1 OK, 2 NO

extern bool offline;           // true while the instrument counts as connected
extern bool RecWarn_ON;        // true while the sequencer-recording notice is shown

}  // namespace Declaration_Module
