#include "files/FileChooser.h"

namespace FileChooser {

Seam<std::optional<QString>(Kind, const QString&, const QString&, const QString&)> choose{"FileChooser::choose"};

}  // namespace FileChooser
