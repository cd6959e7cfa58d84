/*
 * Saves and loads the sequencer, arpeggiator and filter template lists as tagged files of
 * 1024-byte records, and handles each kind's autosave file. TemplateKind bundles a kind's tags,
 * its list and its add function, so save, loadData and load serve all three kinds; the public
 * functions only choose the kind. Loading calls the kind's add once for each whole record;
 * loadData never clears the list itself.
 */
#include "files/VEZ_FileL_Module.h"

#include <vector>

#include "core/Declarations.h"
#include "core/Migration_Module.h"
#include "platform/KeepAside.h"
#include "templates/Seq_Module.h"
#include "templates/TemplateList.h"

namespace VEZ_FileL_Module {

namespace {

// list refers to the module's own vector, so save reads the live templates.
struct TemplateKind {
    const char* startTag;
    const char* endTag;
    std::vector<TRZ_program>& list;
    void (*add)(const QByteArray&);
};

TemplateKind seqKind() { return {"Zud2SeqTempl>", "<Zud2SeqTempl", Seq_Module::SEQ_COL, &Seq_Module::SeqTemp_Add}; }
TemplateKind arpKind() { return {"Zud2ArpTempl>", "<Zud2ArpTempl", Seq_Module::ARP_COL, &Seq_Module::ArpTemp_Add}; }
TemplateKind fltKind() { return {"Zud2FltTempl>", "<Zud2FltTempl", Seq_Module::FLT_COL, &Seq_Module::FltTemp_Add}; }
// Seq falls through to the seqKind return below.
TemplateKind kindOf(Templates::Kind kind) {
    switch (kind) {
    case Templates::Kind::Filter: return fltKind();
    case Templates::Kind::Arp: return arpKind();
    case Templates::Kind::Seq: break;
    }
    return seqKind();
}

QByteArray save(const TemplateKind& k) {
    QByteArray out(k.startTag);
    for (const TRZ_program& t : k.list)
        if (t.Data.size() == 1024) out += t.Data;  // a partial record would shift every later one
    return out + k.endTag;
}

void loadData(const TemplateKind& k, const QByteArray& payload) {
    // Example: a 3000-byte payload adds two records and ignores the 952-byte tail.
    for (qsizetype at = 0; at + 1024 <= payload.size(); at += 1024) k.add(payload.mid(at, 1024));
}

void load(const TemplateKind& k, const QByteArray& file) {
    // GetRecords seeks the end tag only where a record could end.
    loadData(k, GetRecords(QByteArray(k.startTag), QByteArray(k.endTag), file));
}

}  // namespace

QByteArray Save_Sequencer_Templates() { return save(seqKind()); }
QByteArray Save_Arp_Templates() { return save(arpKind()); }
QByteArray Save_Flt_Templates() { return save(fltKind()); }

void Load_Sequencer_Templates(const QByteArray& file) { load(seqKind(), file); }
void Load_Arp_Templates(const QByteArray& file) { load(arpKind(), file); }
void Load_Flt_Templates(const QByteArray& file) { load(fltKind(), file); }
void Load_Sequencer_Templates_Data(const QByteArray& payload) { loadData(seqKind(), payload); }
void Load_Arp_Templates_Data(const QByteArray& payload) { loadData(arpKind(), payload); }
void Load_Flt_Templates_Data(const QByteArray& payload) { loadData(fltKind(), payload); }

QString TemplateAutosavePath(Templates::Kind kind) {
    // The path is the application folder joined with the kind's autosave file name.
    return Declarations::App_App_Path + QString::fromLatin1(Templates::info(kind).autosaveFile);
}

void Load_Template_Autosave(Templates::Kind kind) {
    const TemplateKind k = kindOf(kind);
    const QByteArray startTag(k.startTag), endTag(k.endTag);
    // A file cut short or unreadable is kept aside, so the quit's write of this run's
    // list never replaces the templates it held.
    const KeepAside::Contents file =
        KeepAside::read(TemplateAutosavePath(kind), kLargestTemplates, [&](const QByteArray& content) {
            // Files under 100 bytes pass here, so they are not kept aside, but the check below
            // skips loading them.
            return content.size() < 100 || ReadsWholeRecords(startTag, endTag, content);
        });
    if (file.data.size() >= 100) load(k, file.data);
}

bool Save_Template_Autosave(Templates::Kind kind) {
    // The result is Save_File's, for the whole current list.
    return Migration_Module::Save_File(TemplateAutosavePath(kind), save(kindOf(kind)));
}

}  // namespace VEZ_FileL_Module
