// The permission check, the screen dispatch and the main window's menu and notice.
#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <functional>

#include "CoreFixture.h"
#include "LoginState.h"
#include "MainMenu.h"
#include "ModDataBase.h"
#include "ModUserPermsion.h"
#include "forms/Application.h"
#include "forms/Controls.h"
#include "forms/Menu.h"
#include "forms/MenuAccessKeys.h"
#include "mdiMain.h"

using namespace fenvaro::core;
using fenvaro::core::testing::CoreFixture;

namespace {

// A window that stands for a screen of another area in these tests.
class frmStandIn : public forms::Form {
 public:
  frmStandIn() : forms::Form(QStringLiteral("frmStandIn")) {}
  forms::TextBox txtNote{*this, "txtNote"};
  // Counts the loads, so that a test can tell a window brought forward from one loaded again.
  int loads = 0;

 protected:
  void Form_Load() override { ++loads; }
};

// The refusal of kind 3. The user-one entries answer with nearly the same sentence, one letter
// apart, and the level rules with a shorter one, so the text tells which check refused.
const QString kEnterRefused = QStringLiteral("عفوا غير مصرح لك بدخول هذه الشاشة");

class DispatchTest : public CoreFixture {
 protected:
  void SetUp() override {
    CoreFixture::SetUp();
    // The receipts screen, 21, stands in for any screen of another area.
    RegisterWindow<frmStandIn>(QStringLiteral("frmKfalaHomeIncome"));
  }
  frmStandIn* StandIn() { return forms::Form::Find<frmStandIn>(); }
  // The home user's rights on screen 21: enter, add, edit, print, search; no delete; no
  // other department (see the demo database).
  void Rights(const QString& values) {
    // `values` goes into the SET list as it stands, so it may name several columns, and those it
    // leaves out keep what they held. Only a test logged in as user 2 sees the change.
    exec(QStringLiteral("update tblJunkUsersScreens set %1 where User_ID=2 and ScreenID=21").arg(values));
  }
};

TEST_F(DispatchTest, UserOneHoldsEveryRightWithoutAnyQuery) {
  LoginAs(1, "1", "1");
  // Without the view a check that read the rights from it could not succeed, so the grants below
  // show that user 1 is let through before the rights are asked.
  exec(QStringLiteral("drop view VWJunkUsersScreens"));
  for (int kind = 4; kind <= 9; ++kind) EXPECT_TRUE(CheckPermission(kind, 21, false)) << kind;
  EXPECT_EQ(StandIn(), nullptr);  // only kind 3 opens
  EXPECT_TRUE(CheckPermission(3, 21, false));
  ASSERT_NE(StandIn(), nullptr);
  EXPECT_TRUE(StandIn()->IsVisible());
  EXPECT_TRUE(answers->Empty());
}

TEST_F(DispatchTest, EachKindReadsItsOwnRight) {
  LoginAs(2, "2", "3");
  // Kinds 4 to 9 follow the columns NewRec, EditRec, DeleteRec, PrintRec, FindRec and Auth_Dep in
  // turn. Kind 5 meets a 0 and kind 6 a null: both refuse, each in its own words.
  Rights(QStringLiteral("Log_IN=1, NewRec=1, EditRec=0, DeleteRec=null, PrintRec=1, FindRec=0, Auth_Dep=1"));
  struct Case {
    int kind;
    bool granted;
    // Null for a granted kind, where no box may appear at all.
    const char* refusal;
  };
  for (Case c : {Case{4, true, nullptr}, Case{5, false, "عفوا غير مصرح لك بتعديل اي سجل"},
                 Case{6, false, "عفوا غير مصرح لك بحذف اي سجل"}, Case{7, true, nullptr},
                 Case{8, false, "عفوا غير مصرح لك بالبحث"}, Case{9, true, nullptr}}) {
    // Emptied each round, so that the one message counted below belongs to this kind.
    answers->Clear();
    EXPECT_EQ(CheckPermission(c.kind, 21, false), c.granted) << c.kind;
    if (c.refusal) {
      ASSERT_EQ(answers->Messages().size(), 1u) << c.kind;
      EXPECT_EQ(answers->Last().text, QString::fromUtf8(c.refusal));
      EXPECT_EQ(answers->Last().icon, 0);
      EXPECT_TRUE(answers->Last().rightToLeft());
      EXPECT_TRUE(answers->Last().rightAligned());
    } else {
      EXPECT_TRUE(answers->Empty()) << c.kind;
    }
  }
  EXPECT_EQ(StandIn(), nullptr);  // kinds 4 to 9 open nothing
  EXPECT_TRUE(CheckPermission(3, 21, false));
  EXPECT_NE(StandIn(), nullptr);
}

// A stored false, a missing row and a null all count as refused. The third argument only keeps the
// box away; the answer stays false.
TEST_F(DispatchTest, NoRowOrNullOrFalseRefusesAndSilentShowsNothing) {
  LoginAs(2, "2", "3");
  EXPECT_FALSE(CheckPermission(3, 44, false));  // stored false
  EXPECT_EQ(answers->Last().text, kEnterRefused);
  exec(QStringLiteral("delete from tblJunkUsersScreens where User_ID=2 and ScreenID=44"));
  answers->Clear();
  EXPECT_FALSE(CheckPermission(4, 44, false));  // no row
  EXPECT_EQ(answers->Last().text, QStringLiteral("عفوا غير مصرح لك بإضافة سجل جديد"));
  Rights(QStringLiteral("Log_IN=null"));
  // The earlier refusals left messages behind; the silent check can only be proved on an empty
  // list.
  answers->Clear();
  EXPECT_FALSE(CheckPermission(3, 21, true));  // Null, silent
  EXPECT_TRUE(answers->Empty());
  EXPECT_EQ(StandIn(), nullptr);
}

TEST_F(DispatchTest, AChangedRightCountsAtTheNextCheck) {
  LoginAs(2, "2", "3");
  // Both checks run under one login, so rights remembered from the login or from the first check
  // would make the second one refuse as well.
  Rights(QStringLiteral("DeleteRec=0"));
  EXPECT_FALSE(CheckPermission(6, 21, true));
  Rights(QStringLiteral("DeleteRec=1"));
  EXPECT_TRUE(CheckPermission(6, 21, true));
}

TEST_F(DispatchTest, LostConnectionRefusesWithoutAMessage) {
  // It has to be user 2, for user 1 is granted without a query. The check is not a silent one
  // either, so the missing box comes from the lost connection.
  LoginAs(2, "2", "3");
  Conn.simulateLostConnection();
  EXPECT_FALSE(CheckPermission(3, 21, false));
  EXPECT_TRUE(answers->Empty());
  EXPECT_EQ(StandIn(), nullptr);
}

TEST_F(DispatchTest, AccountsGuideNumberOpensNoWindowButRaisesTheFlag) {
  LoginAs(1, "1", "1");
  EXPECT_TRUE(CheckPermission(3, 81, false));
  // SetUp lowers the flag, so this check raised it. The answer is true although no window opens:
  // it tells that the user may enter, not that something was opened.
  EXPECT_TRUE(AccountsGuideRequested);
  EXPECT_TRUE(forms::Form::OpenForms().empty());
}

TEST_F(DispatchTest, NumbersWithoutAWindowOpenNothing) {
  // User 1 passes every check, so a right that is lacking cannot be the reason why nothing opens.
  LoginAs(1, "1", "1");
  for (int n : {47, 54, 93, 97, 1, 3, 43, 92}) {  // 1, 3, 43, 92: windows of areas not built here
    EXPECT_TRUE(CheckPermission(3, n, false)) << n;
  }
  EXPECT_TRUE(forms::Form::OpenForms().empty());
  EXPECT_TRUE(answers->Empty());
}

TEST_F(DispatchTest, OpeningAnOpenScreenBringsItForwardWithItsContents) {
  LoginAs(1, "1", "1");
  CheckPermission(3, 21, false);
  StandIn()->txtNote.SetText(QStringLiteral("ما كتبه المستخدم"));
  // The second check finds the window open: loads stays at 1 and the typed text is kept, where a
  // fresh load would have counted 2.
  CheckPermission(3, 21, false);
  EXPECT_EQ(StandIn()->loads, 1);
  EXPECT_EQ(StandIn()->txtNote.Text(), QStringLiteral("ما كتبه المستخدم"));
}

// ------------------------------------------------------------------ the menu

class MenuTest : public DispatchTest {
 protected:
  mdiMain& Main() { return forms::Form::Instance<mdiMain>(); }
  void Choose(const char* entry) {
    forms::MenuItem* item = Main().Menu(QString::fromLatin1(entry));
    // The ASSERT leaves only this helper, not the test that called it; it keeps Click() from
    // running on a null entry.
    ASSERT_NE(item, nullptr) << entry;
    item->Click();  // as choosing it does (hidden entries cannot be chosen by a user)
  }
};

TEST_F(MenuTest, TheFooterShowsTheProgramLogo) {
  const QString program = forms::App::Path();
  QImage logo(16, 16, QImage::Format_RGB32);
  logo.fill(Qt::darkGreen);
  ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("Graphic")));
  ASSERT_TRUE(logo.save(dir.filePath(QStringLiteral("Graphic/Fenvaro.png"))));
  // The path is changed before the first Main() of this test, so that the main window finds the
  // picture in the temporary folder when it is made.
  forms::App::SetPath(dir.path());
  const bool shown = Main().userLogo.HasPicture();
  // The path belongs to the whole program, so it is put back before the result is checked. The
  // ASSERTs that could leave the test early all stand before the change.
  forms::App::SetPath(program);
  EXPECT_TRUE(shown);
}

