/*
 * Drives the older sponsorship receipt screen through its boxes and buttons and checks the
 * messages it gives, the mode it is left in and the rows that reach the database. A test first
 * lays down earlier receipts with document, then opens the screen with openOld, which sets the
 * pointer that fill and saveOld work through. fill enters a receipt that passes the checks, the
 * test changes what it is about, and saveOld presses save and returns the last message. The
 * refusals come first, then bonus and months, then browsing, printing, a failed write and
 * deletion.
 */
#include <gtest/gtest.h>

#include "ModDataBase.h"
#include "ReceiptFixture.h"
#include "ReceiptPrintValues.h"
#include "SponsorWindows.h"
#include "frmKfalaHomeIncomeOld.h"

using namespace fenvaro;
using sponsorship::frmKfalaHomeIncomeOld;

namespace {

// A month is given as its first day: MOlderReceipt(2026, 3) is 2026-03-01. The screen's last
// collected month is compared with such a date too, so the day matters.
QDate MOlderReceipt(int year, int month) { return QDate(year, month, 1); }

class OlderReceiptTest : public ReceiptTest {
 protected:
  // The base fixture is set up first, and the windows are registered before a test opens the
  // screen.
  void SetUp() override {
    ReceiptTest::SetUp();
    sponsorship::RegisterSponsorWindows();
  }

  // Must run before fill and saveOld, which go through the pointer set here. It returns the same
  // form for tests that also touch its boxes directly.
  frmKfalaHomeIncomeOld& openOld() {
    auto& f = forms::Form::Instance<frmKfalaHomeIncomeOld>();
    f.Show();
    old = &f;
    return f;
  }

  // A receipt of the sponsor that passes every check, dated `date`, paying `months`.
  void fill(const QString& number, const QDate& date, const QList<QDate>& months) {
    auto& s = *old;
    // A screen already in mode N is not cleared by cmdNew, as after a refused save. So the lines
    // below write every box again that a refusal case may have spoiled. The notes and the visit
    // mark are not written here; a test that needs them sets them after this call.
    if (s.TxtModFlag.Text() != QLatin1String("N")) s.cmdNew_Click();
    s.DCombHome.SetBoundText(QString::number(kHome));
    s.txtMoneyDeliveryCode.SetText(number);
    s.txtDonatorName.SetText(QStringLiteral("عادل سعيد"));
    s.txtPersonID.SetText(QString::number(kSponsor));
    s.txtMoneyAmount.SetText(QStringLiteral("150"));
    s.DCombDonationAim.SetBoundText(QString::number(kStatus));
    s.DCombReciever.SetBoundText(QString::number(kReceiver));
    s.DCombDeptManager.SetBoundText(QString::number(kManager));
    s.DTPick.SetValue(date);
    // One row is the heading alone, so this drops the months of the receipt before. One month
    // added makes 2 rows, three make 4.
    s.FlxMonthes.SetRows(1);
    for (const QDate& m : months) {
      s.DTMonth.SetValue(m);
      s.CmdAddRow_Click();
    }
  }

  // The messages are cleared first, so the text returned belongs to this save and not to an
  // earlier one.
  QString saveOld() {
    answers->Clear();
    old->cmdSave_Click();
    return lastText();
  }

