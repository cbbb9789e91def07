// The menu and the screen numbers as data: what a user finds in the menu bar and what
// each number opens.
#include <gtest/gtest.h>

#include <QString>
#include <map>
#include <set>
#include <string>

#include "LoginState.h"
#include "MainMenu.h"
#include "Permissions.h"

using namespace fenvaro::core;

// The expected set is 1 to 46, 55 to 92, 98 and 99: 46 + 38 + 2 = 86 numbers. A screen added to or
// dropped from the table has to change these ranges and the count together.
TEST(ScreenNumbers, AreTheEightySixOfTheDispatch) {
  std::set<int> expected;
  for (int i = 1; i <= 46; ++i) expected.insert(i);
  for (int i = 55; i <= 92; ++i) expected.insert(i);
  expected.insert(98);
  expected.insert(99);
  std::set<int> actual;
  for (const ScreenInfo& s : ScreenTable()) actual.insert(s.id);
  EXPECT_EQ(actual, expected);
  // The set above folds equal ids into one, so only the table's own size shows a number listed
  // twice.
  EXPECT_EQ(ScreenTable().size(), 86u);
}

TEST(ScreenNumbers, NumbersOutsideTheTableAreNoScreen) {
  // The numbers lie on both sides of the table and in its two gaps, 47 to 54 and 93 to 97, with
  // the edges of the gaps among them. The lookup must answer null there, not the nearest screen.
  for (int n : {0, -1, 47, 50, 54, 93, 97, 100, 32767}) EXPECT_EQ(FindScreen(n), nullptr) << n;
  EXPECT_STREQ(FindScreen(21)->window, "frmKfalaHomeIncome");
  EXPECT_EQ(FindScreen(81)->window, nullptr);  // the accounts guide opens no window
  EXPECT_TRUE(FindScreen(98)->topLevel);
  EXPECT_TRUE(FindScreen(99)->topLevel);
  EXPECT_FALSE(FindScreen(3)->topLevel);
}

TEST(PermissionKinds, EachKindHasItsColumnAndRefusal) {
  // Keyed by the raw kind number, because callers and the menu's descriptions speak of "kind 3".
  // Each kind is tied to the column that holds the right and to the exact words of its refusal.
  const std::map<int, std::pair<const char*, QString>> expected{
      {3, {"Log_IN", "عفوا غير مصرح لك بدخول هذه الشاشة"}},
      {4, {"NewRec", "عفوا غير مصرح لك بإضافة سجل جديد"}},
      {5, {"EditRec", "عفوا غير مصرح لك بتعديل اي سجل"}},
      {6, {"DeleteRec", "عفوا غير مصرح لك بحذف اي سجل"}},
      {7, {"PrintRec", "عفوا غير مصرح لك بالطباعة"}},
      {8, {"FindRec", "عفوا غير مصرح لك بالبحث"}},
      {9, {"Auth_Dep", "عفوا غير مصرح لك بتغير الادارة"}},
  };
  for (const auto& [kind, want] : expected) {
    auto k = static_cast<PermissionKind>(kind);
    EXPECT_STREQ(PermissionColumn(k), want.first);
    EXPECT_EQ(PermissionDeniedMessage(k), want.second);
  }
  // 2 and 10 are the direct neighbours of the valid range 3 to 9, so a bound moved by one fails
  // here.
  EXPECT_FALSE(IsPermissionKind(2));
  EXPECT_FALSE(IsPermissionKind(10));
}

TEST(StoredRights, NullAndFalseRefuseAnyNonZeroGrants) {
  EXPECT_FALSE(RightGranted(std::nullopt));
  EXPECT_FALSE(RightGranted(0.0));
  EXPECT_TRUE(RightGranted(1.0));
  EXPECT_TRUE(RightGranted(-1.0));  // the server's true
}

