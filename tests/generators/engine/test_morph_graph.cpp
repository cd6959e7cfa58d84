/*
 * Tests the morph graph of GeneratParClass. Morph_Function builds the steps between two parent
 * programs. mh_SetGraph then draws, for one step amount, a column for each non-excluded row and
 * records, per column, parent A, parent B, the step value and the group in mh_Par_MA/DA/RA/G. The
 * fixture replaces the static MorphPicture factory with a uniformly filled image so background
 * pixels are known. It calls mh_InitializeMe with the 607x130 graph area before any drawing, and
 * resets the factory afterwards because the factory is shared by every object.
 */
#include <QPainter>

#include "generators/engine/GeneratorFixture.h"

namespace {

// Fill colour of the substitute picture: a pixel equal to it shows that no column covers that
// spot.
constexpr QRgb kGraphBack = 0xFF102030;

class MorphGraph : public GeneratorTest {
protected:
    void SetUp() override {
        GeneratParClass::MorphPicture = [] {
            QImage img(620, 170, QImage::Format_RGB32);
            img.fill(kGraphBack);
            return img;
        };
        // The canvas matches the area given to mh_InitializeMe, so pixel coordinates map one to
        // one. The white fill tells untouched canvas from copied background.
        canvas = QImage(607, 130, QImage::Format_RGB32);
        canvas.fill(Qt::white);
        g.mh_InitializeMe(16, 10, 607, 130);
    }
    void TearDown() override {
        GeneratParClass::MorphPicture.reset();
        GeneratorTest::TearDown();
    }
    // Parents and steps with the given bytes; everything else 0.
    void morph(int byte, int a, int b) {
        QByteArray ra(TRZ_program::kSize, '\0'), rb(TRZ_program::kSize, '\0');
        ra[byte] = char(a);
        rb[byte] = char(b);
        g.MOM_P12 = program(ra);
        g.DAD_P12 = program(rb);
        ASSERT_TRUE(g.Morph_Function());
    }
    bool draw(int64_t amount) {
        QPainter p(&canvas);
        return g.mh_SetGraph(p, amount);
    }
    // excludeAll marks every row, and clearing the listed rows leaves them as the only drawn
    // columns.
    void onlyRows(std::initializer_list<int> rows) {
        excludeAll(g);
        for (int r : rows) g.set_ParFilter(r, false);
    }
    GeneratParClass g;
    QImage canvas;
};

}  // namespace

