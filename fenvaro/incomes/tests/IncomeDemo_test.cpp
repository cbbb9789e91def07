// The demo database holds an income of each kind, and the menu opens each income screen by
// its number onto them.
#include "FrmBankIncome.h"
#include "FrmOtherIncome.h"
#include "IncomeWindows.h"
#include "IncomesFixture.h"
#include "LoginState.h"
#include "ModDataBase.h"
#include "ModUserPermsion.h"
#include "frmMoneyGathering.h"
#include "frmMoneyLicense.h"

namespace {

using namespace fenvaro::incomes;

// Runs on the demo data in place of the rows of IncomesTest, whose addDocument and helpers it
// still inherits.
class IncomeDemo : public IncomesTest {
 protected:
  void SetUp() override {
    // The call goes past IncomesTest::SetUp on purpose: that one would prepare another database
    // and add its own rows, and the counts below hold for the demo data alone.
    DatabaseTest::SetUp();
    // Settings of the test's own: tests running side by side share none.
    ASSERT_TRUE(startProgramDemoDatabase(QStringLiteral("demo.db")));
    fenvaro::core::CurrentUserID = QStringLiteral("1");
    fenvaro::core::CurrentDepID = QStringLiteral("0");
    RegisterIncomeWindows();
  }
};

// Each window is found by its type after being opened by its number, which ties the number to the
// right screen. The income screens are then taken off their new receipt and moved to the first
// stored one.
TEST_F(IncomeDemo, TheMenuOpensEachIncomeScreenByItsNumberOntoTheDemoIncomes) {
  for (int kind = 1; kind <= 4; ++kind)
    EXPECT_EQ(count(QStringLiteral("tblTransHeaders where Trans_Type=%1").arg(kind)), 1) << kind;
  EXPECT_EQ(count(QStringLiteral("tblMoneyLicense")), 1);

  fenvaro::core::OpenScreen(16);
  auto* license = forms::Form::Find<frmMoneyLicense>();
  ASSERT_NE(license, nullptr);
  // The licence screen shows the stored licence as soon as it opens, without a move to the first
  // record.
  EXPECT_EQ(license->txtLicenseCode.Text(), QStringLiteral("15"));

  fenvaro::core::OpenScreen(22);
  auto* bank = forms::Form::Find<FrmBankIncome>();
  ASSERT_NE(bank, nullptr);
  bank->CmdUndo_Click();
  bank->CmdFrist_Click();
  EXPECT_EQ(bank->FlexGrid.Rows(), 3);
  EXPECT_EQ(bank->DCBankAccount.Text(), QStringLiteral("5566778"));

  fenvaro::core::OpenScreen(23);
  auto* gathering = forms::Form::Find<frmMoneyGathering>();
  ASSERT_NE(gathering, nullptr);
  gathering->CmdUndo_Click();
  gathering->CmdFrist_Click();
  EXPECT_EQ(gathering->DCombLicenseCode.Text(), QStringLiteral("15"));
  EXPECT_EQ(gathering->txtDonatorCode.Text(), QStringLiteral("1002"));

  fenvaro::core::OpenScreen(24);
  auto* other = forms::Form::Find<FrmOtherIncome>();
  ASSERT_NE(other, nullptr);
  // Read before the undo: this is the number proposed for a new income, one after the single one
  // in the demo.
  EXPECT_EQ(other->TxtCode.Text(), QStringLiteral("2"));
  other->CmdUndo_Click();
  other->CmdFrist_Click();
  EXPECT_EQ(other->DCombDonatorName.Text(), QStringLiteral("شركة الامل للتجارة"));
  // Checked last, so that a message from any of the four screens would be noticed.
  EXPECT_TRUE(answers->Empty());
}

}  // namespace
