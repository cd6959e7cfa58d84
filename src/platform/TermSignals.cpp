/*
 * SIGTERM, SIGHUP and SIGINT are caught by a handler that only writes a byte into a non-blocking
 * pipe. A QSocketNotifier on the pipe's read end, owned by the application object, drains it and
 * runs the stored action once on the event loop. install() must come after the application object
 * exists. endAtOnce() switches the handler to calling _exit at once instead.
 */
#include "platform/TermSignals.h"

#include <QCoreApplication>
#include <QPointer>
#include <QSocketNotifier>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace TermSignals {
namespace {

int g_termSignalPipe[2] = {-1, -1};
std::function<void()> g_termSignalAction;
bool g_termSignalHandled = false;
QPointer<QSocketNotifier> g_notifier;  // belongs to the application object
volatile std::sig_atomic_t g_endStatus = -1;  // >= 0: end at once with it

void onTermSignal(int) {
    // _exit runs no atexit handlers or static destructors, so it may be called from inside a
    // signal handler.
    if (g_endStatus >= 0) ::_exit(g_endStatus);
    const char byte = 1;
    // Only async-signal-safe work here; a full pipe already holds a wake-up.
    [[maybe_unused]] const ssize_t n = ::write(g_termSignalPipe[1], &byte, 1);
}

// The three signals go to the handler from now on; false when they could not.
bool catchSignals() {
    // The pipe and handlers are set up once; later calls keep them.
    if (g_termSignalPipe[0] >= 0) return true;
    if (::pipe(g_termSignalPipe) != 0) return false;
    for (int fd : g_termSignalPipe) {
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
        ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    }
    struct sigaction sa {};
    sa.sa_handler = onTermSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    for (int sig : {SIGTERM, SIGHUP, SIGINT}) ::sigaction(sig, &sa, nullptr);
    return true;
}

}  // namespace

void install(std::function<void()> onSignal) {
    g_termSignalAction = std::move(onSignal);
    g_termSignalHandled = false;
    g_endStatus = -1;
    // The QPointer turns null once the application object that owns the notifier is destroyed, so
    // only a new application gets a new notifier.
    if (!catchSignals() || g_notifier) return;
    g_notifier = new QSocketNotifier(g_termSignalPipe[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(g_notifier, &QSocketNotifier::activated, g_notifier, [] {
        char buffer[16];
        while (::read(g_termSignalPipe[0], buffer, sizeof buffer) > 0) {
        }
        if (g_termSignalHandled || !g_termSignalAction) return;
        g_termSignalHandled = true;
        g_termSignalAction();
    });
}

void endAtOnce(int exitStatus) {
    // Sets up the pipe and handlers even where install() was never called, so the status takes
    // effect.
    if (exitStatus >= 0) catchSignals();
    g_endStatus = exitStatus;
}

void ignoreBrokenPipes() {
    struct sigaction sa {};
    sa.sa_handler = SIG_IGN;
    sigemptyset(&sa.sa_mask);
    ::sigaction(SIGPIPE, &sa, nullptr);
}

}  // namespace TermSignals
