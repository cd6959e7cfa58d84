/*
 * Exercises the parameter control VekVirCont through the ParamUi fixture. It covers knob frame
 * arithmetic and clamping, sending through Send_Change with its undo step, geometry and
 * placeholder entries, and relabelling by effect type. It also checks the pictures switches, LEDs
 * and LED strips paint, each control type's press handling, value texts for any input, drawing at
 * another place, values shown before the controls exist, and lamp lookup by file name. The
 * fixture's sent and wire lists record what controls hand out and what goes to the instrument, and
 * par(i) and byte(i) reach the built control and edit-buffer byte of parameter i.
 */
#include "ParamFixture.h"
#include "ui/toolkit/Pictures.h"

using paramtest::ParamUi;

namespace {
// A control outside the parameter table (index 2000), so stores go nowhere.
VekVirCont knob(int64_t min, int64_t max, int64_t type = VekVirCont::kKnob) {
    VekVirCont c;
    // The last argument, 900, is the NRPN number each sent value carries; the given top, 34, is
    // stored as 18.
    c.InitializeMe(2000, 4, "TEST", 10, 34, 54, 56, min, max, type, 0, 900);
    return c;
}
}  // namespace

TEST_F(ParamUi, KnobFrameFollowsTheValue) {
    struct Case { int64_t min, max, v, frame; };
    // Every case fits frame = trunc((v - Min) * 60 / (Max - Min)): 63 * 60 / 127 = 29.76 gives 29,
    // 126 gives 59.5 and so 59, and only Max reaches frame 60.
    const Case cases[] = {{0, 127, 0, 0},  {0, 127, 1, 0},  {0, 127, 63, 29}, {0, 127, 126, 59},
                          {0, 127, 127, 60}, {0, 3, 0, 0},  {0, 3, 1, 20},    {0, 3, 2, 40},
                          {0, 3, 3, 60},   {10, 137, 10, 0}, {10, 137, 137, 60}};
    for (const Case& c : cases) {
        VekVirCont k = knob(c.min, c.max);
        k.setValue(c.v, false);
        EXPECT_EQ(k.KnobIndex, c.frame) << c.min << ".." << c.max << " v=" << c.v;
    }
    VekVirCont k60 = knob(0, 60);
    // On 0..60 there is one frame per value, so each frame maps back to its own value.
    for (int v = 0; v <= 60; ++v) EXPECT_EQ(k60.GetValueK(v), v);
}

TEST_F(ParamUi, ZeroRangeNeverDividesByZero) {
    // Min equals Max, so the value is pinned to 5 and both the frame and its inverse stay 0
    // instead of dividing by a zero span.
    VekVirCont k = knob(5, 5);
    k.setValue(9, false);
    EXPECT_EQ(k.xValue, 5);
    EXPECT_EQ(k.KnobIndex, 0);
    EXPECT_EQ(k.GetValueK1(5), 0);
    VekVirCont s = knob(0, 30, VekVirCont::kSlider);  // (30 - 0) / 61 truncates to 0
    EXPECT_EQ(s.Range, 0);
    s.setValue(12, false);
    // With Range 0 the thumb stays at 0 and position 40 maps to Max, 30.
    EXPECT_EQ(s.ThumbPosition, 0);
    EXPECT_EQ(s.GetValueV(40), 30);
}

TEST_F(ParamUi, SetValueClampsAndShowsAndSendsTheClampedValue) {
    VekVirCont k = knob(0, 255);
    // Param selects the kind of value text, so the caption must equal SndValDes for kind 0 and the
    // clamped 255.
    k.Param = 0;
    k.setValue(300, false);
    EXPECT_EQ(k.xValue, 255);
    EXPECT_EQ(k.KnobIndex, 60);
    EXPECT_EQ(k.xCaption, Zuruzov_DA1_Module::SndValDes(0, 255));
    // Without the send flag nothing is handed out.
    EXPECT_TRUE(sent.empty());
    // With the flag the clamped 0, not -4, goes out on NRPN 900; Count -1 is an empty undo
    // history.
    k.setValue(-4, true);
    ASSERT_EQ(wire.size(), 1u);
    EXPECT_EQ(wire[0].value, 0);
    EXPECT_EQ(wire[0].nrpn, 900);
    EXPECT_EQ(DA1_Module::UNDO_PAR->Count, -1) << "setValue records no undo step";
}

