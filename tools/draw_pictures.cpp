// Writes the editor's drawn pictures as files, under their bundle file names, into
// the folder given on the command line (default: ./pictures). Placing such files
// under resources/pictures/ would make the editor use them in place of the drawn art.
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <cstdio>

#include "ui/toolkit/Pictures.h"

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    const QString dir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("pictures");
    QDir().mkpath(dir);
    int failed = 0;
    for (const auto& p : toolkit::pictures::table()) {
        const QImage img = toolkit::pictures::drawArt(p.file);
        if (img.isNull() || !img.save(dir + QLatin1Char('/') + p.file)) {
            std::fprintf(stderr, "could not write %s\n", qPrintable(p.file));
            ++failed;
        }
    }
    std::printf("%lld pictures written to %s\n", static_cast<long long>(toolkit::pictures::table().size()) - failed,
                qPrintable(dir));
    return failed == 0 ? 0 : 1;
}
