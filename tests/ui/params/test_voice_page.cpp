/*
 * Builds the full editor view with the program's own pictures and film and checks what it shows.
 * Every voice-page and top-frame panel must sit at its place and show its controls' edit-buffer
 * values within its bounds. Every knob must be drawn whole, centred and above its value text, with
 * both the bundled and the drawn film. The panel artwork must cover each group's piece. The
 * VoicePageView fixture clears ParamUi's test picture and film hooks and rebuilds the controls,
 * and the first test saves a screenshot beside the test program.
 */
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <cmath>

#include "ParamFixture.h"
#include "ui/params/EnvClass.h"
#include "ui/params/Group_Class.h"
#include "ui/params/ParamArtwork.h"
#include "ui/params/VoicePage.h"
#include "ui/toolkit/KnobFilm.h"

using paramtest::ParamUi;

namespace {
// The pictures the program itself uses, for the views that are looked at.
class VoicePageView : public ParamUi {
protected:
    void SetUp() override {
        ParamUi::SetUp();
        // Hooks cleared and cache emptied before Build so the controls are built with the
        // program's own pictures and film.
        ParamServices::Picture = nullptr;
        ParamServices::KnobFilm = nullptr;
        ParamServices::clearPictureCache();
        ParamControls::Build();
    }
};

QString screenFolder() {
    // A screens folder beside the test program, created if missing.
    const QString dir = QCoreApplication::applicationDirPath() + "/screens";
    QDir().mkpath(dir);
    return dir;
}
}  // namespace

TEST_F(VoicePageView, EveryPanelShowsItsControlsFromTheEditBuffer) {
    // Bytes spread over 0..127 and capped at each control's Max; parameter 5, for example, gets
    // 185 % 128 = 57.
    for (int i = 0; i < 106; ++i)
        Declaration_Module::EVL_EDIT.setByte(i, uint8_t(std::min<int64_t>(par(i).Max, (i * 37) % 128)));
    // Effect 44 at 1 and 45 at 2 give knobs 52 and 51 the FEEDBACK and RATE captions checked
    // below.
    Declaration_Module::EVL_EDIT.setByte(44, 1);
    Declaration_Module::EVL_EDIT.setByte(45, 2);
    ParamEditorView view;
        for (int64_t g : {1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 12, 13, 14, 16}) {
        Group_Class* p = view.voicePage()->ParGroupA(g);
        ASSERT_TRUE(p && p->isVisible) << "group " << g;
        // Each panel sits at its table position from GrpLEFT and GrpTOP.
        EXPECT_EQ(p->pos(), QPoint(int(Zuruzov_DA1_Module::GrpLEFT[size_t(g)]),
                                   int(Zuruzov_DA1_Module::GrpTOP[size_t(g)])));
        for (int64_t k = 0; k <= p->ParEnd; ++k) {
            const VekVirCont& c = par(p->CntNo[k]);
            if (!c.Visible) continue;
            EXPECT_EQ(c.xValue, Declaration_Module::EVL_EDIT.byteAt(int(c.xIndex)));
            EXPECT_LE(c.Left + c.Width, p->width()) << c.Caption.toStdString();
            // Controls may reach 4 pixels below the panel but not past its right edge.
            EXPECT_LE(c.Top + c.Height, p->height() + 4) << c.Caption.toStdString();
        }
    }
    for (int64_t g : {15, 17, 18, 19}) EXPECT_TRUE(view.topFrame()->ParGroupA(g)->isVisible);
    EXPECT_EQ(view.topFrame()->ParGroupA(19)->pos(), QPoint(510, 14));
    EXPECT_EQ(view.topFrame()->ParGroupA(15)->pos(), QPoint(856, 14));
    EXPECT_EQ(view.voicePage()->EnvA(3)->geometry(), QRect(438, 313, 218, 80));
    EXPECT_EQ(view.voicePage()->EnvA(12)->ValueX[1], Declaration_Module::EVL_EDIT.byteAt(35));
    EXPECT_EQ(par(52).Caption, "FEEDBACK");
    EXPECT_EQ(par(51).Caption, "RATE");
    const QImage shot = view.grab().toImage();
    EXPECT_EQ(shot.size(), QSize(1124, 712));
    EXPECT_TRUE(shot.save(screenFolder() + "/voice_page.png"));
}

namespace {
QImage bundleFilm() {
    QFile f(QStringLiteral(":/basicrez.dat"));
    // The film from the resource bundle, or a null image when the file can't be opened.
    return f.open(QIODevice::ReadOnly) ? KnobFilm::decode(f.readAll()) : QImage();
}

struct Drawn {
    // Starts outside any column so that right = -1 means no differing pixel was found.
    int left = INT_MAX, right = -1, bottom = -1;
};

// The columns and lowest row where a knob control's picture, as grabbed from its panel,
// differs from the background the knob is drawn on, leaving out the value text's box.
Drawn knobPixels(const QImage& shot, const VekVirCont& c, const QRect& text) {
    // The cutoff knobs, indices 23 and 19, sit on their own backgrounds.
    const QImage& back = ParamServices::picture(c.xIndex == 23   ? QStringLiteral("kind_LR.bmp")
                                                : c.xIndex == 19 ? QStringLiteral("kind_RL.bmp")
                                                                 : QStringLiteral("ParGBack.bmp"));
    Drawn d;
    // Rows below the frame hold the effect knobs' own captions.
    for (int y = 0; y < std::min<int>(int(c.Height), KnobFilm::kFrame); ++y)
        for (int x = 0; x < int(c.Width); ++x) {
            if (text.contains(x, y)) continue;
            const QRgb a = shot.pixel(int(c.Left) + x, int(c.Top) + y), b = back.pixel(x, y);
            // A summed channel difference under 24 counts as background.
            if (std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b)) < 24)
                continue;
            d.left = std::min(d.left, x);
            d.right = std::max(d.right, x);
            d.bottom = std::max(d.bottom, y);
        }
    return d;
}
}  // namespace