TEST_F(ParamUi, SendChangeRecordsUndoClampsAndDropsUnchanged) {
    par(7).setValue(64, false);
    // chValue holds the value Send_Change is to send; equal to the shown 64, it sends nothing.
    par(7).chValue = 64;
    par(7).Send_Change();
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(DA1_Module::UNDO_PAR->Count, 0) << "the undo step is handed over all the same";
    par(7).chValue = 500;
    // 500 is clamped to the knob's Max, 127, before sending, and parameter 7 goes out as NRPN 2.
    par(7).Send_Change();
    EXPECT_EQ(par(7).chValue, 127);
    ASSERT_EQ(wire.size(), 1u);
    EXPECT_EQ(wire[0].index, 7);
    EXPECT_EQ(wire[0].nrpn, 2);
    EXPECT_EQ(wire[0].value, 127);
    EXPECT_EQ(par(7).xValue, 127) << "the store shows the value on the control";
    EXPECT_EQ(byte(7), 127);
    EXPECT_EQ(Zuruzov_DA1_Module::ParV[7].xValue, 127);
    // Count stays 0 after the second change and entry 0 still holds 64, the value from before the
    // first Send_Change.
    EXPECT_EQ(DA1_Module::UNDO_PAR->Count, 0);
    EXPECT_EQ(DA1_Module::UNDO_PAR->Value[0], 64);
}

TEST_F(ParamUi, SetUpGeometryPlaceholdersAndStepEntries) {
    VekVirCont k = knob(0, 127);
    // InitializeMe stores the given top, 34, 16 lower; ScaleMe puts a changed Top back from mTop.
    EXPECT_EQ(k.Top, 18);
    EXPECT_FLOAT_EQ(k.mTop, 18.0f);
    k.Top = 3;
    k.ScaleMe();
    EXPECT_EQ(k.Top, 18);
    EXPECT_EQ(k.ImageX.size(), QSize(54, 56));

    VekVirCont none;
    // Width 0: the control stays hidden and gets no image.
    none.InitializeMe(2000, 4, "X", 0, 0, 0, 10, 0, 9, 3, 0, 1);
    EXPECT_FALSE(none.Visible);
    EXPECT_TRUE(none.ImageX.isNull());

    VekVirCont& placeholder = par(28);
    EXPECT_FALSE(placeholder.Visible);
    placeholder.setValue(50, false);
    // The hidden placeholder still clamps 50 to its Max.
    EXPECT_EQ(placeholder.xValue, placeholder.Max);

    VekVirCont step;
    // A kSeqStep entry keeps the value but leaves ImageX as it was.
    step.InitializeMe(2000, 22, "", 0, 16, 4, 4, 0, 255, VekVirCont::kSeqStep, 0, 256);
    const QImage before = step.ImageX.copy();
    step.setValue(60, false);
    EXPECT_EQ(step.xValue, 60);
    EXPECT_EQ(step.picture(), before) << "step entries are never painted";
}