// Versions are compared character by character, not as numbers. "10.0" does not outdate the
// program because '1' sorts before '7', while "7.061" does, being "7.06" with one more character.
TEST(VersionTest, ComparesAsText) {
  struct Case { const char* stored; bool outdated; };
  for (Case c : {Case{"7.06", false}, Case{"7.05", false}, Case{"10.0", false}, Case{"", false},
                 Case{"7.1", true}, Case{"8.0", true}, Case{"7.061", true}}) {
    EXPECT_EQ(IsProgramOutdated(kProgramVersion, QString::fromUtf8(c.stored)), c.outdated) << c.stored;
  }
}

// Levels are passed as text. Both rules answer alike for levels 1 to 3; by their descriptions in
// MenuCommand they part above that, where a level 4 would pass A and be refused by B.
TEST(LevelRules, AStopsOrdinaryUsersBStopsAllAboveTwo) {
  EXPECT_TRUE(LevelRuleARefuses("3"));
  EXPECT_FALSE(LevelRuleARefuses("2"));
  EXPECT_FALSE(LevelRuleARefuses("1"));
  EXPECT_TRUE(LevelRuleBRefuses("3"));
  EXPECT_FALSE(LevelRuleBRefuses("2"));
  EXPECT_FALSE(LevelRuleBRefuses("1"));
}

TEST(MainMenu, NineMenusHold134EntriesInOrder) {
  int menus = 0, commands = 0, submenus = 0, separators = 0;
  std::set<std::string> seen;
  for (const MenuEntry& e : MainMenuEntries()) {
    // Names must be unique because parents are named by them and FindMenuEntry looks entries up by
    // them. The same set then serves the check that a parent has already come.
    EXPECT_TRUE(seen.insert(e.name).second) << "twice: " << e.name;
    if (e.command == MenuCommand::Menu) {
      ++menus;
      EXPECT_EQ(e.parent, nullptr);
      continue;
    }
    // The holder of an entry comes before it.
    ASSERT_NE(e.parent, nullptr) << e.name;
    EXPECT_TRUE(seen.count(e.parent)) << e.name;
    // NoAction entries count as commands too, so 110 commands, 9 submenus and 15 separators make
    // the 134 entries.
    if (e.command == MenuCommand::Submenu) ++submenus;
    else if (e.command == MenuCommand::Separator) ++separators;
    else ++commands;
    // Holds both ways: a separator has no caption, and an entry of another kind must have one.
    EXPECT_EQ(e.caption == nullptr, e.command == MenuCommand::Separator) << e.name;
  }
  EXPECT_EQ(menus, 9);
  EXPECT_EQ(commands, 110);
  EXPECT_EQ(submenus, 9);
  EXPECT_EQ(separators, 15);
  const char* order[] = {"mnuBasicData", "mnuIncoming", "mnuSafe", "mnuStore", "mnuBankTransactions",
                         "mnuSpend", "mnuDailyRep", "mnuReports", "mnuUsers"};
  int i = 0;
  for (const MenuEntry& e : MainMenuEntries()) {
    if (e.command == MenuCommand::Menu) {
      EXPECT_STREQ(e.name, order[i++]);
    }
  }
}

TEST(MainMenu, ScreenCommandsNameScreensWithWindows) {
  for (const MenuEntry& e : MainMenuEntries()) {
    if (e.command == MenuCommand::Screen) {
      const ScreenInfo* s = FindScreen(e.screen);
      // Stops the test here, since the next line reads through the pointer.
      ASSERT_NE(s, nullptr) << e.name;
      EXPECT_NE(s->window, nullptr) << e.name;
    }
  }
  // Screen 81 has no window, so as a Screen entry it would fail the loop above; its number is
  // checked by itself.
  EXPECT_EQ(FindMenuEntry("MnuAccRep")->screen, 81);
  EXPECT_EQ(FindMenuEntry("mnuEradKfalat")->screen, 21);
  EXPECT_EQ(QString::fromUtf8(FindMenuEntry("mnuEradKfalat")->caption), "ايرادات نقدية /  كفالات");
}

