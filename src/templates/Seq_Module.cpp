#include "templates/Seq_Module.h"

#include "templates/TemplateList.h"

namespace Seq_Module {

std::vector<TRZ_program> SEQ_COL, ARP_COL, FLT_COL;
int SEQ_COL_count = 0, ARP_COL_count = 0, FLT_COL_count = 0;

// The file readers add through the one list model, like the template windows.
void SeqTemp_Add(const QByteArray& block) { Templates::TemplateList(Templates::Kind::Seq).add(block); }
void ArpTemp_Add(const QByteArray& block) { Templates::TemplateList(Templates::Kind::Arp).add(block); }
void FltTemp_Add(const QByteArray& block) { Templates::TemplateList(Templates::Kind::Filter).add(block); }

void Clear() {
    SEQ_COL.clear();
    ARP_COL.clear();
    FLT_COL.clear();
    SEQ_COL_count = ARP_COL_count = FLT_COL_count = 0;
}

}  // namespace Seq_Module