TEST_F(ParamUi, EffectTypeRelabelsTheEffectKnobsWithoutSending) {
    struct Case { int64_t type, sync; const char* a; const char* b; bool knob50; };
    const Case cases[] = {{0, 0, "PARAM 1", "PARAM 2", true}, {2, 0, "DRIVE", "TONE", true},
                          {3, 1, "TUNE", "KEY FLW", true},    {7, 0, "FREQ", "PITCH T.", true},
                          {12, 0, "PARAM 1", "PARAM 2", true}, {1, 0, "DLY TIME", "FEEDBACK", true}};
    for (const Case& c : cases) {
        par(50).SetCaption("PARAM 1");
        // Parameter 54 carries the sync flag; it is set on its control as well as passed to
        // setFX_1.
        par(54).setValue(c.sync, false);
        par(44).setFX_1(c.type, c.sync);
        EXPECT_EQ(par(50).Caption, c.a) << "type " << c.type;
        EXPECT_EQ(par(52).Caption, c.b) << "type " << c.type;
        // Knob 56 is shown exactly when knob 50 is hidden.
        EXPECT_EQ(par(50).Visible, c.knob50);
        EXPECT_NE(par(56).Visible, c.knob50);
    }
    // Delay with sync: the sync-time knob takes knob 50's place; 50 keeps its caption.
    par(54).setValue(1, false);
    par(50).SetCaption("KEEP");
    // Setting parameter 44's value relabels as setFX_1 does, taking sync from parameter 54.
    par(44).setValue(1, false);
    EXPECT_FALSE(par(50).Visible);
    EXPECT_TRUE(par(56).Visible);
    EXPECT_EQ(par(50).Caption, "KEEP");
    EXPECT_EQ(par(56).Caption, "SYNC TIME");
    EXPECT_EQ(par(52).Caption, "FEEDBACK");
    // The hiding is mirrored into the parameter table.
    EXPECT_FALSE(Zuruzov_DA1_Module::ParV[50].Visible);
    // Parameter 45's values 1 to 4 all label knobs 51 and 53 RATE and DEPTH; 0 restores PARAM 1.
    for (int t = 1; t <= 4; ++t) {
        par(45).setValue(t, false);
        EXPECT_EQ(par(51).Caption, "RATE");
        EXPECT_EQ(par(53).Caption, "DEPTH");
    }
    par(45).setValue(0, false);
    EXPECT_EQ(par(51).Caption, "PARAM 1");
    EXPECT_TRUE(wire.empty()) << "relabelling sends nothing";
}

TEST_F(ParamUi, SwitchesAndLedsPaintTheirPictures) {
    VekVirCont& sw = par(11);  // SYNC of oscillator 1: centred switch 78 wide
    // The 40-wide picture is centred in 78: (78 - 40) / 2 = 19, plus 5 to sample inside it, column
    // 24.
    const int x = (78 - 40) / 2 + 5;
    sw.setValue(1, false);
    EXPECT_EQ(pixel(sw, x, 5), QColor(0, 255, 0));
    // A copy with Max raised to 3 lets values the switch itself never reaches be shown.
    VekVirCont raw = sw;  // a value of 2 shows "on" too, 3 only the background
    raw.Max = 3;
    raw.setValue(2, false);
    EXPECT_EQ(pixel(raw, x, 5), QColor(0, 255, 0));
    raw.setValue(3, false);
    EXPECT_EQ(pixel(raw, x, 5).blue(), 0x40);

    VekVirCont& three = par(21);  // KEYBOARD of the low-pass filter: two LEDs, 65 wide
    // The 30-wide pair is centred in 65: (65 - 30) / 2 = 17, so the LEDs are sampled at columns 22
    // and 42.
    const int x1 = (65 - 30) / 2;
    three.setValue(0, false);
    EXPECT_EQ(pixel(three, x1 + 5, 5), QColor(0, 0, 255));
    EXPECT_EQ(pixel(three, x1 + 25, 5), QColor(0, 0, 255));
    three.setValue(2, false);
    // Value 2 lights the second LED red.
    EXPECT_EQ(pixel(three, x1 + 25, 5), QColor(255, 0, 0));

    VekVirCont& k = par(7);
    k.setValue(127, false);
    // (54 - 40) * 0.5 = 7 centres a 40-wide picture in the 54-wide knob; column 35 lies 28 into
    // it.
    EXPECT_EQ(pixel(k, int((54 - 40) * 0.5) + 28, 20), QColor(60, 0, 0)) << "film frame 60";
}

TEST_F(ParamUi, LedStripsLightTheLedOfTheValueOnly) {
    struct Case { int64_t index, value; int x, y; };
    const Case cases[] = {{92, 4, 68, 66}, {92, 5, 86, 2}, {92, 9, 86, 66},
                          {90, 2, 3, 37},  {15, 0, 4, 0},  {89, 4, 4, 66}, {62, 1, 4, 18}};
    for (const Case& c : cases) {
        VekVirCont& s = par(c.index);
        // Start from another value so the lit LED comes from a change; 0 is paired with 1.
        s.setValue(c.value == 0 ? 1 : 0, false);
        s.setValue(c.value, false);
        EXPECT_EQ(pixel(s, c.x + 5, c.y + 5), QColor(255, 0, 0)) << "param " << c.index;
        s.setValue(c.value, false);  // again: stays lit
        EXPECT_EQ(pixel(s, c.x + 5, c.y + 5), QColor(255, 0, 0));
        // bValue keeps the value the strip shows.
        EXPECT_EQ(s.bValue, c.value);
    }
    // The previously lit LED goes dark.
    par(92).setValue(0, false);
    EXPECT_EQ(pixel(par(92), 86 + 5, 66 + 5), QColor(0, 0, 255));
}

