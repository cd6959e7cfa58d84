/*
 * Loads and saves the MIDI port choices and switches as a ten-line text file in the app folder.
 * Reading fills MIDI_Module's values line by line and accepts line endings with or without CR.
 * Writing builds all ten lines from the current values and hands them to AtomicFile in the same
 * order. readWrite instead passes the mode to MIDI_Hooks.
 */
#include "midi/MIDI_Settings.h"

#include <QFile>
#include <QStringList>

#include "core/Declarations.h"
#include "midi/MIDI_Hooks.h"
#include "midi/MIDI_Module.h"
#include "platform/AppPaths.h"
#include "platform/AtomicFile.h"

namespace MIDI_Settings {

namespace {

QString onOff(bool v) { return v ? QStringLiteral("on") : QStringLiteral("off"); }

// Surrounding spaces are ignored: " 3 " sets 3, while "x" or a missing line leaves the target
// unchanged.
void readNumber(const QStringList& lines, int index, int& target) {
    if (index >= lines.size()) return;
    bool ok = false;
    const int v = lines[index].trimmed().toInt(&ok);
    if (ok) target = v;
}

}  // namespace

void ReadWriteMIDI(const QString& mode) {
    using namespace MIDI_Module;
    const QString path = AppPaths::appFolder() + QLatin1String(kFileName);
    if (mode == QLatin1String("R")) {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) return;
        // At most 1 MiB is read, and lines beyond that are not seen.
        const QByteArray all = f.read(1 << 20);
        QStringList lines = QString::fromUtf8(all).split(QLatin1Char('\n'));
        // Strips CR so that "on\r" from a CRLF file still matches "on".
        for (QString& l : lines)
            if (l.endsWith(QLatin1Char('\r'))) l.chop(1);
        readNumber(lines, 0, MIDI_IN_NUMBER);
        readNumber(lines, 1, MIDI_OUT_NUMBER);
        readNumber(lines, 2, MIDI_KBD_NUMBER);
        // Name lines are taken untrimmed and may be empty.
        if (lines.size() > 3) MIDI_IN_STRING = lines[3];
        if (lines.size() > 4) MIDI_KBD_STRING = lines[4];
        if (lines.size() > 5) MIDI_OUT_STRING = lines[5];
        if (lines.size() > 6) ClockOn = lines[6].trimmed() == QLatin1String("on");
        // RealTmCnt is on unless the line says exactly "off", while the other switches need
        // exactly "on". So "yes" turns ClockOn off but RealTmCnt on.
        if (lines.size() > 7) RealTmCnt = lines[7].trimmed() != QLatin1String("off");
        if (lines.size() > 8) VsysexOn = lines[8].trimmed() == QLatin1String("on");
        if (lines.size() > 9) Declarations::XP_ON = lines[9].trimmed() == QLatin1String("on");
    } else if (mode == QLatin1String("W")) {
        // The order must match the indexes the reader uses.
        const QStringList lines{QString::number(MIDI_IN_NUMBER), QString::number(MIDI_OUT_NUMBER),
                                QString::number(MIDI_KBD_NUMBER), MIDI_IN_STRING, MIDI_KBD_STRING,
                                MIDI_OUT_STRING, onOff(ClockOn), onOff(RealTmCnt), onOff(VsysexOn),
                                onOff(Declarations::XP_ON)};
        AtomicFile::writeLines(path, lines);
    }
}

void readWrite(const QString& mode) {
    MIDI_Hooks::ReadWriteMIDI(mode);
}

}  // namespace MIDI_Settings
