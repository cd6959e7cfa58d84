#pragma once
#include <QString>
#include <cstdint>

// ParamDescriptor: the plain data of one parameter of the program record (one
// byte of the 1024-byte block). The drawn control that shows it on screen is the
// UI's VekVirCont; this record carries no picture and no widget, so the table can
// be built and tested without a GUI. Field names are those every other part of
// the editor reads (xIndex, Group, Caption, Left, Top, ...).
struct ParamDescriptor {
    int64_t xIndex = 0;    // parameter index: slot in ParV, byte offset in the program
    int64_t Group = 0;     // parameter group (1..19 panels, 22 steps, 99 seq length,
                           // 100 name characters, 101 category, 0 placeholder)
    QString Caption;
    int64_t Left = 0;      // place in the group panel; Top holds the row's top minus 16
    int64_t Top = 0;
    int64_t Width = 0;
    int64_t Height = 0;
    int64_t Min = 0;       // value range, inclusive
    int64_t Max = 0;
    int64_t CntType = 0;   // control type code (3 knob, 101 switch, 305..309 LED strip, ...)
    int64_t Param = 0;     // value-text kind, first argument of SndValDes
    int64_t NRPN = 0;      // NRPN number on the MIDI wire
    bool Visible = false;  // true for a row made with InitializeMe
    int64_t xValue = 0;    // value the control currently shows (the drawn control
                           // stores its clamped value here; the LFO frequency text reads row 61)
    int64_t LedType = 0;
    int64_t LED_TYPE = 0;  // picture set of a switch: 2 for the arpeggiator on/off, else 0

    // Unscaled geometry and control-type state the drawn control starts from.
    double mLeft = 0, mTop = 0, mWidth = 0, mHeight = 0;
    int64_t KnobIndex = 0;
    int64_t Range = 0;
    int64_t THUMBSize = 0;
    int64_t SliderZone = 0;

    // A parameter row. Does nothing when width or height is not above 0.
    void InitializeMe(int64_t index, int64_t group, const QString& caption, int64_t left,
                      int64_t top, int64_t width, int64_t height, int64_t min, int64_t max,
                      int64_t controlType, int64_t valueTextKind, int64_t nrpn);

    // A placeholder row: invisible; NRPN, rectangle, control type and kind stay as they are.
    void Reserved(int64_t index, int64_t group, const QString& caption, int64_t min, int64_t max);
};
