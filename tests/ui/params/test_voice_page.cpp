#include <QCoreApplication>
#include <QDir>

#include "ParamFixture.h"
#include "ui/params/EnvClass.h"
#include "ui/params/Group_Class.h"
#include "ui/params/VoicePage.h"

using paramtest::ParamUi;

namespace {
// The pictures the program itself uses, for the views that are looked at.
class VoicePageView : public ParamUi {
protected:
    void SetUp() override {
        ParamUi::SetUp();
        ParamServices::Picture = nullptr;
        ParamServices::KnobFilm = nullptr;
        ParamServices::clearPictureCache();
        ParamControls::Build();
    }
};

QString screenFolder() {
    const QString dir = QCoreApplication::applicationDirPath() + "/screens";
    QDir().mkpath(dir);
    return dir;
}
}  // namespace

TEST_F(VoicePageView, EveryPanelShowsItsControlsFromTheEditBuffer) {
    for (int i = 0; i < 106; ++i)
        Declaration_Module::EVL_EDIT.setByte(i, uint8_t(std::min<int64_t>(par(i).Max, (i * 37) % 128)));
    Declaration_Module::EVL_EDIT.setByte(44, 1);
    Declaration_Module::EVL_EDIT.setByte(45, 2);
    ParamEditorView view;
        for (int64_t g : {1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 12, 13, 14, 16}) {
        Group_Class* p = view.voicePage()->ParGroupA(g);
        ASSERT_TRUE(p && p->isVisible) << "group " << g;
        EXPECT_EQ(p->pos(), QPoint(int(Zuruzov_DA1_Module::GrpLEFT[size_t(g)]),
                                   int(Zuruzov_DA1_Module::GrpTOP[size_t(g)])));
        for (int64_t k = 0; k <= p->ParEnd; ++k) {
            const VekVirCont& c = par(p->CntNo[k]);
            if (!c.Visible) continue;
            EXPECT_EQ(c.xValue, Declaration_Module::EVL_EDIT.byteAt(int(c.xIndex)));
            EXPECT_LE(c.Left + c.Width, p->width()) << c.Caption.toStdString();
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
