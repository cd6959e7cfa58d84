/*
 * Keeps each template library in a vector shared by kind and copies its size into a counter after
 * every change. A TemplateList holds only its kind, and items() picks the vector, so two lists of
 * one kind see the same templates. Every call checks rows against the vector. at() also rejects a
 * record that is not whole, so caption, apply and copy do nothing for such a row. All additions
 * pass through add, which accepts only blocks of exactly TRZ_program::kSize bytes.
 */
#include "templates/TemplateList.h"

#include <optional>

#include "core/Categories.h"
#include "core/Declaration_Module.h"
#include "templates/Seq_Module.h"

namespace Templates {

namespace {

// Indexed by int(kind), so the rows must keep the order of Kind: Filter, Arp, Seq.
const KindInfo kTemplateKinds[3] = {
    {Kind::Filter, "Filter Templates", "da1fltlib.ini", 17, "Add current Filter Settings", 329, false, false},
    {Kind::Arp, "Arp Templates", "da1arplib.ini", 16, "Add current Arp", 331, true, false},
    {Kind::Seq, "Step Sequencer Templates", "da1seqlib.ini", 12, "Add current Sequence", 333, false, true},
};

// Returns a reference so callers can assign the new size into the shared counter; Seq is handled
// after the switch so that every path returns.
int& templateCountOf(Kind k) {
    switch (k) {
    case Kind::Filter: return Seq_Module::FLT_COL_count;
    case Kind::Arp: return Seq_Module::ARP_COL_count;
    case Kind::Seq: break;
    }
    return Seq_Module::SEQ_COL_count;
}

std::optional<TRZ_program>& templateClipboardOf(Kind k) {
    switch (k) {
    case Kind::Filter: return Declaration_Module::FLT_COPY;
    case Kind::Arp: return Declaration_Module::ARP_COPY;
    case Kind::Seq: break;
    }
    return Declaration_Module::SEQ_COPY;
}

// A stored record counts as a template only when its bytes are exactly kSize long.
bool templateWhole(const TRZ_program& p) { return p.Data.size() == TRZ_program::kSize; }

}  // namespace

const KindInfo& info(Kind kind) { return kTemplateKinds[int(kind)]; }

std::vector<TRZ_program>& TemplateList::items() const {
    switch (m_kind) {
    case Kind::Filter: return Seq_Module::FLT_COL;
    case Kind::Arp: return Seq_Module::ARP_COL;
    case Kind::Seq: break;
    }
    return Seq_Module::SEQ_COL;
}

int TemplateList::count() const { return int(items().size()); }

const TRZ_program* TemplateList::at(int64_t row) const {
    // Bounds come from the vector itself, so a row the grid still holds after a shrink simply
    // yields null.
    if (row < 0 || row >= count()) return nullptr;
    const TRZ_program& p = items()[size_t(row)];
    return templateWhole(p) ? &p : nullptr;
}

void TemplateList::add(const QByteArray& block) {
    if (block.size() != TRZ_program::kSize) return;
    TRZ_program p;
    p.SetData(block);
    items().push_back(std::move(p));
    // The counter follows every append: a list of 3 becomes 4, and 4 is written.
    templateCountOf(m_kind) = count();
}

bool TemplateList::remove(int64_t row) {
    if (row < 0 || row >= count()) return false;
    // Later rows move up: removing row 1 of three makes the old row 2 the new row 1, and the count
    // becomes 2.
    items().erase(items().begin() + row);
    templateCountOf(m_kind) = count();
    return true;
}

void TemplateList::reset() {
    items().clear();
    templateCountOf(m_kind) = 0;
}

QString TemplateList::caption(int64_t row, int column) const {
    const TRZ_program* t = at(row);
    if (!t) return {};
    // An Arp template whose arpeggiator is off gets a star in front of both of its summaries.
    const QString star = (m_kind == Kind::Arp && !t->Arp_ON()) ? QStringLiteral("*") : QString();
    switch (column) {
    // Rows are numbered from 1: row 0 reads "1".
    case 0: return QString::number(row + 1);
    case 1: return t->Name();
    case 2: {
        // Read, not Category(): showing a template must not change its bytes.
        int c = t->byteAt(106);
        // Any value above 25 shows the first label.
        if (c > 25) c = 0;
        return PROG_Lib_Module::CatLabel[size_t(c)];
    }
    case 3:
        if (m_kind == Kind::Filter) return t->Filter_Route();
        if (m_kind == Kind::Arp) return star + t->Arp_Tempo() + " " + t->Arp_ClockDiv();
        // Seq templates have no summary columns.
        return {};
    case 4:
        if (m_kind == Kind::Filter) return t->Filter_SerParMix();
        if (m_kind == Kind::Arp) return star + t->Arp_Mode();
        return {};
    default: return {};
    }
}

bool TemplateList::apply(int64_t row) const {
    const TRZ_program* t = at(row);
    if (!t) return false;
    // The edit buffer may be pasted from a template of this very list's storage on
    // a later add; take a copy so the paste never reads what it writes.
    const TRZ_program source = *t;
    TRZ_program& edit = Declaration_Module::EVL_EDIT;
    switch (m_kind) {
    case Kind::Filter: edit.Paste_Filter(source, true, true, true); break;
    case Kind::Arp: edit.Paste_Arpegio(source, true, true, true); break;
    case Kind::Seq: edit.Paste_Sequencer(source, true, true, true); break;
    }
    return true;
}

bool TemplateList::copy(int64_t row) const {
    const TRZ_program* t = at(row);
    if (!t) return false;
    // The kind's copy routine runs on a local copy, never on the stored row.
    TRZ_program source = *t;
    switch (m_kind) {
    case Kind::Filter: source.Copy_Flt_Data(); break;
    case Kind::Arp: source.Copy_Arp_Data(); break;
    case Kind::Seq: source.Copy_Sequencer_Data(); break;
    }
    return true;
}

bool TemplateList::paste() {
    const std::optional<TRZ_program>& clip = templateClipboardOf(m_kind);
    // An empty clipboard and one of the wrong size are both refused; add checks the size again
    // anyway.
    if (!clip || !templateWhole(*clip)) return false;
    add(clip->Data);
    return true;
}

void TemplateList::addBank(int bank) {
    if (bank < 0 || bank > 9) return;
    // Each program goes through add, so a record of another size is skipped without notice.
    for (const TRZ_program& p : Declaration_Module::EVL_PROG[size_t(bank)]) add(p.Data);
}

int TemplateList::addActiveArps() {
    int added = 0;
    for (int b = 0; b <= 9; ++b)
        for (const TRZ_program& p : Declaration_Module::EVL_PROG[size_t(b)])
            if (templateWhole(p) && p.Arp_ON()) {
                add(p.Data);
                ++added;
            }
    return added;
}

}  // namespace Templates