// mh_Kolory is indexed by group. Colours are compared with alpha masked off, and only index 100 is
// also held to full alpha. Index 21 repeats index 1, and index 200 is black.
TEST_F(MorphGraph, ColourTable) {
    EXPECT_EQ(g.mh_Kolory[0] & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(g.mh_Kolory[1] & 0xFFFFFF, 0x11EEE9u);
    EXPECT_EQ(g.mh_Kolory[19] & 0xFFFFFF, 0xC0C0C0u);
    EXPECT_EQ(g.mh_Kolory[21], g.mh_Kolory[1]);
    EXPECT_EQ(g.mh_Kolory[31] & 0xFFFFFF, 0xFFA54Au);
    EXPECT_EQ(g.mh_Kolory[32] & 0xFFFFFF, 0x4040C0u);
    EXPECT_EQ(g.mh_Kolory[100] & 0xFFFFFF, 0xC8C838u);
    EXPECT_EQ(g.mh_Kolory[127] & 0xFFFFFF, 0xFEFE02u);
    EXPECT_EQ(g.mh_Kolory[200] & 0xFFFFFF, 0u);
    EXPECT_EQ(qAlpha(g.mh_Kolory[100]), 255);
}

// A 0..254 byte is halved for plotting, so 254 plots as 127, and at amount 50 its step column
// reads 63. The 0..127 byte plots unchanged at 127. The rows' groups are 2 and 4.
TEST_F(MorphGraph, WideRangesPlotAtHalfTheirValue) {
    // Byte 2 ("Osc 2 Fine", 0..254, row 2) and byte 7 ("Osc 1 Level", 0..127, row 11).
    QByteArray ra(TRZ_program::kSize, '\0'), rb(TRZ_program::kSize, '\0');
    rb[2] = char(254);
    ra[7] = char(127);
    rb[7] = char(127);
    g.MOM_P12 = program(ra);
    g.DAD_P12 = program(rb);
    ASSERT_TRUE(g.Morph_Function());
    onlyRows({2, 11});
    ASSERT_TRUE(draw(50));
    EXPECT_EQ(g.mh_Par_MA, (std::vector<int64_t>{0, 127}));
    EXPECT_EQ(g.mh_Par_DA, (std::vector<int64_t>{127, 127}));
    EXPECT_EQ(g.mh_Par_RA, (std::vector<int64_t>{63, 127}));
    EXPECT_EQ(g.mh_Par_G, (std::vector<int64_t>{2, 4}));
    // Amounts 0 and 100 land exactly on parent A and parent B.
    ASSERT_TRUE(draw(0));
    EXPECT_EQ(g.mh_Par_RA, g.mh_Par_MA);
    ASSERT_TRUE(draw(100));
    EXPECT_EQ(g.mh_Par_RA, g.mh_Par_DA);
}

// With nothing excluded all 108 rows are drawn. mh_Par_End 107 is the last column index, and the
// spacer is 607/108, about 5.62 pixels, so column 107 starts near 601 and stays inside 607.
TEST_F(MorphGraph, ColumnsShareTheWidthAndAllLieInside) {
    morph(5, 0, 255);
    ASSERT_TRUE(draw(40));
    EXPECT_EQ(g.mh_Par_End, 107);
    EXPECT_FLOAT_EQ(g.mh_Spacer, float(607.0 / 108.0));
    EXPECT_LT(107 * g.mh_Spacer + 1, 607.0f);
    // Name characters (group 100) are drawn in C8C838 at their code: 0 here, at the top.
    const int lastX = int(107 * g.mh_Spacer + g.mh_Spacer / 2);
    EXPECT_EQ(canvas.pixel(lastX, 0) & 0xFFFFFF, 0xC8C838u);

    // Two rows give 607/2 = 303.5 each, so x 400 lies in the second column, row 8.
    onlyRows({5, 8});  // two rows: each half the width
    ASSERT_TRUE(draw(40));
    EXPECT_FLOAT_EQ(g.mh_Spacer, 303.5f);
    EXPECT_EQ(canvas.pixel(400, 0) & 0xFFFFFF, g.mh_Kolory[2] & 0xFFFFFF);  // row 8: byte 12 is group 2
}

// The first draw covers all rows, so row 16's column at y 100 shows the group 3 colour. Narrowing
// the rows afterwards must not leave that column behind.
TEST_F(MorphGraph, FewRowsDrawTheBackgroundNotStaleColumns) {
    QByteArray ra(TRZ_program::kSize, '\0'), rb(TRZ_program::kSize, '\0');
    rb[5] = char(255);
    rb[36] = char(100);  // row 16, "Env VCA Attack": parent B's box at 100
    g.MOM_P12 = program(ra);
    g.DAD_P12 = program(rb);
    ASSERT_TRUE(g.Morph_Function());
    ASSERT_TRUE(draw(0));
    const int staleX = int(16 * g.mh_Spacer + g.mh_Spacer / 2);
    EXPECT_EQ(canvas.pixel(staleX, 100) & 0xFFFFFF, g.mh_Kolory[3] & 0xFFFFFF);

    onlyRows({5});  // one row: the whole width, drawn over a fresh background
    // With one column mh_Par_End is 0 and the spacer is the full 607, so staleX now falls on
    // background copied from the picture.
    ASSERT_TRUE(draw(100));
    EXPECT_EQ(g.mh_Par_End, 0);
    EXPECT_FLOAT_EQ(g.mh_Spacer, 607.0f);
    EXPECT_EQ(canvas.pixel(staleX, 100), kGraphBack);
    EXPECT_EQ(canvas.pixel(300, 60), kGraphBack);
    EXPECT_EQ(canvas.pixel(300, 0) & 0xFFFFFF, g.mh_Kolory[1] & 0xFFFFFF);  // parent A's box at 0
    EXPECT_EQ(canvas.pixel(300, 127) & 0xFFFFFF, g.mh_Kolory[1] & 0xFFFFFF);  // B and the step at 127

    // With no rows left, mh_Par_End is -1, the draw still returns true, and the whole canvas is
    // background.
    excludeAll(g);
    ASSERT_TRUE(draw(100));
    EXPECT_EQ(g.mh_Par_End, -1);
    EXPECT_EQ(canvas.pixel(300, 0), kGraphBack);
    EXPECT_EQ(canvas.pixel(606, 129), kGraphBack);
}

// Amounts outside 0..100, and a default-constructed parent, make mh_SetGraph return false without
// touching the recorded values or the canvas. 101 fails where 100 passed earlier.
TEST_F(MorphGraph, RefusesMissingStepsAndParents) {
    morph(5, 0, 255);
    ASSERT_TRUE(draw(10));
    const auto ra = g.mh_Par_RA;
    const QImage before = canvas;
    for (const int64_t amount : {int64_t(-1), int64_t(101), int64_t(127), int64_t(128), int64_t(1) << 40})
        EXPECT_FALSE(draw(amount)) << amount;
    g.MOM_P12 = TRZ_program{};
    EXPECT_FALSE(draw(10));
    EXPECT_EQ(g.mh_Par_RA, ra);
    EXPECT_EQ(canvas, before);

    // Before a picture exists nothing is drawn, and nothing fails.
    GeneratParClass fresh;
    fresh.MOM_P12 = g.DAD_P12;
    fresh.DAD_P12 = g.DAD_P12;
    ASSERT_TRUE(fresh.Morph_Function());
    QPainter p(&canvas);
    EXPECT_TRUE(fresh.mh_SetGraph(p, 5));
    // The painter is ended before the canvas is compared, so nothing is still painting on it.
    p.end();
    EXPECT_EQ(canvas, before);
}
