#pragma once

// Connects the application core to the subsystems that provide its start-up and
// shutdown steps and the program record's views and senders. Called once by the
// application object before start-up; hooks that are already set are kept.
namespace AppWiring {
void install();
}
