// Writes the init program "BasicProgram_DA1.da1_p" (1024 bytes) into the resources.
// Usage: tool_make_init_program [output path]
#include <QCoreApplication>
#include <cstdio>

#include "core/InitProgram.h"
#include "platform/AtomicFile.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // The default path is relative to the working directory.
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("resources/BasicProgram_DA1.da1_p");
    const QByteArray bytes = InitProgram::compiledCopy();
    // A failed write prints the path and exits with 1.
    if (!AtomicFile::write(out, bytes)) {
        std::fprintf(stderr, "could not write %s\n", qPrintable(out));
        return 1;
    }
    // Reports the written size, taken from the compiled copy.
    std::printf("wrote %s (%lld bytes)\n", qPrintable(out), static_cast<long long>(bytes.size()));
    return 0;
}