TEST_F(ParamUi, EveryControlTypePaintsAndTakesItsGesture) {
    struct Case {
        int64_t type, w, h, max;
        bool paints;
        int64_t pressX, pressY;
        bool claims;
        int64_t afterPress;  // value sent at the press, -1 for none
    };
    const Case cases[] = {
        {VekVirCont::kValueMenu, 70, 22, 5, true, 10, 5, true, -1},
        {VekVirCont::kOnOff, 60, 26, 1, true, 5, 5, false, 1},
        {VekVirCont::kKnob, 54, 56, 127, true, 27, 27, true, -1},
        {VekVirCont::kSlider, 20, 80, 127, false, 5, 5, false, -1},
        {VekVirCont::kToggle, 20, 20, 1, false, 5, 5, false, 1},
        {VekVirCont::kDragTarget, 20, 20, 127, false, 5, 5, false, -1},
        {VekVirCont::kThreeSpots, 100, 30, 2, true, 30, 5, false, 1},
        {VekVirCont::kValueBox, 100, 20, 9, true, 5, 5, false, -1},
        {VekVirCont::kSwitch, 60, 26, 1, true, 5, 5, false, 1},
        {VekVirCont::kThreeLeds, 65, 26, 2, true, 20, 5, false, 1},
        {VekVirCont::kOneLed, 28, 26, 1, true, 5, 5, false, 1},
        {VekVirCont::kStripArpMode, 80, 80, 4, true, 5, 40, false, 2},
        {VekVirCont::kStripArpOct, 70, 51, 2, true, 5, 40, false, 2},
        {VekVirCont::kStripGlide, 74, 74, 3, true, 5, 40, false, 2},
        {VekVirCont::kStripLfo, 80, 79, 4, true, 5, 40, false, 2},
        {VekVirCont::kStripTimeSig, 158, 78, 9, true, 100, 40, false, 7},
    };
    for (const Case& c : cases) {
        VekVirCont k;
        k.InitializeMe(2000, 6, "CAPTION", 0, 16, c.w, c.h, 0, c.max, c.type, 0, 905);
        k.setValue(0, false);
        const QImage& shown = k.picture();
        bool drawn = false;
        // Any pixel with non-zero alpha counts as painted.
        for (int y = 0; y < shown.height() && !drawn; ++y)
            for (int x = 0; x < shown.width() && !drawn; ++x) drawn = qAlpha(shown.pixel(x, y)) != 0;
        EXPECT_EQ(drawn, c.paints) << "type " << c.type;
        // Cleared so only what the press hands out is checked.
        sent.clear();
        EXPECT_EQ(k.MouseDown(c.pressX, c.pressY), c.claims) << "type " << c.type;
        EXPECT_EQ(sent.empty() ? -1 : sent.back().value, c.afterPress) << "type " << c.type;
        // MouseUp ends each gesture before the next control is tried.
        k.MouseUp(c.pressX, c.pressY);
    }
    // The slider follows the pointer's height: 2 value units per pixel on 0..127.
    VekVirCont slider;
    slider.InitializeMe(2000, 6, "S", 0, 16, 20, 80, 0, 127, VekVirCont::kSlider, 0, 905);
    // (127 - 0) / 61 truncates to 2 value units per thumb step.
    EXPECT_EQ(slider.Range, 2);
    slider.MouseDown(5, 40);
    slider.MouseDrag(5, 30);
    EXPECT_EQ(sent.back().value, 127 - 14 * 2) << "trunc(30 - 15.5) = 14 thumb steps";
}

