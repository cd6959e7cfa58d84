// The on-screen piano and the X-Y pad in the assembled editor: tool windows of the
// editor, and a key or the pitch wheel held with the mouse is let go of whatever ends
// the press (the window's close box, a modal box), as its release would.
#include <gtest/gtest.h>

#include <QAction>
#include <QMessageBox>
#include <QWindow>

#include "Rig.h"
#include "performance/win/GrandPiano_Class.h"
#include "performance/win/MousePad.h"
#include "performance/win/ParameterP.h"
#include "performance/win/VPiano.h"
#include "ui/menus/MenuBars.h"

using apptest::Rig;

namespace {

QWidget* openWith(Rig& rig, const char* item, const std::function<QWidget*()>& window) {
    Rig::activate(rig.window());
    QAction* action = MenuBars::item(rig.window(), QString::fromLatin1(item));
    if (!action) return nullptr;
    Rig::type(action->shortcut());
    if (!apptest::waitFor([&] { return window() && window()->isVisible(); })) return nullptr;
    Rig::activate(window());
    return window();
}

QString lastChannelMessage(Rig& rig) { return QString::fromLatin1(rig.instrument().da1.channelLog.value(
                                                  rig.instrument().da1.channelLog.size() - 1).toHex(' ')); }

}  // namespace

TEST(Piano, ThePianoAndThePadAreToolWindowsOfTheEditor) {
    Rig rig;
    QWidget* piano = openWith(rig, "OptionsVPiano", [] { return VPiano::exists() ? VPiano::VPiano() : nullptr; });
    QWidget* pad = openWith(rig, "OptionsXYPad", [] { return MousePad::exists() ? MousePad::MousePad() : nullptr; });
    for (QWidget* w : {piano, pad}) {
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->windowType(), Qt::Tool);
        ASSERT_NE(w->windowHandle(), nullptr);
        EXPECT_EQ(w->windowHandle()->transientParent(), rig.window()->windowHandle()) << "not kept above the editor";
        const Qt::WindowFlags frame = Qt::CustomizeWindowHint | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint;
        EXPECT_EQ(w->windowFlags() & frame,
                  Qt::CustomizeWindowHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
        // The close box still only hides it.
        Rig::closeBox(w);
        EXPECT_TRUE(apptest::waitFor([w] { return !w->isVisible(); }));
    }
    EXPECT_TRUE(VPiano::exists());
    EXPECT_TRUE(MousePad::exists());
    EXPECT_EQ(rig.quit(), 0);
}

TEST(Piano, AKeyOrTheWheelHeldWhileThePressIsLostIsLetGo) {
    Rig rig;
    enum class Held { Key, Wheel };
    enum class Loss { CloseBox, ModalBox };
    struct Case {
        Held held;
        Loss loss;
        const char* whileHeld;  // the last message while the button is down
        const char* after;      // the last message once the press is lost
    };
    const Case cases[] = {
        {Held::Key, Loss::CloseBox, "90 24 64", "80 24 00"},
        {Held::Key, Loss::ModalBox, "90 24 64", "80 24 00"},
        {Held::Wheel, Loss::CloseBox, "e0 00 00", "e0 00 40"},
        {Held::Wheel, Loss::ModalBox, "e0 00 00", "e0 00 40"},
    };
    for (const Case& c : cases) {
        const std::string name = std::string(c.held == Held::Key ? "key" : "wheel") +
                                 (c.loss == Loss::CloseBox ? ", close box" : ", modal box");
        auto* piano = static_cast<VPianoWindow*>(
            openWith(rig, "OptionsVPiano", [] { return VPiano::exists() ? VPiano::VPiano() : nullptr; }));
        ASSERT_NE(piano, nullptr) << name;
        rig.instrument().clear();

        QWidget* grabber = nullptr;
        QPoint at;
        if (c.held == Held::Key) {
            at = QPoint(5, 80);  // the lowest C, note 36
            grabber = Rig::mouseDown(piano->GrandP, at);
        } else {
            at = QPoint(piano->WheelC11->width() / 2, 10);
            grabber = Rig::mouseDown(piano->WheelC11, at);
            at.setY(piano->WheelC11->height() + 40);  // down to the bottom
            Rig::mouseDrag(grabber, at);
        }
        ASSERT_TRUE(apptest::waitFor([&] { return lastChannelMessage(rig) == c.whileHeld; }))
            << name << ": " << lastChannelMessage(rig).toStdString();

        if (c.loss == Loss::CloseBox) {
            Rig::closeBox(piano);
            ASSERT_TRUE(apptest::waitFor([&] { return !piano->isVisible(); })) << name;
        } else {
            QMessageBox box(QMessageBox::Information, QString(), QStringLiteral("A question"), QMessageBox::Ok,
                            rig.window());
            box.setWindowModality(Qt::ApplicationModal);
            box.show();
            ASSERT_TRUE(apptest::waitFor([&] { return box.isVisible(); })) << name;
            box.close();
        }
        EXPECT_TRUE(apptest::waitFor([&] { return lastChannelMessage(rig) == c.after; }))
            << name << ": " << lastChannelMessage(rig).toStdString();
        // The button comes up later, wherever the pointer is: nothing more is sent.
        const qsizetype sent = rig.instrument().da1.channelLog.size();
        Rig::mouseUp(grabber, at);
        QCoreApplication::processEvents();
        EXPECT_EQ(rig.instrument().da1.channelLog.size(), sent) << name;
        if (piano->isVisible()) Rig::closeBox(piano);
    }
    EXPECT_EQ(rig.quit(), 0);
}
