// Writes the knob film "basicrez.dat" into the resources: 61 knob frames of 56 x 56 at
// a stride of 58, with their mask, in the layout the editor cuts at start-up.
// Usage: tool_make_knob_film [output path]
#include <QGuiApplication>
#include <cstdio>

#include "ui/toolkit/KnobFilm.h"
#include "platform/AtomicFile.h"

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("resources/basicrez.dat");
    const QByteArray bytes = KnobFilm::encode(KnobFilm::drawFilm());
    if (bytes.isEmpty() || !AtomicFile::write(out, bytes)) {
        std::fprintf(stderr, "could not write %s\n", qPrintable(out));
        return 1;
    }
    std::printf("wrote %s (%lld bytes)\n", qPrintable(out), static_cast<long long>(bytes.size()));
    return 0;
}
