#pragma once
#include <QHash>
#include <QWidget>
#include <cstdint>

class Group_Class;
class EnvClass;

// The header strip with the clock, arpeggiator, sequencer and miscellaneous panels.
class ParamTopFrame : public QWidget {
    Q_OBJECT
public:
    explicit ParamTopFrame(QWidget* parent = nullptr);
    Group_Class* ParGroupA(int64_t group) const { return m_panels.value(group, nullptr); }
    // Places the four panels side by side from x 270 (clock, arpeggiator, sequencer,
    // miscellaneous) and shows them.
    void arrange();

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    QHash<int64_t, Group_Class*> m_panels;
};

// The voice page: every group panel of the sound with the two envelope editors
// standing in the amplifier and filter envelope panels.
class ParamVoicePage : public QWidget {
    Q_OBJECT
public:
    explicit ParamVoicePage(QWidget* parent = nullptr);
    Group_Class* ParGroupA(int64_t group) const { return m_panels.value(group, nullptr); }
    EnvClass* EnvA(int64_t group) const { return m_envs.value(group, nullptr); }
    // Shows every panel at its place of the first view and fills the envelopes.
    void arrange();

private:
    QHash<int64_t, Group_Class*> m_panels;
    QHash<int64_t, EnvClass*> m_envs;
};

// The top frame above the voice page, as one widget (the editor window embeds it
// until it has pages of its own). Opens and arranges everything on creation.
class ParamEditorView : public QWidget {
    Q_OBJECT
public:
    explicit ParamEditorView(QWidget* parent = nullptr);
    ParamTopFrame* topFrame() const { return m_top; }
    ParamVoicePage* voicePage() const { return m_voice; }

private:
    ParamTopFrame* m_top;
    ParamVoicePage* m_voice;
};
