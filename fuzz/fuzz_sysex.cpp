// Random byte streams through the MIDI receive parser into the SysEx dispatch, and
// straight into the unpacker. The first byte of the input picks the editor's state
// (idle, bank receive, bank transmit) and whether the packets go through the Linux
// layer's assembly first; the rest is cut into packets whose sizes come from the stream
// itself, as a MIDI port would deliver them.
#include <QCoreApplication>
#include <cstddef>
#include <cstdint>

#include "core/Declaration_Module.h"
#include "globals/Global_Module.h"
#include "globals/PGlobals_Module.h"
#include "midi/MIDI_Module.h"
#include "platform/midi/InputAssembly.h"
#include "params/Zuruzov_DA1_Module.h"
#include "performance/Key_Piano_Module.h"
#include "midi/MIDI_Hooks.h"
#include "protocol/BankReceive.h"
#include "protocol/Program_Module.h"
#include "protocol/ProtocolHooks.h"
#include "protocol/VEZ_Zip.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    static QCoreApplication app(*argc, *argv);
    for (auto& bank : Declaration_Module::EVL_PROG)
        for (auto& p : bank) p.SetData(QByteArray(1024, '\0'));
    Declaration_Module::EVL_EDIT.SetData(QByteArray(1024, '\0'));
    Program_Module::InstallMidiHooks();
    // Global dumps go where the start-up wiring sends them.
    Zuruzov_DA1_Module::Load_Orv_Parameters();
    PGlobals_Module::ConstructMain();
    static Global_Module::Traffic globalTraffic;
    MIDI_Hooks::globalSettings = &globalTraffic;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const QByteArray all(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QByteArray record = VEZ_Zip::UnPackData(all);
    if (!record.isEmpty() && record.size() != 1024) __builtin_trap();

    const int mode = data[0] % 3;
    BankReceive& receive = BankReceive::instance();
    if (mode == 1) {
        MIDI_Module::Receive_TYPE = 11;
        receive.StartCom_Action();
    } else if (mode == 2) {
        MIDI_Module::Receive_TYPE = 12;
        Program_Module::Receive_ON = true;
    }
    // Half the inputs come as a port's events, made into messages as the Linux layer makes them.
    static LinuxMidi::InputAssembler assembler;
    const bool assembled = (data[0] / 3) % 2 == 1;
    assembler.reset();
    size_t i = 1;
    while (i < size) {
        const size_t len = 1 + data[i] % 64;
        ++i;
        const size_t n = std::min(len, size - i);
        if (assembled)
            assembler.take(data + i, n, [](void*, const unsigned char* bytes, size_t length) {
                MIDI_Module::SysexFilter(QByteArray(reinterpret_cast<const char*>(bytes), static_cast<qsizetype>(length)));
            }, nullptr);
        else
            MIDI_Module::SysexFilter(QByteArray(reinterpret_cast<const char*>(data + i), static_cast<qsizetype>(n)));
        i += n;
    }
    receive.Close();
    MIDI_Module::ResetReceiveState();
    if (Program_Module::Cur_SBn < 0 || Program_Module::Cur_SPr < 0) __builtin_trap();
    // A garbled global dump must never leave the editor on a channel that does not exist.
    if (Key_Piano_Module::MIDI_CH < 0 || Key_Piano_Module::MIDI_CH > 15) __builtin_trap();
    return 0;
}
