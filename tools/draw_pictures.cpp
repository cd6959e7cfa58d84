// Writes the editor's drawn pictures as files, under their bundle file names, into
// the folder given on the command line (default: ./pictures). Placing such files
// under resources/pictures/ would make the editor use them in place of the drawn art.
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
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
    // With a second argument, also a contact sheet of every picture for a quick look.
    if (argc > 2) {
        QImage sheet(1400, 1100, QImage::Format_ARGB32);
        sheet.fill(QColor(0x80, 0x80, 0x80));
        QPainter g(&sheet);
        int x = 4, y = 4, rowH = 0;
        for (const auto& p : toolkit::pictures::table()) {
            QImage img = toolkit::pictures::picture(p.name);
            if (img.width() > 500 || img.height() > 300) img = img.copy(0, 0, std::min(img.width(), 300), std::min(img.height(), 160));
            const int scale = img.width() <= 60 && img.height() <= 60 ? 2 : 1;
            const int w = img.width() * scale, h = img.height() * scale;
            if (x + w > sheet.width()) {
                x = 4;
                y += rowH + 16;
                rowH = 0;
            }
            g.drawImage(QRect(x, y, w, h), img);
            g.setPen(Qt::black);
            g.setFont(QFont(QStringLiteral("Arial"), 7));
            g.drawText(x, y + h + 10, p.name);
            x += std::max(w, 60) + 8;
            rowH = std::max(rowH, h);
        }
        sheet.save(QString::fromLocal8Bit(argv[2]));
    }
    std::printf("%lld pictures written to %s\n", static_cast<long long>(toolkit::pictures::table().size()) - failed,
                qPrintable(dir));
    return failed == 0 ? 0 : 1;
}
