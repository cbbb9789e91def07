// Department income: the checks in order, the receipt number after the department's newest
// document, its uniqueness in the department, the receipt as stored, the printed receipt's
// values and the search that hands a receipt back.
#include <QLineEdit>

#include "IncomesFixture.h"
#include "LoginState.h"
#include "FrmOtherIncome.h"
#include "frmDeptIncome.h"
#include "frmMoneyGathering.h"
#include "frmDeptIncomeSearch.h"
#include "frmPrintDeptIncome.h"
#include "IncomeWindows.h"
#include "ModUserPermsion.h"
#include "forms/Keyboard.h"
#include "forms/Printing.h"

#include <QTest>

using fenvaro::incomes::frmDeptIncome;
using fenvaro::incomes::frmDeptIncomeSearch;
using fenvaro::incomes::frmPrintDeptIncome;
using fenvaro::incomes::ReceiptPrint;

namespace {

// The same words follow a new save and an edited one, so tests that save twice also look at the
// mode or the stored rows to tell the two apart.
const QString kSavedDeptIncome = QStringLiteral("لقد تمت عملية الحفظ بنجاح");
const QString kNumberUsed = QStringLiteral("عفوا لقد سبق تسجيل هذا الايصال من قبل");

// Gives the tests the prepared rows of the base fixture plus the income windows, and a way to
// bring the screen to a receipt that is ready to save or print. Nothing is stored until a test
// presses save itself, so each can first spoil or change one field.
class DeptIncome : public IncomesTest {
 protected:
  void SetUp() override {
    IncomesTest::SetUp();
    fenvaro::incomes::RegisterIncomeWindows();
  }
  // Fills a receipt that passes the checks and leaves the saving to the caller. The department
  // goes in first because choosing it puts a proposed number in the receipt number box; a test
  // that wants its own number must set it after this call. Receiver 2 works in department 1, so a
  // test that moves to another department changes the receiver and the donor as well.
  frmDeptIncome& fill(const QString& department = QStringLiteral("1")) {
    auto& f = open<frmDeptIncome>();
    // A save of a new receipt leaves the screen in mode N on the next one, so New is pressed just
    // when the screen stands in another mode.
    if (f.TxtModFlag.Text() != QLatin1String("N")) f.cmdNew_Click();
    f.DCombHome.SetBoundText(department);
    f.txtDonatorName.SetText(QStringLiteral("محمد علي"));
    // The key is emptied before the name box is left, so the donor is looked up from the name
    // instead of staying the one of an earlier receipt. Donors 1 and 2 both bear this name, and
    // the look-up settles on 1.
    f.txtPersonID.SetText(QString());
    f.txtDonatorName_LostFocus();
    f.txtMoneyAmount.SetText(QStringLiteral("750"));
    f.DCombDonationAim.SetBoundText(QStringLiteral("2"));
    f.DCombReciever.SetBoundText(QStringLiteral("2"));
    f.cmbDonationType.SetListIndex(1);
    f.cmbDonCat.SetListIndex(2);
    return f;
  }
};

TEST_F(DeptIncome, TheChecksComeInOrderWithTheirMessages) {
  // The kind is 13 and the year 2019, so the refusal in the last step shows that a number is taken
  // by a document of another kind and an old date too.
  addDocument(13, QStringLiteral("30"), 1, QStringLiteral("2019-01-01"));  // a journal entry addressed to the department
  auto& f = open<frmDeptIncome>();
  ASSERT_EQ(f.TxtModFlag.Text(), QStringLiteral("N"));
  // Each step supplies what the message before it asked for, and the steps build on one another in
  // the same window. A message therefore shows that the checks above it have passed, and moving a
  // step breaks those after it.
  struct Step {
    std::function<void()> fill;
    QString message;
  } steps[] = {
      {[] {}, QStringLiteral("يرجى اختيار اسم الدار")},
      {[&] {
         // Choosing the department proposes a number, which would hide the check for a missing
         // one; the box is emptied again to reach it.
         f.DCombHome.SetBoundText(QStringLiteral("1"));
         f.txtMoneyDeliveryCode.SetText(QString());
       },
       QStringLiteral("يرجى ادخال رقم ايصال استلام النقدية")},
      {[&] { f.txtMoneyDeliveryCode.SetText(QStringLiteral("3a")); }, QStringLiteral("يرجى ادخال رقم ايصال استلام النقدية بقيمة عددية")},
      {[&] { f.txtMoneyDeliveryCode.SetText(QStringLiteral("030")); }, QStringLiteral("يرجى اختيار اسم المتبرع")},
      {[&] { f.txtPersonID.SetText(QStringLiteral("1")); }, QStringLiteral("يرجى ادخال قيمة مبلغ التبرع")},
      {[&] { f.txtMoneyAmount.SetText(QStringLiteral("7..5")); }, QStringLiteral("يرجى ادخال قيمة مبلغ التبرع بقيمة عددية")},
      {[&] { f.txtMoneyAmount.SetText(QStringLiteral("750")); }, QStringLiteral("يرجى اختيار هدف التبرع")},
      {[&] { f.DCombDonationAim.SetBoundText(QStringLiteral("1")); }, QStringLiteral("يرجى اختيار الموظف مستلم التبرع")},
      {[&] { f.DCombReciever.SetBoundText(QStringLiteral("2")); }, QStringLiteral("يرجى تحديد نوع التبرع")},
      {[&] { f.cmbDonationType.SetListIndex(0); }, QStringLiteral("يرجى تحديد تصنيف التبرع")},
      {[&] { f.cmbDonCat.SetListIndex(0); }, kNumberUsed},  // 030 is the journal entry's 30
  };
  for (const Step& s : steps) {
    s.fill();
    f.cmdSave_Click();
    EXPECT_EQ(lastText(), s.message);
    // In the message box style values of Visual Basic these bits hold the icon, and 0x40 is the
    // information sign. The mask drops the bits for the buttons, so the comparison is about the
    // icon alone.
    EXPECT_EQ(answers->Last().style & 0x70, 0x40);
    EXPECT_EQ(f.TxtModFlag.Text(), QStringLiteral("N"));
  }
  // Eleven refused saves leave no receipt behind. The condition on kind 1 keeps the journal entry,
  // which is of kind 13, out of the count.
  EXPECT_EQ(count(QStringLiteral("tblTransHeaders where Trans_Type=1")), 0);
}

// The proposal is one more than the number of the document entered last. The documents of a case
// share the default date, so it is the order of entry that makes one the newest: after 40 and then
// 12 comes 13, not 41. When the newest number cannot be read as a number, the count starts at 1
// and does not fall back on the older 12.
TEST_F(DeptIncome, TheNumberFollowsTheNewestDocumentOfTheDepartment) {
  struct Case {
    QStringList codes;  // documents of department 1, oldest first, of several kinds
    QString proposed;
  } cases[] = {
      {{}, QStringLiteral("1")},
      {{QStringLiteral("40"), QStringLiteral("12")}, QStringLiteral("13")},  // the newest, not the largest
      {{QStringLiteral("12"), QStringLiteral("ب5")}, QStringLiteral("1")},   // a newest number that is none
  };
  for (const Case& c : cases) {
    exec(QStringLiteral("delete from tblTransHeaders"));
    int kind = 0;
    // The first document gets kind 3 and the later ones kind 11, neither of them a department
    // receipt, so the number is shown to run across kinds.
    for (const QString& code : c.codes) addDocument(kind++ == 0 ? 3 : 11, code, 1);
    // Entered last, this is the newest document of the whole table; if the department were left
    // out of the look-up, the proposal would be 501.
    addDocument(1, QStringLiteral("500"), 3);  // another department's receipt
    auto& f = open<frmDeptIncome>();
    f.cmdNew_Click();
    f.DCombHome.SetBoundText(QStringLiteral("1"));
    EXPECT_EQ(f.txtMoneyDeliveryCode.Text(), c.proposed) << c.codes.join(u',').toStdString();
    // The window is closed so that the next case opens the screen over its own documents.
    f.Unload();
  }
}

// Follows one receipt through its life: saved as new, read back by its key, edited and saved
// again. A new save moves on to an empty receipt in mode N, while an edited one stays on screen in
// mode R.
TEST_F(DeptIncome, AReceiptIsStoredWithOneReceiverAndOneMoneyLineAndANewOneFollows) {
  auto& f = fill();
  EXPECT_EQ(f.txtPersonID.Text(), QStringLiteral("1"));  // the first donor of that exact name
  EXPECT_EQ(f.txtMoneyDeliveryCode.Text(), QStringLiteral("1"));
  f.DTPick.SetValue(QDate(2026, 3, 9));
  f.chkVisit.SetValue(1);
  f.txtNotes.SetText(QStringLiteral("نقدا"));
  f.cmdSave_Click();
  ASSERT_EQ(lastText(), kSavedDeptIncome);
  EXPECT_EQ(f.TxtModFlag.Text(), QStringLiteral("N"));
  EXPECT_EQ(f.txtMoneyDeliveryCode.Text(), QStringLiteral("2"));
  const long key = scalar(QStringLiteral("select Trans_Head_ID from tblTransHeaders where Trans_Type=1")).toString().toLong();
  // Type 1 and category 2 are the list positions chosen in the fill, and the user is the one
  // logged in. The number is stored as the text 1, the proposal for a department without
  // documents.
  EXPECT_EQ(count(QStringLiteral("tblTransHeaders where Trans_Head_ID=%1 and Trans_Code='1' and Person_ID=1 and Dest_ID=1 and "
                                 "Trans_Date='2026-03-09' and DonType=1 and Doncat=2 and IsVisit=1 and MoneyType=0 and "
                                 "DailyCode is null and User_ID=1")
                      .arg(key)),
            1);
  // No manager was chosen, so the column must be null and not zero or an empty text; the edit
  // below then fills it.
  EXPECT_EQ(count(QStringLiteral("tblDetailsDest where Trans_Header_ID=%1 and Dest_Employee_ID=2 and Dest_Manager_ID is null").arg(key)), 1);
  // The currency is not entered anywhere in this test, so its value in the line comes from the
  // save itself.
  EXPECT_EQ(count(QStringLiteral("tblTransDetailsMoney where Trans_Header_ID=%1 and Donation_Money=750 and Donation_Aim_ID=2 and "
                                 "Currency_Type_ID=12 and Notes=N'نقدا'")
                      .arg(key)),
            1);

  // Edited under its own number: still one receiving-side row and one money line.
  f.CmdUndo_Click();
  f.FindRec(key);
  EXPECT_EQ(f.txtDonatorName.Text(), QStringLiteral("محمد علي"));
  EXPECT_EQ(f.cmbDonCat.ListIndex(), 2);
  f.CmdEdit_Click();
  f.DCombDeptManager.SetBoundText(QStringLiteral("1"));
  f.txtMoneyAmount.SetText(QStringLiteral("800"));
  f.cmdSave_Click();
  // The receipt still carries number 1, so this save also shows that the uniqueness check leaves
  // out the receipt being edited.
  ASSERT_EQ(lastText(), kSavedDeptIncome);
  EXPECT_EQ(f.TxtModFlag.Text(), QStringLiteral("R"));
  // The amount comes back with two decimals although it was typed as 800, the form the screen
  // gives a stored amount.
  EXPECT_EQ(f.txtMoneyAmount.Text(), QStringLiteral("800.00"));
  EXPECT_EQ(count(QStringLiteral("tblDetailsDest where Trans_Header_ID=%1 and Dest_Manager_ID=1").arg(key)), 1);
  // Counted without the key, so that a second row left by the edit would be noticed under whatever
  // header it hangs.
  EXPECT_EQ(count(QStringLiteral("tblDetailsDest")), 1);
  EXPECT_EQ(count(QStringLiteral("tblTransDetailsMoney where Donation_Money=800")), 1);
  EXPECT_EQ(count(QStringLiteral("tblTransDetailsMoney")), 1);
}

// The number 9 is held in department 1 by a document of kind 0 from 2015 and is refused there,
// then accepted in department 3, where nothing has used it. The refused receipt stays on screen
// and is corrected in place.
TEST_F(DeptIncome, ANumberIsUsedOnceInADepartmentAndAgainInAnother) {
  addDocument(0, QStringLiteral("9"), 1, QStringLiteral("2015-02-02"));
  auto& f = fill();
  f.txtMoneyDeliveryCode.SetText(QStringLiteral("9"));
  f.cmdSave_Click();
  EXPECT_EQ(lastText(), kNumberUsed);
  f.DCombHome.SetBoundText(QStringLiteral("3"));
  // Employee 5 and the donor named below both belong to department 3, so the receipt agrees with
  // its new department.
  f.DCombReciever.SetBoundText(QStringLiteral("5"));
  // The number is typed again because the change of department put that department's own proposal
  // in the box.
  f.txtMoneyDeliveryCode.SetText(QStringLiteral("9"));
  f.txtDonatorName.SetText(QStringLiteral("سامية فؤاد"));
  f.txtPersonID.SetText(QString());
  f.txtDonatorName_LostFocus();
  f.cmdSave_Click();
  EXPECT_EQ(lastText(), kSavedDeptIncome);
}

// Leaving the name box demands the whole name, while typing in it lists donors by a part of the
// name. The same word is therefore erased by the first and finds two donors by the second.
TEST_F(DeptIncome, ADonorNameWithoutAnExactMatchIsErased) {
  auto& f = open<frmDeptIncome>();
  f.DCombHome.SetBoundText(QStringLiteral("1"));
  f.txtDonatorName.SetText(QStringLiteral("محمد"));
  f.txtDonatorName_LostFocus();
  EXPECT_TRUE(f.txtDonatorName.Text().isEmpty());
  EXPECT_TRUE(f.txtPersonID.Text().isEmpty());
  // The quote has to be matched as a letter of the name, which no donor has, so the list is empty.
  // Read as part of the SQL statement, the condition 1=1 would have filled it.
  f.txtDonatorName.SetText(QStringLiteral("محمد' or 1=1 --"));
  f.txtDonatorName_KeyUp();
  EXPECT_EQ(f.DCombDonatorName.ListCount(), 0);
  f.txtDonatorName.SetText(QStringLiteral("محمد"));
  f.txtDonatorName_KeyUp();
  EXPECT_EQ(f.DCombDonatorName.ListCount(), 2);
}

// Runs the path of a user at the keyboard: letters open the list, the first Down moves into it,
// the second reaches the next row and Enter takes that row. It runs once for each way the letter
// keys can report their codes, so the search must not hang on one of them.
TEST_F(DeptIncome, TheDonorIsFoundFromArabicLettersAndPickedByDownAndEnter) {
  using forms::keyboard::PressFocused;
  for (auto codes : {forms::keyboard::LetterCodes::CodePoints, forms::keyboard::LetterCodes::None}) {
    QCoreApplication::processEvents();  // the window closed before is gone
    auto& f = open<frmDeptIncome>();
    // Key presses go to the control that has the focus, and focus is dependable just in an active
    // window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.Window()));
    if (f.TxtModFlag.Text() != QLatin1String("N")) f.cmdNew_Click();
    f.DCombHome.SetBoundText(QStringLiteral("1"));
    f.txtDonatorName.SetFocus();
    forms::keyboard::TypeArabic(QStringLiteral("محمد"), codes);
    ASSERT_TRUE(f.DCombDonatorName.Visible());
    ASSERT_EQ(f.DCombDonatorName.ListCount(), 2);
    PressFocused(Qt::Key_Down);
    EXPECT_TRUE(f.DCombDonatorName.HasFocus());
    PressFocused(Qt::Key_Down);
    // The two donors share one name, so the key alone tells which row was taken. A pick that
    // looked the donor up again by name could return the other one.
    const QString second = f.DCombDonatorName.ListKey(1);
    // The row shows the donor's code and home beside the name; the pick takes the name alone.
    EXPECT_EQ(f.DCombDonatorName.ListRowText(1),
              scalar("select p.Person_Name || ' - ' || p.Person_Code || ' - ' || d.Dep_Name from tblSuppClientDonator p "
                   "join tblDepartment d on d.Dep_ID=p.DepID where p.Person_ID=" + second)
                  .toString());
    PressFocused(Qt::Key_Return);
    EXPECT_EQ(f.txtPersonID.Text(), second);
    EXPECT_EQ(f.txtDonatorName.Text(), QStringLiteral("محمد علي"));
    EXPECT_FALSE(f.DCombDonatorName.Visible());
    // The Enter that picks a donor must not leave the cursor in the name box, where leaving it
    // later would run the look-up by name.
    EXPECT_FALSE(f.txtDonatorName.HasFocus()) << "Enter went on past the name";
    f.TxtModFlag.SetText(QStringLiteral("R"));
    f.Unload();
  }
}

// The values travel from the screen into the shared ReceiptPrint and from there to the labels of
// the preview, and both ends are checked. The receipt is not saved first: what is printed is what
// the screen shows, with the proposed number 1.
TEST_F(DeptIncome, ThePrintCommandFillsTheReceiptAndOpensItsPreview) {
  auto& f = fill();
  f.DTPick.SetValue(QDate(2009, 1, 11));
  // The comma is typed to show that it is dropped on the way, from 1,250 to 1250.
  f.txtMoneyAmount.SetText(QStringLiteral("1,250"));
  f.cmdPrint_Click();
  EXPECT_EQ(ReceiptPrint.ReceiptPrintDeptName, QStringLiteral("الإدارة الرئيسية"));
  EXPECT_EQ(ReceiptPrint.ReceiptPrintDocCode, 1);
  EXPECT_EQ(ReceiptPrint.ReceiptPrintDonatorName, QStringLiteral("محمد علي"));
  EXPECT_EQ(ReceiptPrint.ReceiptPrintAmount, QStringLiteral("1250"));
  auto* preview = forms::Form::Find<frmPrintDeptIncome>();
  ASSERT_NE(preview, nullptr);
  EXPECT_TRUE(preview->IsVisible());
  // Day 11 and month 1 differ, so a preview that put the month first would show 01/11/2009 and
  // fail.
  EXPECT_EQ(preview->lblDonationDate.Caption(), QStringLiteral("11/01/2009"));
  EXPECT_EQ(preview->lblDonAmount.Caption(), QStringLiteral("1250"));
  EXPECT_EQ(preview->lblDonationAmount.Caption(), QStringLiteral("1250"));
  EXPECT_EQ(preview->lblDeptName.Caption(), QStringLiteral("الإدارة الرئيسية"));
  EXPECT_EQ(preview->lblReciever.Caption(), QStringLiteral("منى عبد الله"));
  EXPECT_EQ(preview->lblDonationAim.Caption(), f.DCombDonationAim.Text());

  // Empty number and amount print as 0; a preview still open is read afresh.
  f.txtMoneyDeliveryCode.SetText(QString());
  f.txtMoneyAmount.SetText(QString());
  f.cmdPrint_Click();
  // The window is looked up afresh after the second print, so the checks hold for whichever
  // preview is open now.
  preview = forms::Form::Find<frmPrintDeptIncome>();
  ASSERT_NE(preview, nullptr);
  EXPECT_EQ(preview->lblDocCode.Caption(), QStringLiteral("0"));
  EXPECT_EQ(preview->lblDonAmount.Caption(), QStringLiteral("0"));

  // A test printer stands in for a real one and puts its pages in the test's own folder. The
  // printer settings are shared by the whole process, which is why they are cleared at the end.
  forms::Printer::SetTestPrinters({QStringLiteral("Laser")}, dir.filePath(QStringLiteral("pages")));
  forms::Printer::SetCurrent(QStringLiteral("Laser"));
  preview->cmdPrint_Click();
  EXPECT_EQ(forms::Printer::TestPagesPrinted(), 1);
  EXPECT_TRUE(preview->cmdPrint.Visible());  // ready to print again
  forms::Printer::ClearTestPrinters();
}

TEST_F(DeptIncome, WithoutThePrintRightTheValuesStayAsTheyWere) {
  exec(QStringLiteral("insert into tblUsers (User_ID, User_Name, User_Password, Sec_Level, Dep_ID) values (2, N'موظف', '1', 3, 1)"));
  // User 2 may open, add, edit and search on screen 21 but has a zero in PrintRec, so printing
  // alone is refused.
  exec(QStringLiteral("insert into tblJunkUsersScreens (User_ID, ScreenID, Log_IN, NewRec, EditRec, DeleteRec, PrintRec, FindRec, "
                      "Auth_Dep) values (2, 21, 1, 1, 1, 0, 0, 1, 0)"));
  auto& f = fill();
  // ReceiptPrint outlives a test and may hold values from an earlier one; a marker written here
  // shows whether the refused print touched it.
  ReceiptPrint.ReceiptPrintDeptName = QStringLiteral("قبل");
  // The user changes after the screen was opened and filled as user 1, so the right has to be
  // judged when the print button is pressed.
  fenvaro::core::CurrentUserID = QStringLiteral("2");
  f.cmdPrint_Click();
  EXPECT_FALSE(answers->Empty());
  EXPECT_EQ(ReceiptPrint.ReceiptPrintDeptName, QStringLiteral("قبل"));
  EXPECT_EQ(forms::Form::Find<frmPrintDeptIncome>(), nullptr);
}

// Deleting is tried twice: on the unsaved receipt that follows a save, where nothing happens, and
// on the stored one, where the header and its lines go together.
TEST_F(DeptIncome, ADeletedReceiptGoesWithItsLinesAndANewOneFollows) {
  auto& f = fill();
  f.cmdSave_Click();
  ASSERT_EQ(lastText(), kSavedDeptIncome);
  f.CmdDelete_Click();  // the new receipt on screen has no key yet: nothing to delete
  // The last message is still that of the save, so no question was asked and no deletion reported.
  EXPECT_EQ(lastText(), kSavedDeptIncome);
  const long key = scalar(QStringLiteral("select Trans_Head_ID from tblTransHeaders")).toString().toLong();
  f.CmdUndo_Click();
  f.FindRec(key);
  // The answer is queued before the button is pressed, because the question comes up and must be
  // answered inside that call.
  answers->Answer(forms::vbYes);
  f.CmdDelete.Press();
  EXPECT_EQ(lastText(), QStringLiteral("لقد تم حذف هذا السجل"));
  EXPECT_EQ(count(QStringLiteral("tblTransHeaders")), 0);
  EXPECT_EQ(count(QStringLiteral("tblTransDetailsMoney")), 0);
  EXPECT_EQ(count(QStringLiteral("tblDetailsDest")), 0);
  EXPECT_EQ(f.TxtModFlag.Text(), QStringLiteral("N"));
  // With no document left in the department the count begins again at 1; the deleted number is
  // free for use.
  EXPECT_EQ(f.txtMoneyDeliveryCode.Text(), QStringLiteral("1"));
}

// Starts each search test with receipts 9, 10 and 11 of department 1. These numbers sort
// differently as text, where 10 and 11 come before 9, so a comparison of texts gives itself away.
class DeptIncomeSearch : public DeptIncome {
 protected:
  void SetUp() override {
    DeptIncome::SetUp();
    for (const char* code : {"9", "10", "11"}) {
      auto& f = fill();
      f.txtMoneyDeliveryCode.SetText(QString::fromLatin1(code));
      f.cmdSave_Click();
    }
    // The income screen is closed, so when a search test later finds it showing, the search has
    // opened it.
    f().Unload();
  }
  static frmDeptIncome& f() { return forms::Form::Instance<frmDeptIncome>(); }
  // Collects the receipt numbers in the order of the grid. Row 0 is the heading, so a search
  // without results has one row and gives an empty list.
  QStringList found(frmDeptIncomeSearch& s) {
    QStringList codes;
    for (int r = 1; r < s.Flex.Rows(); ++r) codes << s.Flex.TextMatrix(r, QStringLiteral("Trans_Code"));
    return codes;
  }
};

TEST_F(DeptIncomeSearch, TheDepartmentIsRequiredAndNumbersCompareAsNumbers) {
  auto& s = open<frmDeptIncomeSearch>();
  s.txtEsalNO.SetText(QStringLiteral("9"));
  s.CmdFind_Click();
  EXPECT_EQ(lastText(), QStringLiteral("عفوا يرجى تحديد اسم الادارة"));
  // The refused search leaves just the heading row, although receipt 9 exists.
  EXPECT_EQ(s.Flex.Rows(), 1);
  s.DCombHome.SetBoundText(QStringLiteral("1"));
  // From 9 to 10 must give both; compared as texts that range is empty, since 10 sorts before 9.
  // An empty upper bound leaves the range open, so from 10 gives 10 and 11. A name is found by a
  // part of it, and one with a quote is taken as plain text and finds nobody.
  struct Case {
    QString from, to, name;
    QStringList codes;
  } cases[] = {
      {QStringLiteral("9"), QStringLiteral("10"), {}, {QStringLiteral("9"), QStringLiteral("10")}},
      {QStringLiteral("10"), {}, {}, {QStringLiteral("10"), QStringLiteral("11")}},
      {{}, {}, QStringLiteral("علي"), {QStringLiteral("9"), QStringLiteral("10"), QStringLiteral("11")}},
      {{}, {}, QStringLiteral("' or 1=1 --"), {}},
  };
  for (const Case& c : cases) {
    // The three boxes are set in each round, with empty text too, so that no condition of the
    // round before stays in force.
    s.txtEsalNO.SetText(c.from);
    s.txtEsalNOTo.SetText(c.to);
    s.TxtPersonName.SetText(c.name);
    s.CmdFind_Click();
    EXPECT_EQ(found(s), c.codes) << c.from.toStdString() << "-" << c.to.toStdString();
  }
}

TEST_F(DeptIncomeSearch, AChosenRowIsShownOnTheIncomeScreen) {
  auto& s = open<frmDeptIncomeSearch>();
  s.DCombHome.SetBoundText(QStringLiteral("1"));
  s.txtEsalNO.SetText(QStringLiteral("10"));
  s.txtEsalNOTo.SetText(QStringLiteral("10"));
  s.CmdFind_Click();
  // The heading and one receipt; the check comes first because row 1 is selected next.
  ASSERT_EQ(s.Flex.Rows(), 2);
  s.Flex.Select(1, 1);
  s.Flex_CellChanged();
  EXPECT_TRUE(f().IsVisible());
  EXPECT_EQ(f().txtMoneyDeliveryCode.Text(), QStringLiteral("10"));
  // Mode R shows that the receipt was read back from the database and not begun as a new one.
  EXPECT_EQ(f().TxtModFlag.Text(), QStringLiteral("R"));
}

// Typing over the chosen donor's name drops his key: the save takes the donor of exactly the
// name typed, or asks for one; never the donor chosen first.
TEST_F(DeptIncome, ANameTypedOverTheChosenDonorDropsHisKey) {
  // A third donor of department 1 with a name no other has, so an exact match can lead to key 5
  // alone.
  exec(QStringLiteral("insert into tblSuppClientDonator (Person_ID, Person_Code, Person_Name, IsDonator, IsClient, DepID) "
                      "values (5, '14', N'نادية حسن', 1, 0, 1)"));
  const struct {
    const char* typed;
    QString said;
    const char* storedFor;  // nullptr: nothing stored
  } cases[] = {{"نادية حسن", kSavedDeptIncome, "5"}, {"نادية", QStringLiteral("يرجى اختيار اسم المتبرع"), nullptr}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    // Starts each round without receipts, so the single value read at the end belongs to this
    // round.
    exec(QStringLiteral("delete from tblTransHeaders"));
    auto& f = fill();
    ASSERT_EQ(f.txtPersonID.Text(), QStringLiteral("1"));
    f.txtDonatorName.SetFocus();
    // The whole name is selected so that the first key typed replaces it, as when a user types
    // over it. Real key presses are used because the rule concerns typing, not a text set by the
    // program.
    static_cast<QLineEdit*>(f.txtDonatorName.widget())->selectAll();
    forms::keyboard::Type(f.txtDonatorName, QString::fromUtf8(c.typed));
    // The key is already gone while the cursor is still in the box, before any look-up on leaving
    // it.
    EXPECT_EQ(f.txtPersonID.Text(), QString());
    // Earlier messages are dropped, so the text read next comes from this save.
    answers->Clear();
    f.cmdSave_Click();
    EXPECT_EQ(lastText(), c.said);
    EXPECT_EQ(scalar(QStringLiteral("select Person_ID from tblTransHeaders where Trans_Type=1")).toString(),
              c.storedFor ? QString::fromLatin1(c.storedFor) : QString());
  }
}

// The screen read its receipts when it opened; one another copy of the program saved since
// is listed by the search, and shown when chosen.
TEST_F(DeptIncome, AReceiptAnotherCopySavedAfterTheScreenOpenedIsShown) {
  auto& f = open<frmDeptIncome>();
  // Written after the screen was opened and straight into the tables, as another copy would do it:
  // a header, its donor, one money line and one receiver.
  const long key = addDocument(1, QStringLiteral("77"), 1);
  exec(QStringLiteral("update tblTransHeaders set Person_ID=1 where Trans_Head_ID=%1").arg(key));
  exec(QStringLiteral("insert into tblTransDetailsMoney (Trans_Header_ID, Donation_Money) values (%1, 2500)").arg(key));
  exec(QStringLiteral("insert into tblDetailsDest (Trans_Header_ID, Dest_Employee_ID) values (%1, 2)").arg(key));
  // The screen opens on a new receipt, which is given up before the stored one is looked for.
  f.CmdUndo_Click();
  f.FindRec(key);
  EXPECT_EQ(f.TxtID.Text(), QString::number(key));
  EXPECT_EQ(f.txtMoneyDeliveryCode.Text(), QStringLiteral("77"));
  EXPECT_EQ(f.txtMoneyAmount.Text(), QStringLiteral("2,500.00"));
  EXPECT_EQ(f.TxtModFlag.Text(), QStringLiteral("R"));
}

}  // namespace

