/*
 * Simulates the instrument's side of the wire. receive splits the byte stream into SysEx and
 * channel messages. handleSysex answers requests and stores incoming dumps; handleChannel tracks
 * bank, program and NRPN state and writes the edit buffer or globals. Every reply passes through
 * answer, which applies the one-shot fault modes, then emitBytes, which slices it and delivers it
 * through output. The static helpers build and unpack the dump formats, so tests can form expected
 * bytes without the editor's code.
 */
#include "support/VirtualDA1.h"

#include <QMetaObject>

#include "params/Zuruzov_DA1_Module.h"

namespace da1test {

namespace {
constexpr unsigned char kHeaderBytes[] = {0xF0, 0x00, 0x40, 0x05, 0x00, 0x00, 0x01, 0x08, 0x10};
// Reads a byte as unsigned, so bytes of 0x80 and above compare as 128..255 rather than as negative
// values.
unsigned char u(const QByteArray& b, int i) { return static_cast<unsigned char>(b[i]); }
}  // namespace

QByteArray VirtualDA1::header() { return QByteArray(reinterpret_cast<const char*>(kHeaderBytes), 9); }

// Splits the 1024-byte record into 146 groups of seven and a last group of two. Each group is
// written as one byte of top bits (bit k for member k), followed by the members' low seven bits,
// giving 146*8 + 3 = 1171 bytes. For example, 0x9A as member 2 sets bit 2 of the top byte and is
// sent as 0x1A.
QByteArray VirtualDA1::pack(const QByteArray& record) {
    QByteArray out;
    for (int g = 0; g < 1024; g += 7) {
        int top = 0;
        QByteArray data;
        for (int k = 0; k < 7 && g + k < 1024; ++k) {
            const int v = u(record, g + k);
            top |= (v >> 7) << k;
            data.append(char(v & 0x7F));
        }
        out.append(char(top)).append(data);
    }
    return out;
}

// Reverses pack: for each group it reads the top byte, then restores bit k as bit 7 of member k.
// It reads 147 top bytes plus 1024 data bytes, so the caller must pass at least 1171 bytes.
QByteArray VirtualDA1::unpack(const QByteArray& packed) {
    QByteArray out;
    int r = 0;
    for (int g = 0; g < 1024; g += 7) {
        const int top = u(packed, r++);
        for (int k = 0; k < 7 && g + k < 1024; ++k) out.append(char((u(packed, r++) & 0x7F) | (((top >> k) & 1) << 7)));
    }
    return out;
}

// 9 header bytes, the command, bank, program, 1171 packed bytes and F7 make 1184 bytes, the exact
// size handleSysex accepts for an incoming 02.
QByteArray VirtualDA1::programDump(int bank, int program, const QByteArray& record) {
    return header() + QByteArray(1, char(0x02)) + char(bank) + char(program) + pack(record) + char(0xF7);
}

QByteArray VirtualDA1::editDump(const QByteArray& record) {
    return header() + QByteArray(1, char(0x03)) + pack(record) + char(0xF7);
}

// Fills the record from a linear congruential sequence started from the seed, so each seed gives
// its own repeatable bytes. Byte 106 is then kept in 0..25, and bytes 107..126 hold the name,
// padded with spaces or cut to 20.
QByteArray VirtualDA1::testRecord(int seed, const QByteArray& name) {
    QByteArray r(1024, '\0');
    quint32 x = 2654435761u * static_cast<quint32>(seed + 1);
    for (int i = 0; i < 1024; ++i) {
        x = x * 1664525u + 1013904223u;
        r[i] = char(x >> 24);  // all 8 bits, so the packing's top bits are exercised
    }
    r[106] = char(seed % 26);
    const QByteArray n = (name.isEmpty() ? QByteArray("Sim ") + QByteArray::number(seed) : name).leftJustified(20, ' ', true);
    r.replace(107, 20, n);
    return r;
}

// Each slot's seed b*1000 + p differs from every other slot's and from the edit buffer's 99999, so
// a test can tell which slot a dump came from.
VirtualDA1::VirtualDA1() {
    for (int b = 0; b < kBanks; ++b)
        for (int p = 0; p < kPrograms; ++p) banks[b][p] = testRecord(b * 1000 + p);
    editBuffer = testRecord(99999);
    // Factory settings, each within its setting's range: tuning centred, channel 1,
    // quick program n on bank n mod 10, program 10 + n.
    static const char kSettings[20] = {12, 50, 1, 1, 1, 2, 2, 1, 0, 2, 1, 2, 3, 0, 1, 1, 0, 4, 3, 1};
    globals = QByteArray(kSettings, 20);
    // After the 20 settings come the 13 quick-program programs at 20..32, then their 13 banks at
    // 33..45, then positions 46 and 47, making kGlobals bytes.
    for (int n = 0; n < 13; ++n) globals.append(char(10 + n));
    for (int n = 0; n < 13; ++n) globals.append(char(n % 10));
    globals.append(char(5)).append(char(1));  // scale mode, seq/arp out
}

int VirtualDA1::globalPosition(int nrpn) {
    // The instrument's own map, written from its NRPN chart: (number, position).
    static const int kChart[][2] = {{1025, 0},  {1024, 1},  {1026, 2},  {1027, 3},  {1028, 4},  {1029, 5},
                                    {1030, 6},  {1031, 7},  {1032, 8},  {1033, 9},  {1035, 10}, {1037, 11},
                                    {1044, 12}, {1043, 13}, {1047, 14}, {1034, 15}, {1048, 16}, {1049, 17},
                                    {1041, 18}, {1042, 19}, {1045, 46}, {1046, 47}};
    for (const auto& entry : kChart)
        if (entry[0] == nrpn) return entry[1];
    // Quick program n (0..12): program 1050 + n at 20 + n, bank 1063 + n at 33 + n.
    if (nrpn >= 1050 && nrpn <= 1075) return nrpn - 1030;
    return -1;
}

void VirtualDA1::receive(const QByteArray& bytes) {
    for (char c : bytes) {
        const unsigned char b = static_cast<unsigned char>(c);
        // As on the instrument, only F7 ends a message: a message left open swallows
        // whatever follows, the next message's F0 included, up to the next F7.
        if (b == 0xF0 && !m_inSysex) {
            m_sysex = QByteArray(1, c);
            m_inSysex = true;
            continue;
        }
        if (m_inSysex) {
            m_sysex.append(c);
            if (b == 0xF7) {
                m_inSysex = false;
                handleSysex(m_sysex);
            }
            continue;
        }
        if (b >= 0x80 && b < 0xF0) {
            m_channel = QByteArray(1, c);
            m_needed = (b & 0xF0) == 0xC0 || (b & 0xF0) == 0xD0 ? 1 : 2;
            continue;
        }
        if (b < 0x80 && m_needed > 0) {
            m_channel.append(c);
            if (--m_needed == 0) handleChannel(m_channel);
        }
    }
}

void VirtualDA1::handleChannel(const QByteArray& m) {
    channelLog.append(m);
    const int kind = u(m, 0) & 0xF0;
    // A program change loads the slot named by the last bank select (CC 32) into the edit buffer.
    // A bank of 10 or more leaves the buffer as it was.
    if (kind == 0xC0) {
        currentProgram = u(m, 1);
        if (currentBank < kBanks && currentProgram < kPrograms) editBuffer = banks[currentBank][currentProgram];
        return;
    }
    // Only control changes go on. The number MSB (99), number LSB (98) and value MSB (6) are held
    // until CC 38 commits them, so CC 6 alone applies nothing.
    if (kind != 0xB0) return;
    const int value = u(m, 2);
    switch (u(m, 1)) {
    case 99: m_nrpnMsb = value; break;
    case 98: m_nrpnLsb = value; break;
    case 6: m_valMsb = value; break;
    case 32: currentBank = value; break;
    case 38: {
        const int number = m_nrpnMsb * 128 + m_nrpnLsb;
        const int v = m_valMsb * 128 + value;
        nrpnLog.append({number, v});
        if (number >= 1024) {
            const int position = globalPosition(number);
            if (position >= 0 && position < globals.size()) globals[position] = char(v & 0x7F);
        } else if (applySequenceNrpn(number, v)) {
        } else {
            int index = -1;
            if (nrpnToIndex)
                index = nrpnToIndex(number);
            else if (number < 1024)  // the instrument's own parameter map
                index = static_cast<int>(Zuruzov_DA1_Module::ParamForNrpn(number));
            if (index >= 0 && index < 1024) editBuffer[index] = char(v & 0xFF);
        }
        break;
    }
    default: break;
    }
}

bool VirtualDA1::applySequenceNrpn(int number, int value) {
    // The step bytes and the length, by the instrument's own table: 256 + s note,
    // 320 + s velocity, 384 + s slew, 170 the last step (which also sets the step flags).
    int index = -1;
    // Step s of 0..63 maps to its note at 128 + s, its velocity at 192 + s and its slew at 256 +
    // s.
    if (number >= 256 && number < 320) index = 128 + (number - 256);
    else if (number >= 320 && number < 384) index = 192 + (number - 320);
    else if (number >= 384 && number < 448) index = 256 + (number - 384);
    if (index >= 0) {
        editBuffer[index] = char(value & 0xFF);
        return true;
    }
    if (number != 170) return false;
    // Values above 63 become 63. The step flags are bit 7 of the velocity bytes. With last 3,
    // steps 0..3 get bit 7 set and steps 4..63 get it cleared, and every step keeps its low seven
    // bits.
    const int last = value > 63 ? 63 : value;
    editBuffer[95] = char(last);
    for (int s = 0; s < 64; ++s) {
        const int v = u(editBuffer, 192 + s);
        editBuffer[192 + s] = char(s <= last ? (v | 0x80) : (v & 0x7F));
    }
    return true;
}

void VirtualDA1::handleSysex(const QByteArray& m) {
    sysexLog.append(m);
    if (m.size() == 6 && u(m, 1) == 0x7E && u(m, 3) == 0x06 && u(m, 4) == 0x01) {  // identity request
        sendDeviceInquiryReply();
        return;
    }
    if (m.size() < 11 || !m.startsWith(header())) return;
    switch (u(m, 9)) {
    case 0x05:
        // A program request is 13 bytes: header, 05, bank, program and F7. It is logged before the
        // range and stall checks, so requests that go unanswered still show in programRequests.
        if (m.size() != 13) return;
        programRequests.append({u(m, 10), u(m, 11)});
        if (u(m, 10) >= kBanks || u(m, 11) >= kPrograms) return;
        if (stallAfterProgram >= 0 && u(m, 11) > stallAfterProgram) return;
        answer(programDump(u(m, 10), u(m, 11), banks[u(m, 10)][u(m, 11)]), true);
        break;
    case 0x06:
        ++editRequests;
        answer(editDump(editBuffer), false);
        break;
    case 0x0E:
        ++globalRequests;
        sendGlobalDump();
        break;
    case 0x02:
        // Dumps are stored only at their exact size and with a slot in range; anything else is
        // ignored without a reply.
        if (m.size() == 1184 && u(m, 10) < kBanks && u(m, 11) < kPrograms)
            banks[u(m, 10)][u(m, 11)] = unpack(m.mid(12, 1171));
        break;
    case 0x03:
        if (m.size() == 1182) editBuffer = unpack(m.mid(10, 1171));
        break;
    default: break;
    }
}

void VirtualDA1::answer(QByteArray message, bool isProgramDump) {
    // Each fault flag acts once and then clears itself; when dropNext is set, no other flag is
    // used up.
    if (dropNext) {
        dropNext = false;
        return;
    }
    // Byte 11 is the program number, moved to the next slot modulo 99. Byte 100 is packed offset
    // 88, the top byte of group 11. XOR 0x55 flips bit 7 of record bytes 77, 79, 81 and 83 and
    // keeps the byte below 0x80.
    if (corruptNext && isProgramDump) {
        corruptNext = false;
        message[11] = char((u(message, 11) + 1) % kPrograms);
        message[100] = char(u(message, 100) ^ 0x55);
    }
    if (shortNext) {
        shortNext = false;
        message = message.left(message.size() / 2) + char(0xF7);
    }
    emitBytes(message);
}

// A packetSize of 5 turns a 13-byte message into packets of 5, 5 and 3 bytes. With output unset
// nothing is sent. A deferred packet checks output again when the event loop runs it, because
// SimLink's destructor clears output before pending packets run.
void VirtualDA1::emitBytes(const QByteArray& bytes) {
    QList<QByteArray> packets;
    if (packetSize > 0)
        for (int i = 0; i < bytes.size(); i += packetSize) packets.append(bytes.mid(i, packetSize));
    else
        packets.append(bytes);
    for (const QByteArray& p : packets) {
        if (!output) continue;
        if (deferred)
            QMetaObject::invokeMethod(&m_context, [this, p] { if (output) output(p); }, Qt::QueuedConnection);
        else
            output(p);
    }
}

// Sends the four controls in the order handleChannel commits them, each with its own status byte.
// Number and value are split into 7-bit halves, so 1050 goes as 8 and 26.
void VirtualDA1::sendNRPN(int number, int value, int channel) {
    const char s = char(0xB0 + channel);
    emitBytes(QByteArray() + s + char(99) + char(number / 128) + s + char(98) + char(number % 128) + s + char(6) +
              char(value / 128) + s + char(38) + char(value % 128));
}

void VirtualDA1::sendProgramSelect(int bank, int program, int channel) {
    // Updates its own bank, program and edit buffer first, just as a received bank select and
    // program change would.
    currentBank = bank;
    currentProgram = program;
    if (bank < kBanks && program < kPrograms) editBuffer = banks[bank][program];
    emitBytes(QByteArray() + char(0xB0 + channel) + char(32) + char(bank));
    emitBytes(QByteArray() + char(0xC0 + channel) + char(program));
}

void VirtualDA1::sendDeviceInquiryReply(int device, int mainVersion, int voiceMinor, int voiceMajor) {
    QByteArray m = QByteArray::fromHex("F07E7F060200");
    m.append(char(device)).append(char(0)).append(char(0)).append(char(0));
    m.append(char(mainVersion)).append(char(voiceMinor)).append(char(voiceMajor)).append(char(0)).append(char(0xF7));
    answer(m, false);
}

void VirtualDA1::sendProgramDump(int bank, int program) { answer(programDump(bank, program, banks[bank][program]), true); }

void VirtualDA1::sendEditDump() { answer(editDump(editBuffer), false); }

void VirtualDA1::sendGlobalDump() { answer(header() + QByteArray(1, char(0x0F)) + globals + char(0xF7), false); }

}  // namespace da1test
