#include "templates/Seq_Module.h"

namespace Seq_Module {

std::vector<TRZ_program> SEQ_COL, ARP_COL, FLT_COL;
int SEQ_COL_count = 0, ARP_COL_count = 0, FLT_COL_count = 0;

namespace {
void add(std::vector<TRZ_program>& list, int& count, const QByteArray& block) {
    TRZ_program p;
    p.SetData(block);
    list.push_back(std::move(p));
    count = int(list.size());
}
}  // namespace

void SeqTemp_Add(const QByteArray& block) { add(SEQ_COL, SEQ_COL_count, block); }
void ArpTemp_Add(const QByteArray& block) { add(ARP_COL, ARP_COL_count, block); }
void FltTemp_Add(const QByteArray& block) { add(FLT_COL, FLT_COL_count, block); }

void Clear() {
    SEQ_COL.clear();
    ARP_COL.clear();
    FLT_COL.clear();
    SEQ_COL_count = ARP_COL_count = FLT_COL_count = 0;
}

}  // namespace Seq_Module
