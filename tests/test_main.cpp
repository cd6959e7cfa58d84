// Test entry point: a Qt application object exists for the whole run (widgets need
// QApplication, model code only QCoreApplication), and DA1_HOME points at a
// temporary folder so no test ever touches the user's files.
#include <gtest/gtest.h>

#ifdef DA1_UI_TESTS
#include <QApplication>
using TestApp = QApplication;
#else
#include <QCoreApplication>
using TestApp = QCoreApplication;
#endif

#include "support/LeftAsFound.h"
#include "support/TempHome.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    da1test::LeftAsFound::install();
    da1test::TempHome home;  // sets DA1_HOME for the whole process
    // Test discovery runs the binary at build time without a display.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    TestApp app(argc, argv);
    return RUN_ALL_TESTS();
}
