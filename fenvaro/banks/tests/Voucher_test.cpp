// The outgoing cheque voucher on screen: its checks in order, the save's number, cheque and
// balance rules as the user meets them, the payee kinds, and a stored voucher shown again.
#include <QFontMetrics>
#include <QTest>
#include <QWidget>
#include <ado/ado.h>

#include "BankDocuments.h"
#include "BanksFixture.h"
#include "CopiesAtOnce.h"
#include "DataEntryScreen.h"
#include "forms/Keyboard.h"
#include "frmOutCheqBook.h"

namespace {

using namespace fenvaro::banks;
namespace text = fenvaro::dataentry::text;

// The balance's refusal: the screen's words, then the account and what it holds in the
// voucher's currency.
QString BalanceRefusal(const char* holds, const QString& currency = QStringLiteral("جنيه مصرى")) {
  // The account number is fixed because the fixture has only account 1001. The caller gives the
  // balance as the screen formats it: "900.00" makes the message end with 1001, a colon, 900.00
  // and the currency's name.
  return QStringLiteral("عفوا لا يسمح بإجراء سحب هذا المبلغ\r\n من حساب البنك لأن الرصيد لا يسمح \r\n"
                        "رصيد حساب البنك 1001 : ") +
         QString::fromLatin1(holds) + u' ' + currency;
}

// Each test starts with one bank, branch and account holding 1000 in currency 1. The balance tests
// depend on that sum: amounts such as 900.01 and 1000.5 are chosen to lie just beyond what is left
// of it.
class Voucher : public BanksTest {
 protected:
  void SetUp() override {
    BanksTest::SetUp();
    addBank(1, QStringLiteral("130101"), QStringLiteral("بنك النيل"));
    addBranch(1, 1, QStringLiteral("13010101"), QStringLiteral("الفرع الرئيسي"));
    addAccount(1, 1, QStringLiteral("1001"));
    addMoney(11, 1, QStringLiteral("1000"));
    // The key is read from the table instead of being written here. Type 0 is among those offered
    // for payee kind 0, the kind that complete chooses.
    food = scalar(QStringLiteral("select Msroof_ID from tblMsroofatType where MsroofType=0")).toString();
  }
  // Fills one line of the grid, where row 0 is the heading. At most one row is added per call, so
  // lines must be filled in order: row 2 after row 1. The value goes in through the editor, as if
  // typed, so that the total and the grouping follow; the other cells are set directly.
  void line(frmOutCheqBook& f, int row, const QString& value, const QString& cheque) {
    if (f.VSGrid.Rows() <= row) f.CmdAddBranch.Press();
    f.VSGrid.CommitEditorText(row, f.VSGrid.ColIndex(QStringLiteral("Value")), value);
    f.VSGrid.SetTextMatrix(row, QStringLiteral("CheqNo"), cheque);
    f.VSGrid.SetTextMatrix(row, QStringLiteral("EarnDate"), QStringLiteral("2026/06/01"));
    f.VSGrid.SetTextMatrix(row, QStringLiteral("MsroofType"), food);
  }
  // A complete new voucher to home 2 (receiver 4) on account 1.
  frmOutCheqBook& complete(const QString& code, const QString& amount, const QString& cheque) {
    // New is pressed only when needed, so after a refused save this fills the same voucher again,
    // and any extra lines it has remain.
    auto& f = open<frmOutCheqBook>();
    if (f.TxtModFlag.Text() != QLatin1String("N")) f.cmdNew.Press();
    f.TxtCode.SetText(code);
    f.DCBankName.SetBoundText(QStringLiteral("1"));
    f.DCombBankBranch.SetBoundText(QStringLiteral("1"));
    f.DCBankAccount.SetBoundText(QStringLiteral("1"));
    f.DCombCurrency.SetBoundText(QStringLiteral("1"));
    // The payee kind comes before the home and the receiver because choosing it fills the payee
    // list anew; the expense types in the grid depend on it too, so the line is filled last.
    f.cmbTypes.SetListIndex(0);
    f.DCombHome.SetBoundText(QStringLiteral("2"));
    f.DCombReciever.SetBoundText(QStringLiteral("4"));
    f.DCombAccManager.SetBoundText(QStringLiteral("2"));
    line(f, 1, amount, cheque);
    return f;
  }
  // Clearing first means the text returned, and the number of messages counted afterwards, belong
  // to this save alone.
  QString save(frmOutCheqBook& f) {
    answers->Clear();
    f.cmdSave.Press();
    return lastText();
  }
  // Key of the expense type that line puts in every row, kept as text for the grid's cells.
  QString food;
};

TEST_F(Voucher, OpensOnANewVoucherWithOneEmptyLine) {
  auto& f = open<frmOutCheqBook>();
  EXPECT_EQ(f.TxtModFlag.Text(), QStringLiteral("N"));
  // Two rows are the heading and one line to fill, which carries its own "N" as a new line.
  EXPECT_EQ(f.VSGrid.Rows(), 2);
  EXPECT_EQ(f.VSGrid.TextMatrix(1, QStringLiteral("ModFlag")), QStringLiteral("N"));
  EXPECT_EQ(f.DCBankName.ListCount(), 1);
}

// Each case starts from a voucher that could be saved, breaks one thing and expects exactly one
// message. A code must be a whole number, so "12.5" is refused like "12a". A line with a bad value
// ("1,5") or a cheque number of eleven digits gets the same message as one with an empty cell.
TEST_F(Voucher, ChecksInOrder) {
  const struct {
    void (*breakIt)(frmOutCheqBook&);
    const char* message;
  } cases[] = {
      {[](frmOutCheqBook& f) { f.TxtCode.SetText(QStringLiteral("  ")); }, "يرجى ادخال رقم الايصال"},
      {[](frmOutCheqBook& f) { f.TxtCode.SetText(QStringLiteral("12a")); }, "يرجى ادخال رقم الايصال بقيمة عددية"},
      {[](frmOutCheqBook& f) { f.TxtCode.SetText(QStringLiteral("12.5")); }, "يرجى ادخال رقم الايصال بقيمة عددية"},
      {[](frmOutCheqBook& f) { f.DCBankName.SetText(QString()); }, "يرجى اختيار اسم البنك"},
      {[](frmOutCheqBook& f) { f.DCombBankBranch.SetText(QString()); }, "يرجى اختيار اسم  فرع البنك"},
      {[](frmOutCheqBook& f) { f.DCBankAccount.SetText(QString()); }, "يرجى اختيار رقم حساب البنك"},
      {[](frmOutCheqBook& f) { f.DCombCurrency.SetText(QString()); }, "يرجى اختيار نوع العملة"},
      {[](frmOutCheqBook& f) { f.DCombHome.SetText(QString()); }, "يرجى اختيار اسم المنتفع"},
      {[](frmOutCheqBook& f) { f.DCombReciever.SetText(QString()); }, "يرجى اختيار اسم المستلم"},
      {[](frmOutCheqBook& f) { f.VSGrid.SetTextMatrix(1, QStringLiteral("MsroofType"), QString()); }, "يرجى استكمال بيانات البيان"},
      {[](frmOutCheqBook& f) { f.VSGrid.SetTextMatrix(1, QStringLiteral("EarnDate"), QString()); }, "يرجى استكمال بيانات البيان"},
      {[](frmOutCheqBook& f) { f.VSGrid.SetTextMatrix(1, QStringLiteral("Value"), QStringLiteral("1,5")); }, "يرجى استكمال بيانات البيان"},
      {[](frmOutCheqBook& f) { f.VSGrid.SetTextMatrix(1, QStringLiteral("CheqNo"), QStringLiteral("99999999999")); }, "يرجى استكمال بيانات البيان"},
      {[](frmOutCheqBook& f) {
         f.CmdAddBranch.Press();
         for (const char* k : {"Value", "CheqNo", "EarnDate", "MsroofType"})
           f.VSGrid.SetTextMatrix(2, QString::fromLatin1(k), f.VSGrid.TextMatrix(1, QString::fromLatin1(k)));
         f.VSGrid.SetTextMatrix(2, QStringLiteral("CheqNo"), QStringLiteral("0077"));
       },
       "عفوا رقم الشيك المدخل مسجل من قبل"},
  };
  for (const auto& c : cases) {
    auto& f = complete(QStringLiteral("7"), QStringLiteral("100"), QStringLiteral("77"));
    c.breakIt(f);
    EXPECT_EQ(save(f), QString::fromUtf8(c.message));
    EXPECT_EQ(answers->Messages().size(), 1u) << c.message;
    EXPECT_EQ(answers->Last().icon, forms::vbInformation) << c.message;
    EXPECT_EQ(f.TxtModFlag.Text(), QStringLiteral("N"));
    // Undo empties the screen, so the second line added by the last case, or a cell broken by
    // another, cannot reach a later voucher.
    f.CmdUndo.Press();
  }
  EXPECT_EQ(count(QStringLiteral("tblTransHeaders where Trans_Type=8")), 0);
}

TEST_F(Voucher, SavingStoresTheVoucherAndKnowsItsKey) {
  // The amount uses up the whole balance of 1000, which makes the repeated saves below sensitive
  // to counting the voucher twice.
  auto& f = complete(QStringLiteral("7"), QStringLiteral("1,000"), QStringLiteral("77"));
  EXPECT_EQ(f.txtTotal.Text(), QStringLiteral("1,000.00"));
  EXPECT_EQ(save(f), text::Saved);
  EXPECT_EQ(f.TxtModFlag.Text(), QStringLiteral("R"));
  const QString key = scalar(QStringLiteral("select Trans_Head_ID from tblTransHeaders where Trans_Type=8")).toString();
  EXPECT_EQ(f.TxtID.Text(), key) << "the new voucher's own key";
  EXPECT_TRUE(f.CmdDelete.Enabled());
  EXPECT_EQ(scalar(QStringLiteral("select Donation_Money from tblTransDetailsMoney where Trans_Header_ID=%1").arg(key)).toString(),
            QStringLiteral("1000"));
  // The receiver and the manager are kept in tables of their own, one row each under the voucher's
  // key.
  EXPECT_EQ(count(QStringLiteral("tblDetailsDest where Dest_Employee_ID=4 and Trans_Header_ID=%1").arg(key)), 1);
  EXPECT_EQ(count(QStringLiteral("tblDetailsDep where Dep_Manager_ID=2 and Trans_Header_ID=%1").arg(key)), 1);
  // Edit and save again at once: neither refused as its own duplicate nor counted twice.
  f.CmdEdit.Press();
  // The account now holds 0, so this passes only if the voucher's own stored 1000 is given back
  // before the check. Its code 7 and cheque 77 must likewise not clash with themselves.
  EXPECT_EQ(save(f), text::Saved);
  f.CmdEdit.Press();
  // With its own 1000 given back, the voucher may take up to 1000, and 1000.5 is half a unit too
  // much. The message still names 0.00, the balance with the stored voucher counted.
  f.VSGrid.CommitEditorText(1, f.VSGrid.ColIndex(QStringLiteral("Value")), QStringLiteral("1000.5"));
  EXPECT_EQ(save(f), BalanceRefusal("0.00"));
  EXPECT_EQ(answers->Last().icon, forms::vbExclamation);
  EXPECT_EQ(f.TxtModFlag.Text(), QStringLiteral("E")) << "the input stays for correction";
}

// The words follow the total of all lines, not a single one, and carry no currency name, unlike
// those on the deposit receipt.
TEST_F(Voucher, TheTotalIsSaidInWordsWithoutACurrency) {
  auto& f = complete(QStringLiteral("7"), QStringLiteral("1,000"), QStringLiteral("77"));
  line(f, 2, QStringLiteral("500"), QStringLiteral("78"));
  EXPECT_EQ(f.txtTotal.Text(), QStringLiteral("1,500.00"));
  EXPECT_EQ(f.txtMoneyAlpha.Text(), QStringLiteral("ألف وخمسمائة"));
  // A total below zero has no words.
  f.VSGrid.CommitEditorText(2, f.VSGrid.ColIndex(QStringLiteral("Value")), QStringLiteral("-2000"));
  EXPECT_EQ(f.txtTotal.Text(), QStringLiteral("-1,000.00"));
  EXPECT_EQ(f.txtMoneyAlpha.Text(), QString());
  // The remove button works on the selected line, so row 2 is selected first. Without its -2000
  // the total goes from -1,000 back to 1,000 and has words again.
  f.VSGrid.Select(2, f.VSGrid.ColIndex(QStringLiteral("Value")));
  f.CmdDelBranch.Press();
  EXPECT_EQ(f.txtMoneyAlpha.Text(), QStringLiteral("ألف")) << "removing a line says the new total";
}

// One voucher is corrected in place from refusal to refusal, so each save fails for a single
// reason and the last one shows that nothing of the earlier refusals lingers.
TEST_F(Voucher, StoredNumbersAndTheBalanceRefuseTheSave) {
  // Takes 100 of the 1000, which leaves the 900.00 named in the refusal below, and makes code 7
  // and cheque 77 numbers already in use.
  save(complete(QStringLiteral("7"), QStringLiteral("100"), QStringLiteral("77")));
  auto& f = complete(QStringLiteral("7"), QStringLiteral("100"), QStringLiteral("78"));
  EXPECT_EQ(save(f), QStringLiteral("عفوا كود الايصال مدخل من قبل"));
  EXPECT_EQ(answers->Last().icon, forms::vbExclamation);
  f.TxtCode.SetText(QStringLiteral("8"));
  // The code is now free, so only the cheque can be refused: "077" is the stored 77 despite its
  // leading zero.
  f.VSGrid.SetTextMatrix(1, QStringLiteral("CheqNo"), QStringLiteral("077"));
  EXPECT_EQ(save(f), QStringLiteral("عفوا رقم الشيك المدخل مسجل من قبل"));
  f.VSGrid.SetTextMatrix(1, QStringLiteral("CheqNo"), QStringLiteral("78"));
  // One hundredth above the 900 that is left; the check has to be exact to the smallest amount
  // typed.
  f.VSGrid.CommitEditorText(1, f.VSGrid.ColIndex(QStringLiteral("Value")), QStringLiteral("900.01"));
  EXPECT_EQ(save(f), BalanceRefusal("900.00"));
  // All the money was paid in under currency 1, so in currency 2 even an amount of 1 is too much.
  f.DCombCurrency.SetBoundText(QStringLiteral("2"));
  f.VSGrid.CommitEditorText(1, f.VSGrid.ColIndex(QStringLiteral("Value")), QStringLiteral("1"));
  EXPECT_EQ(save(f), BalanceRefusal("0.00", QStringLiteral("دولار أمريكى"))) << "no balance in that currency";
  f.DCombCurrency.SetBoundText(QStringLiteral("1"));
  // Exactly the remaining balance is allowed: the account may go down to zero but not below it.
  f.VSGrid.CommitEditorText(1, f.VSGrid.ColIndex(QStringLiteral("Value")), QStringLiteral("900"));
  EXPECT_EQ(save(f), text::Saved);
}

// The database keeps the voucher's number and its cheques' once too: its refusal (of a row the
// save's own tests could not see) is told as those tests tell it, and nothing of the voucher stays.
TEST_F(Voucher, NumbersTheDatabaseRefusesAreToldAsTheChecksOwnMessages) {
  // Each row names a table whose insert will be refused and the words expected on screen. The
  // refusal is raised with those same words.
  const struct {
    const char* table;
    QString message;
  } cases[] = {
      {"tblTransHeaders", QStringLiteral("عفوا كود الايصال مدخل من قبل")},
      {"tblTransDetailsMoney", QStringLiteral("عفوا رقم الشيك المدخل مسجل من قبل")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.table);
    const QString table = QString::fromLatin1(c.table);
    // Nothing in this voucher repeats a stored number, so the save's own checks pass and the
    // refusal can come only from the database.
    addRefusal(QStringLiteral("number_rule"), table, QStringLiteral("insert"), c.message);
    auto& f = complete(QStringLiteral("17"), QStringLiteral("100"), QStringLiteral("177"));
    EXPECT_EQ(save(f), c.message);
    EXPECT_EQ(answers->Messages().size(), 1u) << "the refusal alone";
    // This matters most when the money table refuses: the header must not remain without its
    // lines, so the save has to be undone as a whole.
    EXPECT_EQ(count(QStringLiteral("tblTransHeaders where Trans_Type=8")), 0);
    EXPECT_EQ(f.TxtModFlag.Text(), QStringLiteral("N")) << "the voucher stays on screen";
    // Removed before the next round, which would otherwise meet this refusal as well as its own.
    dropRefusal(QStringLiteral("number_rule"), table);
  }
}

TEST_F(Voucher, PayeeKindsChooseListsAndExpenseTypes) {
  // The one supplier in the list below; homes and employees must not appear beside it.
  exec(QStringLiteral("insert into tblSuppClientDonator (Person_Code, Person_Name, IsSupp) values ('9', N'مورد الأغذية', 1)"));
  auto& f = open<frmOutCheqBook>();
  f.cmbTypes.SetListIndex(1);
  EXPECT_EQ(f.DCombHome.ListCount(), 1) << "the suppliers";
  f.cmbTypes.SetListIndex(2);
  EXPECT_FALSE(f.DCombReciever.Enabled());
  EXPECT_FALSE(f.DCombManager.Enabled());
  EXPECT_EQ(f.DCombHome.ListCount(), 5) << "every employee";
  // Choosing an employee fills in his home by itself: employee 5 belongs to home 3.
  f.DCombHome.SetBoundText(QStringLiteral("5"));
  EXPECT_EQ(f.txtDepID.Text(), QStringLiteral("3"));
  // The list is one string in which each entry carries a single '#', so counting that sign counts
  // the expense types offered.
  const QString list = f.VSGrid.ColComboList(f.VSGrid.ColIndex(QStringLiteral("MsroofType")));
  EXPECT_EQ(list.count(u'#'), count(QStringLiteral("tblMsroofatType where MsroofType=2")));
  // Going back to kind 0 must undo everything kind 2 did: the receiver is enabled again, the
  // payees are the 3 homes, and the expense types are those of types 0 and 6.
  f.cmbTypes.SetListIndex(0);
  EXPECT_TRUE(f.DCombReciever.Enabled());
  EXPECT_EQ(f.DCombHome.ListCount(), 3);
  EXPECT_EQ(f.VSGrid.ColComboList(f.VSGrid.ColIndex(QStringLiteral("MsroofType"))).count(u'#'),
            count(QStringLiteral("tblMsroofatType where MsroofType in (0, 6)")));
}

TEST_F(Voucher, AStoredVoucherIsShownAsSavedAndBrowsingLocksTheLines) {
  auto& f = complete(QStringLiteral("7"), QStringLiteral("100"), QStringLiteral("77"));
  line(f, 2, QStringLiteral("50"), QStringLiteral("78"));
  save(f);
  f.CmdEdit.Press();
  // The voucher is already stored, so Undo abandons only the edit; the first record can still be
  // called up afterwards.
  f.CmdUndo.Press();
  EXPECT_TRUE(f.TxtCode.Text().isEmpty()) << "undo leaves the screen empty";
  EXPECT_FALSE(f.CmdEdit.Enabled());
  f.CmdFrist.Press();
  EXPECT_EQ(f.TxtCode.Text(), QStringLiteral("7"));
  EXPECT_EQ(f.cmbTypes.ListIndex(), 0);
  EXPECT_EQ(f.DCombHome.BoundText(), QStringLiteral("2"));
  EXPECT_EQ(f.DCombReciever.BoundText(), QStringLiteral("4"));
  EXPECT_EQ(f.DCBankAccount.BoundText(), QStringLiteral("1"));
  // The heading and two lines. They were emptied by Undo, so what is shown now was read back from
  // the database.
  ASSERT_EQ(f.VSGrid.Rows(), 3);
  EXPECT_EQ(f.VSGrid.TextMatrix(2, QStringLiteral("CheqNo")), QStringLiteral("78"));
  EXPECT_EQ(f.VSGrid.TextMatrix(2, QStringLiteral("EarnDate")), QStringLiteral("2026/06/01"));
  EXPECT_EQ(f.txtTotal.Text(), QStringLiteral("150.00"));
  // The stored total, 100 and 50, is kept beside the visible one when a voucher is shown.
  EXPECT_EQ(f.TxtOldValue.Text(), QStringLiteral("150.00"));
  // A voucher being browsed is read only: the grid takes no typing and the frame around the fields
  // is disabled until Edit or New is pressed.
  EXPECT_EQ(f.VSGrid.Editable(), forms::flexEDNone);
  EXPECT_FALSE(f.FrameInfo.Enabled());
}

TEST_F(Voucher, ANewVoucherIsDatedTodayWhicheverVoucherWasShown) {
  addMoney(8, 1, QStringLiteral("100"), 1, QStringLiteral("3"));  // dated 2026-05-01
  auto& f = open<frmOutCheqBook>();
  EXPECT_EQ(f.TxtModFlag.Text(), QStringLiteral("N"));
  EXPECT_EQ(f.DTPick.Value(), QDate::currentDate()) << "opening";
  // The screen opens on a new voucher, so Undo leaves it before a stored one is called up.
  f.CmdUndo.Press();
  f.CmdFrist.Press();
  // An assertion, because the last check says something only if the old date was really on screen
  // before New. The deposit receipt differs here: its New keeps the date shown.
  ASSERT_EQ(f.DTPick.Value(), QDate(2026, 5, 1));
  f.cmdNew.Press();
  EXPECT_EQ(f.DTPick.Value(), QDate::currentDate()) << "new after a stored voucher was shown";
}

// A typed amount is read whole ("1,500" is 1500) and every amount shows grouped in
// thousands: the line as typed, the stored line shown again, and the totals.
TEST_F(Voucher, AmountsAreReadWholeAndShownGroupedInThousands) {
  // Brings the account to 6000; the voucher's 3,500.25 would otherwise be refused for the balance
  // and not reach the checks on amounts.
  addMoney(11, 1, QStringLiteral("5000"));
  auto& f = complete(QStringLiteral("7"), QStringLiteral("1,500"), QStringLiteral("77"));
  const int value = f.VSGrid.ColIndex(QStringLiteral("Value"));
  EXPECT_EQ(f.VSGrid.DisplayText(1, value), QStringLiteral("1,500.00"));
  EXPECT_EQ(f.txtTotal.Text(), QStringLiteral("1,500.00"));
  // A comma with one digit after it groups no thousands. The text must be neither read as 15 nor
  // as 1.5, and the save refuses the line as incomplete.
  line(f, 2, QStringLiteral("1,5"), QStringLiteral("78"));
  EXPECT_EQ(f.VSGrid.DisplayText(2, value), QStringLiteral("1,5")) << "no amount: shown as typed";
  EXPECT_EQ(save(f), QStringLiteral("يرجى استكمال بيانات البيان"));
  // Row 2 exists already, so the bad amount is replaced and no third line is added.
  line(f, 2, QStringLiteral("2,000.25"), QStringLiteral("78"));
  EXPECT_EQ(save(f), text::Saved);
  const QString key = scalar(QStringLiteral("select Trans_Head_ID from tblTransHeaders where Trans_Type=8")).toString();
  EXPECT_EQ(scalar(QStringLiteral("select sum(Donation_Money) from tblTransDetailsMoney where Trans_Header_ID=%1 and Cheq_No='77'")
                       .arg(key))
                .toString(),
            QStringLiteral("1500"));
  // From here on the amounts come from the database, to show that stored lines are grouped like
  // typed ones: 1,500 and 2,000.25 make 3,500.25.
  f.CmdFrist.Press();
  ASSERT_EQ(f.VSGrid.Rows(), 3);
  EXPECT_EQ(f.VSGrid.DisplayText(1, value), QStringLiteral("1,500.00"));
  EXPECT_EQ(f.VSGrid.DisplayText(2, value), QStringLiteral("2,000.25"));
  EXPECT_EQ(f.txtTotal.Text(), QStringLiteral("3,500.25"));
  EXPECT_EQ(f.TxtOldValue.Text(), QStringLiteral("3,500.25"));
}

// The keyboard reaches every box of the voucher: Arabic-Indic digits are the number's digits,
// and the expense type's list opens by F4 on its cell.
TEST_F(Voucher, TheNumberTakesArabicDigitsAndTheExpenseTypeOpensFromTheKeyboard) {
  // The code is left empty here because it is typed key by key below; putting it in with SetText
  // would bypass the keyboard handling under test.
  auto& f = complete(QString(), QStringLiteral("100"), QStringLiteral("77"));
  f.TxtCode.SetFocus();
  forms::keyboard::Type(f.TxtCode, QStringLiteral("٩٠١"));
  EXPECT_EQ(f.TxtCode.Text(), QStringLiteral("901"));
  EXPECT_EQ(save(f), text::Saved);
  EXPECT_EQ(count(QStringLiteral("tblTransHeaders where Trans_Type=8 and Trans_Code='901'")), 1);

  f.cmdNew.Press();
  f.cmbTypes.SetListIndex(0);
  f.Show();
  // Focus and key presses need an active window, so the test waits for it before it selects the
  // cell.
  ASSERT_TRUE(QTest::qWaitForWindowActive(f.Window()));
  // F4 opens the list of the current cell, so the expense type's cell has to be selected before
  // the grid gets the focus and the key.
  f.VSGrid.Select(1, f.VSGrid.ColIndex(QStringLiteral("MsroofType")));
  f.VSGrid.SetFocus();
  ASSERT_TRUE(f.VSGrid.HasFocus());
  forms::keyboard::PressFocused(Qt::Key_F4);
  EXPECT_TRUE(f.VSGrid.IsEditing()) << "the list of expense types is open on the cell";
  f.CmdUndo.Press();
}

// The value column reads an amount of hundreds of thousands, and of millions, whole.
TEST_F(Voucher, TheValueColumnShowsLargeAmountsWhole) {
  auto& f = open<frmOutCheqBook>();
  const int col = f.VSGrid.ColIndex(QStringLiteral("Value"));
  // The texts are measured in the grid's own font, so the check holds whatever font is in use. The
  // column must be at least 8 wider than the bare text.
  const QFontMetrics metrics = f.VSGrid.widget()->fontMetrics();
  for (const char* amount : {"900,000.00", "9,999,999.99"})
    EXPECT_GE(f.VSGrid.ColWidth(col), metrics.horizontalAdvance(QString::fromLatin1(amount)) + 8) << amount;
}

// Eight clerks at eight workstations each save a voucher of 200 from the account's 1000 at
// the same moment: five are stored, three are told the balance does not allow it and keep
// their input, none is told while holding the write lock, and the account ends at nothing.
TEST_F(Voucher, EightCopiesSavingFromOneAccountNeverOverdrawIt) {
  constexpr int kCopies = 8;
  // The values are also an order: the statuses come back sorted, so stored copies stand before
  // refused ones, and any 3 or 4 shows at the end of the list.
  constexpr int kStored = 1, kRefused = 2, kOther = 3, kBoxInTransaction = 4;
  // Set when a copy fills its voucher and used when it saves, so the filling has to come first.
  frmOutCheqBook* f = nullptr;
  // The first function prepares a copy's voucher and the second saves it, which keeps the slow
  // filling out of the contest. Codes run from 100 to 107 and cheques from 500 to 507, all
  // different, so the balance is the only thing that can refuse a save.
  const std::vector<int> statuses = fenvaro::testing::SortedSavesAtOnce(
      kCopies, dir.filePath(QStringLiteral("test.db")),
      [&](int copy) { f = &complete(QString::number(100 + copy), QStringLiteral("200"), QString::number(500 + copy)); },
      [&](int) {
        // The watch is set before the save so that it sees every message box the save shows. Its
        // result is tested first, because a box shown inside a transaction is a failure even if
        // the right words were said.
        const auto boxInTransaction = fenvaro::testing::NoteBoxesInTransaction();
        const QString said = save(*f);
        if (*boxInTransaction) return kBoxInTransaction;
        if (said == text::Saved) return kStored;
        // The message must name 0.00: 200 still fits while the account holds 200 or more, so a
        // copy may be refused only after five others have taken the 1000. Any other balance in the
        // text counts as kOther.
        return said == BalanceRefusal("0.00") && f->TxtModFlag.Text() == QStringLiteral("N") ? kRefused : kOther;
      });
  // Which copies win is left to chance; the sorted list fixes only how many, five stored and three
  // refused.
  EXPECT_EQ(statuses, (std::vector<int>{kStored, kStored, kStored, kStored, kStored, kRefused, kRefused, kRefused}));
  EXPECT_EQ(count(QStringLiteral("tblTransHeaders where Trans_Type=8")), 5);
  // An empty vb::Currency is zero. Reading the balance afresh confirms from the stored rows what
  // the messages claimed.
  EXPECT_EQ(AccountBalance(conn(), 1, 1), vb::Currency()) << "1000 less five vouchers of 200";
}

}  // namespace
