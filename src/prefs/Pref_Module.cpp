/*
 * Keeps the editor-control choices in two arrays and moves them to and from the settings file. A
 * read fills six text lines and 21 numbers, padding short files with empty lines; a write puts out
 * the same 27 lines in the same order. A flag records a failed write so the quit can try again,
 * and a read or reset clears it.
 */
#include "prefs/Pref_Module.h"

#include "core/Declaration_Module.h"
#include "core/Declarations.h"
#include "core/SettingsText.h"
#include "platform/KeepAside.h"

namespace Pref_Module {

std::array<int64_t, 21> Pref_Control{};
std::array<QString, 21> PrefColor;

namespace {
// True only after a write failed; a later successful write, a read attempt or a reset clears it.
bool g_unsaved = false;
}  // namespace

bool unsaved() { return g_unsaved; }

bool ReadWritePref(const QString& mode) {
    const QString path = Declarations::App_App_Path + Declaration_Module::PREF_File_Name();
    if (mode == "R") {
        g_unsaved = false;
        // A file that cannot be read, or holds bytes no text has, is kept aside.
        const KeepAside::Contents file =
            KeepAside::read(path, SettingsText::kLargestFile, [](const QByteArray& text) { return !text.contains('\0'); });
        if (file.found != KeepAside::Found::Read) return false;
        // Padding to 41 lines means a short or empty file still gives every index up to 26, each
        // missing one as an empty line.
        QStringList lineStore = SettingsText::splitLines(file.data, 41);
        while (lineStore.size() < 41) lineStore << QString();
        for (int i = 0; i <= 5; ++i) PrefColor[size_t(i)] = lineStore[i];
        for (int i = 0; i <= 20; ++i) Pref_Control[size_t(i)] = SettingsText::leadingNumber(lineStore[i + 6]);
        return true;
    }
    if (mode == "W") {
        QStringList lines;
        for (int i = 0; i <= 5; ++i) lines << QString(PrefColor[size_t(i)]).remove('\r').remove('\n');
        for (int i = 0; i <= 20; ++i) lines << QString::number(Pref_Control[size_t(i)]);
        g_unsaved = !SettingsText::writeLines(path, lines);
        return !g_unsaved;
    }
    return false;
}

void resetToStart() {
    Pref_Control.fill(0);
    // Wheel step +1 is the starting value; every other entry is 0.
    Pref_Control[0] = 1;
    for (auto& c : PrefColor) c.clear();
    g_unsaved = false;
}

}  // namespace Pref_Module
