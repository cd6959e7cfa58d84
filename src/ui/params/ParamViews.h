#pragma once
#include "core/ProgramHooks.h"

// The parameter controls as a view of the edit buffer: stored values move their
// control, its group panel and the envelope editors; a shown program refreshes every
// visible panel. What is not about the controls (display, sequencer page) goes on to
// the view given as next, when there is one.
class ParamViews : public ProgramHooks::Views {
public:
    explicit ParamViews(ProgramHooks::Views* next = nullptr) : m_next(next) {}

    void envelopeSetValue(int group, int stage, int value) override;
    void controlSetValue(int index, int value) override;
    void storeShownValue(int index, int value) override;
    void topPanelSetValue(int group, int index, int value) override;
    void voicePanelSetValue(int group, int index, int value) override;
    void updateSeqStep(int step) override;
    void updateSeqSlew(int step) override;
    void displaySeqLength() override;
    void updateSequencer() override;
    void setLCD(const QString& name, const QString& category, const QString& location) override;
    void resetParamUndo() override;
    void refreshVisiblePanels() override;

private:
    ProgramHooks::Views* m_next;
};
