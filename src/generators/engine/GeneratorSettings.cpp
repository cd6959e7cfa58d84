// The generator settings files: the row flags, the group-button flags and the XY pad
// record of one page, 2100 bytes without a header.
#include "core/AppModel.h"
#include "generators/engine/GeneratParClass.h"
#include "platform/KeepAside.h"

namespace {

constexpr int kButtonsAt = 1000;
constexpr int kPadAt = 2000;
constexpr int kMomDadAt = 2100;
constexpr int kWithMomDad = 2200;

}  // namespace

QString GeneratParClass::SettingsFileName(int64_t channel) {
    if (channel == kChannelGenerator) return QStringLiteral("soundGen.prfn");
    if (channel == kChannelMorpher) return QStringLiteral("soundMorph.prfn");
    return {};
}

bool GeneratParClass::File_Load_Instance(int64_t channel) {
    PadFromFile = false;
    const QString name = SettingsFileName(channel);
    if (name.isEmpty()) return false;
    // A file too short to hold the row flags, or one that cannot be read, is kept aside
    // before the next departure from the page can write over it.
    const KeepAside::Contents read = AppModel::Preference_File_Load_Bin(
        name, kLargestFile, [](const QByteArray& file) { return file.size() >= kFileMinBytes; });
    if (read.found != KeepAside::Found::Read) return false;
    const QByteArray& file = read.data;
    const int size = int(file.size());
    auto at = [&file](int i) { return uint8_t(file[i]); };
    for (int64_t r = 0; r <= GenPar_Count && r < kFlagBytes; ++r) GF_FILTER[size_t(r)] = at(int(r));
    // A shorter file gives what it holds; the rest keeps its values.
    for (int k = 0; k < kButtonFlagsRead && kButtonsAt + k < size; ++k) GF_BUTSET[size_t(k)] = at(kButtonsAt + k);
    // Only a whole pad record is taken: a file that ends inside it holds none.
    if (size >= kPadAt + kPadBytes) {
        GF_PADSET = file.mid(kPadAt, kPadBytes);
        PadFromFile = true;
    }
    if (size < kWithMomDad) {
        default_MOMDAD(channel);
        return true;
    }
    for (int j = 0; j < kMomDadBytes; ++j) GF_MOMDAD[size_t(j)] = at(kMomDadAt + j);
    return true;
}

bool GeneratParClass::File_Save_Instance(int64_t channel) {
    const QString name = SettingsFileName(channel);
    if (name.isEmpty()) return false;
    QByteArray block;
    block.reserve(kFileBytes);
    block.append(reinterpret_cast<const char*>(GF_FILTER.data()), kFlagBytes);
    block.append(reinterpret_cast<const char*>(GF_BUTSET.data()), kFlagBytes);
    block.append(GF_PADSET.left(kPadBytes));
    block.append(QByteArray(kFileBytes - block.size(), '\0'));
    return AppModel::Preference_File_Save_Bin(name, block);
}

namespace GeneratorSettings {

void ReadOnFirstShow(const Page& page) {
    if (!page.gen || page.gen->Pref_Loaded) return;
    GeneratParClass& g = *page.gen;
    if (g.File_Load_Instance(page.channel)) {
        if (page.showFlags) page.showFlags();
        if (page.loadPad && g.PadFromFile) page.loadPad(g.GF_PADSET);
    }
    g.Pref_Loaded = true;
}

QString WriteOnLeave(const Page& page) {
    if (!page.gen || !page.gen->Pref_Loaded) return {};
    // A file left in place by the keep-aside rule is not written, as its message said;
    // every page change need not say so again.
    if (KeepAside::held(AppModel::path_Preferences() + GeneratParClass::SettingsFileName(page.channel))) return {};
    GeneratParClass& g = *page.gen;
    if (page.savePad) g.SetPadRecord(page.savePad());
    if (g.File_Save_Instance(page.channel)) return {};
    return QStringLiteral("The generator settings file %1 could not be saved.")
        .arg(GeneratParClass::SettingsFileName(page.channel));
}

}  // namespace GeneratorSettings
