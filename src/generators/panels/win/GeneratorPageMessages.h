#pragma once
#include <QString>

// Messages of the generator pages about their settings files. They show once the page
// change under way has finished, never in the middle of it.
namespace GeneratorPageMessages {
void showLater(const QString& text);  // "" shows nothing
}
