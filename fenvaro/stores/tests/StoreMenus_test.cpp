// The in-kind and store windows opened from the main window's menu by the demo's users as the
// login leaves them: the administrator at the main administration and at a home, and a home's own user,
// first with the demo's rights and then with the right to enter alone.
#include <gtest/gtest.h>

#include <functional>

#include "CoreFixture.h"
#include "FrmTwreedOrder.h"
#include "InKindWindows.h"
#include "LoginState.h"
#include "StockWindows.h"
#include "StoresWindows.h"
#include "SupplyWindows.h"
#include "forms/Menu.h"
#include "frmAddToStore.h"
#include "frmSpendPermission.h"
#include "frmStuffIncome.h"
#include "frmcheckItems.h"
#include "mdiMain.h"

namespace {

using namespace fenvaro;

const QString kEnterRefused = QStringLiteral("عفوا غير مصرح لك بدخول هذه الشاشة");
const QString kAddRefused = QStringLiteral("عفوا غير مصرح لك بإضافة سجل جديد");

// A window as the test looks at it once its menu command ran: whether it is open, its state
// letter ("" for a window of no state) and whether its home list is fixed to the user's home.
struct Opened {
  bool open = false;
  QString state;
  bool homeFixed = false;
};

template <class F>
Opened Look(const std::function<forms::DataCombo*(F&)>& home = {}) {
  F* f = forms::Form::Find<F>();
  if (!f || !f->IsLoaded()) return {};
  Opened o;
  o.open = true;
  if constexpr (std::is_base_of_v<dataentry::DataEntryScreen, F>) o.state = f->TxtModFlag.Text();
  if (home) {
    forms::DataCombo* c = home(*f);
    o.homeFixed = !c->Enabled() && c->BoundText() == core::CurrentDepID;
  }
  return o;
}

struct Screen {
  const char* entry;
  std::function<Opened()> look;
};

const std::vector<Screen>& Screens() {
  static const std::vector<Screen> screens = {
      {"mnuRecieveDoc", [] { return Look<inkind::frmStuffIncome>([](auto& f) { return &f.DCombHome; }); }},
      {"mnuAddToStore", [] { return Look<stores::frmAddToStore>(); }},
      {"mnuStoreSpendPermission", [] { return Look<stores::frmSpendPermission>([](auto& f) { return &f.DCombHome; }); }},
      {"mnuNotAddedItems", [] { return Look<stores::FrmItemsNotAdded>([](auto& f) { return &f.DCombHome; }); }},
      {"mnuStoreItems", [] { return Look<stores::FrmStoreItems>([](auto& f) { return &f.DCombHome; }); }},
      {"mnufrmcheckItems", [] { return Look<inkind::frmcheckItems>(); }},
      {"mnuTwareed", [] { return Look<stores::FrmTwreedOrder>(); }},
  };
  return screens;
}

class StoreMenus : public core::testing::CoreFixture {
 protected:
  void SetUp() override {
    CoreFixture::SetUp();
    inkind::RegisterInKindWindows();
    stores::RegisterStoresWindows();
    stores::RegisterSupplyWindows();
  }
  // Works as the demo's user would after choosing that home in the login dialog: his own
  // home (none for user 1, who works for every home), his employee and his level.
  void logIn(int home, int user) {
    const QString row = QStringLiteral(" from tblUsers where User_ID=%1").arg(user);
    core::CurrentUserID = QString::number(user);
    core::CurrentDepID = QString::number(scalar(QStringLiteral("select coalesce(Dep_ID, 0)") + row).toLongLong());
    core::CurrentEmpID = text(QStringLiteral("select EmpID") + row);
    core::CurrentSecLevel = text(QStringLiteral("select Sec_Level") + row);
    core::CurrentDepName = text(QStringLiteral("select Dep_Name from tblDepartment where Dep_ID=%1").arg(home));
  }
  // Runs the menu command and answers what it opened and the messages it showed.
  Opened choose(const Screen& s, QStringList& messages) {
    forms::MenuItem* item = forms::Form::Instance<core::mdiMain>().Menu(QString::fromLatin1(s.entry));
    EXPECT_NE(item, nullptr) << s.entry;
    if (!item) return {};
    answers->Clear();
    item->Click();
    messages = answers->Texts();
    return s.look();
  }
};

TEST_F(StoreMenus, TheAdministratorOpensEveryScreenAtTheAdministrationAndAtAHome) {
  for (int home : {1, 2}) {
    logIn(home, 1);
    EXPECT_EQ(core::CurrentDepID, QStringLiteral("0")) << "user 1 works for every home";
    for (const Screen& s : Screens()) {
      QStringList messages;
      const Opened o = choose(s, messages);
      EXPECT_TRUE(o.open) << s.entry << " at " << home;
      EXPECT_TRUE(messages.isEmpty()) << s.entry << " at " << home << ": " << messages.join(u'|').toStdString();
      EXPECT_FALSE(o.homeFixed) << s.entry << " at " << home;
    }
    forms::Form::UnloadAll();
  }
  // A new document at once where the screen prepares one for a user who may add.
  logIn(1, 1);
  QStringList messages;
  for (const char* entry : {"mnuRecieveDoc", "mnuAddToStore", "mnuStoreSpendPermission", "mnufrmcheckItems", "mnuTwareed"}) {
    const auto s = std::find_if(Screens().begin(), Screens().end(), [&](const Screen& x) { return QLatin1String(x.entry) == QLatin1String(entry); });
    EXPECT_EQ(choose(*s, messages).state, QStringLiteral("N")) << entry;
  }
}

TEST_F(StoreMenus, AHomesUserEntersOnlyWhereHisRightsLetHimAndSeesHisHomeAlone) {
  logIn(2, 2);
  ASSERT_EQ(core::CurrentDepID, QStringLiteral("2"));
  for (const Screen& s : Screens()) {
    QStringList messages;
    const Opened o = choose(s, messages);
    EXPECT_FALSE(o.open) << s.entry;
    EXPECT_EQ(messages, QStringList{kEnterRefused}) << s.entry;
  }

  // Given the right to enter alone: each screen opens browsing, the store screens and the
  // receipt on his home; the supply order tells him at once he may not add.
  exec(QStringLiteral("update tblJunkUsersScreens set Log_IN=1 where User_ID=2 and ScreenID in (25, 28, 29, 30, 31, 32, 42)"));
  struct Expected {
    QString state;
    bool homeFixed;
    QStringList messages;
  };
  const std::map<std::string, Expected> expected = {
      {"mnuRecieveDoc", {QStringLiteral("R"), true, {}}},
      {"mnuAddToStore", {QStringLiteral("R"), false, {}}},
      {"mnuStoreSpendPermission", {QStringLiteral("R"), true, {}}},
      {"mnuNotAddedItems", {QString(), true, {}}},
      {"mnuStoreItems", {QString(), true, {}}},
      {"mnufrmcheckItems", {QStringLiteral("R"), false, {}}},
      {"mnuTwareed", {QStringLiteral("R"), false, {kAddRefused}}},
  };
  for (const Screen& s : Screens()) {
    QStringList messages;
    const Opened o = choose(s, messages);
    const Expected& e = expected.at(s.entry);
    EXPECT_TRUE(o.open) << s.entry;
    EXPECT_EQ(o.state, e.state) << s.entry;
    EXPECT_EQ(o.homeFixed, e.homeFixed) << s.entry;
    EXPECT_EQ(messages, e.messages) << s.entry;
  }
}

}  // namespace