// Two windows of their own caption, standing in the main window.
class frmFirstOpen : public forms::Form {
 public:
  frmFirstOpen() : forms::Form(QStringLiteral("frmFirstOpen")) { SetCaption(QStringLiteral("الأولى")); }
};
class frmSecondOpen : public forms::Form {
 public:
  frmSecondOpen() : forms::Form(QStringLiteral("frmSecondOpen")) { SetCaption(QStringLiteral("الثانية")); }
};

TEST_F(MenuTest, TheWindowsMenuListsTheOpenWindowsAndBringsTheChosenOneForward) {
  QMenu* list = Main().WindowList();
  ASSERT_NE(list, nullptr);
  Main().Show();
  QCoreApplication::processEvents();
  auto entries = [&] {
    // The list is made anew when the menu is about to show, so sending the signal stands for
    // opening it. Without it the actions would be those of the call before.
    emit list->aboutToShow();
    QStringList texts;
    for (QAction* a : list->actions()) texts << a->text();
    return texts;
  };
  // The main window is open already but is not listed; a single entry says that there are no open
  // windows.
  EXPECT_EQ(entries(), QStringList{QStringLiteral("لا توجد نوافذ مفتوحة")});
  auto& first = forms::Form::Open<frmFirstOpen>();
  auto& second = forms::Form::Open<frmSecondOpen>();
  QCoreApplication::processEvents();
  EXPECT_EQ(entries(), (QStringList{QStringLiteral("&1 الأولى"), QStringLiteral("&2 الثانية")}));
  // The second window was opened last, so choosing the first one has something to change.
  list->actions().at(0)->trigger();
  QCoreApplication::processEvents();
  EXPECT_EQ(Main().MdiArea()->activeSubWindow(), first.Window());
  // Called only to have the list made anew: the check mark has to move to the window that is now
  // active.
  entries();
  EXPECT_TRUE(list->actions().at(0)->isChecked());
  EXPECT_FALSE(list->actions().at(1)->isChecked());
  second.Unload();
  first.Unload();
  QCoreApplication::processEvents();
  EXPECT_EQ(entries(), QStringList{QStringLiteral("لا توجد نوافذ مفتوحة")});
}

