#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

// The application's start-up and shutdown, without any window: the application
// object runs these from its open and close events. Steps that belong to other
// subsystems are hooks, filled at start-up by whoever provides them; an unset hook
// is skipped. Every step runs on its own: a failing step is reported on stderr and
// the sequence goes on, so the edit buffer, the SysEx header and MIDI always start
// and the banks and settings are always saved.
namespace AppModel {

struct Hooks {
    std::function<void()> setButtonStyle;        // drawn-button style 203
    std::function<void()> createUndoHistories;   // parameter, program-write, sequencer
    std::function<void()> loadParameters;        // descriptor table and NRPN reverse map
    std::function<void()> createReceiveQueue;    // received-parameter queue
    std::function<void()> clearBankTransfer;     // no bank transfer under way
    std::function<void()> loadKnobFilm;          // cut the knob film from the bundle
    std::function<void()> startMidi;             // reads the MIDI settings, opens the ports
    std::function<bool()> stopMidi;              // writes the MIDI settings (false: not written), closes the ports
};
Hooks& hooks();

// Start-up, in order. Returns the names of the steps that failed.
QStringList Event_Open();
void StartMeUp(QStringList& failures);
// Shutdown, in order: MIDI, user banks, factory banks, main settings. Returns the
// names of the steps that failed.
QStringList Event_Close();

// Names of the steps run by the last Event_Open / Event_Close, in order (for checks).
const QStringList& lastSteps();

// The default category names 0..31.
void InitCat();

// Application folder and the preference record folder ("Vorn Editor").
void GetSystemFolders();
QString folderOf(const QString& executablePath);   // cut after the last '/'
QString path_Preferences();
// A whole binary preference record; empty when it was never saved.
QByteArray Preference_File_Load_Bin(const QString& name);
// Writes a record whole, creating the folder; false when it could not be written.
bool Preference_File_Save_Bin(const QString& name, const QByteArray& block);

// Double-click test of the drawn grid lists: ticks are 60 per second.
extern int64_t DB_X, DB_Y, m_Ticks;
extern std::function<int64_t()> Ticks;
bool is_DoubleClick(int64_t x, int64_t y);

// Version data of the application.
constexpr const char* kShortVersion = "1.9.0 - Oct. 7 2019";

}  // namespace AppModel
