#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>

#include "core/AppModel.h"
#include "core/Declaration_Module.h"
#include "core/Declarations.h"
#include "prefs/Deb_Module.h"
#include "prefs/Pref_Module.h"
#include "prefs/win/About.h"
#include "prefs/win/DebugWin.h"
#include "prefs/win/PrefWin.h"
#include "ui/params/ParamFixture.h"
#include "ui/toolkit/Buttons.h"
#include "ui/toolkit/Dialogs.h"
#include "ui/toolkit/Pictures.h"
#include "ui/toolkit/Seams.h"

namespace {

// Windows that close for good are deleted later; let that happen now.
void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

// Saves a picture of the widget only when DA1_SCREENSHOTS names a folder; otherwise does nothing.
void saveShot(QWidget* w, const char* name) {
    const QByteArray dir = qgetenv("DA1_SCREENSHOTS");
    if (!dir.isEmpty()) w->grab().save(QString::fromLocal8Bit(dir) + "/" + name);
}

class PrefWindowTest : public paramtest::ParamUi {
protected:
    void SetUp() override {
        ParamUi::SetUp();
        Declarations::App_App_Path = dir.path() + "/";
        Declarations::NL = "\n";
        Pref_Module::resetToStart();
    }
    void TearDown() override {
        // Deletes a window a test left open, so the next test starts without one.
        if (PrefWin::exists()) delete PrefWin::PrefWin();
        Pref_Module::resetToStart();
        ParamUi::TearDown();
    }
    QByteArray file() {
        QFile f(dir.path() + "/da1asrf.ini");
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
    }
    QTemporaryDir dir;
};

}  // namespace

TEST_F(PrefWindowTest, FirstUseShowsRowZeroAndClosingWritesTheDefaults) {
    // The window opens with all three choices at row 0 and writes nothing; closing it writes the
    // defaults: six empty lines, wheel 1 and twenty zeros.
    PrefWin::ShowPrefs();
    PrefWindow* w = PrefWin::PrefWin();
    EXPECT_EQ(w->windowTitle(), "Preferences");
    EXPECT_EQ(w->size(), QSize(492, 311));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(w->ECcom[i]->currentIndex(), 0) << i;
    EXPECT_EQ(file(), "<none>") << "opening writes nothing";
    saveShot(w, "preferences.png");
    w->PushButton1->click();
    flushDeletes();
    EXPECT_FALSE(PrefWin::exists()) << "closed windows are discarded";
    EXPECT_EQ(file(), QByteArray(6, '\n') + "1\n" + QByteArray("0\n").repeated(20));
}

TEST_F(PrefWindowTest, AChoiceChangesTheNextWheelAndDragOfARealControlAtOnce) {
    PrefWindow* w = PrefWin::PrefWin();
    VekVirCont& cutoff = par(19);
    cutoff.setValue(64, false);
    w->ECcom[0]->setCurrentIndex(1);  // "Scroll Up to Increase values"
    EXPECT_EQ(Pref_Module::Pref_Control[0], -1);
    sent.clear();
    // With the wheel reversed to -1, a wheel step of 1 lowers the value from 64 to 63 as soon as
    // the choice is made, with the window still open.
    cutoff.MouseWheel(1);  // turned down
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.back().value, 63);

    w->ECcom[1]->setCurrentIndex(0);  // circular knobs
    w->ECcom[1]->setCurrentIndex(1);  // "Linear - vertical motion"
    EXPECT_EQ(Pref_Module::Pref_Control[1], 1);
    sent.clear();
    // A 30-pixel sideways drag sends nothing in vertical mode; a 10-pixel drag upward raises the
    // value above 63.
    cutoff.MouseDown(27, 30);
    cutoff.MouseDrag(57, 30);  // sideways: nothing in vertical mode
    EXPECT_TRUE(sent.empty());
    cutoff.MouseDrag(27, 20);
    ASSERT_FALSE(sent.empty());
    EXPECT_GT(sent.back().value, 63);
    cutoff.MouseUp(0, 0);
    EXPECT_EQ(file(), "<none>") << "nothing is written before the window closes";
}

