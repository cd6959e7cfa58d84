#pragma once
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>
#include <QWidget>

#include "globals/Global_Module.h"
#include "platform/Seam.h"

// The three small windows of the global settings. Each is a single window, created on
// first use and destroyed when it closes; the next use makes it anew.

// "Sequencer recording in progress...": floats while the instrument records. It is
// shown without blocking (the received-parameter drain that opens it goes on), and
// every close, whoever closes it, tells the instrument once that recording is off
// (NRPN 172 = 0).
class RecWarn : public QWidget {
    Q_OBJECT
public:
    // Scrolls the sequencer page back to its first step when it is not there; set by
    // the sequencer page.
    static Seam<void()> ResetSequencerScroll;

    static RecWarn* instance();  // created on first use
    static bool exists();
    // Resets the sequencer's scroll, then shows the notice (without waiting for it).
    static void ShowME();
    // Closes the notice when it is shown (the drain's close).
    static void CloseNotice();

    QPushButton* Welcl() const { return m_ok; }

protected:
    void showEvent(QShowEvent* e) override;
    void changeEvent(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    RecWarn();
    ~RecWarn() override;
    QPushButton* m_ok = nullptr;
    bool m_closed = false;
};

// "Global Settings" hint, shown when the user leaves the global page: the instrument
// applies global changes once its Global mode is entered and left. Ticking "Don't show
// this again " silences it for the rest of the run.
class GlbWarning : public QDialog {
    Q_OBJECT
public:
    explicit GlbWarning(QWidget* parent = nullptr);

    // Shows the hint modally (through the toolkit's modal runner) unless it was silenced.
    static void Remind();

    QLabel* StaticText1() const { return m_text; }
    QCheckBox* CheckBox1() const { return m_check; }
    QPushButton* PushButton1() const { return m_ok; }

private:
    QLabel* m_text = nullptr;
    QCheckBox* m_check = nullptr;
    QPushButton* m_ok = nullptr;
};

// "Global Settings" help: how global settings are set on the instrument and what the
// choices of each setting are. Opened only from the MIDI setup window's button.
class Global_Setup : public QWidget {
    Q_OBJECT
public:
    static Global_Setup* instance();  // created on first use
    static bool exists();
    // The help text (ours), lines separated by line breaks.
    static QString HelpText();

    QLabel* StaticText1() const { return m_label; }
    QTextEdit* EditField1() const { return m_text; }

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    Global_Setup();
    ~Global_Setup() override;
    QLabel* m_label = nullptr;
    QTextEdit* m_text = nullptr;
};

// The whole global-settings seam of the transport: the traffic, plus the recording
// notice and the help window.
class GlobalSettingsUi final : public Global_Module::Traffic {
public:
    void showRecWarn() override { RecWarn::ShowME(); }
    void closeRecWarn() override { RecWarn::CloseNotice(); }
    void showGlobalSetup() override;
};