TEST(MainMenu, HiddenEntriesAreTheElevenOfTheMenu) {
  std::set<std::string> hidden;
  for (const MenuEntry& e : MainMenuEntries())
    if (e.hidden) hidden.insert(e.name);
  // Comparing whole sets catches an entry that became visible as well as one newly hidden.
  EXPECT_EQ(hidden, (std::set<std::string>{"mnuCurrencies", "mnuCurrencyExchange", "mnuSep20", "mnuHomeDon",
                                           "mnuDeptDon", "mnuDepSpends", "mnuEradEdara", "mnuRepDepSpends",
                                           "mnuIncomesOutcomes", "mnuRevisionBalance", "MnuRepBalance"}));
}

TEST(MainMenu, CommandsThatAskNoRightOrTestLevelOrUser) {
  std::map<std::string, std::pair<MenuCommand, std::string>> want{
      {"mnuEditBookNo", {MenuCommand::LevelRuleA, "frmEditBookNo"}},
      {"mnuMsrofatFollow", {MenuCommand::LevelRuleA, "frmMsrofatFollow"}},
      {"mnuRepBookNotLinked", {MenuCommand::LevelRuleA, "frmRepBooksNotLinked"}},
      {"mnuEda3atNolLinked", {MenuCommand::LevelRuleA, "frmRepEda3atNotLinked"}},
      {"mnuLinking", {MenuCommand::LevelRuleB, "frmRepLinking"}},
      {"mnuDelUser", {MenuCommand::UserOneOnly, "frmDelUser"}},
      {"MnuUserRoles", {MenuCommand::UserOneOnly, "FrmUserRoles"}},
      {"mnuEtslatRecordingComming", {MenuCommand::ToFront, "FrmEtslatRecordingComming"}},
      {"mnuRepEtsalComming", {MenuCommand::ToFront, "frmRepEtsalComming"}},
      {"mnuRepEtsalatSending", {MenuCommand::ToFront, "frmRepEtsalSending"}},
      {"mnuKnoningMethodRep", {MenuCommand::Show, "frmRepKnowningMethod"}},
      {"mnuDonitaionAimedRep", {MenuCommand::Show, "frmRepProducts"}},
      {"mnufrmOhdaTswia", {MenuCommand::Show, "frmRepTswiaOhda"}},
      {"MnuRepOstazAccount", {MenuCommand::Show, "frmRepOstazAccount"}},
      {"munEsalatNotRecorded", {MenuCommand::ShowNoFront, "frmRepEsalatNotRecorded"}},
  };
  int found = 0;
  for (const MenuEntry& e : MainMenuEntries()) {
    // Entries that go by a screen number, or open no window of their own, leave this field null
    // and are passed over.
    if (e.window == nullptr) continue;
    auto it = want.find(e.name);
    // An entry that gains a window must also be listed in the table above, with its command, or
    // the test ends here.
    ASSERT_NE(it, want.end()) << e.name;
    EXPECT_EQ(e.command, it->second.first) << e.name;
    EXPECT_EQ(e.window, it->second.second) << e.name;
    ++found;
  }
  // The loop shows that each entry with a window is expected; the count shows that each expected
  // one was met.
  EXPECT_EQ(found, static_cast<int>(want.size()));
  // These five carry no window, so the loop skips them and their commands are checked by name.
  EXPECT_EQ(FindMenuEntry("mnuSignOut")->command, MenuCommand::ReLogin);
  EXPECT_EQ(FindMenuEntry("MnuExit")->command, MenuCommand::Exit);
  EXPECT_EQ(FindMenuEntry("mnuLastModifications")->command, MenuCommand::LastModifications);
  EXPECT_EQ(FindMenuEntry("mnuIncomeSafe")->command, MenuCommand::NoAction);
  EXPECT_EQ(FindMenuEntry("mnuMoneyTransfer")->command, MenuCommand::NoAction);
}
