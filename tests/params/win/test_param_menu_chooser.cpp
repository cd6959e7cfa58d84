/*
 * Checks that ParamMenuChooser turns a MenuItem tree into a QMenu tree, where titled entries
 * become submenus and only choosable actions carry a tag, and that install fills both ParamMenu
 * seams.
 */
#include <gtest/gtest.h>

#include "params/Zuruzov_DA1_Module.h"
#include "params/win/ParamMenuChooser.h"

TEST(ParamMenuChooser, FillsAQMenuTreeWithTagsOnChoosableItems) {
    QMenu menu;
    ParamMenuChooser::fill(menu, Zuruzov_DA1_Module::BuildDestinationMenu());
    const QList<QAction*> top = menu.actions();
    // The destination tree has 14 top entries: "Off" tagged 0, submenus such as OSCILLATORS whose
    // 25 items end at tag 25, and top[5], a direct choice tagged 40.
    ASSERT_EQ(top.size(), 14);
    EXPECT_EQ(top[0]->text(), "Off");
    EXPECT_EQ(ParamMenuChooser::tagOf(top[0]), 0);
    ASSERT_NE(top[1]->menu(), nullptr);
    EXPECT_EQ(top[1]->text(), "OSCILLATORS");
    EXPECT_EQ(ParamMenuChooser::tagOf(top[1]), std::nullopt);
    const QList<QAction*> osc = top[1]->menu()->actions();
    ASSERT_EQ(osc.size(), 25);
    EXPECT_EQ(ParamMenuChooser::tagOf(osc.back()), 25);
    EXPECT_EQ(ParamMenuChooser::tagOf(top[5]), 40);
    EXPECT_FALSE(top[5]->isCheckable());
    EXPECT_EQ(ParamMenuChooser::tagOf(nullptr), std::nullopt);
}

TEST(ParamMenuChooser, InstallSetsBothSeams) {
    ParamMenuChooser::install();
    EXPECT_TRUE(static_cast<bool>(ParamMenu::ChooserHook));
    EXPECT_TRUE(static_cast<bool>(ParamMenu::PointerHook));
    // Unsets the seams so later tests see no chooser.
    ParamMenu::ChooserHook = nullptr;
    ParamMenu::PointerHook = nullptr;
}