TEST_F(MenuTest, MenuBarHoldsTheNineMenusInOrder) {
  QList<QAction*> top = Main().MainWindow()->menuBar()->actions();
  QStringList captions;
  // The letters are checked by a test of their own, so the captions are compared without their
  // marks.
  for (QAction* a : top) captions << forms::WithoutAccessKey(a->text());
  EXPECT_EQ(Main().Menu("mnuEradKfalat")->Caption(), QStringLiteral("ايرادات نقدية /  كفالات"));
  // The nine menus, then the list of open windows.
  EXPECT_EQ(captions, (QStringList{"بيانات أساسية", "الإيرادات", "الخزينة", "المخازن", "التعاملات البنكية", "المصروفات",
                                   "التعاملات اليومية", "التقارير", "المستخدمين", "النوافذ"}));
  EXPECT_FALSE(Main().Menu("mnuCurrencies")->Visible());
  EXPECT_FALSE(Main().Menu("mnuDepSpends")->Visible());
  EXPECT_TRUE(Main().Menu("mnuIncomeSafe")->Visible());
  EXPECT_TRUE(Main().Menu("mnuSepAcc")->IsSeparator());
  EXPECT_EQ(Main().Menu("mnuMoneyIncome")->Items().size(), 7u);
}

// Every title of the menu bar and every entry of a menu shows a letter of its caption that
// no other of its level has; Alt and a title's letter opens its menu, and in an open menu an
// entry's letter opens its submenu.
TEST_F(MenuTest, EveryEntryHasALetterOfItsOwnThatOpensIt) {
  // A std::function, because the check calls itself for each submenu and so needs a name it can
  // capture.
  std::function<void(const QList<QAction*>&, const QString&)> check = [&](const QList<QAction*>& level, const QString& where) {
    // Made new for each level: a letter may come back in a submenu, but not twice beside its own
    // neighbours.
    QString taken;
    for (QAction* a : level) {
      if (a->isSeparator()) continue;
      const QChar key = forms::AccessKeyOf(a->text());
      EXPECT_FALSE(key.isNull()) << where.toStdString() << " › " << a->text().toStdString();
      // An entry without a letter has failed on the line above already; the null test keeps it
      // from being reported a second time as a duplicate.
      EXPECT_FALSE(!key.isNull() && taken.contains(key)) << where.toStdString() << " › " << a->text().toStdString();
      taken += key;
      if (a->menu()) check(a->menu()->actions(), forms::WithoutAccessKey(a->text()));
    }
  };
  QMenuBar* bar = Main().MainWindow()->menuBar();
  check(bar->actions(), QStringLiteral("menu bar"));
  // The letter is carried by the action's text; Caption() must still answer the caption exactly as
  // the table holds it.
  for (const MenuEntry& e : MainMenuEntries()) {
    if (e.caption) {
      EXPECT_EQ(Main().Menu(QString::fromLatin1(e.name))->Caption(), QString::fromUtf8(e.caption)) << e.name;
    }
  }

  Main().Show();
  Main().MainWindow()->activateWindow();
  // Qt matches Alt shortcuts in the active window only, so the key must not be sent before the
  // window is active.
  ASSERT_TRUE(QTest::qWaitForWindowActive(Main().MainWindow()));
  // The letter's Unicode value serves as the key code, since Qt has no named key constants for
  // Arabic letters.
  const auto press = [](QWidget* w, QChar letter, Qt::KeyboardModifiers mods) {
    QTest::sendKeyEvent(QTest::Click, w, static_cast<Qt::Key>(letter.unicode()), QString(letter), mods);
    QCoreApplication::processEvents();
  };
  forms::MenuItem* reports = Main().Menu(QStringLiteral("mnuReports"));
  press(Main().MainWindow(), forms::AccessKeyOf(reports->action()->text()), Qt::AltModifier);
  ASSERT_TRUE(reports->menu()->isVisible()) << "Alt and the letter opened the reports menu";
  forms::MenuItem* finance = Main().Menu(QStringLiteral("mnuMoneyAdmin"));
  // Inside an open menu the bare letter is enough, and it is sent to the menu itself, not to the
  // main window.
  press(reports->menu(), forms::AccessKeyOf(finance->action()->text()), Qt::NoModifier);
  EXPECT_TRUE(finance->menu()->isVisible()) << "its letter opened the submenu";
  finance->menu()->close();
  reports->menu()->close();
}

