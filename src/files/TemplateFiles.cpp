#include "files/VEZ_FileL_Module.h"

#include <vector>

#include "core/Declarations.h"
#include "core/Migration_Module.h"
#include "platform/FileIO.h"
#include "templates/Seq_Module.h"
#include "templates/TemplateList.h"

namespace VEZ_FileL_Module {

namespace {

struct TemplateKind {
    const char* startTag;
    const char* endTag;
    std::vector<TRZ_program>& list;
    void (*add)(const QByteArray&);
};

TemplateKind seqKind() { return {"Zud2SeqTempl>", "<Zud2SeqTempl", Seq_Module::SEQ_COL, &Seq_Module::SeqTemp_Add}; }
TemplateKind arpKind() { return {"Zud2ArpTempl>", "<Zud2ArpTempl", Seq_Module::ARP_COL, &Seq_Module::ArpTemp_Add}; }
TemplateKind fltKind() { return {"Zud2FltTempl>", "<Zud2FltTempl", Seq_Module::FLT_COL, &Seq_Module::FltTemp_Add}; }

QByteArray save(const TemplateKind& k) {
    QByteArray out(k.startTag);
    for (const TRZ_program& t : k.list)
        if (t.Data.size() == 1024) out += t.Data;  // a partial record would shift every later one
    return out + k.endTag;
}

void loadData(const TemplateKind& k, const QByteArray& payload) {
    for (qsizetype at = 0; at + 1024 <= payload.size(); at += 1024) k.add(payload.mid(at, 1024));
}

void load(const TemplateKind& k, const QByteArray& file) {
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
    return Declarations::App_App_Path + QString::fromLatin1(Templates::info(kind).autosaveFile);
}

void Load_Template_Autosave(Templates::Kind kind) {
    const QByteArray content = ZZZZZ::Open_File(TemplateAutosavePath(kind));
    if (content.size() < 100) return;
    switch (kind) {
    case Templates::Kind::Filter: Load_Flt_Templates(content); break;
    case Templates::Kind::Arp: Load_Arp_Templates(content); break;
    case Templates::Kind::Seq: Load_Sequencer_Templates(content); break;
    }
}

bool Save_Template_Autosave(Templates::Kind kind) {
    QByteArray data;
    switch (kind) {
    case Templates::Kind::Filter: data = Save_Flt_Templates(); break;
    case Templates::Kind::Arp: data = Save_Arp_Templates(); break;
    case Templates::Kind::Seq: data = Save_Sequencer_Templates(); break;
    }
    return Migration_Module::Save_File(TemplateAutosavePath(kind), data);
}

}  // namespace VEZ_FileL_Module
