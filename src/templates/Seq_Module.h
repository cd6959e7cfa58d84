#pragma once
#include <QByteArray>
#include <vector>

#include "core/TRZ_program.h"

// The three template libraries (sequencer, arpeggiator, filter): whole program records
// in the order they were added. Which part of a record a template applies is the
// template windows' business; the store keeps the whole record.
namespace Seq_Module {

extern std::vector<TRZ_program> SEQ_COL, ARP_COL, FLT_COL;
extern int SEQ_COL_count, ARP_COL_count, FLT_COL_count;  // always the lists' sizes

// Each appends a new template holding a copy of a whole 1024-byte block.
void SeqTemp_Add(const QByteArray& block);
void ArpTemp_Add(const QByteArray& block);
void FltTemp_Add(const QByteArray& block);

void Clear();  // tests

}  // namespace Seq_Module
