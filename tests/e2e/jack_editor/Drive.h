#pragma once

class EditX;

// The editor driven as a quick user drives it, by real mouse and key events sent to the
// widget under the pointer or with the focus, on commands read from standard input, one
// a line. Each answers with lines on standard output; times are on the steady clock that
// every process of the machine shares, in nanoseconds.
//   "morpher STEPS MS"  the morpher page's amount slider pressed ("pressed NS"), dragged
//                       STEPS values on, one every MS ms, and let go; then the piano key
//                       "z" pressed: "released NS SHA1 TOOK_MS DUMPS" (the edit buffer's
//                       record the editor ends on; DUMPS: the edit-buffer dumps that have
//                       begun to leave so far, as "dumps" says), then "key NS NOTE" once
//                       the key's press has been handled (NOTE: the note it plays)
//   "transmit COUNT MS" the shortcut of "Transmit Current Program" typed COUNT times, MS
//                       ms apart, on the voice page; then "z": "typed NS SHA1 TOOK_MS
//                       DUMPS", "key NS NOTE"
//   "transmit COUNT MS key"  the same with "z" pressed after each shortcut and let go
//                       halfway to the next, and "x" in place of the last "z"
//   "dumps"             "dumps N": the edit-buffer dumps that have begun to leave so far
//                       (one sent again after a late cycle counts once)
//   "keyboard NAME"     MIDI Setup opened by its shortcut, the row NAME chosen in its
//                       "MIDI IN - KEYBOARD CONTROLLER" list and activated (unticked first
//                       when ticked already), the window left with OK: "keyboard"
//   "send"              the MIDI Setup window opened, then the shortcut of "Transmit Current
//                       Program" typed once in the editor window: "sending"; from then on
//                       the event loop's stalls are watched (a 10 ms timer's lateness,
//                       less its waits for a CPU)
//   "choose NAME"       a click on the row NAME of MIDI Setup's MIDI OUT PORT list:
//                       "chosen", and 8 s later "stall MS W", the longest stall since
//                       "send", and W as on "started" (see main.cpp)
//   "answer"            on the voice page, the shortcut of "Transmit Current Program", then
//                       that of "Receive Current Program", then five notches of the wheel on
//                       the OSC 1 level knob, all at once; once the answer has come in:
//                       "answered NS SHA1 VALUE BEFORE" (the edit buffer's record, the knob's
//                       value on screen and before the turn), then the piano key "z": "key NS"
//   "bank"              "Transmit Program Bank U-1" chosen, its question answered Yes and Start
//                       clicked in the Transmit window: "transmitting N" once N >= 2 programs
//                       have left; then, once Start is enabled again or the window has gone,
//                       "transmit VISIBLE START PROGRESS SENT STATUS" (1 or 0 for the window
//                       shown and Start enabled, the progress bar's value, 1 when the status
//                       line ever ended in "Sent!", and the status line as shown)
//   "quit"              File > Quit chosen, and its question answered Yes by a click: "quitting W"
//                       as the click is made (W: the ms the event loop's thread has waited for a
//                       CPU so far, as on "started", see main.cpp)
//   "buffer INDEX"      at once: "buffer SHA1 VALUE", the edit buffer's record and its byte INDEX
// A command that cannot be done answers "failed WHY".
namespace drive {
void listen(EditX* window);
}
