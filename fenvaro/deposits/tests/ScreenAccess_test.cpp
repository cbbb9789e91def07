// The custody, spending, deposit and conversion windows as the demo's users open them: the
// administrator signed in at the administration, the administrator signed in at a home, and
// a home's own user (level 3, with the rights of the home's spending and cheques only). Each
// window opens from its menu command (the balance windows, which no menu names, through the
// dispatch by their numbers) or is refused with the message its command gives.
#include <functional>
#include <set>

#include "BalanceWindows.h"
#include "CustodyWindows.h"
#include "DepositWindows.h"
#include "FrmMoneyExchange.h"
#include "FrmPermisionSafeSpendDep.h"
#include "FrmPermisionSafeSpendHome.h"
#include "HomeCustodyWindows.h"
#include "LoginState.h"
#include "ModUserPermsion.h"
#include "TestDatabase.h"
#include "forms/Form.h"
#include "forms/Menu.h"
#include "frmDarDebits.h"
#include "frmDeposits.h"
#include "frmMsrofatFollow.h"
#include "mdiMain.h"

namespace {

using namespace fenvaro;

const QString kNoEntry = QStringLiteral("عفوا غير مصرح لك بدخول هذه الشاشة");
const QString kLevelRefused = QStringLiteral("غير مصرح لك بدخول هذة الشاشة");

class ScreenAccess : public fenvaro::testing::DatabaseTest {
 protected:
  void SetUp() override {
    DatabaseTest::SetUp();
    ASSERT_TRUE(startProgramDemoDatabase(QStringLiteral("access.db")));
    core::UnregisterWindowsForTest();
    custody::RegisterCustodyWindows();
    custody::RegisterHomeCustodyWindows();
    deposits::RegisterDepositWindows();
  }
  void TearDown() override {
    core::UnregisterWindowsForTest();
    core::CurrentDepID = QStringLiteral("0");
    DatabaseTest::TearDown();
  }
  // The login state the login dialog leaves for a user signed in under a department.
  void signIn(long user, long department) {
    core::CurrentUserID = QString::number(user);
    core::CurrentEmpID = text(QStringLiteral("select coalesce(EmpID, 0) from tblUsers where User_ID=%1").arg(user));
    core::CurrentDepID = text(QStringLiteral("select coalesce(Dep_ID, 0) from tblUsers where User_ID=%1").arg(user));
    core::CurrentSecLevel = text(QStringLiteral("select Sec_Level from tblUsers where User_ID=%1").arg(user));
    core::CurrentDepName = text(QStringLiteral("select Dep_Name from tblDepartment where Dep_ID=%1").arg(department));
    core::CurrentDepAccMsrofID = text(QStringLiteral("select AccMsrof_ID from tblDepartment where Dep_ID=%1").arg(department));
  }
};

struct Way {
  const char* what;
  const char* menuEntry;  // nullptr: opened through the dispatch by its number
  int screen;
  std::function<forms::Form*()> find;
  QString refusal;  // the message a refused user is shown
};

TEST_F(ScreenAccess, EachUserOpensTheWindowsHisRightsAllowAndIsToldOfTheOthers) {
  const Way ways[] = {
      {"custody balance (26)", nullptr, 26, [] { return forms::Form::Find<custody::FrmMoneySafe>(); }, kNoEntry},
      {"donations balance (27)", nullptr, 27, [] { return forms::Form::Find<custody::FrmDonationMoneyDep>(); }, kNoEntry},
      {"deposits (35)", "mnuDepositsInfo", 35, [] { return forms::Form::Find<deposits::frmDeposits>(); }, kNoEntry},
      {"conversions (36)", "mnuMoneyExchange", 36, [] { return forms::Form::Find<deposits::FrmMoneyExchange>(); }, kNoEntry},
      {"home spending (40)", "mnuHomeSpends", 40, [] { return forms::Form::Find<custody::FrmPermisionSafeSpendHome>(); }, kNoEntry},
      {"department spending (41)", "mnuDepSpends", 41, [] { return forms::Form::Find<custody::FrmPermisionSafeSpendDep>(); }, kNoEntry},
      {"home cheques (46)", "mnuLoanSafe", 46, [] { return forms::Form::Find<custody::frmDarDebits>(); }, kNoEntry},
      {"follow-up", "mnuMsrofatFollow", 0, [] { return forms::Form::Find<custody::frmMsrofatFollow>(); }, kLevelRefused},
  };
  const struct {
    const char* who;
    long user, department;
    std::set<int> opens;  // screens opened; 0 the follow-up
  } users[] = {
      {"the administrator at the administration", 1, 1, {26, 27, 35, 36, 40, 41, 46, 0}},
      {"the administrator at a home", 1, 2, {26, 27, 35, 36, 40, 41, 46, 0}},
      {"the home's own user", 2, 2, {40, 46}},
  };
  for (const auto& u : users) {
    signIn(u.user, u.department);
    auto& main = forms::Form::Instance<core::mdiMain>();
    for (const Way& w : ways) {
      SCOPED_TRACE(std::string(u.who) + ": " + w.what);
      answers->Clear();
      if (w.menuEntry) {
        forms::MenuItem* item = main.Menu(QString::fromLatin1(w.menuEntry));
        ASSERT_NE(item, nullptr);
        item->Click();
      } else {
        core::CheckPermission(3, w.screen, false);
      }
      forms::Form* shown = w.find();
      if (u.opens.count(w.screen)) {
        ASSERT_NE(shown, nullptr);
        EXPECT_TRUE(shown->IsLoaded());
        for (const auto& m : answers->Messages()) EXPECT_NE(m.text, w.refusal);
        shown->Unload();
      } else {
        EXPECT_TRUE(shown == nullptr || !shown->IsLoaded());
        EXPECT_EQ(lastText(), w.refusal);
      }
    }
    forms::Form::UnloadAll();
  }
}

// The home's own user works for his home alone: the spending and cheque windows hold his
// home and offer no other.
TEST_F(ScreenAccess, TheHomesUserFindsHisHomeChosen) {
  signIn(2, 2);
  auto& main = forms::Form::Instance<core::mdiMain>();
  main.Menu(QStringLiteral("mnuHomeSpends"))->Click();
  auto* spending = forms::Form::Find<custody::FrmPermisionSafeSpendHome>();
  ASSERT_NE(spending, nullptr);
  EXPECT_EQ(spending->DCombHome.BoundText(), QStringLiteral("2"));
  main.Menu(QStringLiteral("mnuLoanSafe"))->Click();
  auto* cheques = forms::Form::Find<custody::frmDarDebits>();
  ASSERT_NE(cheques, nullptr);
  EXPECT_EQ(cheques->DCombHome.BoundText(), QStringLiteral("2"));
}

}  // namespace
