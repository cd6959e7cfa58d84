/*
 * Tests copying one parameter group of a program to a clipboard and pasting it into another, plus
 * the direct byte-range transfers between programs. Copy_Group fills the clipboard of a group and
 * Paste_Group writes its values into the target's members in member order; for some groups its
 * flags also lead to view refreshes and a sysex send, seen here through the fixture's recordings.
 * Groups can share a clipboard or have none, so values may cross between groups or nothing may
 * happen.
 */
#include "CoreTestSupport.h"

using namespace coretest;
using Declaration_Module::EVL_EDIT;

class GroupCopy : public CoreTest {};

// The fixture left the clipboards reset, so nothing is written, shown or sent.
TEST_F(GroupCopy, PasteBeforeAnyCopyDoesNothingEvenWithBothFlags) {
    TRZ_program target = programFilledWith(1);
    target.Paste_Group(1, true, true);
    EXPECT_EQ(target.Data, QByteArray(1024, '\x01'));
    EXPECT_TRUE(views.calls.isEmpty());
    EXPECT_TRUE(sysex.empty());
}

TEST_F(GroupCopy, CopyAndPasteMoveTheGroupMembersInOrder) {
    TRZ_program source = programCounting(), target = programFilledWith(0);
    // Group 14 has members at bytes 14 to 16; byte 17 stays 0 after the paste.
    source.Copy_Group(14);  // three members: a three-value clipboard is enough
    target.Paste_Group(14, false, false);
    for (int i : {14, 15, 16}) EXPECT_EQ(target.byteAt(i), source.byteAt(i));
    EXPECT_EQ(target.byteAt(17), 0);

    // The effect groups share one clipboard: group 6's first four values land in group 13.
    source.Copy_Group(6);
    // Group 6's members start at 44, 46, 48, 50 and group 13's at 45, 49, 51, 53, so byte 44 lands
    // in 45 and byte 50 in 53.
    target.Paste_Group(13, false, false);
    EXPECT_EQ(target.byteAt(45), source.byteAt(44));
    EXPECT_EQ(target.byteAt(49), source.byteAt(46));
    EXPECT_EQ(target.byteAt(51), source.byteAt(48));
    EXPECT_EQ(target.byteAt(53), source.byteAt(50));

    // Four values pasted into the seven members of group 6: only the first four change.
    TRZ_program other = programFilledWith(0);
    source.Copy_Group(13);
    // Members 52 and 54 have no value in the four-value clipboard and keep 0.
    other.Paste_Group(6, false, false);
    EXPECT_EQ(other.byteAt(44), source.byteAt(45));
    EXPECT_EQ(other.byteAt(50), source.byteAt(53));
    EXPECT_EQ(other.byteAt(52), 0);
    EXPECT_EQ(other.byteAt(54), 0);
}

TEST_F(GroupCopy, GroupsWithoutClipboardOrMembers) {
    TRZ_program source = programCounting(), target = programFilledWith(0);
    target.SetCat(0);
    source.Copy_Group(1);
    // Snapshot of the oscillator 1 clipboard, used to show that copying group 17 leaves it as it
    // was.
    const auto osc1 = DA1_FunctionsModule::Copy_OSC1;
    source.Copy_Group(17);  // no clipboard: nothing changes
    EXPECT_EQ(DA1_FunctionsModule::Copy_OSC1, osc1);
    // Group 17 writes no bytes, but the paste still refreshes the sequencer view and sends one
    // 1182-byte message.
    target.Paste_Group(17, true, true);  // writes nothing, still shows and sends
    EXPECT_EQ(target.byteAt(87), 0);
    EXPECT_TRUE(views.calls.contains("sequencer"));
    ASSERT_EQ(sysex.size(), 1u);
    EXPECT_EQ(sysex[0].size(), 1182);

    for (int g : {5, 18, 25}) {
        source.Copy_Group(g);
        // Groups 5, 18 and 25 end up with empty clipboards after a copy, and pasting them sends
        // nothing even with the second flag set.
        EXPECT_TRUE(DA1_FunctionsModule::clipboardFor(g)->empty()) << g;
        sysex.clear();
        target.Paste_Group(g, false, true);
        EXPECT_TRUE(sysex.empty()) << g;
    }
}

TEST_F(GroupCopy, DirectTransfers) {
    const TRZ_program source = programCounting();
    TRZ_program t = programFilledWith(0);
    // Group 100 copies bytes 107 to 126 and group 22 bytes 128 to 319; every other byte stays 0.
    t.Fun_SetGroup(100, source);
    for (int i = 0; i < 1024; ++i) EXPECT_EQ(t.byteAt(i), (i >= 107 && i <= 126) ? source.byteAt(i) : 0) << i;

    t = programFilledWith(0);
    t.Fun_SetGroup(22, source);
    for (int i = 0; i < 1024; ++i) EXPECT_EQ(t.byteAt(i), (i >= 128 && i <= 319) ? source.byteAt(i) : 0) << i;

    // Groups 21 and 5 copy nothing.
    for (int g : {21, 5}) {
        t = programFilledWith(0);
        t.Fun_SetGroup(g, source);
        EXPECT_EQ(t.Data, QByteArray(1024, '\0')) << g;
    }

    t = programFilledWith(0);
    // Fun_SetLayer takes every byte except 106 to 126, and Get_Layer_From every byte except 128 to
    // 319.
    t.Fun_SetLayer(source);
    for (int i = 0; i < 1024; ++i) EXPECT_EQ(t.byteAt(i), (i >= 106 && i <= 126) ? 0 : source.byteAt(i)) << i;

    t = programFilledWith(0);
    t.Get_Layer_From(&source);
    for (int i = 0; i < 1024; ++i) EXPECT_EQ(t.byteAt(i), (i >= 128 && i <= 319) ? 0 : source.byteAt(i)) << i;
    // A null source is passed only to check that the call returns.
    t.Get_Layer_From(nullptr);

    // Layer 1 is the upper half of the record, bytes 512 to 1023.
    source.CopyLayer(1);
    EXPECT_EQ(Declaration_Module::COPY_Layer, source.Data.mid(512, 512));
}
