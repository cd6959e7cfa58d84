#pragma once
#include <array>
#include <cstdint>

#include "sequencer/win/StepStrip.h"

// The three 20-pixel rows under the velocity lane. Each column is plain dark past
// the sequence; inside it a column gets the separator on its right edge and, on a
// step that plays a note, its caption centred in Arial 11.

// A row that shows a step's switch: "ON" or "-".
class OnOffStepRow : public sequencer::StepStrip {
public:
    using StepStrip::StepStrip;

protected:
    void composeOnOff(QPainter& g, int x, int64_t step, bool on);
};

// Slew of every step: "ON" or "-"; a click on a note step toggles it.
class SqS_CapSlew_control : public OnOffStepRow {
    Q_OBJECT
public:
    explicit SqS_CapSlew_control(QWidget* parent = nullptr) : OnOffStepRow(parent) {}

    void Set_SlewCaption(int64_t step);
    // Stores (0 or 1) and shows a step's slew; with send, an unchanged value does
    // nothing and a changed one is sent.
    void Set_SlewValue(int64_t step, int64_t value, bool send);
    void Set_AllSlewValues(bool send);

protected:
    void composeStep(QPainter& g, int x, int64_t step) override;
    bool mouseDownAt(int x, int y) override;
};

// Tie of every step: "ON" or "-"; a click on a note step other than step 0 toggles it.
class SqS_CapTie_control : public OnOffStepRow {
    Q_OBJECT
public:
    explicit SqS_CapTie_control(QWidget* parent = nullptr) : OnOffStepRow(parent) {}

    void Set_TieCaption(int64_t step);
    void Set_TieValue(int64_t step, int64_t value, bool send);
    void Set_AllTieValues(bool send);

protected:
    void composeStep(QPainter& g, int x, int64_t step) override;
    bool mouseDownAt(int x, int y) override;
};

// Velocity of every note, once, in the column of its first step. A click inside the
// sequence reports the step (the note's first step for a tied one) to the page.
class SqS_CapVel_Control : public sequencer::StepStrip {
    Q_OBJECT
public:
    explicit SqS_CapVel_Control(QWidget* parent = nullptr) : StepStrip(parent) {}

    // The velocity each step had when it was last silenced from this row; kept by
    // the page for the life of the page.
    std::array<int64_t, 65> TAG{};

    void set_VelCaption(int64_t step);

signals:
    void ValueChanged(int64_t step);

protected:
    void composeStep(QPainter& g, int x, int64_t step) override;
    bool mouseDownAt(int x, int y) override;
};
