/*
 * Runs the application's start-up and shutdown as named steps, each wrapped so a failing or
 * throwing step neither stops the others nor aborts the run. Event_Open and Event_Close return the
 * names that failed, and lastSteps lists every step tried in the latest run. Subsystems plug in
 * through the Hooks seams, which reset() returns to unset; start-up hooks go through hookStep,
 * while an unset save hook counts as success. The file also holds the default category names, the
 * preference file paths and a tick-based double-click test sharing DB_X, DB_Y and m_Ticks.
 */
#include "core/AppModel.h"

#include <QDir>
#include <QElapsedTimer>
#include <cstdio>
#include <exception>

#include "core/Categories.h"
#include "core/Declaration_Module.h"
#include "core/Declarations.h"
#include "core/Migration_Module.h"
#include "core/KeyPianoSettings.h"
#include "platform/AppPaths.h"
#include "platform/AtomicFile.h"
#include "platform/TermSignals.h"

namespace AppModel {
namespace {

QStringList g_steps;

// Runs one step; an exception or a false result counts as a failure of that step only.
void step(const QString& name, QStringList& failures, const std::function<bool()>& body) {
    // The name is recorded before the body runs, so lastSteps also lists steps that threw.
    g_steps << name;
    bool ok = false;
    // An exception derived from std::exception is printed with its message, any other without;
    // either way the step is counted once as failed and the false-result check is skipped.
    try {
        ok = body();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "da1editor: %s failed: %s\n", qPrintable(name), e.what());
        failures << name;
        return;
    } catch (...) {
        std::fprintf(stderr, "da1editor: %s failed\n", qPrintable(name));
        failures << name;
        return;
    }
    if (!ok) {
        std::fprintf(stderr, "da1editor: %s failed\n", qPrintable(name));
        failures << name;
    }
}

void hookStep(const QString& name, QStringList& failures, const Seam<void()>& hook) {
    // What the hook throws is caught by step; a hook that returns normally always counts as
    // success.
    step(name, failures, [&hook] {
        hook();
        return true;
    });
}

// A saving step without its subsystem wired saves nothing, which is no failure.
void saveStep(const QString& name, QStringList& failures, const Seam<bool()>& hook) {
    // The !hook test short-circuits, so an unset seam is never called and reports success.
    step(name, failures, [&hook] { return !hook || hook(); });
}

}  // namespace

Hooks& hooks() {
    // A function-local static: one Hooks for the process, built on the first call.
    static Hooks h;
    return h;
}

void Hooks::reset() {
    for (Seam<void()>* s : {&setButtonStyle, &createUndoHistories, &loadParameters, &createReceiveQueue,
                            &setWheelStep, &clearBankTransfer, &readPreferences, &loadKnobFilm, &startMidi})
        s->reset();
    saveMidiSettings.reset();
    releaseFolders.reset();
    stopMidi.reset();
    saveUserBanks.reset();
    saveFactoryBanks.reset();
    saveGeneratorSettings.reset();
    saveTemplateLists.reset();
    savePhantomList.reset();
    savePreferences.reset();
    saveXYPad.reset();
    saveLibrary.reset();
}

const QStringList& lastSteps() { return g_steps; }

QStringList Event_Open() {
    // Each run starts a fresh step record; failures are returned, not stored.
    g_steps.clear();
    QStringList failures;
    step("line ending", failures, [] {
        Declarations::NL = QStringLiteral("\n");
        return true;
    });
    hookStep("button style", failures, hooks().setButtonStyle);
    hookStep("undo histories", failures, hooks().createUndoHistories);
    hookStep("parameter table", failures, hooks().loadParameters);
    step("layer clipboard", failures, [] {
        Declaration_Module::COPY_Layer = QByteArray("", 0);
        return true;
    });
    hookStep("receive queue", failures, hooks().createReceiveQueue);
    hookStep("wheel step", failures, hooks().setWheelStep);
    step("platform flag", failures, [] {
        Declarations::MACX = true;
        return true;
    });
    hookStep("bank transfer state", failures, hooks().clearBankTransfer);
    StartMeUp(failures);
    step("edit buffer", failures, [] {
        Declaration_Module::EVL_EDIT = TRZ_program();
        Declaration_Module::EVL_EDIT.INITIALIZE();
        // The step fails when INITIALIZE leaves a program that OK() rejects.
        return Declaration_Module::EVL_EDIT.OK();
    });
    step("controller names", failures, [] {
        Declarations::LoadLabels();
        return true;
    });
    step("category names", failures, [] {
        // Default names are filled only when the first label is empty; labels 24 and 25 are then
        // set on every run, replacing whatever they held.
        if (PROG_Lib_Module::CatLabel[0].isEmpty()) InitCat();
        PROG_Lib_Module::CatLabel[24] = QStringLiteral("Pads");
        PROG_Lib_Module::CatLabel[25] = QStringLiteral("Arpeggiator");
        return true;
    });
    step("sysex header", failures, [] {
        Declarations::QHEAD = Declarations::header();
        return true;
    });
    if (hooks().startMidi) {
        hookStep("start MIDI", failures, hooks().startMidi);
    } else {
        // Without a MIDI back end the MIDI settings still survive the run.
        step("start MIDI", failures, [] {
            Declaration_Module::ReadWriteMIDI("R");
            return true;
        });
    }
    return failures;
}