TEST_F(MenuTest, ScreenCommandRefusedShowsTheEnterMessage) {
  LoginAs(2, "2", "3");
  // Only Log_IN changes between the two choices, so the same entry is refused and then opened by
  // the right to enter screen 21 alone.
  Rights(QStringLiteral("Log_IN=0"));
  Choose("mnuEradKfalat");
  EXPECT_EQ(answers->Last().text, kEnterRefused);
  EXPECT_EQ(StandIn(), nullptr);
  Rights(QStringLiteral("Log_IN=1"));
  Choose("mnuEradKfalat");
  EXPECT_NE(StandIn(), nullptr);
}

TEST_F(MenuTest, LevelRulesAskTheLevelNotTheRights) {
  struct Case {
    const char* entry;
    const char* window;
    std::vector<std::pair<const char*, bool>> levels;  // level, opens
  };
  // Level 3 is refused and levels 1 and 2 open. The login below is user 2 throughout, so the
  // exemption of user 1 cannot be what opens a window.
  const std::vector<Case> cases{
      {"mnuEditBookNo", "frmEditBookNo", {{"3", false}, {"2", true}, {"1", true}}},
      {"mnuMsrofatFollow", "frmMsrofatFollow", {{"3", false}, {"2", true}}},
      {"mnuRepBookNotLinked", "frmRepBooksNotLinked", {{"3", false}, {"1", true}}},
      {"mnuEda3atNolLinked", "frmRepEda3atNotLinked", {{"3", false}, {"2", true}}},
      {"mnuLinking", "frmRepLinking", {{"3", false}, {"2", true}, {"1", true}}},
  };
  for (const Case& c : cases) {
    UnregisterWindowsForTest();
    RegisterWindow<frmStandIn>(QString::fromLatin1(c.window));
    for (auto [level, opens] : c.levels) {
      forms::Form::UnloadAll();
      answers->Clear();
      LoginAs(2, "2", QString::fromLatin1(level));
      Choose(c.entry);
      EXPECT_EQ(StandIn() != nullptr, opens) << c.entry << " level " << level;
      if (!opens) {
        ASSERT_EQ(answers->Messages().size(), 1u);
        EXPECT_EQ(answers->Last().text, QStringLiteral("غير مصرح لك بدخول هذة الشاشة"));
        EXPECT_FALSE(answers->Last().rightToLeft());  // the one box that reads left to right
        EXPECT_FALSE(answers->Last().rightAligned());
      }
    }
  }
}

