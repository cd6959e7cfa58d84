#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

#include "platform/KeepAside.h"
#include "platform/Seam.h"

// The application's start-up and shutdown, without any window: the application
// object runs these from its open and close events. Steps that belong to other
// subsystems are seams, set by src/app; an unset one is skipped. Every step runs on its own: a failing step is reported on stderr and
// the sequence goes on, so the edit buffer, the SysEx header and MIDI always start
// and the banks and settings are always saved.
namespace AppModel {

struct Hooks {
    Seam<void()> setButtonStyle{"AppModel::setButtonStyle"};            // drawn-button style 203
    Seam<void()> createUndoHistories{"AppModel::createUndoHistories"};  // parameter, program-write, sequencer
    Seam<void()> loadParameters{"AppModel::loadParameters"};            // descriptor tables and NRPN reverse map
    Seam<void()> createReceiveQueue{"AppModel::createReceiveQueue"};    // received-parameter queue
    Seam<void()> setWheelStep{"AppModel::setWheelStep"};                // wheel step +1 until the preferences say
    Seam<void()> clearBankTransfer{"AppModel::clearBankTransfer"};      // no bank transfer under way
    Seam<void()> readPreferences{"AppModel::readPreferences"};          // the preferences file
    Seam<void()> loadKnobFilm{"AppModel::loadKnobFilm"};                // cut the knob film from the bundle
    Seam<void()> startMidi{"AppModel::startMidi"};                      // reads the MIDI settings, opens the ports
    // At quit, first: ends what MIDI runs on other threads and writes the MIDI settings
    // (false: not written).
    Seam<bool()> saveMidiSettings{"AppModel::saveMidiSettings"};
    // At quit, once every file is written: the folders of the kept files are let go, so
    // that an editor started now is not refused while this one closes MIDI.
    Seam<void()> releaseFolders{"AppModel::releaseFolders"};
    // At quit, last, once every file is written: the output drains (bounded) and the
    // ports and the MIDI client close.
    Seam<void()> stopMidi{"AppModel::stopMidi"};
    // Bank data kept between runs; false when the file could not be written.
    Seam<bool()> saveUserBanks{"AppModel::saveUserBanks"};
    Seam<bool()> saveFactoryBanks{"AppModel::saveFactoryBanks"};
    // The program library's autosave, while the librarian window exists.
    Seam<bool()> saveLibrary{"AppModel::saveLibrary"};
    // Lists of the tool windows opened in this run: the template autosave files and
    // the phantom bank list.
    Seam<bool()> saveTemplateLists{"AppModel::saveTemplateLists"};
    Seam<bool()> savePhantomList{"AppModel::savePhantomList"};
    // Settings of the generator pages shown this run, so nothing set since the last
    // page change is lost; false when a file could not be written.
    Seam<bool()> saveGeneratorSettings{"AppModel::saveGeneratorSettings"};
    // Tool windows that keep their state in files of their own (run only when set).
    // An open Preferences window, or choices whose save failed when it closed.
    Seam<bool()> savePreferences{"AppModel::savePreferences"};
    Seam<bool()> saveXYPad{"AppModel::saveXYPad"};  // the X-Y pad's current preset
    // Puts every step back to unset (tests).
    void reset();
};
Hooks& hooks();

// Start-up, in order. Returns the names of the steps that failed.
QStringList Event_Open();
void StartMeUp(QStringList& failures);
// Shutdown, in order: MIDI settings, user banks, factory banks, library, template
// lists, phantom bank list, the preferences, the X-Y pad, main settings, generator
// settings; then the folders of the kept files are let go, and only then MIDI closes,
// so that nothing a MIDI service does as it closes can cost a file or hold another
// editor back (a signal from then on ends the program at once). Returns
// the names of the saves that failed (a failure to close MIDI costs nothing and is
// only printed).
QStringList Event_Close();

// Names of the steps run by the last Event_Open / Event_Close, in order (for checks).
const QStringList& lastSteps();

// The default category names 0..31.
void InitCat();

// Application folder and the preference record folder ("Vorn Editor").
void GetSystemFolders();
QString folderOf(const QString& executablePath);   // cut after the last '/'
QString path_Preferences();
// A whole binary preference record of at most maxBytes, read by the keep-aside rule:
// one that cannot be read, is larger or that `holds` refuses is kept aside. Missing
// when it was never saved.
KeepAside::Contents Preference_File_Load_Bin(const QString& name, qint64 maxBytes,
                                             const std::function<bool(const QByteArray&)>& holds = {});
// Writes a record whole, creating the folder; false when it could not be written.
bool Preference_File_Save_Bin(const QString& name, const QByteArray& block);

// Double-click test of the drawn grid lists: ticks are 60 per second.
extern int64_t DB_X, DB_Y, m_Ticks;
extern Seam<int64_t()> Ticks;  // default: the monotonic clock
bool is_DoubleClick(int64_t x, int64_t y);

// Version data of the application.
constexpr const char* kShortVersion = "1.9.0 - Oct. 7 2019";

}  // namespace AppModel