  // Null until openOld is called. It only points at the form that Instance hands out, so nothing
  // here deletes it.
  frmKfalaHomeIncomeOld* old = nullptr;
};

TEST_F(OlderReceiptTest, TheChecksRefuseInTheirOrder) {
  auto& s = openOld();
  ASSERT_EQ(s.TxtModFlag.Text(), QStringLiteral("N"));
  struct Case {
    const char16_t* message;
    std::function<void(frmKfalaHomeIncomeOld&)> spoil;
  } const cases[] = {
      {u"يرجى اختيار اسم الدار", [](auto& f) { f.DCombHome.SetBoundText(QStringLiteral("0")); }},
      {u"يرجى ادخال رقم ايصال استلام النقدية", [](auto& f) { f.txtMoneyDeliveryCode.SetText(QStringLiteral("  ")); }},
      {u"يرجى ادخال رقم ايصال استلام النقدية بقيمة عددية", [](auto& f) { f.txtMoneyDeliveryCode.SetText(QStringLiteral("12a")); }},
      {u"يرجى اختيار اسم المتبرع", [](auto& f) {
         // A name stays in the box while the key is empty: a name alone does not make a chosen
         // donor.
         f.txtDonatorName.SetText(QStringLiteral("لا احد"));
         f.txtPersonID.SetText(QString());
       }},
      {u"يرجى ادخال قيمة مبلغ التبرع", [](auto& f) { f.txtMoneyAmount.SetText(QString()); }},
      {u"يرجى ادخال قيمة مبلغ التبرع بقيمة عددية", [](auto& f) { f.txtMoneyAmount.SetText(QStringLiteral("1.2.3")); }},
      {u"يرجى اختيار حالة التبرع", [](auto& f) { f.DCombDonationAim.SetBoundText(QStringLiteral("0")); }},
      {u"يرجى اختيار الموظف مستلم التبرع", [](auto& f) { f.DCombReciever.SetBoundText(QStringLiteral("0")); }},
      {u"عفوا يرجى تحديد شهر او اشهر التحصيل", [](auto& f) { f.FlxMonthes.SetRows(1); }},
  };
  // Each case starts from a receipt that would pass and breaks one thing, so the message tells
  // which check stopped it. The mode must stay N, since the user is still entering the same
  // receipt.
  for (const Case& c : cases) {
    fill(QStringLiteral("500"), QDate(2026, 3, 10), {MOlderReceipt(2026, 3)});
    c.spoil(s);
    EXPECT_EQ(saveOld(), QString::fromUtf16(c.message));
    EXPECT_EQ(s.TxtModFlag.Text(), QStringLiteral("N"));
  }
  EXPECT_EQ(count(QStringLiteral("tblTransHeaders")), 0);
}

// A number is taken once per home and year, whatever the kind of document: the cash donation 500
// blocks a sponsorship 500 of 2026, while 600 in the other home blocks nothing here.
TEST_F(OlderReceiptTest, ANumberOfAnyDocumentOfTheHomeAndYearIsRefused) {
  document(QStringLiteral("500"), QStringLiteral("2026-01-05"), 0);  // a cash donation
  document(QStringLiteral("600"), QStringLiteral("2026-01-05"), 20, {}, kSponsor, kOtherHome);
  auto& s = openOld();
  fill(QStringLiteral("500"), QDate(2026, 3, 10), {MOlderReceipt(2026, 3)});
  EXPECT_EQ(saveOld(), QStringLiteral("عفوا كود ايصال استلام النقدية سبق تسجيله"));
  EXPECT_EQ(answers->Last().icon, forms::vbExclamation);
  // The refused number is taken out of its box; fill writes it again below.
  EXPECT_EQ(s.txtMoneyDeliveryCode.Text(), QString());
  // The month moves with the year. March 2026 is still free for the last save, because the first
  // one was refused, so the month rule cannot disturb the number rule.
  fill(QStringLiteral("500"), QDate(2027, 3, 10), {MOlderReceipt(2027, 3)});
  EXPECT_EQ(saveOld(), QStringLiteral("لقد تمت عملية الحفظ بنجاح")) << "another year";
  fill(QStringLiteral("600"), QDate(2026, 3, 10), {MOlderReceipt(2026, 3)});
  EXPECT_EQ(saveOld(), QStringLiteral("لقد تمت عملية الحفظ بنجاح")) << "another home";
}

TEST_F(OlderReceiptTest, MonthsPaidOnAnotherReceiptAreRefusedAndTheLastOneFoundIsSelected) {
  document(QStringLiteral("100"), QStringLiteral("2026-01-05"), 20, {MOlderReceipt(2026, 1), MOlderReceipt(2026, 2)});
  auto& s = openOld();
  // The rows are 1 for January (paid), 2 for March (free) and 3 for February (paid). The user gets
  // one message for both paid months, and the row left selected is 3, the last paid one in grid
  // order.
  fill(QStringLiteral("500"), QDate(2026, 3, 10), {MOlderReceipt(2026, 1), MOlderReceipt(2026, 3), MOlderReceipt(2026, 2)});
  EXPECT_EQ(saveOld(), QStringLiteral("عفوا لقد سبق تحصيل هذا الشهر"));
  EXPECT_EQ(answers->Messages().size(), 1u);
  EXPECT_EQ(s.FlxMonthes.Row(), 3);
  // The same month added twice stays one row.
  s.DTMonth.SetValue(MOlderReceipt(2026, 3));
  // March is already in row 2, so the grid stays at the heading and three months.
  s.CmdAddRow_Click();
  EXPECT_EQ(s.FlxMonthes.Rows(), 4);
}

TEST_F(OlderReceiptTest, TheSaveWritesTheHeaderTheBonusAndItsOwnMonths) {
  // The value is 10 and the addition 5. The receipt of December 2025 keeps this save at 10; the
  // next test has the same settings without that receipt and gets 15.
  exec(QStringLiteral("update tblBouns set BounsValue=10, BounsAdded=5"));
  exec(QStringLiteral("update tblSuppClientDonator set RecordDate='2026-01-01' where Person_ID=%1").arg(kSponsor));
  document(QStringLiteral("100"), QStringLiteral("2026-02-05"), 20, {MOlderReceipt(2026, 1), MOlderReceipt(2026, 2)});
  // An older receipt with the same number, home and sponsor, of another year.
  const long lastYear = document(QStringLiteral("500"), QStringLiteral("2025-12-05"), 20, {MOlderReceipt(2025, 12)});
  auto& s = openOld();
  fill(QStringLiteral("500"), QDate(2026, 3, 10), {MOlderReceipt(2026, 3), MOlderReceipt(2026, 4)});
  // The apostrophe must come back from the database unchanged, as checked below.
  s.txtNotes.SetText(QStringLiteral("دفع مقدم o'neil"));
  s.chkVisit.SetValue(forms::vbChecked);
  EXPECT_EQ(saveOld(), QStringLiteral("لقد تمت عملية الحفظ بنجاح"));
  const long key = lastHeader();
  auto h = core::Conn.Execute(QStringLiteral("select * from tblTransHeaders where Trans_Head_ID=%1").arg(key));
  EXPECT_EQ(h("Trans_Code").toString(), QStringLiteral("500"));
  EXPECT_EQ(h("Trans_Type").toString(), QStringLiteral("20"));
  EXPECT_EQ(h("Trans_Date").Value().toDate(), QDate(2026, 3, 10));
  EXPECT_EQ(h("Dest_ID").toString(), QString::number(kHome));
  EXPECT_EQ(h("Dest_Manager_ID").toString(), QString::number(kManager));
  EXPECT_EQ(h("Currency_Type_ID").toString(), QStringLiteral("1"));
  EXPECT_EQ(h("Notes_Money").toString(), QStringLiteral("دفع مقدم o'neil"));
  EXPECT_TRUE(h("IsVisit").Value().toBool());
  EXPECT_EQ(h("BounsValue").toString(), QStringLiteral("10")) << "the old receipt of 2025 breaks the run";
  // The new receipt holds its two months and last year's keeps its one, although both bear number
  // 500: months belong to the header's key, not to its number.
  EXPECT_EQ(count(QStringLiteral("tblTransKfalaMonthDetails where TransHead_ID=%1").arg(key)), 2);
  EXPECT_EQ(count(QStringLiteral("tblTransKfalaMonthDetails where TransHead_ID=%1").arg(lastYear)), 1);
  EXPECT_EQ(s.TxtModFlag.Text(), QStringLiteral("N"));
}

TEST_F(OlderReceiptTest, ASponsorKeepingToHisFirstMonthsEarnsTheAddition) {
  exec(QStringLiteral("update tblBouns set BounsValue=10, BounsAdded=5"));
  exec(QStringLiteral("update tblSuppClientDonator set RecordDate='2026-01-01' where Person_ID=%1").arg(kSponsor));
  // January and February are paid from the sponsor's record date on, so March follows without a
  // gap and the save earns 10 + 5 = 15.
  document(QStringLiteral("100"), QStringLiteral("2026-02-05"), 20, {MOlderReceipt(2026, 1), MOlderReceipt(2026, 2)});
  openOld();
  fill(QStringLiteral("500"), QDate(2026, 3, 10), {MOlderReceipt(2026, 3)});
  EXPECT_EQ(saveOld(), QStringLiteral("لقد تمت عملية الحفظ بنجاح"));
  EXPECT_EQ(text(QStringLiteral("select BounsValue from tblTransHeaders where Trans_Code='500'")), QStringLiteral("15"));
  // Editing it keeps its own months out of the earlier ones.
  old->FindRec(lastHeader());
  old->CmdEdit_Click();
  old->txtMoneyAmount.SetText(QStringLiteral("175"));
  EXPECT_EQ(saveOld(), QStringLiteral("لقد تمت عملية الحفظ بنجاح"));
  // Two months on receipt 100 and one on 500. The edit neither refuses its own March as already
  // paid nor writes it a second time.
  EXPECT_EQ(count(QStringLiteral("tblTransKfalaMonthDetails")), 3);
  EXPECT_EQ(text(QStringLiteral("select Donation_Money from tblTransHeaders where Trans_Code='500'")), QStringLiteral("175"));
}

TEST_F(OlderReceiptTest, TheLastCollectedMonthIsTheLatestInTime) {
  // September 2008 and December 2009 lie on one receipt, so the later month has to be found among
  // the months, not among the receipts.
  document(QStringLiteral("100"), QStringLiteral("2009-12-05"), 20, {MOlderReceipt(2008, 9), MOlderReceipt(2009, 12)});
  auto& s = openOld();
  EXPECT_FALSE(s.DTLastMonth.Visible());
  s.DCombHome.SetBoundText(QString::number(kHome));
  s.txtDonatorName.SetText(QStringLiteral("عادل"));
  // Setting the text presses no key, so the handler is called by hand. Choosing from the list then
  // fills the key, the full name and the last month, which is hidden until then.
  s.txtDonatorName_KeyUp();
  s.DCombDonatorName.SetBoundText(QString::number(kSponsor));
  EXPECT_EQ(s.txtPersonID.Text(), QString::number(kSponsor));
  EXPECT_EQ(s.txtDonatorName.Text(), QStringLiteral("عادل سعيد"));
  EXPECT_TRUE(s.DTLastMonth.Visible());
  EXPECT_EQ(s.DTLastMonth.Value(), MOlderReceipt(2009, 12));
}

TEST_F(OlderReceiptTest, CodesFindTheHomeAndTheSponsorAndTheAmountIsWritten) {
  auto& s = openOld();
  s.txtHomeCode.SetText(QStringLiteral("3"));
  s.txtHomeCode_KeyUp();
  EXPECT_EQ(s.DCombHome.BoundText(), QString::number(kOtherHome));
  s.txtHomeCode.SetText(QStringLiteral("2"));
  s.txtHomeCode_KeyUp();
  EXPECT_EQ(s.DCombHome.BoundText(), QString::number(kHome));
  s.txtDonatorCode.SetText(QStringLiteral("2"));
  s.txtDonatorCode_KeyUp();
  EXPECT_EQ(s.txtPersonID.Text(), QString::number(kSponsor));
  // No key handler is called here: the words follow the amount's text itself.
  s.txtMoneyAmount.SetText(QStringLiteral("100"));
  EXPECT_TRUE(s.txtNumToAlpha.Text().endsWith(QStringLiteral(" جنيه مصرى")));
  // The currency ending is 10 characters long with its leading space, so a longer text proves that
  // words stand before it.
  EXPECT_GT(s.txtNumToAlpha.Text().size(), 10);
  s.txtMoneyAmount.SetText(QString());
  EXPECT_EQ(s.txtNumToAlpha.Text(), QString());
}

TEST_F(OlderReceiptTest, BrowsingUndoAndPrintValues) {
  const long first = document(QStringLiteral("100"), QStringLiteral("2026-01-05"), 20, {MOlderReceipt(2026, 1)});
  document(QStringLiteral("7"), QStringLiteral("2026-01-06"), 0);  // not a sponsorship
  const long last = document(QStringLiteral("101"), QStringLiteral("2026-02-05"), 20, {MOlderReceipt(2026, 2)});
  // Gives the sponsorships the amount, aim, receiver and manager that the print values are read
  // from.
  exec(QStringLiteral("update tblTransHeaders set Donation_Money=150, Donation_Aim_ID=1, Dest_Employee_ID=22, "
                      "Dest_Manager_ID=21 where Trans_Type=20"));
  auto& s = openOld();
  s.CmdUndo_Click();
  s.CmdFrist_Click();
  EXPECT_EQ(s.TxtID.Text().toLong(), first);
  // At either end the screen stays where it is. Going forward from the first receipt must pass
  // over document 7, which is no sponsorship.
  s.CmdPrevious_Click();
  EXPECT_EQ(s.TxtID.Text().toLong(), first);
  s.CmdNext_Click();
  EXPECT_EQ(s.TxtID.Text().toLong(), last);
  s.CmdNext_Click();
  EXPECT_EQ(s.TxtID.Text().toLong(), last);
  EXPECT_EQ(s.FlxMonthes.Rows(), 2);
  EXPECT_EQ(s.txtDonatorName.Text(), QStringLiteral("عادل سعيد"));
  s.cmdPrint_Click();
  // Printing hands the receipt over in shared values, with names in place of the keys of home,
  // receiver and manager.
  EXPECT_EQ(sponsorship::ReceiptPrintDocCode, 101);
  EXPECT_EQ(sponsorship::ReceiptPrintDeptName, QStringLiteral("دار الامل"));
  EXPECT_EQ(sponsorship::ReceiptPrintDonatorName, QStringLiteral("عادل سعيد"));
  EXPECT_EQ(sponsorship::ReceiptPrintAmount, QStringLiteral("150"));
  EXPECT_EQ(sponsorship::ReceiptPrintDate, QDate(2026, 2, 5));
  EXPECT_EQ(sponsorship::ReceiptPrintReceiver, QStringLiteral("خالد حسن"));
  EXPECT_EQ(sponsorship::ReceiptPrintDeptManager, QStringLiteral("مدير الدار"));
  // Undo during an edit empties the screen.
  s.CmdEdit_Click();
  s.CmdUndo_Click();
  EXPECT_EQ(s.TxtModFlag.Text(), QStringLiteral("R"));
  EXPECT_EQ(s.txtMoneyDeliveryCode.Text(), QString());
  EXPECT_EQ(s.FlxMonthes.Rows(), 1);
}

TEST_F(OlderReceiptTest, AFailedWriteKeepsTheReceiptOnScreen) {
  // The months cannot be written: the header goes back with them.
  addRefusal(QStringLiteral("refuse_months"), QStringLiteral("tblTransKfalaMonthDetails"), QStringLiteral("insert"),
             QStringLiteral("refused"));
  auto& s = openOld();
  fill(QStringLiteral("500"), QDate(2026, 3, 10), {MOlderReceipt(2026, 3)});
  EXPECT_EQ(saveOld(), QStringLiteral("لقد فشلت عملية الحفظ"));
  EXPECT_EQ(count(QStringLiteral("tblTransHeaders")), 0);
  // The number and the month row are still there in mode N, so the user can save again without
  // typing the receipt anew.
  EXPECT_EQ(s.TxtModFlag.Text(), QStringLiteral("N"));
  EXPECT_EQ(s.txtMoneyDeliveryCode.Text(), QStringLiteral("500"));
  EXPECT_EQ(s.FlxMonthes.Rows(), 2);
}

TEST_F(OlderReceiptTest, DeletingAReceiptTakesItsMonthsWithIt) {
  const long key = document(QStringLiteral("100"), QStringLiteral("2026-01-05"), 20, {MOlderReceipt(2026, 1), MOlderReceipt(2026, 2)});
  auto& s = openOld();
  s.FindRec(key);
  // The answer is set before the click because the question is asked during it. No leaves the
  // receipt; Yes removes it with its two months and returns the screen to mode N.
  answers->Answer(forms::vbNo);
  s.CmdDelete_Click();
  EXPECT_EQ(count(QStringLiteral("tblTransHeaders")), 1);
  answers->Answer(forms::vbYes);
  s.CmdDelete_Click();
  EXPECT_EQ(lastText(), QStringLiteral("لقد تم حذف هذا السجل"));
  EXPECT_EQ(count(QStringLiteral("tblTransHeaders")), 0);
  EXPECT_EQ(count(QStringLiteral("tblTransKfalaMonthDetails")), 0);
  EXPECT_EQ(s.TxtModFlag.Text(), QStringLiteral("N"));
}

}  // namespace
