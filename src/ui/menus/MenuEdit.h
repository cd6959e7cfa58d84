#pragma once

class QMenuBar;
class QMenu;

// The editor window's menu bar. Only the "MIDI" menu exists so far: MIDI setup, the
// current program and whole-bank transfers.
namespace MenuEdit {

// Adds the "MIDI" menu to the bar and returns it.
QMenu* AddMidiMenu(QMenuBar* bar);

}  // namespace MenuEdit
