/*
 * Handles the connection check: Poll marks the link offline and requests a dump for the current
 * bank and program, and a device inquiry reply from the instrument sets it online again and shows
 * the software versions.
 */
#include "protocol/ModelSelect.h"

#include "core/Declaration_Module.h"
#include "midi/MIDI_IO_Core.h"
#include "protocol/Program_Module.h"
#include "protocol/ProtocolHooks.h"
#include "protocol/VEZ_MIDI_Module.h"

namespace ModelSelect {

namespace {
constexpr int kReplyLength = 13;  // bytes 0-12: the voice version is byte 12
bool isInstrument(const QByteArray& m) {
    // A reply counts as the instrument's only when it has at least 13 bytes and 0x2D at byte 6.
    return m.size() >= kReplyLength && static_cast<unsigned char>(m[6]) == 0x2D;
}
}  // namespace

void Poll() {
    MIDI_IO_Core::instance().SetOffLine();
    VEZ_MIDI_Module::Set_OnOffLine(false);
    VEZ_MIDI_Module::Dump_Reqest(14, Program_Module::Cur_SBn, Program_Module::Cur_SPr);
}

QString DeviceInqText(const QByteArray& m) {
    // A reply too short to hold the versions cannot be read as the instrument's.
    if (!isInstrument(m)) return QStringLiteral("Connected - Device Unknown");
    const auto b = [&](int i) { return static_cast<unsigned char>(m[i]); };
    // Byte 10 holds the main version as two nibbles, so 0x23 reads 2.3; the voice version prints
    // byte 12 before byte 11.
    return QStringLiteral(" DA-1 Main Software version: %1.%2 Voice Software version: %3.%4")
        .arg(b(10) / 16)
        .arg(b(10) % 16)
        .arg(b(12))
        .arg(b(11));
}

void DeviceInq(const QByteArray& message) {
    const QString text = DeviceInqText(message);
    // Only an instrument reply outside offline mode sets the link online; the status text is set
    // either way.
    if (isInstrument(message) && !Declaration_Module::offline) VEZ_MIDI_Module::Set_OnOffLine(true);
    MIDI_IO_Core::instance().SetStatusText(text);
}

}  // namespace ModelSelect
