// The 64-step sequence inside the program record: bytes 128 + s (note, bit 7 tie),
// 192 + s (velocity, bit 7 step flag), 256 + s (slew) and 95 (index of the last step).
#include <algorithm>

#include "core/Declaration_Module.h"
#include "core/ProgramHooks.h"
#include "core/TRZ_program.h"

using namespace ProgramHooks;

namespace {

constexpr int kNote = 128;
constexpr int kVel = 192;
constexpr int kSlew = 256;
constexpr int kLength = 95;
// Highest step index; SequencerLen and the view loops never go past it, whatever byte 95 holds.
constexpr int kLastStep = 63;

// NRPN numbers of the step bytes and of the length.
constexpr int kNoteNrpn = 256;
// Step s of each lane is sent as its lane base + s: the velocity of step 3 goes as NRPN 323.
constexpr int kVelNrpn = 320;
constexpr int kSlewNrpn = 384;
constexpr int kLengthNrpn = 170;

// Undo kinds of the sequencer history.
constexpr int kUndoNote = 2;
constexpr int kUndoVel = 6;
constexpr int kUndoSlew = 7;
constexpr int kUndoTie = 8;
constexpr int kUndoNoteDelete = 9;
constexpr int kUndoNoteInsert = 10;

// The sends and the note-length count read the edit buffer through this, not the record they are
// called on.
TRZ_program& stepsEdit() { return Declaration_Module::EVL_EDIT; }

// A byte keeps the low 8 bits of whatever integer is stored into it.
uint8_t low8(int v) { return static_cast<uint8_t>(v & 0xFF); }

// Call type 1 and kind 0 with send set: the controls' entry point stores the byte into the edit
// buffer and sends it.
void sendStepByte(int index, int nrpn, int value) { sendParamChange(1, index, 0, nrpn, value, true); }

void recordStep(int kind, int step, int oldValue, const char* what) {
    // Undo text numbers steps from 1: step 0 with " Note" reads "Step 1 Note".
    addStepUndo(kind, step, oldValue, QStringLiteral("Step ") + QString::number(step + 1) + QLatin1String(what));
}

}  // namespace

// ---------------------------------------------------------------- readers

int TRZ_program::get_Value_Note(int step) const { return byteAt(kNote + step) & 0x7F; }
// Bit 7 of the note byte is the tie: byte 188 gives tie 1 and note 60.
int TRZ_program::get_Value_Tie(int step) const { return byteAt(kNote + step) >> 7; }
bool TRZ_program::is_Tie(int step) const { return get_Value_Tie(step) > 0; }
int TRZ_program::get_Value_Vel(int step) const { return byteAt(kVel + step) & 0x7F; }
// Bit 7 of the velocity byte is the step flag that Set_SeqLength sets for steps within the length.
int TRZ_program::get_Velocity_HB(int step) const { return byteAt(kVel + step) >> 7; }
int TRZ_program::get_Value_Slew(int step) const { return byteAt(kSlew + step); }

// Byte 95 is capped at 63: a stored 70 reads as 63.
int TRZ_program::SequencerLen() const { return std::min<int>(byteAt(kLength), kLastStep); }

bool TRZ_program::is_Note(int step) const {
    // A step past the last one is never a note, whatever its velocity; within the length, a note
    // is a step with velocity above 0.
    if (step < 0 || step > SequencerLen()) return false;
    return get_Value_Vel(step) > 0;
}

// Walks back from the step before the given one to the nearest untied step: with steps 3 and 4
// tied, both 4 and 5 give root 2. Steps above 63 start the walk at 63, and 0 comes back when every
// earlier step is tied.
int TRZ_program::find_TieRoot(int step) const {
    // A tied step 0 (received or loaded data) has no step before it: it is its own root.
    for (int s = std::min(step, kLastStep + 1) - 1; s >= 0; --s)
        if (!is_Tie(s)) return s;
    return 0;
}

// Counts the tied steps that follow in the edit buffer, up to step 63: with steps 3 and 4 tied,
// step 2 has length 2.
int TRZ_program::get_NoteLength(int step) const {
    const TRZ_program& e = stepsEdit();
    int k = 0;
    while (step + k <= kLastStep - 1 && step + k + 1 >= 0 && e.is_Tie(step + k + 1)) ++k;
    return k;
}

