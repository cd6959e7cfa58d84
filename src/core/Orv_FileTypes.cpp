/*
 * Builds the nine document types once and hands them out by kind. Each type stays alive for the
 * run in a fixed array and is also listed, in build order, in a flat list. A type registers itself
 * the first time its filter text is asked for, and _Initialize asks at once, so after start-up
 * every built type is in the registration list. The + operators join filter texts with ";;" for Qt
 * file dialogs.
 */
#include "core/Orv_FileTypes.h"

#include <array>

namespace Orv_FileTypes {
namespace {

enum Kind { kSingle, kMain, kBank, kLib, kSysex, kAll, kSeq, kFilter, kArp, kKinds };
// Owns the types; the accessors hand out raw pointers that stay valid for the run.
std::array<std::unique_ptr<FileType>, kKinds> g_types;
std::vector<FileType*> g_all;
QStringList g_registrations;

// Answers nullptr before _Initialize has run.
FileType* get(Kind k) { return g_types[k].get(); }

}  // namespace

FileType* TRZ_SingleProgram() { return get(kSingle); }
FileType* TRZ_MainSettings() { return get(kMain); }
FileType* TRZ_ProgramBank() { return get(kBank); }
FileType* TRZ_Library() { return get(kLib); }
FileType* RawSysex() { return get(kSysex); }
FileType* TRZ_AllData() { return get(kAll); }
FileType* TRZ_SequencerTemplates() { return get(kSeq); }
FileType* TRZ_FilterTemplates() { return get(kFilter); }
FileType* TRZ_ArpTemplates() { return get(kArp); }

const std::vector<FileType*>& pAllFileTypes() { return g_all; }
const QStringList& registrations() { return g_registrations; }

void _Initialize() {
    // A second call returns at once, so types and registrations are never duplicated.
    if (!g_all.empty()) return;  // made once for the run
    struct Spec {
        const char* name;
        const char* ext;
        const char* creator;
    };
    // The order must match the Kind enum, because k indexes both this table and g_types.
    static const Spec specs[kKinds] = {
        {"Vavede AS Program", ".vorn_prg", ""},
        {"Vavede AS  Main Settings", ".vorn_m", ""},
        {"Vavede AS  Program Bank", ".vorn_bank", ""},
        {"Vavede AS  Program Library", ".vorn_lib", ""},
        {"Raw SysEx Data", ".syx", "PE01"},
        {"Vavede AS  All Banks Data", ".vorn_synth", ""},
        {"Vavede AS  Sequencer Templates", ".vorn_seq", ""},
        {"Vavede AS  Filter Templates", ".vorn_filter", ""},
        {"Vavede AS  Arp Templates", ".vorn_arp", ""},
    };
    for (int k = 0; k < kKinds; ++k) {
        auto t = std::make_unique<FileType>();
        t->Name = QString::fromLatin1(specs[k].name);
        t->Extensions = QString::fromLatin1(specs[k].ext);
        t->MacCreator = QString::fromLatin1(specs[k].creator);
        t->Imported = true;
        g_types[k] = std::move(t);
        g_all.push_back(g_types[k].get());
        // Called only for its side effect: the first call registers the type.
        g_types[k]->FilterText();
    }
}

// Records the name and extension with a space between them.
void registerType(const FileType& t) { g_registrations << t.Name + " " + t.Extensions; }

}  // namespace Orv_FileTypes

QString FileType::FilterText() {
    // The flag limits registration to once per object, however often the filter text is asked for.
    if (!m_registered) {
        m_registered = true;
        Orv_FileTypes::registerType(*this);
    }
    return Name + " (*" + Extensions + ")";
}

bool FileType::matches(const QString& fileName) const {
    // An empty extension matches nothing; the test ignores case, so "A.SYX" matches ".syx".
    return !Extensions.isEmpty() && fileName.endsWith(Extensions, Qt::CaseInsensitive);
}

QString operator+(FileType& a, FileType& b) { return a.FilterText() + QStringLiteral(";;") + b.FilterText(); }

// Lets further types chain on: (a + b) + c gives three filters separated by ";;".
QString operator+(const QString& filters, FileType& b) { return filters + QStringLiteral(";;") + b.FilterText(); }
