#pragma once
#include <cstdint>
#include <cstddef>
#include <deque>

// Received work waiting for the drain timer, oldest first: parameter pairs (NRPN
// number, value) and program selections made on the instrument, kept in one queue so
// that their order survives. It grows as needed up to kMaxEntries; beyond that new
// entries are dropped and counted, and the queue stays drainable.
class ColClass {
public:
    static constexpr int64_t kMaxEntries = 1 << 20;

    struct Entry {
        bool selection = false;  // true: program selection (A = bank, B = program)
        int64_t A = 0;           // NRPN number, or bank
        int64_t B = 0;           // value, or program
    };

    void Add(int64_t number, int64_t value);
    // Queues a program selection; one directly behind another is merged into it, since
    // only the last selection of a run is loaded.
    void AddSelection(int64_t bank, int64_t program);
    // Drops the oldest entry; nothing when empty.
    void Remove();
    void Clear();

    int64_t Count() const { return static_cast<int64_t>(m_items.size()); }
    const Entry& Front() const { return m_items.front(); }
    const Entry& At(int64_t i) const { return m_items.at(static_cast<std::size_t>(i)); }
    int64_t A(int64_t i) const { return At(i).A; }
    int64_t B(int64_t i) const { return At(i).B; }
    int64_t Dropped() const { return m_dropped; }

private:
    std::deque<Entry> m_items;
    int64_t m_dropped = 0;
};