TEST_F(PrefWindowTest, ActivationShowsAndStoresTheRowsOfTheStoredValues) {
    Pref_Module::Pref_Control[0] = 0;  // from a short file
    Pref_Module::Pref_Control[1] = 2;
    Pref_Module::Pref_Control[2] = 1;
    PrefWindow* w = PrefWin::PrefWin();
    // Wheel value 0 has no row of its own: it shows as row 1 and is stored as -1 as soon as the
    // window activates.
    EXPECT_EQ(w->ECcom[0]->currentIndex(), 1);
    EXPECT_EQ(Pref_Module::Pref_Control[0], -1);
    EXPECT_EQ(w->ECcom[1]->currentIndex(), 2);
    EXPECT_EQ(w->ECcom[2]->currentIndex(), 1);
    // An edited file's knob motion beyond the rows shows no row and is kept.
    Pref_Module::Pref_Control[1] = 7;
    w->Event_Activate();
    EXPECT_EQ(w->ECcom[1]->currentIndex(), -1);
    EXPECT_EQ(Pref_Module::Pref_Control[1], 7);
    EXPECT_EQ(w->ECcom[2]->geometry().left(), 545) << "the transport box lies outside the window";
    // Quitting with the window open writes the file as its own step.
    EXPECT_TRUE(PrefWin::SaveAtQuit());
    EXPECT_TRUE(file().startsWith(QByteArray(6, '\n') + "-1\n7\n1\n"));
    QFile::remove(dir.path() + "/da1asrf.ini");
    w->close();
    EXPECT_EQ(file(), "<none>") << "written once";
}

TEST_F(PrefWindowTest, TheShippingModalPathRunsForAFailedSave) {
    // The folder cannot take the file: a message tells so, answered through exec().
    Declarations::App_App_Path = dir.path() + "/missing/folder/";
    PrefWindow* w = PrefWin::PrefWin();
    bool answered = false;
    // The failed save shows a modal box that blocks close(), so a timer finds the visible
    // QuestionBox among the top-level widgets, checks its text and answers it.
    QTimer::singleShot(50, [&] {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QuestionBox*>(top); box && box->isVisible()) {
                answered = box->Label->text().contains("could not be saved");
                box->cmdOK[1]->click();
            }
    });
    w->close();
    EXPECT_TRUE(answered);
}

// ---------------------------------------------------------------- About

namespace {

class AboutTest : public ::testing::Test {
protected:
    QList<QUrl> opened;
    void SetUp() override {
        // URLs are recorded here instead of being opened.
        About::OpenUrl = [this](const QUrl& u) { opened << u; };
    }
    void TearDown() override {
        if (About::exists()) delete About::About();
        About::OpenUrl.reset();
        toolkit::setModalRunner({});
    }
};

}  // namespace

TEST_F(AboutTest, VersionCreditsAndLink) {
    About::ShowAbout();
    AboutWindow* w = About::About();
    // The window is the size of the splash picture, 626 by 380.
    EXPECT_EQ(w->size(), QSize(626, 380));
    EXPECT_EQ(_x_Splash_Screen_Img::Splash_Screen_Img().size(), QSize(626, 380));
    EXPECT_EQ(w->NSS, Declaration_Module::GetCredits());
    EXPECT_EQ(w->URLCAP->text(), AboutWindow::kSupportUrl);
    EXPECT_EQ(w->VekBut1->Caption, "OK");

    // The version line is drawn in grey at (60, 160): some pixels there are that grey.
    int grey = 0;
    // Counts pixels in the band above and right of the version line's origin whose red is over
    // 0x70 and within 8 of their blue, as grey pixels are.
    for (int x = 60; x < 200; ++x)
        for (int y = 148; y <= 160; ++y)
            if (QColor(w->BUFF.pixel(x, y)).red() > 0x70 && qAbs(QColor(w->BUFF.pixel(x, y)).red() -
                                                                   QColor(w->BUFF.pixel(x, y)).blue()) < 8)
                ++grey;
    EXPECT_GT(grey, 20);

    // Ten credit lines: offsets 0 to 135, then 0 again (a cycle of 136 ticks).
    w->TimerCr.stop();
    w->NSS = QStringList{"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"};
    w->CR = 0;
    std::vector<int64_t> offsets;
    // With ten lines CR wraps from 135 to 0 on the 136th tick; 138 ticks take in the wrap and the
    // step after it.
    for (int t = 0; t < 138; ++t) {
        offsets.push_back(w->CR);
        w->TimerCr_Action();
    }
    EXPECT_EQ(offsets[135], 135);
    EXPECT_EQ(offsets[136], 0);
    EXPECT_EQ(offsets[137], 1);
    saveShot(w, "about.png");

    // The link opens the page through the seam; the window stays.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), w->URLCAP->mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    // A mouse press on the link label alone opens the page through OpenUrl.
    QApplication::sendEvent(w->URLCAP, &press);
    EXPECT_EQ(opened, QList<QUrl>{QUrl(AboutWindow::kSupportUrl)});
    EXPECT_TRUE(w->isVisible());
    w->reject();  // Escape does not close it
    EXPECT_TRUE(w->isVisible());
    // Only the OK button closes it; the deferred delete is flushed before exists() is checked.
    w->VekBut1->Clicked();
    flushDeletes();
    EXPECT_FALSE(About::exists());

    // Opened again: a new window, credits from the top.
    EXPECT_EQ(About::About()->CR, 0);
}