TEST_F(MenuTest, DeleteUserAndRightsEditorAreForUserOneOnly) {
  for (const char* entry : {"mnuDelUser", "MnuUserRoles"}) {
    answers->Clear();
    LoginAs(2, "1", "1");  // a general manager, but not user 1
    // With level 1 and the right to enter on every screen he has a row for, user 2 can be refused
    // only for not being user 1.
    exec(QStringLiteral("update tblJunkUsersScreens set Log_IN=1 where User_ID=2"));
    Choose(entry);
    ASSERT_EQ(answers->Messages().size(), 1u) << entry;
    EXPECT_EQ(answers->Last().text, QStringLiteral("عفوا غير مصرح لك بدخول هذة الشاشة"));
    EXPECT_TRUE(answers->Last().rightToLeft());
    LoginAs(1, "1", "1");
    Choose(entry);
  }
  // Clear() empties the messages but not this list, so it holds both rounds: each window once, for
  // user 1, and none from the refused tries of user 2.
  EXPECT_EQ(answers->ModalsShown(), (QStringList{"frmDelUser", "FrmUserRoles"}));
}

TEST_F(MenuTest, CommandsWithoutARightCheckOpenForAUserWithoutRights) {
  // No right to enter is left and the level is 3, so an entry that asked for either would be
  // refused here.
  exec(QStringLiteral("update tblJunkUsersScreens set Log_IN=0 where User_ID=2"));
  LoginAs(2, "2", "3");
  for (auto [entry, window] : std::vector<std::pair<const char*, const char*>>{
           {"mnuEtslatRecordingComming", "FrmEtslatRecordingComming"},
           {"mnuRepEtsalComming", "frmRepEtsalComming"},
           {"mnuRepEtsalatSending", "frmRepEtsalSending"},
           {"mnuKnoningMethodRep", "frmRepKnowningMethod"},
           {"mnuDonitaionAimedRep", "frmRepProducts"},
           {"mnufrmOhdaTswia", "frmRepTswiaOhda"},
           {"MnuRepOstazAccount", "frmRepOstazAccount"},
           {"munEsalatNotRecorded", "frmRepEsalatNotRecorded"}}) {
    UnregisterWindowsForTest();
    forms::Form::UnloadAll();
    RegisterWindow<frmStandIn>(QString::fromLatin1(window));
    Choose(entry);
    EXPECT_NE(StandIn(), nullptr) << entry;
  }
  // The messages are not cleared in the loop, so this one check covers all the entries.
  EXPECT_TRUE(answers->Empty());
}

