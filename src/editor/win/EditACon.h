#pragma once
#include <QWidget>
#include <array>
#include <cstdint>

#include "ui/params/VoicePage.h"

class Wood_Class;

// The voice page (EdP): the sound's group panels and the two envelope editors, laid
// out by arrangement. The panels are made by open(), after the window first shows;
// voicePage() is there once all of them are.
class EditACon : public QWidget {
    Q_OBJECT
public:
    explicit EditACon(QWidget* parent = nullptr);
    ParamVoicePage* voicePage() const { return m_page; }
    Group_Class* ParGroupA(int64_t group) const { return m_page ? m_page->ParGroupA(group) : nullptr; }
    EnvClass* EnvA(int64_t group) const { return m_page ? m_page->EnvA(group) : nullptr; }
    void open();
    // The same, one panel per call, so the window answers in between: true once done.
    bool openPart();
    // Gives the page each of the four values that differs from its current one.
    void setBounds(int left, int top, int width, int height);
    // Makes the voice page current, then lays its panels out for the arrangement index.
    void ArrangeMe(int64_t index);
    // Load the amplifier (3) or filter (12) envelope editor from the edit buffer.
    void SetEnvelopesVCA();
    void SetEnvelopesFLT();
    // Shows a value on a parameter's control record (sent only with send); neither its
    // panel nor an envelope editor is repainted.
    void Par_SetValue(int64_t index, int64_t value, bool send);
    // The left side strip, repainted after each arrangement.
    void setLeftStrip(Wood_Class* strip) { m_woodL = strip; }

    std::array<int64_t, 29> gLeft{};
    std::array<int64_t, 29> gTop{};

private:
    void loadEnvelope(int64_t group);
    ParamVoicePage* m_page = nullptr;
    ParamVoicePage* m_building = nullptr;  // until all its panels are open
    size_t m_opened = 0;                   // panels of m_building opened so far
    Wood_Class* m_woodL = nullptr;
};
