// The main settings file "tembrolt.ini" (49 lines) and the MIDI settings file
// "vekdsipas.ini" (10 lines), both in the application folder.
#include <optional>

#include "core/Categories.h"
#include "core/Declaration_Module.h"
#include "core/Declarations.h"
#include "core/SettingsText.h"
#include "core/KeyPianoSettings.h"
#include "platform/KeepAside.h"

namespace Declaration_Module {
namespace {

int fallbackIn = 0, fallbackOut = 0, fallbackKbd = 0;
QString fallbackInName, fallbackKbdName, fallbackOutName;
bool fallbackClock = false, fallbackRealTime = false, fallbackSysex = false;

// A stored port index that the back end does not list means "no port".
int checkedPort(int kind, int64_t value) {
    if (value < -1 || value > 0xFFFF) return -1;
    const int index = static_cast<int>(value);
    if (index == -1) return -1;
    return PortListed(kind, index) ? index : -1;
}

bool isOn(const QString& line) { return line.trimmed().compare("on", Qt::CaseInsensitive) == 0; }
bool isOff(const QString& line) { return line.trimmed().compare("off", Qt::CaseInsensitive) == 0; }
QString onOff(bool v) { return v ? QStringLiteral("on") : QStringLiteral("off"); }

// The lines of a settings file read at start. One that is there but cannot be read, or
// is larger than any settings file, is kept aside, so the quit's write of this run's
// settings never replaces what it held (the user's category names, say).
std::optional<QStringList> readKeptLines(const QString& path, int maxLines) {
    const KeepAside::Contents file = KeepAside::read(path, SettingsText::kLargestFile);
    if (file.found != KeepAside::Found::Read) return std::nullopt;
    return SettingsText::splitLines(file.data, maxLines);
}

}  // namespace

namespace {
MidiSettings builtInMidiSettings{&fallbackIn,     &fallbackOut,     &fallbackKbd,
                                 &fallbackInName, &fallbackKbdName, &fallbackOutName,
                                 &fallbackClock,  &fallbackRealTime, &fallbackSysex};
}  // namespace

Seam<MidiSettings*> midiSettings{"Declaration_Module::midiSettings", &builtInMidiSettings};

Seam<bool(int, int)> PortListed{"Declaration_Module::PortListed", [](int, int index) { return index >= -1; }};

bool ReadWriteIni(const QString& mode) {
    const QString path = Declarations::App_App_Path + INI_File_Name();
    auto& store = Declarations::ssA;
    if (mode == "R") {
        const auto lines = readKeptLines(path, static_cast<int>(store.size()));
        if (!lines) return false;
        for (int n = 0; n < lines->size(); ++n) store[n] = (*lines)[n];
        *midiSettings->inNumber = checkedPort(0, SettingsText::leadingNumber(store[2]));
        *midiSettings->outNumber = checkedPort(1, SettingsText::leadingNumber(store[3]));
        *midiSettings->kbdNumber = checkedPort(2, SettingsText::leadingNumber(store[4]));
        for (int c = 0; c <= 23; ++c) PROG_Lib_Module::CatLabel[c] = store[5 + c];
        const int64_t channel = SettingsText::leadingNumber(store[29]);
        Key_Piano_Module::MIDI_CH = (channel >= 0 && channel <= 15) ? static_cast<int>(channel) : 0;
        const int64_t velocity = SettingsText::leadingNumber(store[32]);
        Key_Piano_Module::MIDIVolume = (velocity >= 1 && velocity <= 127) ? velocity : 100;
        return true;
    }
    if (mode == "W") {
        QStringList lines;
        lines << store[0] << store[1];
        lines << QString::number(*midiSettings->inNumber) << QString::number(*midiSettings->outNumber)
              << QString::number(*midiSettings->kbdNumber);
        for (int c = 0; c <= 23; ++c) lines << PROG_Lib_Module::CatLabel[c];
        lines << QString::number(Key_Piano_Module::MIDI_CH) << QString() << QString();
        lines << QString::number(Key_Piano_Module::MIDIVolume) << store[33];
        for (int k = 0; k < 14; ++k) lines << QString();
        lines << store[48];
        // A line of its own must not break the file's line numbering.
        for (QString& l : lines) l.remove('\r').remove('\n');
        return SettingsText::writeLines(path, lines);
    }
    return false;
}

namespace {
// The MIDI settings file's lines, as many as it may hold (missing ones empty), or
// nothing when it cannot be read (it is kept aside then).
std::optional<QStringList> readMidiLines() {
    const QString path = Declarations::App_App_Path + MIDI_File_Name();
    auto read = readKeptLines(path, 41);
    if (read)
        while (read->size() < 41) *read << QString();
    return read;
}
// Its lines that name the ports.
constexpr int kInNameLine = 3, kKbdNameLine = 4, kOutNameLine = 5;
}  // namespace

bool ReadWriteMIDI(const QString& mode) {
    const QString path = Declarations::App_App_Path + MIDI_File_Name();
    if (mode == "R") {
        const auto read = readMidiLines();
        if (!read) return false;
        const QStringList& store = *read;
        *midiSettings->inNumber = checkedPort(0, SettingsText::leadingNumber(store[0]));
        *midiSettings->outNumber = checkedPort(1, SettingsText::leadingNumber(store[1]));
        *midiSettings->kbdNumber = checkedPort(2, SettingsText::leadingNumber(store[2]));
        *midiSettings->inString = store[kInNameLine];
        *midiSettings->kbdString = store[kKbdNameLine];
        *midiSettings->outString = store[kOutNameLine];
        if (isOn(store[6])) *midiSettings->clockOn = true;
        *midiSettings->realTmCnt = !isOff(store[7]);
        *midiSettings->vsysexOn = isOn(store[8]);
        Declarations::XP_ON = isOn(store[9]);
        return true;
    }
    if (mode == "W") {
        QStringList lines;
        lines << QString::number(*midiSettings->inNumber) << QString::number(*midiSettings->outNumber)
              << QString::number(*midiSettings->kbdNumber) << *midiSettings->inString
              << *midiSettings->kbdString << *midiSettings->outString << onOff(*midiSettings->clockOn)
              << onOff(*midiSettings->realTmCnt) << onOff(*midiSettings->vsysexOn) << onOff(Declarations::XP_ON);
        for (QString& l : lines) l.remove('\r').remove('\n');
        return SettingsText::writeLines(path, lines);
    }
    return false;
}

}  // namespace Declaration_Module
