// The bank income voucher: the header's checks in order, the checks of each line, what a
// saved voucher stores and shows again, and a failed write that leaves no keys behind.
#include "FrmBankIncome.h"
#include "frmMoneyGathering.h"
#include "IncomesFixture.h"

using fenvaro::incomes::FrmBankIncome;

namespace {

const QString kSavedBankIncome = QStringLiteral("لقد تمت عملية الحفظ بنجاح");
const QString kIncomplete = QStringLiteral("عفوا يرجى إدخال البيانات الناقصة");
const QString kCodeUsed = QStringLiteral("عفوا كود ايصال الحافظة المدخل مسجل من قبل");

// One grid line as the user would type it. All the fields are text, so a test can also enter a
// malformed date or amount.
struct Line {
  QString date, kind, code, value, currency, donor;
};

// Helpers that fill a voucher through the screen's own controls and handlers, so that each test
// goes through the same code as a user's entry.
class BankIncome : public IncomesTest {
 protected:
  FrmBankIncome& newVoucher(const QString& code) {
    auto& f = open<FrmBankIncome>();
    // A screen that opens already in the new state is left alone; in any other state the New
    // button is pressed first.
    if (f.TxtModFlag.Text() != QLatin1String("N")) f.cmdNew_Click();
    f.TxtCode.SetText(code);
    f.DTDate.SetValue(QDate(2026, 6, 1));
    return f;
  }
  // Goes from bank to branch to account, the order in which each choice narrows the next list.
  static void chooseAccount(FrmBankIncome& f, const QString& bank, const QString& branch, const QString& account) {
    f.DCBankName.SetBoundText(bank);
    f.DCombBankBranch.SetBoundText(branch);
    f.DCBankAccount.SetBoundText(account);
  }
  // Replaces all the lines of the voucher. Row 0 holds the headings, so cutting the grid to one
  // row empties it and the first line lands in row 1.
  static void setLines(FrmBankIncome& f, std::initializer_list<Line> lines) {
    f.FlexGrid.SetRows(1);
    for (const Line& l : lines) {
      f.CmdAddBranch_Click();
      const int r = f.FlexGrid.Rows() - 1;
      f.FlexGrid.SetTextMatrix(r, QStringLiteral("IncomeDate"), l.date);
      f.FlexGrid.SetTextMatrix(r, QStringLiteral("Income_Type"), l.kind);
      f.FlexGrid.SetTextMatrix(r, QStringLiteral("DocCode"), l.code);
      f.FlexGrid.SetTextMatrix(r, QStringLiteral("Value"), l.value);
      f.FlexGrid.SetTextMatrix(r, QStringLiteral("CurrencyType"), l.currency);
      f.FlexGrid.SetTextMatrix(r, QStringLiteral("DonatorName"), l.donor);
      // Setting cell text from code does not stand for an edit, so the handler is called by hand;
      // for the donor's name it fills in the donor's code.
      f.FlexGrid_AfterEdit(r, f.FlexGrid.ColIndex(QStringLiteral("DonatorName")));
    }
  }
};

// A receipt of kind 1 with its amount grouped in thousands and its date written day first.
const Line kDonation{QStringLiteral("15/05/2026"), QStringLiteral("1"), QStringLiteral("501"), QStringLiteral("1,500"),
                     QStringLiteral("1"), QStringLiteral("1")};
// Kind 0 with the date written year first, so that the two lines together cover both date forms.
const Line kReturns{QStringLiteral("2026/05/31"), QStringLiteral("0"), QStringLiteral("77"), QStringLiteral("250.5"),
                    QStringLiteral("2"), QStringLiteral("2")};

// Each step fills one more field and keeps the earlier ones, so the save gets one check further
// each time and the message shows which check stopped it. The screen must stay in the new state
// after every refusal.
TEST_F(BankIncome, TheHeaderChecksComeInOrderWithoutAnIcon) {
  addDocument(2, QStringLiteral("7"));
  auto& f = newVoucher(QString());
  struct Step {
    std::function<void()> fill;
    QString message;
  } steps[] = {
      {[] {}, QStringLiteral("عفوا يرجى إدخال رقم الحافظة")},
      {[&] { f.TxtCode.SetText(QStringLiteral("007")); }, QStringLiteral("عفوا يرجى إختيار أسم البنك")},
      {[&] { f.DCBankName.SetBoundText(QStringLiteral("1")); }, QStringLiteral("عفوا يرجى إختيار فرع البنك")},
      {[&] { f.DCombBankBranch.SetBoundText(QStringLiteral("1")); }, QStringLiteral("عفوا يرجى إختيار رقم الحساب")},
      // 007 is the stored voucher 7.
      {[&] { f.DCBankAccount.SetBoundText(QStringLiteral("1")); }, QStringLiteral("عفوا لقد سبق تسجيل هذا المسلسل من قبل")},
  };
  for (const Step& s : steps) {
    s.fill();
    f.cmdSave_Click();
    ASSERT_FALSE(answers->Empty());
    EXPECT_EQ(lastText(), s.message);
    // The mask keeps only the icon bits of the message box style; zero means that the box was
    // shown plain.
    EXPECT_EQ(answers->Last().style & 0x70, 0) << s.message.toStdString();  // no icon
    EXPECT_EQ(f.TxtModFlag.Text(), QStringLiteral("N"));
  }
  f.TxtCode.SetText(QStringLiteral("8"));
  f.cmdSave_Click();
  EXPECT_EQ(lastText(), kSavedBankIncome);  // a voucher without lines is a header alone
  // Two vouchers: number 7, stored at the start, and number 8, just saved.
  EXPECT_EQ(count(QStringLiteral("tblTransHeaders where Trans_Type=2")), 2);
}

TEST_F(BankIncome, EachLineNeedsItsValuesAndADocumentOnlyOncePerVoucher) {
  auto& f = newVoucher(QStringLiteral("30"));
  chooseAccount(f, QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1"));
  Line missing = kDonation;
  // Three faults, each in a line that is otherwise good: no currency, a comma that does not group
  // thousands, and a day that February does not have. Each is saved alone, so each must be refused
  // by itself.
  missing.currency.clear();
  Line notAmount = kDonation;
  notAmount.value = QStringLiteral("1,50");
  Line badDate = kDonation;
  badDate.date = QStringLiteral("31/02/2026");
  for (const Line& l : {missing, notAmount, badDate}) {
    setLines(f, {l});
    f.cmdSave_Click();
    EXPECT_EQ(lastText(), kIncomplete);
    EXPECT_EQ(answers->Last().style & 0x70, 0x40);  // information
  }
  // The same receipt twice in one voucher; the same code under the other kind is another document.
  Line again = kDonation;
  // The amount differs on purpose: kind and code alone make two lines the same document.
  again.value = QStringLiteral("20");
  setLines(f, {kDonation, again});
  f.cmdSave_Click();
  EXPECT_EQ(lastText(), kCodeUsed);
  // The grid is left on the second of the two equal lines, row 2 below the headings, where the
  // user has to correct it.
  EXPECT_EQ(f.FlexGrid.Row(), 2);
  Line otherKind = again;
  otherKind.kind = QStringLiteral("0");
  setLines(f, {kDonation, otherKind});
  f.cmdSave_Click();
  EXPECT_EQ(lastText(), kSavedBankIncome);
  // Both lines are stored although they share code 501, and nothing remains from the refused saves
  // before.
  EXPECT_EQ(count(QStringLiteral("tblTransDetailsMoney")), 2);
}

// Follows one voucher from entry to the tables, back to the screen and through a second save, with
// lines that differ in kind, currency, donor and date form.
TEST_F(BankIncome, AVoucherOfTwoKindsAndCurrenciesIsStoredAndShownAgain) {
  auto& f = newVoucher(QStringLiteral("41"));
  chooseAccount(f, QStringLiteral("2"), QStringLiteral("2"), QStringLiteral("2"));
  f.txtNotes.SetText(QStringLiteral("حافظة مايو"));
  setLines(f, {kDonation, kReturns});
  // Donor 1 carries the code 11; choosing the name was enough to fill it in.
  EXPECT_EQ(f.FlexGrid.TextMatrix(1, QStringLiteral("DonatorCode")), QStringLiteral("11"));
  f.cmdSave_Click();
  ASSERT_EQ(lastText(), kSavedBankIncome);
  EXPECT_EQ(f.TxtModFlag.Text(), QStringLiteral("R"));

  // The query names no voucher number, as this test stores only one header of type 2.
  const long key = scalar(QStringLiteral("select Trans_Head_ID from tblTransHeaders where Trans_Type=2")).toString().toLong();
  EXPECT_EQ(f.TxtID.Text().toLong(), key);
  EXPECT_TRUE(f.CmdEdit.Enabled());
  EXPECT_EQ(count(QStringLiteral("tblTransHeaders where Trans_Type=2 and Dest_ID=1 and DailyCode is null and MoneyType=0 and "
                                 "Trans_Code='41' and HeadNotes=N'حافظة مايو'")),
            1);
  // The account is chosen once on the header, yet every line must carry the bank, branch and
  // account.
  EXPECT_EQ(count(QStringLiteral("tblTransDetailsMoney where Trans_Header_ID=%1 and Bank_ID=2 and Bank_Branch_ID=2 and "
                                 "Bank_Account_ID=2 and Acc_Type=0")
                      .arg(key)),
            2);
  // The typed text is stored as values: 1,500 becomes 1500 and 15/05/2026 becomes 15 May 2026.
  EXPECT_EQ(count(QStringLiteral("tblTransDetailsMoney where Bank_Income_Type=1 and Cheq_No='501' and Donation_Money=1500 "
                                 "and Currency_Type_ID=1 and Donator_ID=1 and Earn_Date='2026-05-15'")),
            1);
  EXPECT_EQ(count(QStringLiteral("tblTransDetailsMoney where Bank_Income_Type=0 and Cheq_No='77' and Donation_Money=250.5 "
                                 "and Currency_Type_ID=2 and Donator_ID=2 and Earn_Date='2026-05-31'")),
            1);
  // After a save each row holds the key of its stored line.
  for (int r = 1; r <= 2; ++r) EXPECT_FALSE(f.FlexGrid.TextMatrix(r, QStringLiteral("DetailID")).isEmpty());

  // Browsed away and back, the voucher shows its lines and its account.
  f.CmdUndo_Click();
  // Starting a new voucher and undoing it takes the saved one off the screen, so what First shows
  // next has to come from the database.
  f.cmdNew_Click();
  f.CmdUndo_Click();
  f.CmdFrist_Click();
  EXPECT_EQ(f.TxtCode.Text(), QStringLiteral("41"));
  ASSERT_EQ(f.FlexGrid.Rows(), 3);
  EXPECT_EQ(f.FlexGrid.TextMatrix(1, QStringLiteral("IncomeDate")), QStringLiteral("15/05/2026"));
  // Typed as 2026/05/31, the date comes back day first: the screen shows one form whatever was
  // entered.
  EXPECT_EQ(f.FlexGrid.TextMatrix(2, QStringLiteral("IncomeDate")), QStringLiteral("31/05/2026"));
  EXPECT_EQ(f.FlexGrid.TextMatrix(2, QStringLiteral("DonatorCode")), QStringLiteral("12"));
  EXPECT_EQ(f.DCBankAccount.BoundText(), QStringLiteral("2"));
  // The amounts read as every amount on screen does: grouped in thousands.
  const int value = f.FlexGrid.ColIndex(QStringLiteral("Value"));
  // DisplayText is the formatted view of the cell, with two decimals even for a whole amount.
  EXPECT_EQ(f.FlexGrid.DisplayText(1, value), QStringLiteral("1,500.00"));
  EXPECT_EQ(f.FlexGrid.DisplayText(2, value), QStringLiteral("250.50"));

  // Saved again unchanged: its own stored lines do not count against it.
  f.CmdEdit_Click();
  f.cmdSave_Click();
  EXPECT_EQ(lastText(), kSavedBankIncome);
  // Still two lines: the second save must not add copies of them.
  EXPECT_EQ(count(QStringLiteral("tblTransDetailsMoney")), 2);
}

// The currency 999 is filled in, so the field checks let it pass and the failure comes only in the
// write. The user then reads the failure message and not the one for incomplete data.
TEST_F(BankIncome, AFailedWriteStoresNothingAndLeavesNoKeysOnScreen) {
  auto& f = newVoucher(QStringLiteral("50"));
  chooseAccount(f, QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1"));
  Line unknownCurrency = kDonation;
  unknownCurrency.currency = QStringLiteral("999");
  setLines(f, {kReturns, unknownCurrency});
  f.cmdSave_Click();
  EXPECT_EQ(lastText(), QStringLiteral("لقد فشلت عملية الحفظ"));
  EXPECT_EQ(f.TxtModFlag.Text(), QStringLiteral("N"));
  EXPECT_EQ(f.TxtID.Text().toLong(), 0);
  // Row 1 is a good line, so its empty key shows that the whole voucher was withdrawn and not just
  // the faulty line.
  EXPECT_TRUE(f.FlexGrid.TextMatrix(1, QStringLiteral("DetailID")).isEmpty());
  EXPECT_EQ(count(QStringLiteral("tblTransHeaders")), 0);
  EXPECT_EQ(count(QStringLiteral("tblTransDetailsMoney")), 0);
}

// Calls the edit handler after each cell change and checks what it does to the neighbouring cells:
// the kind governs the document code, and the donor's code and name follow each other.
TEST_F(BankIncome, TheLineRulesFollowTheKindAndTheDonorBothWays) {
  auto& f = newVoucher(QStringLiteral("60"));
  setLines(f, {kReturns});
  const int type = f.FlexGrid.ColIndex(QStringLiteral("Income_Type"));
  f.FlexGrid_AfterEdit(1, type);  // still returns: the code stays
  EXPECT_EQ(f.FlexGrid.TextMatrix(1, QStringLiteral("DocCode")), QStringLiteral("77"));
  f.FlexGrid.SetTextMatrix(1, QStringLiteral("Income_Type"), QStringLiteral("1"));
  f.FlexGrid_AfterEdit(1, type);
  // The code belonged to a document of the old kind, so a real change of kind clears it.
  EXPECT_TRUE(f.FlexGrid.TextMatrix(1, QStringLiteral("DocCode")).isEmpty());

  const int code = f.FlexGrid.ColIndex(QStringLiteral("DonatorCode"));
  f.FlexGrid.SetTextMatrix(1, QStringLiteral("DonatorCode"), QStringLiteral("13"));
  f.FlexGrid_AfterEdit(1, code);
  // Code 13 finds donor 4, the opposite way to setLines, which goes from name to code.
  EXPECT_EQ(f.FlexGrid.TextMatrix(1, QStringLiteral("DonatorName")), QStringLiteral("4"));
  f.FlexGrid.SetTextMatrix(1, QStringLiteral("DonatorCode"), QStringLiteral("21"));  // a client, not a donor
  f.FlexGrid_AfterEdit(1, code);
  EXPECT_EQ(f.FlexGrid.TextMatrix(1, QStringLiteral("DonatorName")), QStringLiteral("0"));
  // Quotes in a code must count as plain text. Taken as part of the query, the condition would
  // hold for every row and some donor would be found.
  f.FlexGrid.SetTextMatrix(1, QStringLiteral("DonatorCode"), QStringLiteral("1' or '1'='1"));
  f.FlexGrid_AfterEdit(1, code);
  EXPECT_EQ(f.FlexGrid.TextMatrix(1, QStringLiteral("DonatorName")), QStringLiteral("0"));

  // The date picker stands over the date cell of the current line and writes into it.
  f.FlexGrid.Select(1, f.FlexGrid.ColIndex(QStringLiteral("IncomeDate")));
  f.FlexGrid_EnterCell();
  EXPECT_TRUE(f.DTPickEarn.Visible());
  f.DTPickEarn.SetValue(QDate(2026, 1, 9));
  EXPECT_EQ(f.FlexGrid.TextMatrix(1, QStringLiteral("IncomeDate")), QStringLiteral("09/01/2026"));
  f.CmdDelBranch_Click();
  // Without its line the picker has no cell to write into, so it must go with the row.
  EXPECT_FALSE(f.DTPickEarn.Visible());
  EXPECT_EQ(f.FlexGrid.Rows(), 1);
  f.CmdDelBranch_Click();  // nothing left to remove
  EXPECT_EQ(f.FlexGrid.Rows(), 1);
}

// The lookup runs on every key, so a code that begins with another bank's code passes through that
// bank first: 1 chooses bank 1, then 12 chooses bank 2.
TEST_F(BankIncome, ATypedBankCodeChoosesItsBankAndALongerCodeCanStillBeTyped) {
  auto& f = newVoucher(QStringLiteral("70"));
  f.txtBankCode.SetText(QStringLiteral("1"));
  f.txtBankCode_KeyUp();
  EXPECT_EQ(f.DCBankName.BoundText(), QStringLiteral("1"));
  f.txtBankCode.SetText(QStringLiteral("12"));
  f.txtBankCode_KeyUp();
  EXPECT_EQ(f.DCBankName.BoundText(), QStringLiteral("2"));
  // The typed text must stay as it is while the bank changes; a lookup that rewrote the box would
  // get in the way of the next key.
  EXPECT_EQ(f.txtBankCode.Text(), QStringLiteral("12"));
  f.txtBankBranchCode.SetText(QStringLiteral("101"));  // a branch of the other bank
  f.txtBankBranchCode_KeyUp();
  // Branch 101 exists, but not under bank 2, so nothing is chosen; an empty choice also reads as 0
  // here.
  EXPECT_EQ(f.DCombBankBranch.BoundText().toLong(), 0);
  f.txtBankBranchCode.SetText(QStringLiteral("201"));
  f.txtBankBranchCode_KeyUp();
  EXPECT_EQ(f.DCombBankBranch.BoundText(), QStringLiteral("2"));
  // Choosing the branch narrows the accounts to the one that it holds.
  EXPECT_EQ(f.DCBankAccount.ListCount(), 1);
}

// The banks are read on opening and again on each return to the voucher: a bank added on
// another window can be chosen at once.
TEST_F(BankIncome, ABankAddedWhileAwayIsListedOnReturnToTheVoucher) {
  auto& f = open<FrmBankIncome>();
  EXPECT_EQ(f.DCBankName.ListCount(), 2);
  exec(QStringLiteral("insert into tblBank (Bank_ID, Bank_Code, Bank_Name) values (3, '3', N'بنك القاهرة')"));
  exec(QStringLiteral("insert into tblBankBranch (BankBranch_ID, Bank_ID, BankBranch_Code, BankBranch_Name) values "
                      "(3, 3, '301', N'فرع المعادي')"));
  // Opening another window takes the activation away from the voucher. The second open returns to
  // the same voucher window, which is why `f` still refers to it and shows the longer list.
  open<fenvaro::incomes::frmMoneyGathering>();
  open<FrmBankIncome>();
  EXPECT_EQ(f.DCBankName.ListCount(), 3);
  f.DCBankName.SetBoundText(QStringLiteral("3"));
  // The name is looked up in the list, so it proves that the new bank was really read and not only
  // that the key was accepted.
  EXPECT_EQ(f.DCBankName.Text(), QStringLiteral("بنك القاهرة"));
}

}  // namespace