TEST_F(AboutTest, TheLibrarianShowsItModallyThroughExec) {
    bool ran = false;
    // ShowAboutModal blocks in exec(), so a timer checks that the window is modal and visible
    // while it runs, then presses OK to end it.
    QTimer::singleShot(50, [&] {
        ran = About::exists() && About::About()->isModal() && About::About()->isVisible();
        if (About::exists()) About::About()->VekBut1->Clicked();
    });
    About::ShowAboutModal();
    EXPECT_TRUE(ran);
    EXPECT_FALSE(About::exists());
}

// ---------------------------------------------------------------- Debug log

TEST(DebugLog, PrintsLogCopyAndClear) {
    // The log ends its lines with Declarations::NL, set to LF here so the expected text can use
    // \n.
    Declarations::NL = "\n";
    DebugWindow* w = DebugWin::DebugWin();
    EXPECT_TRUE(Deb_Module::DebugWin_ON);
    EXPECT_EQ(w->windowTitle(), "Debug");
    w->Print("hello");
    // Print also puts its text in the window title.
    EXPECT_EQ(w->windowTitle(), "hello");
    w->PrintIL(5);
    w->PrintIL(-6);
    w->PrintC(255, 10, 0);
    w->PrintX(QByteArray());
    w->PrintXL(QByteArray::fromHex("0102"), 9);
    // PrintIL adds numbers to the current line, PrintC writes its three values in hex and ends the
    // line, and PrintXL with a count of 9 dumps only the two bytes that exist.
    EXPECT_EQ(w->Text1->toPlainText(), "hello\n 5 -6FF A 0\n(0) \n(2) 1 2 \n");
    w->PrintXS(QByteArray::fromHex("F0004005000001081006F7"));
    // PrintXS keeps the TRN dump, with its CR LF, in DebStr and replaces the shown text with it.
    EXPECT_EQ(w->DebStr, "TRN (11) F0 0 40 5 0 0 1 8 10 6 F7 \r\n");
    EXPECT_FALSE(w->Text1->toPlainText().contains("hello")) << "the log replaces the text";
    // BevelButton1 copies DebStr to the clipboard; BevelButton2 clears it, so the second copy
    // leaves the clipboard empty.
    w->BevelButton1_Action();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), w->DebStr);
    w->BevelButton2_Action();
    w->BevelButton1_Action();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "");
    w->show();
    w->resize(491, 300);
    // The text area follows the window's height less 20 pixels: 300 gives 280.
    EXPECT_EQ(w->Text1->height(), 280);
    w->PrintXR(QByteArray::fromHex("F8"));
    saveShot(w, "debug.png");
    // Closing deletes the window and clears DebugWin_ON, which opening it had set.
    w->close();
    flushDeletes();
    EXPECT_FALSE(DebugWin::exists());
    EXPECT_FALSE(Deb_Module::DebugWin_ON);
}