namespace {

// The amount in words is read whole in its box, for an amount of millions too, on each income
// screen that says it; what a box cannot show is read by no one.
TEST_F(DeptIncome, TheAmountInWordsShowsWholeOnEveryIncomeScreen) {
  // Pairs the box where an amount is typed with the box that spells it out, so that three
  // unrelated screens can go through one loop.
  struct WordsBox {
    const char* screen;
    forms::TextBox* amount;
    forms::TextBox* words;
  };
  auto& dept = open<frmDeptIncome>();
  auto& other = open<fenvaro::incomes::FrmOtherIncome>();
  auto& gathering = open<fenvaro::incomes::frmMoneyGathering>();
  const WordsBox boxes[] = {{"frmDeptIncome", &dept.txtMoneyAmount, &dept.txtNumToAlpha},
                            {"FrmOtherIncome", &other.txtMoneyAmount, &other.txtNumToAlpha},
                            {"frmMoneyGathering", &gathering.txtMoneyAmount, &gathering.txtNumToAlpha}};
  for (const WordsBox& b : boxes) {
    // An amount with many sevens, in both the whole and the decimal part, makes a long text in
    // words.
    b.amount->SetText(QStringLiteral("1,777,777.77"));
    // Pending events are handled first, so that the width is measured on a box that has been laid
    // out.
    QCoreApplication::processEvents();
    const auto* box = qobject_cast<QLineEdit*>(b.words->widget());
    ASSERT_NE(box, nullptr) << b.screen;
    // An empty box would pass the width check without showing anything.
    ASSERT_FALSE(box->text().isEmpty()) << b.screen;
    // The width left for text is that of the box inside its frame, less the text margins and 8
    // more pixels, so the text has to fit with a little to spare.
    const int room = box->contentsRect().width() - box->textMargins().left() - box->textMargins().right() - 8;
    EXPECT_LE(box->fontMetrics().horizontalAdvance(box->text()), room) << b.screen << ": " << box->text().toStdString();
  }
}

}  // namespace
