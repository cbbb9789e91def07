// Other incomes: the checks in order, the decision numbers (proposed after the largest,
// unique across departments and years), the document written through the view, and the
// department user's own documents.
#include "FrmOtherIncome.h"
#include "IncomesFixture.h"
#include "LoginState.h"

using fenvaro::incomes::FrmOtherIncome;

namespace {

const QString kSavedOtherIncome = QStringLiteral("لقد تمت عملية الحفظ بنجاح");

// Adds only fill() to the shared fixture, so the tests here differ in what they type and press,
// not in how a valid income is built.
class OtherIncome : public IncomesTest {
 protected:
  // Returns the screen holding a complete new income that is not yet saved; the caller presses
  // save. New is pressed only when the screen did not open in state N.
  FrmOtherIncome& fill(const QString& amount = QStringLiteral("1500")) {
    auto& f = open<FrmOtherIncome>();
    if (f.TxtModFlag.Text() != QLatin1String("N")) f.cmdNew_Click();
    f.DCDepName.SetBoundText(QStringLiteral("1"));
    f.DCombDonatorName.SetBoundText(QStringLiteral("3"));
    f.DCDepEmp.SetBoundText(QStringLiteral("2"));
    f.txtMoneyAmount.SetText(amount);
    return f;
  }
};

// The largest number is taken by value: 7 and 12 give 13, where a comparison as text would put "7"
// above "12" and propose 8. The 40 belongs to kind 1 and does not count.
TEST_F(OtherIncome, TheNextNumberFollowsTheLargestAndIgnoresEmptyNumbers) {
  {
    auto& f = open<FrmOtherIncome>();
    EXPECT_EQ(f.TxtModFlag.Text(), QStringLiteral("N"));
    EXPECT_EQ(f.TxtCode.Text(), QStringLiteral("1"));
    // The first screen worked out its number before the documents below exist, so it is closed and
    // the next open has to propose afresh.
    f.Unload();
  }
  addDocument(3, QStringLiteral("7"), 1);
  addDocument(3, QStringLiteral("12"), 3, QStringLiteral("2024-01-05"));
  addDocument(3, QString(), 1);
  addDocument(1, QStringLiteral("40"), 1);  // another kind
  auto& f = open<FrmOtherIncome>();
  EXPECT_EQ(f.TxtCode.Text(), QStringLiteral("13"));
}

TEST_F(OtherIncome, TheChecksComeInOrderAndADecisionNumberIsUsedOnce) {
  addDocument(3, QStringLiteral("7"), 3, QStringLiteral("2023-03-03"));
  auto& f = open<FrmOtherIncome>();
  // The steps build on each other: the screen keeps what earlier steps entered, and each step
  // cures only the complaint just heard, so the next message must come from the next check in
  // order.
  struct Step {
    std::function<void()> fill;
    QString message;
  } steps[] = {
      {[] {}, QStringLiteral("عفوا يرجى إدخال أسم ألادارة")},
      {[&] { f.DCDepName.SetBoundText(QStringLiteral("1")); }, QStringLiteral("عفوا يرجى إدخال أسم العميل")},
      {[&] { f.DCombDonatorName.SetBoundText(QStringLiteral("3")); }, QStringLiteral("عفوا يرجى إدخال قيمة الايراد")},
      {[&] { f.txtMoneyAmount.SetText(QStringLiteral("1.2.3")); }, QStringLiteral("عفوا يرجى إدخال قيمة الايراد")},
      // Another department, another year: 007 is the decision 7 all the same.
      {[&] {
         f.txtMoneyAmount.SetText(QStringLiteral("1500"));
         f.TxtCode.SetText(QStringLiteral("007"));
       },
       QStringLiteral("عفوا لقد سبق تسجيل هذا الكود من قبل")},
  };
  for (const Step& s : steps) {
    s.fill();
    f.cmdSave_Click();
    EXPECT_EQ(lastText(), s.message);
    // A refused save must leave the screen in state N, or the next step would no longer be saving
    // a new document.
    EXPECT_EQ(f.TxtModFlag.Text(), QStringLiteral("N"));
  }
  // The one document is the seeded 7; five refused saves added nothing.
  EXPECT_EQ(count(QStringLiteral("tblTransHeaders where Trans_Type=3")), 1);
}

TEST_F(OtherIncome, ASavedIncomeIsOneDocumentWithItsLinesAndKeepsItsNumberOnEdit) {
  auto& f = fill();
  EXPECT_EQ(f.txtNumToAlpha.Text().endsWith(QStringLiteral(" جنيه مصرى ")), true);
  // The line above would also pass with the currency alone, so this one requires words for the
  // amount before it.
  EXPECT_FALSE(f.txtNumToAlpha.Text().trimmed() == QStringLiteral("جنيه مصرى"));
  f.TxtNotes.SetText(QStringLiteral("إيجار قاعة"));
  f.cmdSave_Click();
  ASSERT_EQ(lastText(), kSavedOtherIncome);
  EXPECT_EQ(f.TxtModFlag.Text(), QStringLiteral("R"));
  // No other income of kind 3 exists in this test, so the query can only give the key of the
  // document just saved.
  const long key = scalar(QStringLiteral("select Trans_Head_ID from tblTransHeaders where Trans_Type=3")).toString().toLong();
  EXPECT_EQ(f.TxtID.Text().toLong(), key);
  // The single arg(key) fills all three %1, so the header, the money line and the destination line
  // must carry the same key. The manager is null because fill() never chooses one.
  EXPECT_EQ(count(QStringLiteral("VWTransactions where Trans_Head_ID=%1 and Trans_Code='1' and Dest_ID=1 and Person_ID=3 and "
                                 "Donation_Money=1500 and Dest_Employee_ID=2 and Dest_Manager_ID is null and MoneyType=0 and "
                                 "Trans_Header_ID_Money=%1 and Trans_Header_ID_Dest=%1 and Notes_Money=N'إيجار قاعة'")
                      .arg(key)),
            1);
  f.CmdEdit_Click();
  // The amount is typed with a thousands separator and must be stored as 2000.
  f.txtMoneyAmount.SetText(QStringLiteral("2,000"));
  f.cmdSave_Click();
  EXPECT_EQ(lastText(), kSavedOtherIncome);
  EXPECT_EQ(count(QStringLiteral("tblTransDetailsMoney where Trans_Header_ID=%1 and Donation_Money=2000").arg(key)), 1);
  // Counted without a key: an edit that added new lines beside the old ones would give 2 here.
  EXPECT_EQ(count(QStringLiteral("tblTransDetailsMoney")), 1);
  EXPECT_EQ(count(QStringLiteral("tblDetailsDest")), 1);

  // The answer has to be ready before the click, because the delete asks its question while the
  // click is still running.
  answers->Answer(forms::vbYes);
  f.CmdDelete_Click();
  EXPECT_EQ(lastText(), QStringLiteral("لقد تم حذف هذا السجل"));
  EXPECT_EQ(count(QStringLiteral("tblTransHeaders")), 0);
  EXPECT_EQ(count(QStringLiteral("tblTransDetailsMoney")), 0);
  EXPECT_TRUE(f.TxtCode.Text().isEmpty());
}

TEST_F(OtherIncome, ADepartmentUserWorksOnHisDepartmentsIncomesOnly) {
  addDocument(3, QStringLiteral("5"), 1);
  // Set before the screen opens, since the department is expected to be chosen and locked already
  // on opening. fill() is not used here because it would choose department 1.
  fenvaro::core::CurrentDepID = QStringLiteral("3");
  auto& f = open<FrmOtherIncome>();
  EXPECT_EQ(f.DCDepName.BoundText(), QStringLiteral("3"));
  EXPECT_FALSE(f.DCDepName.Enabled());
  EXPECT_EQ(f.TxtDepCode.Text(), QStringLiteral("3"));
  f.DCombDonatorName.SetBoundText(QStringLiteral("3"));
  f.txtMoneyAmount.SetText(QStringLiteral("300"));
  f.cmdSave_Click();
  ASSERT_EQ(lastText(), kSavedOtherIncome);
  f.CmdFrist_Click();
  // The new income got 6 because numbering runs on from the other department's 5, yet the first
  // document this user can reach is his own 6.
  EXPECT_EQ(f.TxtCode.Text(), QStringLiteral("6"));
  f.CmdNext_Click();
  EXPECT_EQ(f.TxtCode.Text(), QStringLiteral("6"));  // the other department's income is not his
}

TEST_F(OtherIncome, CodesChooseTheDepartmentAndTheClient) {
  auto& f = open<FrmOtherIncome>();
  f.TxtDepCode.SetText(QStringLiteral("3"));
  f.TxtDepCode_KeyUp();
  EXPECT_EQ(f.DCDepName.BoundText(), QStringLiteral("3"));
  // A code that matches no administration empties the chosen department but leaves the typed code
  // standing.
  f.TxtDepCode.SetText(QStringLiteral("2"));  // a home is no administration
  f.TxtDepCode_KeyUp();
  EXPECT_TRUE(f.DCDepName.Text().isEmpty());
  EXPECT_EQ(f.TxtDepCode.Text(), QStringLiteral("2"));
  f.txtDonatorCode.SetText(QStringLiteral("21"));
  f.txtDonatorCode_KeyUp();
  EXPECT_EQ(f.DCombDonatorName.BoundText(), QStringLiteral("3"));
  // Now the other direction, from client to code. The box is emptied first so that choosing 3
  // again is a real change.
  f.DCombDonatorName.SetBoundText(QString());
  f.DCombDonatorName.SetBoundText(QStringLiteral("3"));
  EXPECT_EQ(f.txtDonatorCode.Text(), QStringLiteral("21"));
}

}  // namespace