void TRZ_program::get_STEP(int step, int& note, int& velocity, bool& flag, int& slew) const {
    // The note comes back raw with its tie bit, while the velocity's flag bit is split off into
    // flag.
    note = byteAt(kNote + step);
    velocity = get_Value_Vel(step);
    flag = get_Velocity_HB(step) > 0;
    slew = get_Value_Slew(step);
}

// ---------------------------------------------------------------- writers

void TRZ_program::set_Value_Note(int step, int note) {
    // The step's tie bit is kept: note 60 on a tied step stores 60 + 128 = 188.
    const bool tied = is_Tie(step);
    setByte(kNote + step, low8(tied ? note + 128 : note));
}

// Tie 1 sets bit 7 and tie 0 clears it; the note's low seven bits stay.
void TRZ_program::set_Value_TIE(int step, int tie) { setByte(kNote + step, low8(get_Value_Note(step) + 128 * tie)); }

void TRZ_program::set_Value_Vel(int step, int velocity) {
    // The step flag is kept the same way the note keeps its tie bit.
    const bool flagged = get_Velocity_HB(step) > 0;
    setByte(kVel + step, low8(flagged ? velocity + 128 : velocity));
}

// Any nonzero flag sets bit 7; the velocity bits stay.
void TRZ_program::set_Value_VHB(int step, int flag) {
    setByte(kVel + step, low8(get_Value_Vel(step) + (flag != 0 ? 128 : 0)));
}

// Slew is stored as 0 or 1 only: any nonzero value becomes 1.
void TRZ_program::set_Value_Slew(int step, int value) { setByte(kSlew + step, value != 0 ? 1 : 0); }

// Last 7 flags steps 0..7 and clears 8..63, a negative last clears every flag, and byte 95 is left
// unchanged.
void TRZ_program::Set_SeqLength(int last) {
    // Only the 64 velocity bytes are touched, whatever length is asked for.
    for (int s = 0; s <= kLastStep; ++s) set_Value_VHB(s, s <= last ? 1 : 0);
}

// A block of any size other than kSize is ignored and the record keeps its bytes; an accepted one
// is copied.
void TRZ_program::CopyFromStr(const QByteArray& text) {
    if (text.size() != kSize) return;
    Data = QByteArray(text.constData(), text.size());
}

// ---------------------------------------------------------------- edits sent

void TRZ_program::Send_Sequencer_Note(int step) {
    // The value sent is the edit buffer's note byte with its tie bit, not this record's.
    sendStepByte(kNote + step, kNoteNrpn + step, stepsEdit().byteAt(kNote + step));
}

void TRZ_program::Send_Sequencer_Velocity(int step, int velocity) {
    // Stores into this record, then sends the edit buffer's velocity byte.
    set_Value_Vel(step, velocity);
    sendStepByte(kVel + step, kVelNrpn + step, stepsEdit().byteAt(kVel + step));
}

void TRZ_program::Send_Sequencer_Slew(int step) {
    sendStepByte(kSlew + step, kSlewNrpn + step, stepsEdit().byteAt(kSlew + step));
}

void TRZ_program::Send_Sequencer_Insert_Note(int step) {
    // Sets the step flag if clear, then sends this record's velocity byte with the flag.
    if (get_Velocity_HB(step) == 0) set_Value_VHB(step, 1);
    sendStepByte(kVel + step, kVelNrpn + step, byteAt(kVel + step));
}

void TRZ_program::Note_Create(int step) {
    // Undo is taken first so it holds the velocity before the insert. A step without velocity gets
    // 100, which becomes byte 228 once the flag is added; a step with a velocity keeps it.
    UNDO_Set_NoteInsert(step);
    mNoteVelocity = get_Value_Vel(step);
    if (mNoteVelocity < 1) mNoteVelocity = 100;
    set_Value_Vel(step, static_cast<int>(mNoteVelocity));
    Send_Sequencer_Insert_Note(step);
}

