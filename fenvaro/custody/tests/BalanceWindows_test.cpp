// The custody and donation balance windows: the account each looks at, every currency of the
// donations, the figures read again on every refresh, and the department fixed for a user
// without the right to change it.
#include "BalanceWindows.h"
#include "CustodyFixture.h"
#include "LoginState.h"
#include "ModUserPermsion.h"
#include "forms/Form.h"

using namespace fenvaro::custody;

namespace {

// Adds donation lines to the custody fixture, which supplies the database, the advances and the
// opening of windows used below.
class BalanceWindows : public fenvaro::custody::testing::CustodyTest {
 protected:
  // A journal line on the department's account under `parent`, in a currency.
  void journal(long dep, const char* parent, const QString& amount, int currency) {
    // The header goes first: the line below finds it as the highest Trans_Head_ID, the one just
    // inserted.
    exec(QStringLiteral("insert into tblTransHeaders (Trans_Code, Trans_Date, Trans_Type, MoneyType) "
                        "values ('3', '2026-01-02', 13, 0)"));
    // The account is found by its department and parent, so a department without such an account
    // gets no line and the statement still succeeds.
    exec(QStringLiteral("insert into tblTransDetailsMoney (Trans_Header_ID, Acc_ID, Acc_Type, Donation_Money, "
                        "Currency_Type_ID) select (select max(Trans_Head_ID) from tblTransHeaders), Acc_ID, 1, %1, %2 "
                        "from tblAccounts where RltedTblID='tblDepartment/%3' and Parent_ID='%4'")
             .arg(amount)
             .arg(currency)
             .arg(dep)
             .arg(QString::fromLatin1(parent)));
  }
};

TEST_F(BalanceWindows, EachWindowLooksAtItsOwnAccountOfTheDepartment) {
  // Department 1 gets a custody of 1500 and donations of 200 in currency 1 and 35.5 + 10 = 45.5 in
  // currency 2; department 2 has nothing yet.
  advance(1, QStringLiteral("1500"));
  journal(1, "41", QStringLiteral("200"), 1);
  journal(1, "41", QStringLiteral("35.5"), 2);
  journal(1, "41", QStringLiteral("10"), 2);
  auto& safe = open<FrmMoneySafe>();
  EXPECT_TRUE(safe.DCombHome.Enabled());
  EXPECT_TRUE(safe.DCombHome.BoundText().isEmpty()) << "a user who may change the department starts with none";
  EXPECT_TRUE(safe.TxtMoneySafe.Text().isEmpty());
  // Selecting a department is enough to show its figure; no button is pressed.
  safe.DCombHome.SetBoundText(QStringLiteral("1"));
  EXPECT_EQ(safe.TxtMoneySafe.Text(), QStringLiteral("1,500.00"));
  safe.DCombHome.SetBoundText(QStringLiteral("2"));
  EXPECT_TRUE(safe.TxtMoneySafe.Text().isEmpty()) << "a custody that never moved shows nothing";
  // Figures written elsewhere show on the next refresh.
  advance(2, QStringLiteral("70"));
  // Department 2 is still selected and its box was empty a moment ago, so the 70.00 can only come
  // from a new reading.
  safe.CmdUpdate.Click();
  EXPECT_EQ(safe.TxtMoneySafe.Text(), QStringLiteral("70.00"));

  auto& donations = open<FrmDonationMoneyDep>();
  donations.DCombHome.SetBoundText(QStringLiteral("1"));
  // Three journal lines give two currency rows, and the heading makes three.
  ASSERT_EQ(donations.Flex.Rows(), 3);
  QStringList shown;
  for (int r = 1; r < donations.Flex.Rows(); ++r)
    shown << donations.Flex.TextMatrix(r, QStringLiteral("Ser")) + u'|' +
                 donations.Flex.DisplayText(r, donations.Flex.ColIndex(QStringLiteral("Cur_ID"))) + u'|' +
                 donations.Flex.TextMatrix(r, QStringLiteral("Value"));
  // The lines of one currency are added up: 45.50 stands for 35.5 and 10. The currency is compared
  // by its displayed name, as the cell itself holds a key.
  EXPECT_EQ(shown, (QStringList{QStringLiteral("1|جنيه مصرى|200.00"), QStringLiteral("2|دولار أمريكى|45.50")}));
  donations.DCombHome.SetBoundText(QStringLiteral("2"));
  EXPECT_EQ(donations.Flex.Rows(), 2) << "no balance: one empty row";
  EXPECT_TRUE(donations.Flex.TextMatrix(1, QStringLiteral("Value")).isEmpty());
}

TEST_F(BalanceWindows, WithoutTheRightToChangeTheDepartmentOnlyTheOwnIsShown) {
  advance(2, QStringLiteral("300"));
  journal(2, "41", QStringLiteral("25"), 1);
  // User and department are set before the windows open, because the combo is already fixed and
  // filled when open returns.
  fenvaro::core::CurrentUserID = QStringLiteral("2");
  fenvaro::core::CurrentDepID = QStringLiteral("2");
  auto& safe = open<FrmMoneySafe>();
  EXPECT_FALSE(safe.DCombHome.Enabled());
  EXPECT_EQ(safe.DCombHome.BoundText(), QStringLiteral("2"));
  // The figure is there without any selection by the user, since the window chose the department
  // itself.
  EXPECT_EQ(safe.TxtMoneySafe.Text(), QStringLiteral("300.00"));
  auto& donations = open<FrmDonationMoneyDep>();
  EXPECT_FALSE(donations.DCombHome.Enabled());
  EXPECT_EQ(donations.Flex.TextMatrix(1, QStringLiteral("Value")), QStringLiteral("25.00"));
}

TEST_F(BalanceWindows, TheDispatchKnowsBothWindowsByTheirNumbers) {
  for (int screen : {26, 27}) {
    // The call does more than answer: it also shows the window, which the visibility checks after
    // the loop rely on.
    ASSERT_TRUE(fenvaro::core::CheckPermission(3, screen, false)) << screen;
  }
  EXPECT_TRUE(forms::Form::Instance<FrmMoneySafe>().IsVisible());
  EXPECT_TRUE(forms::Form::Instance<FrmDonationMoneyDep>().IsVisible());
}

}  // namespace
