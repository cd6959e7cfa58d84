#pragma once

class App;
class EditX;

// Process start-up: what runs between main() and the event loop.
namespace Startup {

// Before the application object: the document file types.
void prepare();

// With the application object made: wires every seam, builds the application's
// menu bar, runs the start-up steps and makes the editor window (not shown yet).
EditX* open(App& app);

// Process start: prepare(), application object, open(), the editor window on
// screen, the event loop. Returns the exit code.
int run(int argc, char** argv);

}  // namespace Startup
