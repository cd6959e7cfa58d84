/*
 * Applies step functions and chords to a range of steps in one 16-byte sequence block of the edit
 * buffer. Each operation first reads the block and pushes an undo record, then sends every
 * computed value through the ChangeStep seam. Undo pops the newest record and replays its bytes
 * through the same seam. The range, block index and undo list live in globals, so they outlast any
 * window.
 */
#include "sequencer/tools/SeqFunctions.h"

#include <QRandomGenerator>

#include "core/Declaration_Module.h"

namespace Seq_Module {
int SeqFunFrom = 0;
int SeqFunTo = 0;
int SeqFunSeq = 0;
int SeqFunChord = 0;
std::optional<QList<QByteArray>> SeqFunUndo;
}  // namespace Seq_Module

Seam<void(int, int)> SeqFunCore::ChangeStep{"SeqFunCore::ChangeStep", [](int, int) {}};

namespace {

using Seq_Module::SeqFunFrom;
using Seq_Module::SeqFunSeq;
using Seq_Module::SeqFunTo;

// Start byte of the selected block: sequence 2 gives 120 + 32 = 152. For reading, an index outside
// 0..3 is clamped.
int seqBlockStart() { return 120 + 16 * std::clamp(SeqFunSeq, 0, 3); }

// The step number is offset by 16 per sequence, with no clamping.
void seqFunPass(int s, int value) { SeqFunCore::ChangeStep(s + 16 * SeqFunSeq, value); }

// The chord patterns by code: the intervals after the root, in semitones.
const QList<QList<int>>& seqChordPatterns() {
    static const QList<QList<int>> patterns = {
        {4}, {4, 7}, {3, 7}, {7, 12, 16, 19}, {7, 12, 15, 19}, {4, 7, 10}, {3, 7, 10}, {7, 10, 12, 16, 19}, {7, 10, 12, 15, 19},
    };
    return patterns;
}

}  // namespace

std::array<int, SeqFunCore::kBlock> SeqFunCore::readBlock() const {
    std::array<int, kBlock> b{};
    const QByteArray& data = Declaration_Module::EVL_EDIT.Data;
    for (int p = 0; p < kBlock; ++p) {
        const int at = seqBlockStart() + p;
        b[size_t(p)] = at < data.size() ? uchar(data[at]) : 0;
    }
    return b;
}

void SeqFunCore::open(const std::array<int, kBlock>& b) {
    if (!Seq_Module::SeqFunUndo) Seq_Module::SeqFunUndo.emplace();
    // The first byte holds the sequence index, so Undo replays into the same block.
    QByteArray record(1, char(SeqFunSeq));
    for (int v : b) record += char(v);
    Seq_Module::SeqFunUndo->append(record);
    undoEnabled = true;
}

int SeqFunCore::draw(int max) {
    if (random) return random(max);
    // bounded excludes its upper limit, hence max + 1 for an inclusive draw.
    return int(QRandomGenerator::global()->bounded(max + 1));
}

void SeqFunCore::ApplyFunction(int code) {
    const std::array<int, kBlock> b = readBlock();
    const int x = b[0];
    open(b);
    // Values are passed only where the block, the copy buffer (16) and the working
    // table (21) have an entry; steps past them get nothing.
    std::array<int, kTable> work{};
    for (int p = 0; p < kBlock; ++p) work[size_t(p)] = b[size_t(p)];
    // The arrow codes walk the working table from the range start's position within its block; for
    // example, step 18 starts at entry 2.
    int k = SeqFunFrom % 16;
    int value = x;
    for (int s = SeqFunFrom; s <= SeqFunTo; ++s) {
        switch (code) {
        case 0: break;
        case 1:
            if (s < kBlock) seqFunPass(s, CopyST[size_t(s)]);
            break;
        case 2:
            if (s < kBlock) seqFunPass(s, b[size_t(15 - s)]);
            break;
        case 3:
            if (s < kBlock) seqFunPass(s, 125 - b[size_t(s)]);
            break;
        case 4: seqFunPass(s, draw(125)); break;
        case 5: seqFunPass(s, 2 * draw(50)); break;
        case 6:
        case 7:
            // Ramps start at the block's first byte and stop once past 125. From 120, code 7 sends
            // 120, 122 and 124, then returns.
            if (value > 125) return;
            seqFunPass(s, value);
            value += code == 6 ? 1 : 2;
            break;
        case 101:
        case 102:
            if (k < kTable) {
                const int v = code == 101 ? std::min(work[size_t(k)] + 1, 125) : std::max(work[size_t(k)] - 1, 0);
                work[size_t(k)] = v;
                seqFunPass(s, v);
            }
            ++k;
            break;
        default: return;
        }
    }
    // Code 0 only fills the copy buffer, which code 1 later pastes.
    if (code == 0)
        for (int p = 0; p < kBlock; ++p) CopyST[size_t(p)] = b[size_t(p)];
}

void SeqFunCore::ApplyChord(int code) {
    // The root is the note byte of the range's first step, wrapped into 0..127; a step outside the
    // record gives 0.
    const int root = Declaration_Module::EVL_EDIT.Data.size() > 128 + SeqFunFrom && SeqFunFrom >= 0
                         ? uchar(Declaration_Module::EVL_EDIT.Data[128 + SeqFunFrom]) % 128
                         : 0;
    std::array<int, kTable> table{};
    open(readBlock());
    if (code >= 0 && code < seqChordPatterns().size()) {
        const QList<int>& pattern = seqChordPatterns()[code];
        const int period = int(pattern.size()) + 1;
        // Entry 0 of each period is the root, and the rest are the pattern's intervals doubled.
        // Code 1 ({4, 7}) has period 3 and gives 0, 8, 14, 0, 8, 14 and so on; entries 16..20 stay
        // 0.
        for (int q = 0; q < kBlock; ++q) table[size_t(q)] = (q % period == 0 ? 0 : pattern[q % period - 1]) * 2;
    }
    for (int s = SeqFunFrom; s <= SeqFunTo; ++s) {
        const int q = s - SeqFunFrom;
        if (q >= 0 && q < kTable) seqFunPass(s, root + table[size_t(q)]);
    }
}

void SeqFunCore::Undo() {
    if (!Seq_Module::SeqFunUndo) Seq_Module::SeqFunUndo.emplace();
    QList<QByteArray>& list = *Seq_Module::SeqFunUndo;
    if (list.isEmpty()) return;
    const QByteArray record = list.takeLast();
    const int sequence = uchar(record[0]);
    for (int p = 0; p < kBlock && p + 1 < record.size(); ++p) ChangeStep(p + 16 * sequence, uchar(record[p + 1]));
    if (list.isEmpty()) undoEnabled = false;
}