TEST_F(ParamUi, ValueTextsTakeAnyValue) {
    // Kinds from -2 to 499 and values far outside a byte, up to 2^40, must be formatted without
    // crashing; the texts are thrown away.
    for (int64_t kind = -2; kind < 500; ++kind)
        for (int64_t v : {int64_t(-100000), int64_t(-1), int64_t(256), int64_t(1) << 40})
            (void)Zuruzov_DA1_Module::SndValDes(kind, v);
    SUCCEED();
}

TEST_F(ParamUi, GetImageLTShowsTheControlElsewhereAndKeepsItsPlace) {
    VekVirCont& sw = par(11);
    sw.setValue(1, false);
    const int64_t left = sw.Left, top = sw.Top;
    QImage host(300, 200, QImage::Format_ARGB32_Premultiplied);
    host.fill(Qt::black);
    QPainter g(&host);
    // GetImageLT draws at 200,100 without moving the control, so the switch's lamp lands at 200 +
    // 24, 105.
    sw.GetImageLT(g, 200, 100);
    g.end();
    EXPECT_EQ(sw.Left, left);
    EXPECT_EQ(sw.Top, top);
    EXPECT_EQ(QColor(host.pixel(200 + (78 - 40) / 2 + 5, 105)), QColor(0, 255, 0));
    // Either nothing was handed out or it carried no send flag.
    EXPECT_TRUE(sent.empty() || !sent.back().send) << "nothing is sent";
    EXPECT_TRUE(wire.empty());
}

// A value that arrives before the controls are built (an NRPN 0 from the instrument
// at start-up) reaches a blank record that stands for no parameter: it must leave
// the parameter table alone, or the OSC 1 FREQUENCY knob stays hidden for the run.
TEST_F(ParamUi, ValuesShownBeforeTheControlsAreBuiltLeaveTheTableAlone) {
    ParamControls::ResetAll();
    const ParamDescriptor before = Zuruzov_DA1_Module::ParV[0];
    // Before Build, table entry 0 must keep its visibility, caption and value.
    ParamControls::ShowStoredValue(0, 50);
    EXPECT_TRUE(Zuruzov_DA1_Module::ParV[0].Visible);
    EXPECT_EQ(Zuruzov_DA1_Module::ParV[0].Caption, before.Caption);
    EXPECT_EQ(Zuruzov_DA1_Module::ParV[0].xValue, before.xValue);
    ParamControls::Build();
    EXPECT_TRUE(par(0).Visible);
    // Once the controls are built, showing a value mirrors it into ParV.
    ParamControls::ShowStoredValue(0, 50);
    EXPECT_EQ(Zuruzov_DA1_Module::ParV[0].xValue, 50) << "built controls mirror into the table";
}

// The three lamp pictures are read from files whose names are not the pictures'
// names; every control gets the real 16 x 16 lamps, not a panel-sized stand-in.
TEST(ParamPictures, LampPicturesAreFoundByTheirFileNames) {
    // With the Picture hook cleared and the cache emptied, picture() has to find each lamp by its
    // file name.
    ParamServices::Picture = nullptr;
    ParamServices::clearPictureCache();
    const struct {
        const char* file;
        QImage& (*accessor)();
    } lamps[] = {{"IledR0.png", _x_IledR01::IledR01}, {"IledR1.png", _x_IledR11::IledR11},
                 {"IledR2.png", _x_IledR21::IledR21}};
    for (const auto& lamp : lamps) {
        SCOPED_TRACE(lamp.file);
        const QImage& got = ParamServices::picture(QString::fromLatin1(lamp.file));
        EXPECT_EQ(got.size(), QSize(16, 16));
        // Compared in the premultiplied ARGB format that picture() hands back.
        EXPECT_EQ(got, lamp.accessor().convertToFormat(QImage::Format_ARGB32_Premultiplied));
    }
    VekVirCont c;
    c.InitializeMe(2000, 4, "T", 0, 16, 54, 56, 0, 1, VekVirCont::kKnob, 0, 901);
    // The control's on-lamp is the real 16 x 16 picture.
    EXPECT_EQ(c.LedRdImageON.size(), QSize(16, 16));
    // Emptied again so later tests don't get these pictures.
    ParamServices::clearPictureCache();
}
