// The organisation's screens from the menu and through the rights check: each opens by its
// screen number, a refused right shows the check's message and changes nothing.
#include <ado/ado.h>

#include "LoginState.h"
#include "MasterDataFixture.h"
#include "MasterDataWindows.h"
#include "ModUserPermsion.h"
#include "Permissions.h"
#include "forms/Menu.h"
#include "frmAddDept.h"
#include "frmDeptEmployees.h"
#include "frmDonations.h"
#include "frmMasroofType.h"
#include "mdiMain.h"

namespace {

using namespace fenvaro::masterdata;
namespace core = fenvaro::core;

class Dispatch : public MasterDataTest {
 protected:
  // The register of windows is emptied before this module's are added, so a menu entry can open
  // only what RegisterMasterDataWindows provides.
  void SetUp() override {
    MasterDataTest::SetUp();
    core::UnregisterWindowsForTest();
    RegisterMasterDataWindows();
  }
  // The base closes down first and the register is emptied last, so nothing registered here is
  // left for the next test.
  void TearDown() override {
    MasterDataTest::TearDown();
    core::UnregisterWindowsForTest();
  }
  // The assertion ends only this helper, not the test that called it, so the callers check for the
  // opened form themselves.
  void choose(const char* entry) {
    auto& main = forms::Form::Instance<core::mdiMain>();
    forms::MenuItem* item = main.Menu(QString::fromLatin1(entry));
    ASSERT_NE(item, nullptr) << entry;
    item->Click();
  }
  // A home user who may enter the given screens and do nothing else there.
  void loginWithEnterOnly(std::initializer_list<int> screens) {
    exec(QStringLiteral("insert into tblUsers (User_ID, User_Name, User_Password, Sec_Level) values (2, N'موظف', '1', 3)"));
    for (int s : screens)
      exec(QStringLiteral("insert into tblJunkUsersScreens (User_ID, ScreenID, Log_IN, NewRec, EditRec, DeleteRec, PrintRec, "
                          "FindRec, Auth_Dep) values (2, %1, 1, 0, 0, 0, 0, 0, 0)")
               .arg(s));
    // Switching the id is the whole login here; the rights rows above belong to user 2 and hold 1
    // for Log_IN and 0 for the rest.
    core::CurrentUserID = QStringLiteral("2");
  }
};

TEST_F(Dispatch, TheMenuOpensEachOrganisationScreen) {
  struct Case {
    const char* entry;
    // Find is a template on the form's class, so each case wraps its own call. It runs after the
    // menu click, when the form should exist.
    std::function<forms::Form*()> find;
  } const cases[] = {
      {"mnuDept", [] { return forms::Form::Find<frmAddDept>(); }},
      {"mnuDeptEmployees", [] { return forms::Form::Find<frmDeptEmployees>(); }},
      {"mnuDonations", [] { return forms::Form::Find<frmDonations>(); }},
      {"mnuMasroofType", [] { return forms::Form::Find<frmMasroofType>(); }},
  };
  for (const Case& c : cases) {
    choose(c.entry);
    forms::Form* f = c.find();
    ASSERT_NE(f, nullptr) << c.entry;
    EXPECT_TRUE(f->IsLoaded()) << c.entry;
  }
  EXPECT_EQ(forms::Form::Find<frmAddDept>()->Caption(), QStringLiteral("تسجيل الإدارات والدور ..."));
}

TEST_F(Dispatch, ARefusedRightShowsItsMessageAndLeavesTheScreenBrowsing) {
  // Screen 20 is the number in the expense types' settings; 3 is the one needed to enter the
  // departments screen.
  loginWithEnterOnly({3, 20});
  choose("mnuDept");
  auto* f = forms::Form::Find<frmAddDept>();
  ASSERT_NE(f, nullptr);
  answers->Clear();
  f->cmdNew.Press();
  ASSERT_EQ(answers->Messages().size(), 1u);
  EXPECT_EQ(answers->Last().text, core::PermissionDeniedMessage(core::PermissionKind::NewRec));
  // "R" is the flag of a screen that is browsing: the refused press must not have started a new
  // record.
  EXPECT_EQ(f->TxtModFlag.Text(), QStringLiteral("R"));
  answers->Clear();
  f->CmdDelete.Press();
  EXPECT_EQ(answers->Last().text, core::PermissionDeniedMessage(core::PermissionKind::DeleteRec));
  // The fixture's one department is still there and no other was added.
  EXPECT_EQ(count(QStringLiteral("tblDepartment")), 1);

  // The expense types start a new record as they open: the refusal shows at once.
  answers->Clear();
  // No button is pressed this time. The screen's settings ask for a new record on opening, so the
  // NewRec right is tested while it loads.
  choose("mnuMasroofType");
  ASSERT_FALSE(answers->Empty());
  EXPECT_EQ(answers->Last().text, core::PermissionDeniedMessage(core::PermissionKind::NewRec));
  // The refusal concerns the new record only: the form stays open and falls back to browsing.
  ASSERT_NE(forms::Form::Find<frmMasroofType>(), nullptr);
  EXPECT_EQ(forms::Form::Find<frmMasroofType>()->TxtModFlag.Text(), QStringLiteral("R"));
}

TEST_F(Dispatch, TheEmployeesDepartmentButtonOpensTheDepartmentsScreen) {
  choose("mnuDeptEmployees");
  auto* e = forms::Form::Find<frmDeptEmployees>();
  ASSERT_NE(e, nullptr);
  e->cmdNew.Press();
  e->cmdDeptName.Press();
  // The departments entry of the menu is not chosen in this test, so a form found here was opened
  // by the button.
  EXPECT_NE(forms::Form::Find<frmAddDept>(), nullptr);
}

}  // namespace
