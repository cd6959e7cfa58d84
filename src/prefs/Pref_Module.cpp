#include "prefs/Pref_Module.h"

#include <QFileInfo>

#include "core/Declaration_Module.h"
#include "core/Declarations.h"
#include "core/SettingsText.h"
#include "platform/KeepAside.h"

namespace Pref_Module {

std::array<int64_t, 21> Pref_Control{};
std::array<QByteArray, 21> PrefColor;

bool ReadWritePref(const QString& mode) {
    const QString path = Declarations::App_App_Path + Declaration_Module::PREF_File_Name();
    if (mode == "R") {
        const auto read = SettingsText::readByteLines(path, 41);
        if (!read) {
            if (QFileInfo::exists(path)) KeepAside::keep(path);
            return false;
        }
        QList<QByteArray> lineStore = *read;
        while (lineStore.size() < 41) lineStore << QByteArray();
        for (int i = 0; i <= 5; ++i) PrefColor[size_t(i)] = lineStore[i];
        for (int i = 0; i <= 20; ++i)
            Pref_Control[size_t(i)] = SettingsText::leadingNumber(QString::fromLatin1(lineStore[i + 6]));
        return true;
    }
    if (mode == "W") {
        QList<QByteArray> lines;
        for (int i = 0; i <= 5; ++i) lines << QByteArray(PrefColor[size_t(i)]).replace('\r', "").replace('\n', "");
        for (int i = 0; i <= 20; ++i) lines << QByteArray::number(Pref_Control[size_t(i)]);
        return SettingsText::writeByteLines(path, lines);
    }
    return false;
}

void resetToStart() {
    Pref_Control.fill(0);
    Pref_Control[0] = 1;
    for (auto& c : PrefColor) c.clear();
}

}  // namespace Pref_Module