// Placed as the painters place a frame, the knob is whole, centred in its control and
// above its value text, with the film read from the bundle and with the one drawn when
// the bundle's is missing.
TEST_F(VoicePageView, EveryKnobIsDrawnWholeAndCentredAboveItsValueText) {
    for (const bool bundled : {true, false}) {
        SCOPED_TRACE(bundled ? "bundled film" : "drawn film");
        // Both the bundled film and the drawn one, with the cache cleared and the controls rebuilt
        // for each.
        ParamServices::KnobFilm = bundled ? bundleFilm : KnobFilm::drawFilm;
        ParamServices::clearPictureCache();
        ParamControls::Build();
        for (int i = 0; i < 106; ++i)
            Declaration_Module::EVL_EDIT.setByte(i, uint8_t(std::min<int64_t>(par(i).Max, (i * 53) % 256)));
        ParamEditorView view;
        QFont arial(QStringLiteral("Arial"));
        arial.setPixelSize(10);
        const QFontMetrics fm(arial);
        int knobs = 0;
        for (int64_t g = 1; g <= 19; ++g) {
            Group_Class* p = view.voicePage()->ParGroupA(g);
            // Groups not on the voice page are looked up in the top frame.
            if (!p) p = view.topFrame()->ParGroupA(g);
            if (!p || !p->isVisible) continue;
            const QImage shot = p->grab().toImage();
            for (int64_t k = 0; k <= p->ParEnd; ++k) {
                const VekVirCont& c = par(p->CntNo[k]);
                // CntType 3 is the knob type; other controls are skipped.
                if (!c.Visible || c.CntType != 3) continue;
                SCOPED_TRACE(QStringLiteral("group %1 %2 showing %3").arg(g).arg(c.Caption, c.xCaption).toStdString());
                ++knobs;
                const int w = fm.horizontalAdvance(c.xCaption);
                // The value text's box uses the text width in 10-pixel Arial, centred at
                // trunc((mWidth - w) / 2), with its baseline at row 52 and one pixel added on each
                // side.
                const QRect text(int(std::trunc((c.mWidth - w) / 2)) - 1, 52 - fm.ascent() - 1, w + 2,
                                 fm.ascent() + fm.descent() + 2);
                const Drawn d = knobPixels(shot, c, text);
                ASSERT_GE(d.right, 0) << "no knob drawn";
                const int leftMargin = d.left, rightMargin = int(c.Width) - 1 - d.right;
                // At least 3 clear pixels on each side, centred to within 2.
                EXPECT_GE(leftMargin, 3);
                EXPECT_GE(rightMargin, 3);
                EXPECT_LE(std::abs(leftMargin - rightMargin), 2) << leftMargin << " left, " << rightMargin << " right";
                EXPECT_LT(d.bottom, text.top()) << "the knob reaches into its value text's rows";
                if (c.xIndex == 19 || c.xIndex == 23) {
                    // The cutoff knobs' warm arc rings the knob, whole.
                    Drawn arc;
                    // Warm pixels above the text, red over blue by 24 or more, mark the arc.
                    for (int y = 0; y < text.top(); ++y)
                        for (int x = 0; x < int(c.Width); ++x) {
                            const QRgb a = shot.pixel(int(c.Left) + x, int(c.Top) + y);
                            if (qRed(a) - qBlue(a) < 24) continue;
                            arc.left = std::min(arc.left, x);
                            arc.right = std::max(arc.right, x);
                        }
                    EXPECT_LT(arc.left, d.left);
                    EXPECT_GT(arc.right, d.right);
                    EXPECT_GE(arc.left, 2);
                    EXPECT_LE(arc.right, int(c.Width) - 3);
                    EXPECT_LE(std::abs(arc.left - (int(c.Width) - 1 - arc.right)), 2);
                }
            }
        }
        // Guards against the loops finding almost no knobs.
        EXPECT_GE(knobs, 40);
    }
}

TEST_F(VoicePageView, ThePanelArtworkHoldsEveryGroupsPiece) {
    const QImage& art = ParamServices::picture("da1_back.bmp");
    int pieces = 0;
    // Groups 0 to 100 are probed, and those with no piece are skipped.
    for (int64_t g = 0; g <= 100; ++g) {
        const QRect piece = ParamArtwork::pieceOf(g);
        if (piece.isEmpty()) continue;
        ++pieces;
        EXPECT_TRUE(art.rect().contains(piece)) << "group " << g << ": " << piece.right() << ", " << piece.bottom();
    }
    // 19 groups have a piece, each inside da1_back.bmp.
    EXPECT_EQ(pieces, 19);
    // The SLIDER panel, the widest reach, shows its right frame line.
    ParamEditorView view;
    Group_Class* slider = view.voicePage()->ParGroupA(16);
    ASSERT_TRUE(slider);
    const QImage shot = slider->grab().toImage();
    EXPECT_EQ(QColor(shot.pixel(shot.width() - 2, shot.height() / 2)).name(), QStringLiteral("#0a0b0c"));
}
