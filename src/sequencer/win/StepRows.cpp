/*
 * Draws the three caption rows, slew, tie and velocity, from cached column pictures. Clicks become
 * slew or tie toggles or a velocity report. Each composeStep picks a caption and separator and
 * copies StepStrip::rowColumn's cached column into the strip. Set_SlewValue and Set_TieValue store
 * into the edit buffer, send when asked and repaint one step through paintStep.
 */
#include "sequencer/win/StepRows.h"

#include <QPainter>

#include "core/TRZ_program.h"

using namespace sequencer;

namespace {

bool inSteps(int64_t step) { return step >= 0 && step < kSteps; }
// SequencerLen counts as the last step's index, so only steps after it are beyond.
bool beyondSequence(int64_t step) { return step > edit().SequencerLen(); }

void place(QPainter& g, int x, const QImage& column) {
    // Source mode lets the cached column replace the whole step area, caption and separator alike.
    g.setCompositionMode(QPainter::CompositionMode_Source);
    g.drawImage(x, 0, column);
}

}  // namespace

// Plain past the sequence; inside it the separator, and "ON" or "-" on a note step.
void OnOffStepRow::composeOnOff(QPainter& g, int x, int64_t step, bool on) {
    if (beyondSequence(step)) return place(g, x, rowColumn(QString(), false));
    const QString text = on ? QStringLiteral("ON") : QStringLiteral("-");
    place(g, x, rowColumn(edit().is_Note(int(step)) ? text : QString(), true));
}

void SqS_CapSlew_control::composeStep(QPainter& g, int x, int64_t step) {
    composeOnOff(g, x, step, inSteps(step) && edit().get_Value_Slew(int(step)) > 0);
}

void SqS_CapTie_control::composeStep(QPainter& g, int x, int64_t step) {
    composeOnOff(g, x, step, inSteps(step) && edit().is_Tie(int(step)));
}

// The velocity once, in the column where a note starts; the separator where it ends.
void SqS_CapVel_Control::composeStep(QPainter& g, int x, int64_t step) {
    const TRZ_program& e = edit();
    const int s = int(step);
    const int v = e.get_Value_Vel(s);
    // A tied step or a rest is left blank without a separator, so only the root shows the number.
    if (beyondSequence(step) || e.is_Tie(s) || v == 0) return place(g, x, rowColumn(QString(), false));
    // ends holds for a root with no tie after it, such as a single-step note. A root with a tied
    // step after it gets its number without the separator.
    const bool ends = s == kSteps - 1 || !e.is_Tie(s + 1);
    place(g, x, rowColumn(QString::number(v), ends));
}

// ---------------------------------------------------------------- slew

void SqS_CapSlew_control::Set_SlewCaption(int64_t step) { paintStep(step); }

void SqS_CapSlew_control::Set_SlewValue(int64_t step, int64_t value, bool send) {
    // Slew is only 0 or 1; anything else is ignored.
    if (value < 0 || value > 1 || !inSteps(step)) return;
    TRZ_program& e = edit();
    if (send && value == e.get_Value_Slew(int(step))) return;
    e.set_Value_Slew(int(step), int(value));
    Set_SlewCaption(step);
    // The caption is repainted before the send, so the row shows the new value whether or not it
    // is sent.
    if (send) e.Send_Sequencer_Slew(int(step));
}

void SqS_CapSlew_control::Set_AllSlewValues(bool send) {
    // Without send, this redraws each step's caption from the buffer's own value.
    for (int s = 0; s < kSteps; ++s) Set_SlewValue(s, edit().get_Value_Slew(s), send);
}

bool SqS_CapSlew_control::mouseDownAt(int x, int) {
    const int64_t step = getCol(x);
    if (!inSteps(step) || !edit().is_Note(int(step))) return false;
    edit().UNDO_Set_Slew(int(step));
    // Any value above 0 turns off, and 0 turns on.
    Set_SlewValue(step, edit().get_Value_Slew(int(step)) > 0 ? 0 : 1, true);
    return true;
}

// ---------------------------------------------------------------- tie

void SqS_CapTie_control::Set_TieCaption(int64_t step) { paintStep(step); }

void SqS_CapTie_control::Set_TieValue(int64_t step, int64_t value, bool send) {
    if (value < 0 || value > 1 || !inSteps(step)) return;
    TRZ_program& e = edit();
    if (send && value == e.get_Value_Tie(int(step))) return;
    e.set_Value_TIE(int(step), int(value));
    // Here the value is stored before Change_and_Send_Seq_Tie, and the caption is repainted after
    // the send.
    if (send) e.Change_and_Send_Seq_Tie(int(step), int(value));
    Set_TieCaption(step);
}

void SqS_CapTie_control::Set_AllTieValues(bool send) {
    for (int s = 0; s < kSteps; ++s) Set_TieValue(s, edit().get_Value_Tie(s), send);
}

bool SqS_CapTie_control::mouseDownAt(int x, int) {
    const int64_t step = getCol(x);
    // Step 0 has no note before it to continue.
    if (step <= 0 || !inSteps(step) || !edit().is_Note(int(step))) return false;
    edit().UNDO_Set_Tie(int(step));
    Set_TieValue(step, edit().is_Tie(int(step)) ? 0 : 1, true);
    return true;
}

// ---------------------------------------------------------------- velocity captions

void SqS_CapVel_Control::set_VelCaption(int64_t step) { paintStep(step); }

bool SqS_CapVel_Control::mouseDownAt(int x, int) {
    int64_t step = getCol(x);
    // Steps outside the strip or past the sequence report nothing.
    if (!inSteps(step) || beyondSequence(step)) return false;
    if (edit().is_Tie(int(step))) step = edit().find_TieRoot(int(step));
    emit ValueChanged(step);
    // Returns false, so no drag follows the report.
    return false;
}
