#pragma once

class App;
class EditX;

// Process start-up: what runs between main() and the event loop.
namespace Startup {

// Before the application object: the document file types.
void prepare();

// With the application object made: takes the folder of the kept files for this run,
// wires every seam, builds the application's menu bar, runs the start-up steps and
// makes the editor window (not shown yet). Null, with nothing read or written, when
// another editor runs on the same folder: the user was told.
EditX* open(App& app);

// The exit code of a start that found another editor on its folder.
constexpr int kFolderInUse = 3;

// Process start: prepare(), application object, open(), the editor window on
// screen, the event loop. Returns the exit code.
int run(int argc, char** argv);

}  // namespace Startup
