/*
 * Builds and sends the instrument's SysEx requests and dispatches received messages. Dump_Reqest
 * books program and edit-buffer requests with EditBufferRequests and links each booking to its
 * output ticket, so that later edits can be laid on the answer. MIDIExclRec sends device inquiry
 * replies to ModelSelect, dumps to Program_Module::Sound_Dump and global dumps to the
 * globalSettings hook.
 */
#include "protocol/VEZ_MIDI_Module.h"

#include "core/Declaration_Module.h"
#include "core/Declarations.h"
#include "midi/EditBufferRequests.h"
#include "midi/MIDI_IO_Core.h"
#include "midi/MIDI_Hooks.h"
#include "midi/MIDI_Module.h"
#include "protocol/MidiOut.h"
#include "protocol/ModelSelect.h"
#include "protocol/Program_Module.h"
#include "protocol/ProtocolHooks.h"

namespace VEZ_MIDI_Module {

namespace {
const QByteArray kHeader = QByteArray::fromHex("F00040050000010810");
constexpr int kMinMessage = 10;  // header and command byte at least
}  // namespace

// A QHEAD set at start-up is used only when it has the same length as the built-in nine-byte
// header, so the command byte always falls at offset 9.
QByteArray Header() { return Declarations::QHEAD.size() == kHeader.size() ? Declarations::QHEAD : kHeader; }

QByteArray BuildRequest(int type, int bank, int program) {
    QByteArray m = Header();
    switch (type) {
    case 5:
        // SysEx data bytes carry only 7 bits, so bank and program must lie within 0 to 127.
        if (bank < 0 || bank > 127 || program < 0 || program > 127) return {};
        m.append(char(0x05)).append(char(bank)).append(char(program));
        break;
    case 6: m.append(char(0x06)); break;
    case 14: m.append(char(0x0E)); break;
    default: return {};
    }
    m.append(char(0xF7));
    return m;
}

uint64_t Dump_Reqest(int type, int bank, int program) {
    // An edit-buffer request first clears the connection flag; a 0x03 answer that arrives while
    // the flag is false sets it again.
    if (type == 6) Set_OnOffLine(false);
    const QByteArray m = BuildRequest(type, bank, program);
    if (m.isEmpty()) return 0;
    // Its answer fills the edit buffer, unless a bank transfer takes program dumps into
    // their slots: what is sent after it is laid on that answer again.
    EditBufferRequests::Id booked = 0;
    if (type == 6)
        booked = EditBufferRequests::book(EditBufferRequests::kEditBuffer, EditBufferRequests::kEditBuffer);
    else if (type == 5 && !Program_Module::Receive_ON)
        booked = EditBufferRequests::book(bank, program);
    Declaration_Module::MIDIOutXBuffer = m;
    const uint64_t ticket = MidiOut::sysex(Declaration_Module::MIDIOutXBuffer);
    // Only a booked request is linked to the ticket that the output queue returned.
    if (booked) EditBufferRequests::queued(booked, ticket);
    return ticket;
}

QByteArray Format_Name(const QByteArray& name) {
    // A 10-byte name gets 6 trailing blanks; a 20-byte name keeps only its bytes 4 to 19.
    if (name.size() < 16) return name + QByteArray(16 - name.size(), ' ');
    return name.right(16);
}

QString Format_Name(const QString& name) { return QString::fromLatin1(Format_Name(name.toLatin1())); }

QString Display_Excl(const QByteArray& bytes) {
    QString text;
    text.reserve(bytes.size() * 3);
    for (int i = 0; i < bytes.size(); ++i) {
        if (i) text += QLatin1Char(' ');
        text += QString::number(static_cast<unsigned char>(bytes[i]), 16).toUpper();
    }
    return text;
}

void MIDIExclRec(const QByteArray& message) {
    Declarations::BusyGuard busy;
    // Without a header and command byte there is nothing to classify.
    if (message.size() < kMinMessage) return;
    const auto byte = [&](int i) { return static_cast<unsigned char>(message[i]); };
    // A universal non-realtime reply with sub-ID 06 (general information) goes to ModelSelect
    // whatever its header.
    if (byte(1) == 0x7E && byte(3) == 0x06) {
        ModelSelect::DeviceInq(message);
        return;
    }
    // The first six bytes are dropped, so a 1184-byte program dump arrives as 1178 bytes with its
    // bank and slot at offsets 4 and 5, and an 1182-byte edit dump arrives as 1176 bytes.
    const QByteArray trimmed = message.mid(6);
    // Byte 9 is the command byte that follows the nine header bytes; the header bytes themselves
    // are not compared.
    switch (byte(9)) {
    case 0x02: Program_Module::Sound_Dump(trimmed); break;
    case 0x03:
        Program_Module::Sound_Dump(trimmed);
        if (!Declaration_Module::offline) Set_OnOffLine(true);
        break;
    case 0x0F:
        // When Win_MIDI_IO is 1, the MIDI I/O core is set on line before the global dump is handed
        // over.
        if (MIDI_Module::Win_MIDI_IO == 1) MIDI_IO_Core::instance().SetOnLine();
        MIDI_Hooks::globalSettings->dump(trimmed);
        break;
    default: break;
    }
}

void Set_OnOffLine(bool connected) {
    Declaration_Module::offline = connected;
    ProtocolHooks::showOnline(connected);
}

}  // namespace VEZ_MIDI_Module
