/*
 * Drives the bank loader window through the "Load SysEx File" command against a simulated DA-1.
 * SetUp points BankLoader::openWindow at PstLoader and joins a SimLink to a VirtualDA1, so what
 * the transmit window sends lands in da1.banks. load() queues the file's path as the dialog answer
 * and uses a ScopedModalRunner to hand the modal loader to each test's callback, which clicks its
 * buttons. transmit() then starts the M_TRN window and waits for it to hide. The tests check the
 * list, button visibility, the Q_BANK_SYX queue and the device's banks.
 */
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include "../FilesFixture.h"
#include "core/AppModel.h"
#include "files/BankLoader.h"
#include "files/Files_Module.h"
#include "files/win/PstLoader.h"
#include "protocol/win/BankWindows.h"
#include "support/SimLink.h"
#include "ui/toolkit/ListBox.h"
#include "ui/toolkit/Seams.h"

using da1test::VirtualDA1;

namespace {
// Saves a PNG of the widget in a snapshots folder next to the test binary. The image is not
// compared.
void loaderSnapshot(QWidget& w, const QString& name) {
    const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/snapshots");
    QDir().mkpath(dir);
    w.grab().save(dir + '/' + name + QStringLiteral(".png"));
}

// Spins the event loop in 5 ms slices until done() holds or ms milliseconds pass. It returns one
// last check of done(), so a condition met on the final pass still counts.
bool loaderWaitFor(const std::function<bool()>& done, int ms) {
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return done();
}

QStringList loaderColumn(const toolkit::ListBox& list, int c) {
    QStringList out;
    for (int r = 0; r < list.rowCount(); ++r) out << list.cell(r, c);
    return out;
}
}  // namespace

class BankLoaderWindow : public FilesTest {
protected:
    void SetUp() override {
        FilesTest::SetUp();
        AppModel::InitCat();
        ProtocolUi::install();
        BankLoader::openWindow = [] { PstLoader::instance()->LoadSysexToBanks(); };
        link = std::make_unique<da1test::SimLink>(da1);
    }
    void TearDown() override {
        // Undone in the reverse order of SetUp. The open hook is reset so it does not outlive this
        // fixture.
        link.reset();
        BankLoader::openWindow.reset();
        FilesTest::TearDown();
    }
    // Opens the file through "Load SysEx File" and hands the loader window to act().
    void load(const QByteArray& file, const std::function<void(PstLoader&)>& act) {
        answers << write("load.syx", file);
        bool shown = false;
        // Runs in place of the dialog's modal loop. A failing ASSERT_NE returns only from this
        // lambda, so shown stays false and the check below reports it.
        toolkit::ScopedModalRunner runner([&](QDialog& d) {
            auto* w = qobject_cast<PstLoader*>(&d);
            ASSERT_NE(w, nullptr);
            shown = true;
            d.show();
            act(*w);
            d.close();
        });
        Files_Module::FileLoadSysexFile();
        // With a null act, as for a file without programs, no window is expected and shown is not
        // checked.
        if (act) {
            EXPECT_TRUE(shown);
        }
        QApplication::processEvents();
    }
    // Presses Start in the transmit window and waits until it has sent everything.
    void transmit() {
        M_TRN& trn = M_TRN::instance();
        ASSERT_TRUE(loaderWaitFor([&] { return trn.isVisible(); }, 5000));
        trn.StartCom->click();
        // Allows up to 120 s for the window to hide, which marks the end of sending.
        ASSERT_TRUE(loaderWaitFor([&] { return !trn.isVisible(); }, 120000));
    }

    VirtualDA1 da1;
    std::unique_ptr<da1test::SimLink> link;
};

