// The real start-up wiring, run offscreen with the editor window open: every seam is
// either set or on the list below, which names what each one waits for. When a
// subsystem lands and its seam is wired, this test fails until its entry goes.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <map>
#include <string>

#include "RunningApp.h"
#include "editor/DA1_Module.h"
#include "platform/Seam.h"

namespace {

const std::map<std::string, std::string>& waiting() {
    // Seams still waiting for their subsystem, with what they wait for: none now.
    static const std::map<std::string, std::string> list = {};
    return list;
}

bool registered(const std::string& name) {
    for (const seams::Info& s : seams::registry())
        if (s.name == name) return true;
    return false;
}

}  // namespace

TEST(StartupWiring, EverySeamIsSetOrNamesWhatItWaitsFor) {
    apptest::RunningApp running;
    EditX* window = running.window;
    window->show();
    // Some pages are built just after the window is on screen.
    QElapsedTimer t;
    t.start();
    while (!DA1_Module::stepLanes.get() && t.elapsed() < 20000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QCoreApplication::processEvents();

    const std::vector<std::string> unset = seams::unset();
    std::string failures;
    for (const std::string& name : unset) {
        if (name.rfind("Test::", 0) == 0) continue;  // seams of the tests themselves
        if (!waiting().count(name)) failures += name + " is unset and not on the list\n";
    }
    for (const auto& [name, what] : waiting()) {
        if (!registered(name))
            failures += name + " (" + what + ") no longer exists: take it off the list\n";
        else if (std::find(unset.begin(), unset.end(), name) == unset.end())
            failures += name + " (" + what + ") is set now: take it off the list\n";
    }
    EXPECT_TRUE(failures.empty()) << failures;
    EditX::AskExit = [] { return true; };
    QTimer::singleShot(0, window, [window] { window->close(); });
    EXPECT_EQ(running.app.exec(), 0);
}
