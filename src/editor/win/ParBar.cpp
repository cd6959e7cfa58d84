/*
 * Builds the top frame's row of four page buttons at fixed design positions, then once gives them
 * captions, codes and the application's button style.
 */
#include "editor/win/ParBar.h"

#include "ui/toolkit/Buttons.h"

namespace {
VekBut* parBarButton(QWidget* bar, const char* name, int left, int width) {
    auto* b = new VekBut(bar);
    b->setObjectName(QString::fromLatin1(name));
    b->setGeometry(left, 0, width, 17);
    return b;
}
}  // namespace

ParBar::ParBar(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ParamBar"));
    setGeometry(22, 92, 260, 17);
    m_banks = parBarButton(this, "BUTB", 0, 52);
    m_voice = parBarButton(this, "BUT0", 53, 52);
    // These indexes match BUT(): 0, 5 and 6; the banks button has none set here and is reached
    // through BUTB().
    m_voice->Index = 0;
    m_sequencer = parBarButton(this, "BUT5", 106, 76);
    m_sequencer->Index = 5;
    m_global = parBarButton(this, "BUT6", 183, 55);
    m_global->Index = 6;
}

VekBut* ParBar::BUT(int index) const {
    switch (index) {
    case 0: return m_voice;
    case 5: return m_sequencer;
    case 6: return m_global;
    default: return nullptr;
    }
}

// Guarded by m_opened, so only the first call styles the buttons.
void ParBar::open() {
    if (m_opened) return;
    m_opened = true;
    const int64_t style = Prefer_Module::ButStyle_app;
    m_voice->SetMe(QString(), 1000, style);
    m_voice->SetCaption(QStringLiteral("VOICE"));
    m_sequencer->SetMe(QString(), 991, style);
    m_sequencer->SetCaption(QStringLiteral("SEQUENCER"));
    // Only the banks button gets its text through SetMe; the others pass an empty string there and
    // take a caption afterwards.
    m_banks->SetMe(QStringLiteral("BANKS"), 99, style);
    m_global->SetMe(QString(), 106, style);
    m_global->SetCaption(QStringLiteral("GLOBAL"));
}