void TRZ_program::Note_Delete(int step) {
    // Undo records the velocity before it is cleared.
    UNDO_Set_NoteDelete(step);
    // The velocity and the step flag both go: the byte ends as 0, flagged or not.
    setByte(kVel + step, 0);
    // Sending through Send_Sequencer_Velocity stores velocity 0 again; the byte stays 0 since the
    // flag is already gone.
    Send_Sequencer_Velocity(step, 0);
}

void TRZ_program::Change_and_Send_Seq_Note(int step, int note) {
    set_Value_Note(step, note);
    Send_Sequencer_Note(step);
}

void TRZ_program::Change_and_Send_Seq_Tie(int step, int tie) {
    set_Value_TIE(step, tie);
    Send_Sequencer_Note(step);
    // A tie change alters the note it belongs to, so the tied run is redrawn from its root.
    Update_Seq_Step(find_TieRoot(step));
}

void TRZ_program::Change_and_Send_Seq_VHB(int step, int flag) {
    set_Value_VHB(step, flag);
    sendStepByte(kVel + step, kVelNrpn + step, stepsEdit().byteAt(kVel + step));
}

void TRZ_program::Change_and_Send_Seq_Vel(int step, int velocity) { Send_Sequencer_Velocity(step, velocity); }

void TRZ_program::Change_and_Send_Seq_Slew(int step, int slew) {
    set_Value_Slew(step, slew);
    Send_Sequencer_Slew(step);
}

void TRZ_program::Change_and_Send_Seq_Length(int last) {
    // The length is sent as given, without ClampSeqLength, and this record's byte 95 is not
    // changed.
    sendStepByte(kLength, kLengthNrpn, last);
    // The instrument may change more than the length: read the program back.
    startEditBufferRequest();
}

// ---------------------------------------------------------------- views

void TRZ_program::Display_SeqLength() {
    if (views) views->displaySeqLength();
}

void TRZ_program::Update_Sequencer() {
    Display_SeqLength();
    if (views) views->updateSequencer();
}

void TRZ_program::Update_Seq_Step(int step) {
    // A tied step is drawn as part of its root, so only an untied step starts a redraw, covering
    // it and the tied steps after it: with 3 and 4 tied, step 2 redraws 2, 3 and 4.
    if (step < 0 || step > kLastStep || is_Tie(step)) return;
    for (int s = step; s <= kLastStep; ++s) {
        if (s > step && !is_Tie(s)) break;
        if (views) views->updateSeqStep(s);
    }
}

void TRZ_program::Update_Seq_Slew(int step) {
    if (views) views->updateSeqSlew(step);
}

// ---------------------------------------------------------------- undo records

void TRZ_program::UNDO_Set_Key(int step, int note) const {
    // A negative step or note records nothing; the old value excludes the tie bit.
    if (step < 0 || note < 0) return;
    recordStep(kUndoNote, step, get_Value_Note(step), " Note");
}

void TRZ_program::UNDO_Set_Vel(int step) const {
    if (step < 0) return;
    recordStep(kUndoVel, step, get_Value_Vel(step), " Vel.");
}

void TRZ_program::UNDO_Set_Slew(int step) const {
    if (step < 0) return;
    recordStep(kUndoSlew, step, get_Value_Slew(step), " Slew");
}

void TRZ_program::UNDO_Set_Tie(int step) const {
    if (step < 0) return;
    // Tie undo holds 0 or 1, the tie bit alone.
    recordStep(kUndoTie, step, get_Value_Tie(step), " Tie");
}

void TRZ_program::UNDO_Set_NoteDelete(int step) const {
    if (step < 0) return;
    // Delete and insert undo both record the step's velocity without its flag.
    recordStep(kUndoNoteDelete, step, get_Value_Vel(step), " note delete");
}

void TRZ_program::UNDO_Set_NoteInsert(int step) const {
    if (step < 0) return;
    recordStep(kUndoNoteInsert, step, get_Value_Vel(step), " note insert");
}

// The target packs bank and slot: bank 2, slot 5 gives 2005, with the record's bytes and name.
void TRZ_program::set_PRG_UNDO(int bank, int slot) const { addProgramUndo(bank * 1000 + slot, GetData(), Name()); }
