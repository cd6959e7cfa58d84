/*
 * Carries values from the edit buffer to the parameter controls. A value goes to a control record,
 * its group panel or a group's envelope editor, each looked up through ParamControls and skipped
 * when the lookup finds nothing. Display and sequencer calls only pass on to the next view. Undo
 * reset and panel refresh do their own part first and then pass on.
 */
#include "ui/params/ParamViews.h"

#include "editor/DA1_Module.h"
#include "params/Zuruzov_DA1_Module.h"
#include "ui/params/EnvClass.h"
#include "ui/params/Group_Class.h"
#include "ui/params/ParamControls.h"
#include "ui/params/VekVirCont.h"

void ParamViews::envelopeSetValue(int group, int stage, int value) {
    if (EnvClass* e = ParamControls::envelope(group)) e->SetValue(stage, value);
}

// Send is false: a value that comes from the edit buffer is shown, not sent back out.
void ParamViews::controlSetValue(int index, int value) {
    if (ParamControls::valid(index)) ParamControls::ParV(index).setValue(value, false);
}

// Writes the value into both records at that index, with no repaint and no send.
void ParamViews::storeShownValue(int index, int value) {
    if (!ParamControls::valid(index)) return;
    ParamControls::ParV(index).xValue = value;
    Zuruzov_DA1_Module::ParV[size_t(index)].xValue = value;
}

void ParamViews::topPanelSetValue(int group, int index, int value) {
    if (Group_Class* p = ParamControls::panel(group)) p->Par_SetValue(index, value, false);
}

void ParamViews::voicePanelSetValue(int group, int index, int value) {
    if (Group_Class* p = ParamControls::panel(group)) p->Par_SetValue(index, value, false);
}

// Sequencer and display calls do nothing when no next view was given.
void ParamViews::updateSeqStep(int step) {
    if (m_next) m_next->updateSeqStep(step);
}
void ParamViews::updateSeqSlew(int step) {
    if (m_next) m_next->updateSeqSlew(step);
}
void ParamViews::displaySeqLength() {
    if (m_next) m_next->displaySeqLength();
}
void ParamViews::updateSequencer() {
    if (m_next) m_next->updateSequencer();
}
void ParamViews::setLCD(const QString& name, const QString& category, const QString& location) {
    if (m_next) m_next->setLCD(name, category, location);
}

void ParamViews::resetParamUndo() {
    if (DA1_Module::UNDO_PAR) DA1_Module::UNDO_PAR->ResetTotal();
    if (m_next) m_next->resetParamUndo();
}

void ParamViews::refreshVisiblePanels() {
    ParamControls::ShowAllPanels();
    if (m_next) m_next->refreshVisiblePanels();
}
