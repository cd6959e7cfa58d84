#pragma once
#include <QRect>
#include <array>

#include "editor/EditorPage.h"

// Where each region of the editor window goes for a window of width w and height h.
// Heights never drop below 1: a window may be shorter than the top frame.
struct EditorGeometry {
    int editWidth = 0;
    QRect stripLeft, stripRight, topFrame;
    QRect voice;      // 600 high whatever the window's height, 2 narrower
    QRect fullPage;   // banks, sequencer, global: down to the window's bottom
    QRect generator;  // generator pages while the window is resized: 18 above the bottom
    static EditorGeometry of(int w, int h);
};

namespace DA1_FunctionsModule {

// The code of the page shown, 0 before the first page.
extern int Display_Type;

// The editor window's pages and frame, installed by the window. Pages not installed
// count as hidden and are skipped.
void setFrame(EditorFrame* frame);
void setPage(int code, EditorPage* page);
EditorPage* page(int code);
// Forgets the frame and every page (the window is going, or a test ends).
void detach();

// The page switch: the only way to change the editor's page. The same page twice
// changes nothing; entering the voice, bank or sequencer page empties its undo
// history; entering the global page requests the global settings. A page left is
// told so (EditorPageHooks::pageLeft) once the new page shows.
void OrganizeEdit(int type);

// Lays the window out for its current size: strips, top frame, the page shown.
void ResizeAll();

}  // namespace DA1_FunctionsModule