TEST_F(BankLoaderWindow, TheAllBanksExportListsFiveUserBanksAndLoadAllQueuesThem) {
    // Names carry b * 100 + p, so slot 9 of the third bank reads "Export 209".
    for (int b = 0; b < 5; ++b)
        for (int p = 0; p < 99; ++p) Declaration_Module::EVL_PROG[b][p].SetData(rec(b * 100 + p, "Export " + QByteArray::number(b * 100 + p)));
    const QByteArray file = VEZ_FileL_Module::SaveAllBanksasSysexFile();
    load(file, [&](PstLoader& w) {
        EXPECT_EQ(w.windowTitle(), "Bank Loader");
        EXPECT_EQ(w.size(), QSize(525, 313));
        // A close box only: the hints count only with CustomizeWindowHint, else X11
        // window managers add minimise and maximise.
        const Qt::WindowFlags frame = Qt::CustomizeWindowHint | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint;
        EXPECT_EQ(w.windowFlags() & frame, Qt::CustomizeWindowHint | Qt::WindowCloseButtonHint);
        // Two heading rows, then one row per bank found with its program count.
        EXPECT_EQ(loaderColumn(*w.LDbank, 1), QStringList({"Content:", "", "Bank U-1    99", "Bank U-2    99",
                                                      "Bank U-3    99", "Bank U-4    99", "Bank U-5    99"}));
        // Of the ten bank buttons, only those for the five user banks in the file are shown.
        for (int b = 0; b < 10; ++b) EXPECT_EQ(w.PushL[b]->isVisible(), b < 5) << b;
        for (int b = 0; b < 10; ++b) EXPECT_EQ(w.PushA[b]->isVisible(), b < 5) << b;
        EXPECT_TRUE(w.ButApp->isVisible());
        loaderSnapshot(w, "bank_loader_summary");
        w.PushL[1]->click();
        EXPECT_TRUE(w.PushL[1]->isChecked());
        // The source buttons are exclusive: choosing bank 2 unchecks bank 1.
        w.PushL[2]->click();
        EXPECT_FALSE(w.PushL[1]->isChecked());
        ASSERT_EQ(w.LDbank->rowCount(), 99);
        // Row 9 is program 10 of U-3, named "Export 209" by the rule above.
        EXPECT_EQ(w.LDbank->cell(9, 0), "U-3  P 10");
        EXPECT_EQ(w.LDbank->cell(9, 1).trimmed(), "Export 209");
        w.LDbank->setRowSelected(3, true);
        loaderSnapshot(w, "bank_loader_bank");
        w.ButApp->click();
        // Load All queues every program of the five user banks: 5 × 99 = 495 messages.
        ASSERT_EQ(VEZ_Format::Q_BANK_SYX.size(), 495);
        EXPECT_EQ(VEZ_Format::Q_BANK_SYX.first().mid(10, 2), QByteArray::fromHex("0000"));
        EXPECT_EQ(VEZ_Format::Q_BANK_SYX.last().mid(10, 2), QByteArray::fromHex("0462"));
        ASSERT_TRUE(loaderWaitFor([] { return M_TRN::instance().isVisible(); }, 5000));
        EXPECT_EQ(M_TRN::instance().SType->text(), "Transmit Program Banks");
        loaderSnapshot(M_TRN::instance(), "bank_loader_transmit");
        transmit();
    });
    // Counts device slots that match the editor's copy after the transmit.
    int stored = 0;
    for (int b = 0; b < 5; ++b)
        for (int p = 0; p < 99; ++p) stored += da1.banks[b][p] == Declaration_Module::EVL_PROG[b][p].Data ? 1 : 0;
    EXPECT_EQ(stored, 495);
}

TEST_F(BankLoaderWindow, AFactoryBankIsSentIntoTheChosenUserBank) {
    QByteArray file;
    for (int p = 0; p < 99; ++p) file += VirtualDA1::programDump(7, p, rec(700 + p));
    load(file, [&](PstLoader& w) {
        // Only the source button for the file's factory bank, index 7, is shown.
        for (int b = 0; b < 10; ++b) EXPECT_EQ(w.PushL[b]->isVisible(), b == 7) << b;
        EXPECT_EQ(loaderColumn(*w.LDbank, 1).mid(2), QStringList{"Bank F-3    99"});
        w.PushA[1]->click();  // no source chosen yet: nothing
        EXPECT_FALSE(M_TRN::instance().isVisible());
        w.ButApp->click();  // Load All sends user banks only
        EXPECT_FALSE(M_TRN::instance().isVisible());
        w.PushL[7]->click();
        w.PushA[1]->click();
        transmit();
    });
    for (int p = 0; p < 99; ++p) ASSERT_EQ(da1.banks[1][p], rec(700 + p)) << p;
    EXPECT_EQ(Declaration_Module::EVL_PROG[1][98].Data, rec(798));  // the editor's copy follows as it sends
    // The device's own bank 7 keeps its starting content, since the file went only into bank 1.
    EXPECT_EQ(da1.banks[7][0], VirtualDA1::testRecord(7000));
}

TEST_F(BankLoaderWindow, ThreeSlotsGoToTheirSlotsAndAFileWithoutProgramsSaysSo) {
    QByteArray file;
    // Three programs of bank 0, at slots 0, 1 and 50.
    for (int p : {0, 1, 50}) file += VirtualDA1::programDump(0, p, rec(p));
    const QByteArray before = da1.banks[2][2];
    load(file, [&](PstLoader& w) {
        w.PushL[0]->click();
        // Slots the file does not hold are listed as empty.
        EXPECT_EQ(w.LDbank->cell(2, 2), "          empty");
        w.PushA[2]->click();
        // Only the three programs present are queued, so device slot 2 keeps its old content.
        EXPECT_EQ(VEZ_Format::Q_BANK_SYX.size(), 3);
        transmit();
    });
    EXPECT_EQ(da1.banks[2][0], rec(0));
    EXPECT_EQ(da1.banks[2][1], rec(1));
    EXPECT_EQ(da1.banks[2][50], rec(50));
    EXPECT_EQ(da1.banks[2][2], before);

    // A message that is not a program dump, used twice, so the file holds no programs.
    const QByteArray global = VirtualDA1::header() + char(0x0F) + QByteArray(30, '\x01') + char(0xF7);
    load(global + global, nullptr);
    EXPECT_EQ(messages, QStringList{"No Vavede DA-1 Programs Data found in this file!"});
    // The loader window was never created.
    EXPECT_FALSE(PstLoader::exists());
}

// The shipping modal path, answered by a timer.
TEST_F(BankLoaderWindow, TheRealModalWindowClosesOnItsButton) {
    answers << write("one.syx", VirtualDA1::programDump(4, 3, rec(3)));
    QString title;
    // Fires after the real modal loop has started and closes the visible loader with its Close
    // button.
    QTimer::singleShot(100, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* loader = qobject_cast<PstLoader*>(w); loader && loader->isVisible()) {
                title = loader->windowTitle();
                loader->ButClose->click();
            }
    });
    Files_Module::FileLoadSysexFile();
    EXPECT_EQ(title, "Bank Loader");
    QApplication::processEvents();
    // Delivers posted deferred deletions before checking that the loader is gone.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(PstLoader::exists());
}
