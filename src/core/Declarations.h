#pragma once
#include <QByteArray>
#include <QString>
#include <array>

// Values that many parts of the editor share, set once during start-up.
namespace Declarations {

extern QByteArray QHEAD;   // F0 00 40 05 00 00 01 08 10: header of every message to the instrument
extern QString NL;         // the platform's line ending
extern bool MACX;          // picks the macOS-style MIDI back end (true on every start)
extern QString App_App_Path;  // folder of the settings and data files, ending in '/'
extern bool GONOT;         // busy flag: set while the editor itself fills controls or applies MIDI
extern std::array<QString, 101> ssA;  // lines of the main settings file
extern bool XP_ON;

// The instrument's SysEx header.
QByteArray header();

// Builds the shared label tables (the MIDI controller names).
void LoadLabels();
void LoadCCLabels();

// Sets GONOT for its lifetime and restores the previous value when it ends, even
// when the guarded work throws, so a nested display cannot clear the flag early and
// a failure cannot leave it stuck.
class BusyGuard {
public:
    explicit BusyGuard(bool value = true) : m_previous(GONOT) { GONOT = value; }
    ~BusyGuard() { GONOT = m_previous; }
    BusyGuard(const BusyGuard&) = delete;
    BusyGuard& operator=(const BusyGuard&) = delete;

private:
    bool m_previous;
};

}  // namespace Declarations
