// The simulated instrument as a program of its own: opens JACK ports named
// "vavede da-1" and answers as the instrument does, until its standard input closes
// or it is terminated. Prints "ready" once its ports are open.
// Options: --stall-after N (program requests above N go unanswered).
#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTimer>
#include <cstdio>
#include <unistd.h>

#include "JackPeer.h"
#include "support/VirtualDA1.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    da1test::VirtualDA1 da1;
    const QStringList args = app.arguments();
    const int stall = args.indexOf(QStringLiteral("--stall-after"));
    if (stall > 0 && stall + 1 < args.size()) da1.stallAfterProgram = args[stall + 1].toInt();

    e2e::JackPeer peer("vavede da-1");
    da1.output = [&](const QByteArray& packet) { peer.send(packet); };

    // JACK delivers on its own thread; the instrument works on this one.
    qsizetype seen = 0;
    QTimer poll;
    poll.setInterval(1);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        const QByteArray all = peer.received();
        if (all.size() > seen) {
            da1.receive(all.mid(seen));
            seen = all.size();
        }
    });
    poll.start();

    // The test holds our standard input open; when it goes, so do we.
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char buffer[64];
        if (::read(STDIN_FILENO, buffer, sizeof buffer) <= 0) app.quit();
    });

    std::printf("ready\n");
    std::fflush(stdout);
    return app.exec();
}
