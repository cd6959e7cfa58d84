/*
 * Appends at the back and removes from the front, so reading Front then calling Remove replays
 * entries in the order they arrived.
 */
#include "midi/ColClass.h"

void ColClass::Add(int64_t number, int64_t value) {
    if (Count() >= kMaxEntries) {
        ++m_dropped;
        return;
    }
    m_items.push_back(Entry{false, number, value});
}

void ColClass::AddSelection(int64_t bank, int64_t program) {
    // The merge is checked before the cap, so a full queue still updates its last selection.
    if (!m_items.empty() && m_items.back().selection) {
        m_items.back().A = bank;
        m_items.back().B = program;
        return;
    }
    if (Count() >= kMaxEntries) {
        ++m_dropped;
        return;
    }
    m_items.push_back(Entry{true, bank, program});
}

void ColClass::Remove() {
    if (!m_items.empty()) m_items.pop_front();
}

void ColClass::Clear() { m_items.clear(); }
