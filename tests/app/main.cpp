// Entry point of the application test: unlike the other test programs it makes no
// application object of its own, because the test makes the real one.
#include <gtest/gtest.h>

#include <QByteArray>

#include "EditorProcess.h"
#include "support/LeftAsFound.h"
#include "support/TempHome.h"

int main(int argc, char** argv) {
    // Started by a test as an editor of its own (EditorProcess).
    if (const std::optional<int> status = apptest::runAsEditorProcess(argc, argv)) return *status;
    ::testing::InitGoogleTest(&argc, argv);
    // Each test starts its own editor: the MIDI choices, seams and held keys an earlier
    // one left are put back as the process began, so that every start is a first one.
    da1test::LeftAsFound::install();
    da1test::TempHome home;  // DA1_HOME: no test touches the user's files
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    return RUN_ALL_TESTS();
}
