#pragma once
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <vector>

#include "core/Declaration_Module.h"
#include "core/Declarations.h"
#include "editor/DA1_Module.h"
#include "params/Zuruzov_DA1_Module.h"
#include "prefs/Pref_Module.h"
#include "ui/params/ParamControls.h"
#include "ui/params/ParamServices.h"
#include "ui/params/VekVirCont.h"

namespace paramtest {

// Pictures with colours a test can recognise. Every knob film frame n carries the
// colour (n, 0, 0) in the middle, so a pixel tells which frame was drawn.
inline QImage testPicture(const QString& name) {
    auto solid = [](int w, int h, QColor c) {
        QImage i(w, h, QImage::Format_ARGB32_Premultiplied);
        i.fill(c);
        return i;
    };
    if (name == "FiltLED_1.bmp") return solid(10, 10, QColor(255, 0, 0));
    if (name == "FiltLED_0.bmp") return solid(10, 10, QColor(0, 0, 255));
    if (name == "OrvMidOn.bmp") return solid(40, 23, QColor(0, 255, 0));
    if (name == "OrvMidOff.bmp") return solid(40, 23, QColor(0, 80, 0));
    if (name == "LED_Rect1.bmp") return solid(20, 12, QColor(255, 255, 0));
    if (name == "LED_Rect0.bmp") return solid(20, 12, QColor(80, 80, 0));
    if (name == "da1_back.bmp" || name == "ParGBack.bmp") {
        // Each pixel encodes its own place: red = x / 8, green = y / 4, blue 0x40.
        QImage i(1200, 720, QImage::Format_ARGB32_Premultiplied);
        for (int y = 0; y < i.height(); ++y)
            for (int x = 0; x < i.width(); ++x) i.setPixel(x, y, qRgb(x / 8, y / 4, 0x40));
        return i;
    }
    return solid(60, 20, QColor(0x30, 0x30, 0x30));
}

inline QImage testFilm() {
    QImage f(58 * 61, 56, QImage::Format_ARGB32_Premultiplied);
    f.fill(Qt::transparent);
    QPainter p(&f);
    for (int n = 0; n < 61; ++n) p.fillRect(58 * n, 0, 56, 56, QColor(n, 0, 0));
    return f;
}

struct Sent {
    int64_t kind, index, nrpn, value;
    bool send;
};

// The parameter table and its controls, an empty edit buffer, fresh undo history,
// test pictures, and a parameter-change entry point that stores, shows and records
// what would go to the instrument (nothing while the busy flag is set).
class ParamUi : public ::testing::Test {
protected:
    std::vector<Sent> sent;     // every call of the entry point
    std::vector<Sent> wire;     // what would be sent as NRPN
    int64_t menuAnswer = -1;    // the value menu's choice
    ParamControls::UndoTarget undoTarget;

    void SetUp() override {
        Zuruzov_DA1_Module::Load_Orv_Parameters();
        ParamServices::Picture = testPicture;
        ParamServices::KnobFilm = testFilm;
        ParamServices::clearPictureCache();
        ParamServices::SendParamChange = [this](int64_t kind, int64_t index, int64_t param,
                                                int64_t nrpn, int64_t value, bool send) {
            if (kind == 99) {
                if (menuAnswer < 0) return;
                value = menuAnswer;
            }
            sent.push_back({kind, index, nrpn, value, send});
            ParamControls::StoreAndShow(index, value);
            if (send && !Declarations::GONOT) wire.push_back({kind, index, nrpn, value, send});
        };
        ParamControls::Build();
        DA1_Module::undoTargets = &undoTarget;
        Declaration_Module::EVL_EDIT.Data = QByteArray(1024, '\0');
        DA1_Module::CreateUndoHistories();
        Pref_Module::Pref_Control[0] = 1;
        Pref_Module::Pref_Control[1] = 1;
        Declarations::GONOT = false;
    }
    void TearDown() override {
        DA1_Module::undoTargets = nullptr;
        ParamServices::SendParamChange = nullptr;
        ParamServices::Picture = nullptr;
        ParamServices::KnobFilm = nullptr;
        ParamServices::clearPictureCache();
        ParamControls::ResetAll();
    }
    static VekVirCont& par(int64_t i) { return ParamControls::ParV(i); }
    static int64_t byte(int i) { return Declaration_Module::EVL_EDIT.byteAt(i); }
    static QColor pixel(VekVirCont& c, int x, int y) { return QColor(c.picture().pixel(x, y)); }
};

}  // namespace paramtest
