#pragma once
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdlib>
#include <memory>

#include "ui/params/ParamFixture.h"
#include "banks/browser/win/QProgClass.h"
#include "core/AppModel.h"
#include "core/Declaration_Module.h"
#include "core/Declarations.h"
#include "globals/Global_Module.h"
#include "globals/PGlobals_Module.h"
#include "globals/win/Glob_Con.h"
#include "globals/win/GlobalNotices.h"
#include "globals/win/VirMainCont.h"
#include "midi/MIDI_Hooks.h"
#include "midi/MIDI_IO_Core.h"
#include "midi/MIDI_Module.h"
#include "params/Zuruzov_DA1_Module.h"
#include "performance/Key_Piano_Module.h"
#include "prefs/Pref_Module.h"
#include "protocol/ProtocolHooks.h"
#include "support/SimLink.h"
#include "support/VirtualDA1.h"
#include "ui/params/ParamServices.h"

namespace globaltest {

inline QByteArray bytes(std::initializer_list<int> list) {
    QByteArray out;
    for (int b : list) out.append(char(b));
    return out;
}

// Saves a picture where GLOBAL_SHOTS points, when it does (screenshots to look at).
inline void shot(const QImage& img, const QString& name) {
    const QString dir = qEnvironmentVariable("GLOBAL_SHOTS");
    if (!dir.isEmpty()) img.save(dir + QLatin1Char('/') + name);
}

// Whether any pixel of a rectangle is near a colour (text ink on a darker ground).
inline bool inkIn(const QImage& img, QRect r, QRgb ink) {
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QRgb p = img.pixel(x, y);
            if (std::abs(qRed(p) - qRed(ink)) + std::abs(qGreen(p) - qGreen(ink)) + std::abs(qBlue(p) - qBlue(ink)) < 100)
                return true;
        }
    return false;
}

// The toolkit's test pictures, with value boxes and LEDs of colours of their own.
inline QImage testPicture(const QString& name) {
    auto solid = [](int w, int h, QColor c) {
        QImage i(w, h, QImage::Format_ARGB32_Premultiplied);
        i.fill(c);
        return i;
    };
    if (name == "LabelBoxL.bmp") return solid(200, 18, QColor(0x70, 0x10, 0x10));
    if (name == "LabelBoxR.bmp") return solid(14, 18, QColor(0x10, 0x70, 0x10));
    if (name == "OrvLed_on.bmp") return solid(36, 19, QColor(0xFF, 0x80, 0x00));
    if (name == "OrvLed_Off.bmp") return solid(36, 19, QColor(0x80, 0x40, 0x00));
    return paramtest::testPicture(name);
}

// The global table and its controls with recognisable test pictures, the simulated
// instrument on the loopback ports through the real transport, the transport's hooks
// set as the start-up wiring sets them, and (on request) a global page with its 13
// quick-program slots, 1113 x 634 as the editor shows it.
class GlobalUi : public ::testing::Test {
protected:
    da1test::VirtualDA1 da1;
    std::unique_ptr<da1test::SimLink> link;
    std::unique_ptr<Glob_Con> page;
    GlobalSettingsUi settings;

    int keptWinMidiIo = 0;

    void SetUp() override {
        Zuruzov_DA1_Module::Load_Orv_Parameters();
        PGlobals_Module::ConstructMain();
        AppModel::InitCat();
        Global_Module::MAIN_PAR.fill(0);
        ParamServices::Picture = testPicture;
        ParamServices::KnobFilm = paramtest::testFilm;
        ParamServices::clearPictureCache();
        GlobalControls::Build();
        Zuruzov_DA1_Module::MainValueText = Global_Module::MainValDes;
        Declarations::GONOT = false;
        Declaration_Module::RecWarn_ON = false;
        Declaration_Module::GlbNoShow = 0;
        Key_Piano_Module::MIDI_CH = 0;
        keptWinMidiIo = MIDI_Module::Win_MIDI_IO;
        MIDI_Module::Win_MIDI_IO = 0;
        Pref_Module::Pref_Control[0] = 1;
        Pref_Module::Pref_Control[1] = 1;
        for (int b = 0; b < 10; ++b)
            for (int p = 0; p < 99; ++p)
                Declaration_Module::EVL_PROG[size_t(b)][size_t(p)].SetData(da1test::VirtualDA1::testRecord(b * 1000 + p));
        for (TRZ_program& p : Declaration_Module::EVL_PROG[10]) p = TRZ_program();  // no generated programs
        link = std::make_unique<da1test::SimLink>(da1, false);
        MIDI_Hooks::globalSettings = &settings;
        Glob_Con::MakeQuickSlot = [](int i, QWidget* parent) -> QuickSlot* { return new QProgClass(i, parent); };
    }
    void TearDown() override {
        page.reset();
        link.reset();
        MIDI_Hooks::globalSettings.reset();
        Global_Module::GlbC.reset();
        Global_Module::ShowSetupChannel.reset();
        Glob_Con::MakeQuickSlot.reset();
        ParamMenu::ChooserHook = nullptr;
        Zuruzov_DA1_Module::MainValueText.reset();
        ParamServices::Picture = nullptr;
        ParamServices::KnobFilm = nullptr;
        ParamServices::clearPictureCache();
        GlobalControls::ResetAll();
        MIDI_Module::Win_MIDI_IO = keptWinMidiIo;
        Key_Piano_Module::MIDI_CH = 0;
        Declarations::GONOT = false;
    }

    // A global page, opened and sized as the editor shows it, and reached by the model.
    Glob_Con& openPage() {
        page = std::make_unique<Glob_Con>();
        page->resize(1113, 634);
        page->show();
        page->runOpen();
        Global_Module::GlbC = [this]() -> Global_Module::Page* { return page.get(); };
        return *page;
    }
    static VirMainCont& control(int64_t p) { return GlobalControls::MprV(p); }
    // Received NRPN, applied by the transport's drain.
    void receive(int number, int value) {
        da1.sendNRPN(number, value);
        MIDI_IO_Core::instance().PArMIDITimer_Action();
    }
    static bool waitFor(const std::function<bool()>& done, int ms = 10000) {
        QElapsedTimer t;
        t.start();
        while (!done() && t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        return done();
    }
    bool waitNrpn(int count) { return waitFor([&] { return da1.nrpnLog.size() >= count; }); }
};

}  // namespace globaltest
