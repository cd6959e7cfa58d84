#pragma once
#include <QByteArray>
#include <QList>
#include <array>
#include <functional>
#include <optional>

#include "platform/Seam.h"

// The step range and the sequencer functions window's state that outlives a window.
namespace Seq_Module {
extern int SeqFunFrom;   // first step of the range, 0-based
extern int SeqFunTo;     // last step of the range, 0-based
extern int SeqFunSeq;    // the sequence block 0..3
extern int SeqFunChord;  // the chord row clicked last
// Undo records, newest last: the sequence index, then the block's 16 bytes as read.
extern std::optional<QList<QByteArray>> SeqFunUndo;
}  // namespace Seq_Module

// The step functions and chords over the range of a 16-byte sequence block of the
// edit buffer (bytes 120 + 16 x sequence). Every computed value goes to the step
// change, which changes nothing: the blocks overlap the program name, so writing
// them would be a guess that could corrupt names. The values are still worked out and
// undo records kept, as the window shows them.
class SeqFunCore {
public:
    static constexpr int kBlock = 16;  // bytes of a sequence block and of the copy buffer
    static constexpr int kTable = 21;  // the working and chord tables

    // The step change: receives every value; no effect (tests record the calls).
    static Seam<void(int step, int value)> ChangeStep;

    std::array<int, kBlock> CopyST{};
    bool undoEnabled = true;
    // Random draws (0..max inclusive); the default is the platform's generator.
    std::function<int(int max)> random;

    // Function codes 0..7 of the functions list, 101 up arrow, 102 down arrow.
    void ApplyFunction(int code);
    // Chord codes 0..8 of the chords list.
    void ApplyChord(int code);
    void Undo();
    void SeqNu_Click(int index) { Seq_Module::SeqFunSeq = index; }

private:
    std::array<int, kBlock> readBlock() const;
    void open(const std::array<int, kBlock>& b);
    int draw(int max);
};
