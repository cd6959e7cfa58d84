#pragma once

class EditX;

// The start-up wiring: the one place that knows every subsystem and sets every seam
// (platform/Seam.h). A seam that no subsystem serves yet stays unset; the test of
// the wiring lists those and names what each one waits for.
namespace AppWiring {

// Every seam that does not need the editor window. Run once, after the application
// object exists and before start-up.
void install();

// The seams served by the editor window (its display, menu texts, request timer),
// once the window exists.
void attachEditor(EditX* window);

}  // namespace AppWiring