TEST_F(MenuTest, AccountsGuideRunsTheReportOncePerCommandWhenAllowed) {
  QStringList reports;
  // The handler holds the local list by reference, so it has to be taken away before the test
  // ends, as the last line does.
  SetAccountsGuideReport([&](const QString& where) { reports << where; });
  LoginAs(2, "2", "3");
  Choose("MnuAccRep");
  EXPECT_TRUE(reports.isEmpty());
  EXPECT_EQ(answers->Last().text, kEnterRefused);
  EXPECT_FALSE(AccountsGuideRequested);
  exec(QStringLiteral("update tblJunkUsersScreens set Log_IN=1 where User_ID=2 and ScreenID=81"));
  Choose("MnuAccRep");
  // Chosen twice on purpose: each command gives one report, and the flag is down again afterwards,
  // so a request does not linger into the next command.
  Choose("MnuAccRep");
  EXPECT_EQ(reports, (QStringList{"Sec_level<5", "Sec_level<5"}));
  EXPECT_FALSE(AccountsGuideRequested);
  SetAccountsGuideReport({});
}

TEST_F(MenuTest, EntriesWithoutActionDoNothing) {
  LoginAs(2, "2", "3");
  // mnuIncomeSafe is a visible entry of the menu, yet choosing it brings neither a message nor a
  // modal window.
  for (const char* entry : {"mnuIncomeSafe", "mnuMoneyTransfer"}) Choose(entry);
  EXPECT_TRUE(answers->Empty());
  EXPECT_TRUE(answers->ModalsShown().isEmpty());
}

TEST_F(MenuTest, ExitClosesEveryWindowAndTheConnection) {
  LoginAs(1, "1", "1");
  Main().Show();
  // Opens a screen besides the main window, so that the exit has more than one window to close.
  Choose("mnuEradKfalat");
  Choose("MnuExit");
  EXPECT_TRUE(forms::Form::OpenForms().empty());
  EXPECT_EQ(Conn.State(), ado::adStateClosed);
}

// ------------------------------------------------------------------ the notice of changes