void StartMeUp(QStringList& failures) {
    step("piano defaults", failures, [] {
        Key_Piano_Module::MIDIVolume = 100;
        Key_Piano_Module::octave = 60;
        return true;
    });
    step("system folders", failures, [] {
        GetSystemFolders();
        // Fails when the application folder comes back empty, though the later steps still run.
        return !Declarations::App_App_Path.isEmpty();
    });
    step("main settings", failures, [] {
        Declaration_Module::ReadWriteIni("R");  // a missing file is not a failure
        return true;
    });
    hookStep("preferences", failures, hooks().readPreferences);
    step("live edit", failures, [] {
        Declaration_Module::LIVEEDIT = true;
        return true;
    });
    hookStep("knob film", failures, hooks().loadKnobFilm);
}

QStringList Event_Close() {
    g_steps.clear();
    QStringList failures;
    // Every file first: MIDI stays open until they are written.
    if (hooks().saveMidiSettings)
        step("save MIDI settings", failures, [] { return hooks().saveMidiSettings(); });
    else
        step("save MIDI settings", failures, [] { return Declaration_Module::ReadWriteMIDI("W"); });
    // Each save runs even when an earlier one failed, so one unwritable file does not keep the
    // rest from being written.
    saveStep("save user banks", failures, hooks().saveUserBanks);
    saveStep("save factory banks", failures, hooks().saveFactoryBanks);
    saveStep("save library", failures, hooks().saveLibrary);
    saveStep("save template lists", failures, hooks().saveTemplateLists);
    saveStep("save phantom bank list", failures, hooks().savePhantomList);
    // Unlike the saves above, these two are skipped outright when unset, so their names are then
    // absent from lastSteps.
    if (hooks().savePreferences) saveStep("save preferences", failures, hooks().savePreferences);
    if (hooks().saveXYPad) saveStep("save X-Y pad", failures, hooks().saveXYPad);
    step("save main settings", failures, [] { return Declaration_Module::ReadWriteIni("W"); });
    saveStep("save generator settings", failures, hooks().saveGeneratorSettings);
    // Every file is written: a signal from now on (a logout while MIDI closes or while
    // a box names what failed) ends the program at once.
    TermSignals::endAtOnce(failures.isEmpty() ? 0 : 1);
    // Failures of the last two steps go to this separate list and are not returned, though their
    // names still enter lastSteps.
    QStringList closing;
    // Nothing writes from here on: another editor may have the folders while MIDI
    // closes, which can take the bound of a server that stopped answering.
    hookStep("let go of the folders", closing, hooks().releaseFolders);
    hookStep("close MIDI", closing, hooks().stopMidi);
    return failures;
}

void InitCat() {
    // One name per model category, 32 in all, converted as Latin-1.
    static const char* const names[32] = {
        "- Not Assigned -", "Keys",        "Organs",     "Strings",   "Soft Lead",  "Bright Lead", "Res Lead",
        "Sync",             "Soft Bass",   "Bright Bass", "Res Bass", "Sub Bass",   "Brass",       "Instruments",
        "Evolution",        "Motion",      "Synth",      "Vox",       "Bells",      "Harmonics",   "Sequence",
        "Percussion",       "Noise",       "Sound FX",   "Pads",      "Arpeggiator", "Harmonics",  "Ring",
        "Noise",            "Bright Bass", "Res Bass",   "Sub Bass"};
    for (int c = 0; c < 32; ++c) PROG_Lib_Module::CatLabel[c] = QString::fromLatin1(names[c]);
}

QString folderOf(const QString& executablePath) {
    // lastIndexOf gives -1 without a slash, so left(0) returns an empty string; "/a/b/app" gives
    // "/a/b/".
    const qsizetype k = executablePath.lastIndexOf('/');
    return executablePath.left(k + 1);
}

void GetSystemFolders() { Declarations::App_App_Path = AppPaths::appFolder(); }

QString path_Preferences() {
    const QString base = AppPaths::preferencesFolder();
    // No preferences folder yields no path at all rather than a relative one.
    if (base.isEmpty()) return {};
    return base + "Vorn Editor/";
}

KeepAside::Contents Preference_File_Load_Bin(const QString& name, qint64 maxBytes,
                                             const std::function<bool(const QByteArray&)>& holds) {
    const QString folder = path_Preferences();
    // path_Preferences is either empty or longer than 12 characters, so this check turns away only
    // the empty path.
    if (folder.size() < 6) return {};
    return KeepAside::read(folder + name, maxBytes, holds);
}

bool Preference_File_Save_Bin(const QString& name, const QByteArray& block) {
    const QString folder = path_Preferences();
    if (folder.size() < 6) return false;
    // The folder is created on demand before the atomic write.
    if (!QDir().mkpath(folder)) return false;
    return AtomicFile::write(folder + name, block);
}

// The last click's position and tick, against which is_DoubleClick compares the next click.
int64_t DB_X = 0, DB_Y = 0, m_Ticks = 0;

// Ticks since the system started, like the platform's tick count, so the click
// records' start (tick 0) lies long in the past and no first click can pair with it.
Seam<int64_t()> Ticks{"AppModel::Ticks", [] {
                          QElapsedTimer t;
                          t.start();
                          // Sixty ticks per second: 1500 ms after the reference gives 90 ticks.
                          return t.msecsSinceReference() * 60 / 1000;
                      }};

bool is_DoubleClick(int64_t x, int64_t y) {
    const int64_t now = Ticks();
    // A pair needs under 30 ticks (half a second) and a position within 1 unit on each axis; the
    // bounds are strict, so x = DB_X + 2 is too far.
    if (now - m_Ticks < 30 && DB_X - 2 < x && x < DB_X + 2 && DB_Y - 2 < y && y < DB_Y + 2) {
        // Moving the record far away and back to tick 0 keeps a third click from pairing with the
        // second.
        DB_X = -100;
        DB_Y = -100;
        m_Ticks = 0;
        return true;
    }
    DB_X = x;
    DB_Y = y;
    m_Ticks = Ticks();
    return false;
}

}  // namespace AppModel
