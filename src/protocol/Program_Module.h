#pragma once
#include <QByteArray>
#include <chrono>
#include <cstdint>

class TRZ_program;

// Current program, bank transfer flags, program selection and dump storing.
namespace Program_Module {

extern int Cur_SBn;              // current bank 0-9
extern int Cur_SPr;              // current program 0-98
extern int64_t drag_prg_count;
extern bool Receive_ON;          // a bank receive or transmit runs
// The transfer code of the bank windows is MIDI_Module::Receive_TYPE: 1-5 U1-U5,
// 6-10 F1-F5, 11 all user banks, 12 all factory banks (transmit only); -1 before
// the first transfer, 0 after one.

// Connects the MIDI transport to the protocol: received SysEx, poll, dump requests
// and the current bank and program. Called once at start-up.
void InstallMidiHooks();

constexpr int64_t ProgBankLen() { return 101376; }    // 99 records of 1024 bytes
constexpr int64_t UserBanksSize() { return 506880; }  // five banks

// Makes (bank, program) current in the bank grids and, unless the editor is busy,
// selects it on the instrument and requests its dump. program -1 does nothing.
void SelectPrg(int64_t bank, int64_t program);

// A slot was written to the instrument: answers to selection requests of that slot
// sent before the write carry the old program and must not be stored in it.
void SlotWritten(int64_t bank, int64_t program);

// A selection request whose answer has not come within this time after it left, with
// no other answer from the instrument meanwhile, gets none: it no longer counts.
extern std::chrono::milliseconds RequestTimeout;
// Selection requests of the slot that may still be answered.
int OutstandingRequests(int64_t bank, int64_t program);

// Refreshes one slot's row in the bank views after its data changed.
void BankList(int bank, int program);

// Adds a copy of the program to the drag list; false when there is none or the list is full.
bool DragProgram(const TRZ_program* program);

// Stores a received dump (message with its first 6 bytes dropped). An answer to an
// edit-buffer or program request gets in the edit buffer what was sent there after the
// request (see EditBufferRequests).
void Sound_Dump(const QByteArray& trimmed);

}  // namespace Program_Module
