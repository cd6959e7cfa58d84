/*
 * Builds program and edit-buffer system-exclusive messages from a program's record and sends them.
 * The two Format functions assemble the bytes. The Send functions park the result in the shared
 * output buffer before handing it to the MIDI output. Writing to a slot also stores a copy in the
 * editor's bank store and updates the bank bookkeeping before the bytes go out.
 */
#include "protocol/ZZZZZ.h"

#include "core/Declaration_Module.h"
#include "core/Declarations.h"
#include "protocol/MidiOut.h"
#include "protocol/Program_Module.h"
#include "protocol/ProtocolHooks.h"
#include "protocol/VEZ_MIDI_Module.h"
#include "protocol/VEZ_Zip.h"

namespace ZZZZZ {

QByteArray Format_TRZ_program(const TRZ_program& program, int64_t bank, int64_t slot) {
    // Bank and slot each become a single byte of the message, so each must fit in 0..127.
    if (bank < 0 || bank > 127 || slot < 0 || slot > 127) return {};
    const QByteArray packed = VEZ_Zip::PackData(program.Data);
    // An empty packed record aborts the whole message.
    if (packed.isEmpty()) return {};
    QByteArray m = VEZ_MIDI_Module::Header();
    m.reserve(1184);
    m.append(char(0x02)).append(char(bank)).append(char(slot)).append(packed).append(char(0xF7));
    return m;
}

QByteArray Format_TRZ_program_Edit(const TRZ_program& program) {
    const QByteArray packed = VEZ_Zip::PackData(program.Data);
    if (packed.isEmpty()) return {};
    QByteArray m = VEZ_MIDI_Module::Header();
    m.reserve(1182);
    m.append(char(0x03)).append(packed).append(char(0xF7));
    return m;
}

void Send_Write_Program(const TRZ_program& program, int64_t bank, int64_t slot) {
    // This check is narrower than the formatter's: only banks 0..9 and slots 0..98 are written.
    if (bank < 0 || bank > 9 || slot < 0 || slot > 98) return;
    const QByteArray m = Format_TRZ_program(program, bank, slot);
    if (m.isEmpty()) return;
    Declaration_Module::MIDIOutXBuffer = m;
    PUSHpr(program, bank, slot);
    Program_Module::SlotWritten(bank, slot);
    Program_Module::BankList(static_cast<int>(bank), static_cast<int>(slot));
    // The message is sent from the shared buffer, not from m.
    MidiOut::sysex(Declaration_Module::MIDIOutXBuffer);
}

void Send_Edit_Program(const TRZ_program& program, bool show) {
    const QByteArray m = Format_TRZ_program_Edit(program);
    if (m.isEmpty()) return;
    Declaration_Module::MIDIOutXBuffer = m;
    if (show) {
        Declaration_Module::EVL_EDIT.CopyFrom(program);
        Declaration_Module::EVL_EDIT.Display_Sound();
    }
    MidiOut::editBufferDump(Declaration_Module::MIDIOutXBuffer);
}

void PUSHpr(const TRZ_program& program, int64_t bank, int64_t slot) {
    if (bank < 0 || bank >= Declaration_Module::kBanks || slot < 0 || slot >= Declaration_Module::kPrograms)
        return;
    if (program.Data.isNull()) return;
    TRZ_program fresh;
    fresh.CopyFrom(program);
    Declaration_Module::EVL_PROG[bank][slot] = fresh;
}

}  // namespace ZZZZZ