class NoticeTest : public CoreFixture {
 protected:
  // One start of the main window: its load runs the counter and maybe the notice.
  bool StartShowsNotice() {
    // The list of modals grows over the whole test, so only the difference belongs to this start.
    const auto before = answers->ModalsShown().size();
    mdiMain& m = forms::Form::Instance<mdiMain>();
    m.SetUserName(QStringLiteral("x"));
    const bool shown = answers->ModalsShown().size() > before;
    // Without this the next call would get the same window back, already loaded, and would not
    // count as a start.
    forms::Form::UnloadAll();
    QCoreApplication::processEvents();
    return shown;
  }
  QString Setting(const char* name) {
    // Section and key bear the same name, as in the SaveSetting calls below.
    return forms::GetSetting(QString::fromLatin1(name), QString::fromLatin1(name));
  }
};

TEST_F(NoticeTest, ShownAtTheFirstFourStartsAfterEachChange) {
  for (int start = 1; start <= 4; ++start) {
    EXPECT_TRUE(StartShowsNotice()) << start;
    EXPECT_EQ(Setting("RepeatNo"), QString::number(start));
  }
  EXPECT_EQ(Setting("ModName"), "7.06");
  // The name saved is still the table's 7.06 and the count has reached 4, so the fifth start
  // neither shows the notice nor counts on.
  EXPECT_FALSE(StartShowsNotice());
  EXPECT_EQ(Setting("RepeatNo"), "4");

  // A name other than the saved one starts the count again: it goes from 4 to 1, and the new name
  // is saved.
  exec(QStringLiteral("update tblLastModifications set mod_name=N'7.07'"));
  EXPECT_TRUE(StartShowsNotice());
  EXPECT_EQ(Setting("RepeatNo"), "1");
  EXPECT_EQ(Setting("ModName"), "7.07");
}

TEST_F(NoticeTest, EmptyOrNamelessChangeDoesNotResetTheCounter) {
  // The state four showings of 7.06 leave behind. Were a null name or an empty table taken for a
  // new change, the count would fall to 1 and the notice would show.
  forms::SaveSetting("RepeatNo", "RepeatNo", "4");
  forms::SaveSetting("ModName", "ModName", "7.06");
  exec(QStringLiteral("update tblLastModifications set mod_name=null"));
  EXPECT_FALSE(StartShowsNotice());
  exec(QStringLiteral("delete from tblLastModifications"));
  EXPECT_FALSE(StartShowsNotice());
  EXPECT_EQ(Setting("RepeatNo"), "4");
  // Below 4 the count simply goes on, from 2 to 3, even with no row to show.
  forms::SaveSetting("RepeatNo", "RepeatNo", "2");
  EXPECT_TRUE(StartShowsNotice());  // an empty table still shows the (empty) notice
  EXPECT_EQ(Setting("RepeatNo"), "3");
}

TEST_F(NoticeTest, NoticeShowsTheDetailsAndTheMenuLeavesTheCounterAlone) {
  // The count is used up, so loading the main window shows no notice and the only modal is the one
  // the menu opens.
  forms::SaveSetting("RepeatNo", "RepeatNo", "4");
  forms::SaveSetting("ModName", "ModName", "7.06");
  QString shownText;
  // The text is read while the notice is open, and pressing OK then lets it end. The cast relies
  // on the notice being the only modal window of this test.
  answers->OnModal([&](forms::Form& f) {
    shownText = static_cast<FrmLastModifications&>(f).txtLastModifications.Text();
    static_cast<FrmLastModifications&>(f).CmdOK.Press();
  });
  LoginAs(1, "1", "1");
  mdiMain& m = forms::Form::Instance<mdiMain>();
  m.Menu(QStringLiteral("mnuLastModifications"))->Choose();
  EXPECT_TRUE(shownText.startsWith(QStringLiteral("الإصدار 7.06")));
  EXPECT_EQ(Setting("RepeatNo"), "4");
}

}  // namespace
