/*
 * Hands the whole start to Startup::run and passes its result through App::exitCode.
 */
#include "app/Startup.h"
#include "core/win/App.h"

int main(int argc, char** argv) { return App::exitCode(Startup::run(argc, argv)); }
