#include <QCoreApplication>
#include <QDir>

#include "SeqFixture.h"
#include "sequencer/win/SqS_Surface_Control.h"
#include "sequencer/win/SqS_Velocity_Control.h"

using namespace seqtest;

// Pictures of the page to look at: notes, a tied note, a rest, slews, the shade past
// the sequence and the selection tint, at the design size and at a small one.
TEST_F(SeqPage, Screens) {
    const int pitches[] = {60, 62, 64, 65, 67, 69, 71, 72, 74, 72, 71, 69, 67, 65, 64, 62, 60, 55, 57, 59};
    for (int s = 0; s < 20; ++s) note(s, pitches[s], 20 + s * 5);
    note(5, 69, 0, true);
    note(6, 69, 0, true);
    note(12, 67, 0);  // a rest
    edit().setByte(256 + 2, 1);
    edit().setByte(256 + 9, 1);
    edit().setByte(95, 17);
    edit().Set_SeqLength(17);
    page->ShowMe();
    page->SqS_Vel()->SelectRange(8, 10);
    const QString dir = QCoreApplication::applicationDirPath() + "/screens";
    QDir().mkpath(dir);
    EXPECT_TRUE(page->grab().save(dir + "/sequencer_page.png"));
    page->resize(640, 420);
    page->ShowMe();
    EXPECT_TRUE(page->grab().save(dir + "/sequencer_page_small.png"));
    EXPECT_GT(page->SqS_Surf()->height(), 0);
}
