// End-to-end test entry point: one JACK server for the whole run (jackd2, or PipeWire's
// where the run goes through its libjack).
#include <gtest/gtest.h>

#include <QApplication>

#include "JackPeer.h"
#include "JackServer.h"
#include "support/LeftAsFound.h"
#include "support/TempHome.h"

namespace e2e {
JackServer* server = nullptr;
}

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    da1test::LeftAsFound::install();
    da1test::TempHome home;
    if (!e2e::JackServer::prepareRun()) {
        fprintf(stderr, "no runtime folder for the PipeWire server\n");
        return 1;
    }
    QApplication app(argc, argv);  // offscreen: the MIDI Setup window is used as a user does
    e2e::JackServer jack;
    // A test's fresh process (a death test's child) runs that test alone, which starts the
    // servers it uses: a run server there would only hold one more of the machine's names.
    const bool freshProcess = !GTEST_FLAG_GET(internal_run_death_test).empty();
    if (!freshProcess) {
        if (!jack.start()) {
            fprintf(stderr, "the JACK server did not start: %s; %s said:\n%s\n", qPrintable(jack.failure()),
                    e2e::JackServer::pipeWire() ? "pipewire" : "jackd", qPrintable(jack.log()));
            return 1;
        }
        e2e::server = &jack;
        e2e::alsoGoneWhen([] { return e2e::server && e2e::server->ended(); });
    }
    const int result = RUN_ALL_TESTS();
    jack.stop();
    return result;
}
