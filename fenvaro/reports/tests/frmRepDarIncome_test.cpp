// The home income report screen on a small set of receipts: what each condition adds to
// the filter and which receipts it then finds, the home and secretary locks, the receipt
// list dialog, the period caption, the layout the two boxes choose, and a request that ends
// in a report window.
#include <QCoreApplication>
#include <QDate>
#include <functional>

#include "FrmShowReport.h"
#include "LoginState.h"
#include "ModDataBase.h"
#include "ModUserPermsion.h"
#include "ReportScreens.h"
#include "ReportsFixture.h"
#include "ado/recordset.h"
#include "forms/Keyboard.h"
#include "frmRepDarIncome.h"
#include "frmTransCodeIN.h"

namespace fenvaro::reports::testing {
namespace {

// Works on rows with ids from 9501 to 9599, added beside the demo data. SetUp runs anew before
// each test, so the tests may change the session values and insert further receipts in that id
// range, as several of them do.
class frmRepDarIncomeTest : public ReportsFixture {
 protected:
  void SetUp() override {
    ReportsFixture::SetUp();
    // These globals say who is signed in. A test that needs another user overwrites them before it
    // opens the screen, because the locks are expected as soon as the screen is open.
    core::CurrentDepID = QStringLiteral("0");
    core::CurrentEmpID = QStringLiteral("1");
    core::CurrentSecLevel = QStringLiteral("1");
    // The doubled apostrophe is the SQL spelling of a single one, so the stored name is O'Brien.
    // Receipt 9505 belongs to this donor.
    Exec(QStringLiteral("insert into tblSuppClientDonator (Person_ID, Person_Code, Person_Name, IsDonator, DepID) "
                        "values (9590, '9590', 'O''Brien', 1, 3)"));
    // Receipts of homes 2 and 3 and of the main administration, 2010. Columns: id, number,
    // kind, date, home, donor, aim, amount, receiving employee, caller, book, visit, cheque
    // flag, currency, donation type, category.
    struct Receipt {
      // The texts are pasted into the SQL as they stand. That lets caller be the bare word null,
      // and lets amount reach the statement as 250.5 without passing through a floating-point
      // value.
      int id;
      const char* code;
      int kind;
      const char* date;
      int home, person;
      const char* aim;
      const char* amount;
      int employee;
      const char* caller;
      const char* book;
      int visit, sk, currency, donType, donCat;
    };
    // The rows differ so that a condition can be told by what it finds: 9501 is the one visit,
    // 9503 the one cheque receipt, and 9504 the one in currency 2, which the default currency
    // clause leaves out. Employee 3 receives 9501 but is the caller of 9502, which separates the
    // two secretary cases. A changed value here can alter the expected lists of several tests.
    const Receipt receipts[] = {
        {9501, "120015", 0, "2010-03-01", 2, 50, "صدقة جارية", "250", 3, "4", "7", 1, 0, 1, 0, 0},
        {9502, "120016", 0, "2010-03-31", 2, 51, "زكاة مال", "400", 4, "3", "8", 0, 0, 1, 1, 2},
        {9503, "130001", 0, "2010-04-01", 3, 50, "صدقة جارية", "250.5", 5, "null", "7", 0, 1, 1, 0, 1},
        {9504, "9", 1, "2010-02-28", 1, 51, "زكاة مال", "100", 2, "null", "9", 0, 0, 2, 1, 0},
        {9505, "140001", 0, "2010-03-15", 3, 9590, "صدقة جارية", "50", 6, "null", "5", 0, 0, 1, 0, 0},
    };
    // A receipt is spread over three tables: the header, its amount and aim, and its receiving
    // employee. The last two point back to the header through Trans_Header_ID, so the header goes
    // in first.
    for (const Receipt& r : receipts) {
      Exec(QStringLiteral("insert into tblTransHeaders (Trans_Head_ID, Trans_Code, Trans_Type, Trans_Date, Dest_ID, "
                          "Person_ID, Dest_Caller_ID, BookNo, IsVisit, IsSk, Currency_Type_ID, DonType, Doncat) values "
                          "(%1, '%2', %3, '%4', %5, %6, %7, '%8', %9, %10, %11, %12, %13)")
               .arg(r.id).arg(QString::fromUtf8(r.code)).arg(r.kind).arg(QString::fromUtf8(r.date)).arg(r.home)
               .arg(r.person).arg(QString::fromUtf8(r.caller)).arg(QString::fromUtf8(r.book)).arg(r.visit).arg(r.sk)
               .arg(r.currency).arg(r.donType).arg(r.donCat));
      // The aim is looked up by name, so the test does not depend on the ids in tblDonations. A
      // name that is not there would give a null aim instead of an error.
      Exec(QStringLiteral("insert into tblTransDetailsMoney (Trans_Header_ID, Donation_Money, Donation_Aim_ID) values "
                          "(%1, %2, (select Don_ID from tblDonations where Don_Name = '%3'))")
               .arg(r.id).arg(QString::fromUtf8(r.amount), QString::fromUtf8(r.aim)));
      Exec(QStringLiteral("insert into tblDetailsDest (Trans_Header_ID, Dest_Employee_ID) values (%1, %2)")
               .arg(r.id).arg(r.employee));
    }
  }

  // Gives back a reference to the open screen. A test that wants a freshly loaded one has to
  // unload the form and let the events run before it calls this again.
  frmRepDarIncome& Screen() { return forms::Form::Open<frmRepDarIncome>(); }

  // The receipts of the fixture that the request's filter finds in the view it reads.
  QStringList Found(const frmRepDarIncome::Request& r) {
    // Runs the request's filter as real SQL, against the caller view or the plain one as the
    // request says. The id range keeps demo rows out of the result, and ordering by id makes the
    // lists comparable: number 9 (id 9504) comes between 130001 and 140001. Both texts go in
    // through one arg call, so a percent sign followed by a digit inside the filter is not taken
    // for a placeholder.
    ado::Recordset rs;
    rs.Open(QStringLiteral("select Trans_Code from %1 Where %2 and Trans_Head_ID between 9501 and 9599 "
                           "order by Trans_Head_ID")
                .arg(r.caller ? QStringLiteral("RptVWEradDarCaller") : QStringLiteral("RptVWEradDar"), r.sqlWhere),
            core::Conn);
    QStringList codes;
    for (; !rs.Eof(); rs.MoveNext()) codes << rs.Fields(0).Value().toString();
    return codes;
  }
};

// The filter opens with a condition that the fixture's ids all meet, so each later clause can
// simply start with "and". The tests compare the whole filter as text, which makes the spaces in
// these two constants count.
const QString kStart = QStringLiteral(" Trans_Head_ID <>0 ");
const QString kCurrency = QStringLiteral(" and cur_id=1");

TEST_F(frmRepDarIncomeTest, EachConditionAddsItsClauseAndFindsItsReceipts) {
  // A case expects kStart, then clause, then the currency clause, then after. The split is needed
  // because the donation type and the category are added behind the currency and the other
  // conditions in front of it.
  struct Case {
    const char* name;
    // A std::function is used because some rows hold plain lambdas and others the result of the
    // text helper below, which captures its box and its text.
    std::function<void(frmRepDarIncome&)> set;
    QString clause;  // what the condition adds in front of the currency clause
    QStringList found;
    QString after = {};  // what it adds after the currency clause
  };
  // Builds a setter that types into one box. The box is a pointer to member because the screen
  // does not exist yet when the table is built, and each case opens its own. Typing goes through
  // the keyboard helper, while SetText sets the content directly.
  auto text = [](forms::TextBox frmRepDarIncome::*box, const char* typed) {
    return [box, typed](frmRepDarIncome& f) { forms::keyboard::Type(f.*box, QString::fromUtf8(typed)); };
  };
  // The found lists assume the default currency, so the first row misses number 9 although no
  // condition is set. Numbers are compared as integers and written that way: the typed 0120016
  // appears in the clause as 120016. An apostrophe in a name is doubled in the clause, as SQL
  // needs.
  const Case cases[] = {
      {"nothing changed", [](frmRepDarIncome&) {}, QString(), {"120015", "120016", "130001", "140001"}},
      {"receipt list", [](frmRepDarIncome& f) { f.txtTransCodeIN.SetText(QStringLiteral("'120015','130001'")); },
       QStringLiteral(" and Trans_Code in('120015','130001')"), {"120015", "130001"}},
      {"from receipt", text(&frmRepDarIncome::txtEsalNum, "130000"), QStringLiteral(" and convert(int,Trans_Code)>=130000"),
       {"130001", "140001"}},
      {"to receipt", text(&frmRepDarIncome::txtEsalNO2, "0120016"), QStringLiteral(" and convert(int,Trans_Code)<=120016"),
       {"120015", "120016"}},
      {"begins with", text(&frmRepDarIncome::txtBeginWith, "12"), QStringLiteral(" and left(TransCode,2)='12'"),
       {"120015", "120016"}},
      {"does not begin with", text(&frmRepDarIncome::txtdontBeginWith, "12"), QStringLiteral(" and left(TransCode,2)<>'12'"),
       {"130001", "140001"}},
      {"amount copied to the highest", text(&frmRepDarIncome::txtEsalValue, "250"),
       QStringLiteral(" and donationmoney >= 250 and donationmoney <= 250"), {"120015"}},
      {"amount range",
       [](frmRepDarIncome& f) {
         // The lowest amount is typed first because typing it also fills the highest box with 250,
         // as the case above shows. Setting 300.75 afterwards replaces that copy. The amounts 250
         // and 250.5 then lie in the range, while 50 and 400 do not.
         forms::keyboard::Type(f.txtEsalValue, QStringLiteral("250"));
         f.txtEsalValueTo.SetText(QStringLiteral("300.75"));
       },
       QStringLiteral(" and donationmoney >= 250 and donationmoney <= 300.75"), {"120015", "130001"}},
      {"highest amount alone", text(&frmRepDarIncome::txtEsalValueTo, "100"), QStringLiteral(" and donationmoney <= 100"),
       {"140001"}},
      {"home", [](frmRepDarIncome& f) { f.DCombHome.SetText(QStringLiteral("دار الامل")); },
       QStringLiteral(" and Dep_Name = N'دار الامل' and dep_ID=2"), {"120015", "120016"}},
      {"donor with an apostrophe", [](frmRepDarIncome& f) { f.DCombDonatorName.SetText(QStringLiteral("O'Brien")); },
       QStringLiteral(" and Person_Name = N'O''Brien'"), {"140001"}},
      {"aim", [](frmRepDarIncome& f) { f.DCombDonationAim.SetText(QStringLiteral("زكاة مال")); },
       QStringLiteral(" and Don_Name = N'زكاة مال'"), {"120016"}},
      {"secretary",
       [](frmRepDarIncome& f) {
         // The lost-focus handler is called by hand between choosing the home and choosing the
         // secretary, as if the user had left the home box. The home clause alone does not need
         // it, as the "home" case shows.
         f.DCombHome.SetText(QStringLiteral("دار الامل"));
         f.DCombHome_LostFocus();
         f.DCombReciever.SetText(QStringLiteral("سعاد ابراهيم"));
       },
       QStringLiteral(" and Dep_Name = N'دار الامل' and dep_ID=2 and Emp_Name = N'سعاد ابراهيم'"), {"120015"}},
      {"secretary as caller",
       [](frmRepDarIncome& f) {
         // The same home and the same employee as in the case before, but with the caller box
         // ticked. The name is now compared with Emp_NameCaller and the caller view is read, so
         // the answer moves from 120015, which employee 3 received, to 120016, where he is the
         // caller.
         f.DCombHome.SetText(QStringLiteral("دار الامل"));
         f.DCombHome_LostFocus();
         f.DCombReciever.SetText(QStringLiteral("سعاد ابراهيم"));
         f.chkCaller.SetValue(forms::vbChecked);
       },
       QStringLiteral(" and Dep_Name = N'دار الامل' and dep_ID=2 and Emp_NameCaller = N'سعاد ابراهيم'"), {"120016"}},
      {"book", text(&frmRepDarIncome::txtBookNO, "7"), QStringLiteral(" and BookNo = '7'"), {"120015", "130001"}},
      {"period, whole days",
       [](frmRepDarIncome& f) {
         // Both ends belong to the period: 120015 is dated the first day and 120016 the last,
         // while 130001 of 1 April falls outside. The clause compares dates as year/month/day
         // text, which sorts in date order and leaves out any time of day.
         f.DTPickFrom.SetValue(QDate(2010, 3, 1));
         f.DTPickTo.SetValue(QDate(2010, 3, 31));
       },
       QStringLiteral(" and convert(varchar,Trans_Date,111) >= '2010/03/01' and convert(varchar,Trans_Date,111) <='2010/03/31'"),
       {"120015", "120016", "140001"}},
      {"visit", [](frmRepDarIncome& f) { f.chkVisit.SetValue(forms::vbChecked); }, QStringLiteral(" and isvisit=1"),
       {"120015"}},
      {"delegate", [](frmRepDarIncome& f) { f.chkMndob.SetValue(forms::vbChecked); }, QStringLiteral(" and isvisit<>1"),
       {"120016", "130001", "140001"}},
      {"visit and delegate",
       [](frmRepDarIncome& f) {
         // Ticking both boxes joins two clauses that exclude each other, so the expected result is
         // no receipt at all, not every receipt.
         f.chkVisit.SetValue(forms::vbChecked);
         f.chkMndob.SetValue(forms::vbChecked);
       },
       QStringLiteral(" and isvisit=1 and isvisit<>1"), {}},
      {"donations", [](frmRepDarIncome& f) { f.chkErad.SetValue(true); },
       QStringLiteral(" and trans_Type<=1 and isnull(issk,0)=0"), {"120015", "120016", "140001"}},
      {"sponsorships", [](frmRepDarIncome& f) { f.chkKfala.SetValue(true); },
       QStringLiteral(" and trans_Type=20 and isnull(issk,0)=0"), {}},
      {"cheque receipts", [](frmRepDarIncome& f) { f.chkSk.SetValue(true); }, QStringLiteral(" and isnull(issk,0)=1"),
       {"130001"}},
      {"donation type", [](frmRepDarIncome& f) { f.cmbDonationType.SetListIndex(1); }, QString(), {"120016"},
       QStringLiteral(" and DonType=1")},
      {"category", [](frmRepDarIncome& f) { f.cmbDonCat.SetListIndex(2); }, QString(), {"120016"},
       QStringLiteral(" and DonCat=2")},
      {"all homes keeps the period and kind but drops the rest",
       [](frmRepDarIncome& f) {
         // The conditions are set before the all-homes option, so the option has something to
         // drop. Receipt 130001 belongs to home 3, so a home clause left in the filter would lose
         // it. It would pass the number condition, however, so only the compared text shows that
         // this one is gone as well.
         forms::keyboard::Type(f.txtEsalNum, QStringLiteral("130000"));
         f.DCombHome.SetText(QStringLiteral("دار الامل"));
         f.chkSk.SetValue(true);
         f.OptTotalHomeIncome.SetValue(true);
       },
       QStringLiteral(" and isnull(issk,0)=1"), {"130001"}},
  };
  // The checks are EXPECT, not ASSERT, so a failing case still reaches Unload and cannot hand its
  // conditions on to the next one. The text and the receipts are both checked on the same request.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto& f = Screen();
    c.set(f);
    const frmRepDarIncome::Request r = f.BuildRequest();
    EXPECT_EQ(r.sqlWhere, kStart + c.clause + kCurrency + c.after);
    EXPECT_EQ(Found(r), c.found);
    f.Unload();
    QCoreApplication::processEvents();  // the closed window goes; the next opening loads afresh
  }
}

// One home's report lists that home's receipts alone, in the order of their numbers taken as
// numbers (not as text), whichever index the engine reads them through.
TEST_F(frmRepDarIncomeTest, OneHomeListsItsOwnReceiptsInNumberOrder) {
  // The numbers have different lengths and are not inserted in order, so sorting them as text
  // would show: home 2 would then begin with 100 and end with 9. These receipts have no donor,
  // detail or receiver row, yet the report is expected to list them.
  Exec(QStringLiteral("insert into tblTransHeaders (Trans_Head_ID, Trans_Code, Trans_Type, Trans_Date, Dest_ID, "
                      "Currency_Type_ID, Donation_Money) values (9511, '9', 0, '2010-05-01', 2, 1, NULL), "
                      "(9512, '100', 0, '2010-05-02', 2, 1, NULL), (9513, '20', 20, '2010-05-03', 2, 1, 75), "
                      "(9514, '15', 0, '2010-05-04', 3, 1, NULL), (9515, '3', 0, '2010-05-05', 3, 1, NULL)"));
  AddShippedLayout(QStringLiteral("EradDarRep.rpt"));
  // The longer numbers come from SetUp. The 9 under home 2 is receipt 9511, added above; the
  // fixture's other number 9, receipt 9504, belongs to home 1 and must not appear.
  const std::pair<const char*, QStringList> homes[] = {{"2", {"9", "20", "100", "120015", "120016"}},
                                                       {"3", {"3", "15", "130001", "140001"}}};
  for (const auto& [key, receipts] : homes) {
    SCOPED_TRACE(key);
    auto& f = Screen();
    f.DCombHome.SetBoundText(QString::fromUtf8(key));
    // Takes and drops the steps recorded so far, so that the next take holds what the button press
    // caused.
    TakeSteps();
    f.cmdShowIncomeRep.Press();
    const QStringList queries = QueriesOf(TakeSteps());
    // The statement is read by index below, so the test stops here unless there is exactly one.
    // The message texts are printed to show what the program answered instead.
    ASSERT_EQ(queries.size(), 1) << answer_->Texts().join(u'|').toStdString();
    // The report's own statement, its order included.
    ado::Recordset rs;
    rs.Open(queries[0], core::Conn);
    QStringList codes;  // this test's receipts, among the demo rows
    // Starts below any receipt number, so the first row passes. The comparison allows equal
    // neighbours, because two receipts may carry the same number.
    qlonglong last = -1;
    // The home and the order are checked on every row, demo rows included. Only the rows in the
    // fixture's id range are collected for the exact list.
    for (; !rs.Eof(); rs.MoveNext()) {
      EXPECT_EQ(rs.Fields(QStringLiteral("dep_ID")).Value().toString(), QString::fromUtf8(key));
      const QString code = rs.Fields(QStringLiteral("Trans_Code")).Value().toString();
      EXPECT_LE(last, code.toLongLong()) << code.toStdString();
      last = code.toLongLong();
      const int id = rs.Fields(QStringLiteral("Trans_Head_ID")).Value().toInt();
      if (id >= 9501 && id <= 9599) codes << code;
    }
    EXPECT_EQ(codes, receipts) << queries[0].toStdString();
    f.Unload();
    QCoreApplication::processEvents();
  }
}

TEST_F(frmRepDarIncomeTest, CurrencyAndLayoutFlagsFollowTheControls) {
  // The screen opens with a currency already chosen, which is why the other tests expect the
  // currency clause without setting it. Emptying the box removes the clause, and number 9 in
  // currency 2 joins the result.
  auto& f = Screen();
  EXPECT_EQ(f.DCombCurrency.Text(), QStringLiteral("جنيه مصرى"));
  f.DCombCurrency.SetText(QString());  // no currency: receipts in every currency
  EXPECT_EQ(f.BuildRequest().sqlWhere, kStart);
  EXPECT_EQ(Found(f.BuildRequest()), QStringList({"120015", "120016", "130001", "9", "140001"}));
  f.DCombCurrency.SetText(QStringLiteral("دولار أمريكى"));
  EXPECT_EQ(f.BuildRequest().sqlWhere, kStart + QStringLiteral(" and cur_id=2"));
  EXPECT_EQ(Found(f.BuildRequest()), QStringList({"9"}));
  // The caption is built from two independent halves. With no dates it is empty, with only the end
  // date it holds the second half, and with both the halves are joined. The two leading spaces
  // belong to the second half, so they also stand in the middle of the full caption.
  EXPECT_EQ(f.BuildRequest().repDate, QString());
  f.DTPickTo.SetValue(QDate(2010, 3, 31));
  EXPECT_EQ(f.BuildRequest().repDate, QStringLiteral("  الى الفترة 31/03/2010"));
  f.DTPickFrom.SetValue(QDate(2010, 3, 1));
  EXPECT_EQ(f.BuildRequest().repDate, QStringLiteral("عن الفترة من 01/03/2010  الى الفترة 31/03/2010"));
}

TEST_F(frmRepDarIncomeTest, NumberBoxesKeepOnlyWhatTheirKindTakes) {
  auto& f = Screen();
  // The rows point at the boxes of the screen opened above, so it has to stay open while the table
  // is in use.
  struct Case {
    forms::TextBox* box;
    const char* typed;
    const char* kept;
  };
  const Case cases[] = {{&f.txtEsalNum, "1a2-3.", "123"},      {&f.txtEsalNO2, "9' or 1=1", "911"},
                        {&f.txtBeginWith, "12x", "12"},         {&f.txtdontBeginWith, " 3", "3"},
                        {&f.txtBookNO, "7'", "7"},
                        // An amount is kept whole: it is read whole or refused, never as 25.5.
                        {&f.txtEsalValue, "25.5ab", "25.5ab"}};
  // Keys that a box does not take are dropped one by one and the rest stay in order: from "9' or
  // 1=1" the digits 9, 1 and 1 remain, giving 911.
  for (const Case& c : cases) {
    forms::keyboard::Type(*c.box, QString::fromUtf8(c.typed));
    EXPECT_EQ(c.box->Text(), QString::fromUtf8(c.kept)) << c.box->Name().toStdString();
  }
  forms::keyboard::Type(f.cmbDonCat, QStringLiteral("ا"));  // typing chooses nothing
  EXPECT_EQ(f.cmbDonCat.ListIndex(), -1);
}

TEST_F(frmRepDarIncomeTest, AllHomesEmptiesTheFourListsSoChoosingDataAgainStartsWithoutThem) {
  auto& f = Screen();
  f.DCombHome.SetText(QStringLiteral("دار الامل"));
  f.DCombDonatorName.SetText(QStringLiteral("O'Brien"));
  f.DCombDonationAim.SetText(QStringLiteral("زكاة مال"));
  // A text that need not be in the list is enough here, since the check is that the box is
  // emptied.
  f.DCombReciever.SetText(QStringLiteral("x"));
  // The book number is not one of the four lists. It stays in its box while the frame is disabled,
  // and its clause returns once the choice goes back to selected data.
  f.txtBookNO.SetText(QStringLiteral("7"));
  f.OptTotalHomeIncome.SetValue(true);
  EXPECT_FALSE(f.FrameHomeIncomeInfo.widget()->isEnabled());
  for (forms::DataCombo* list : {&f.DCombHome, &f.DCombDonatorName, &f.DCombDonationAim, &f.DCombReciever})
    EXPECT_EQ(list->Text(), QString()) << list->Name().toStdString();
  f.OptSelectHomeIncome.SetValue(true);
  EXPECT_TRUE(f.FrameHomeIncomeInfo.widget()->isEnabled());
  EXPECT_EQ(f.BuildRequest().sqlWhere, kStart + QStringLiteral(" and BookNo = '7'") + kCurrency);
}

TEST_F(frmRepDarIncomeTest, TheKindOptionsSwitchTheAimListBetweenAimsAndSponsorshipStatuses) {
  auto& f = Screen();
  // The number of aims is checked as a lower bound and the three sponsorship statuses exactly. The
  // gap between 6 and 3 is what tells the two lists apart in the steps that follow.
  EXPECT_GE(f.DCombDonationAim.ListCount(), 6);
  f.chkKfala.SetValue(true);
  EXPECT_EQ(f.DCombDonationAim.ListCount(), 3);
  EXPECT_EQ(f.DCombDonationAim.ListText(0), QStringLiteral("كفالة اسرة"));
  // Chosen while the list holds the three statuses. Had it been tried on the aims, a reload of the
  // aims could not be told from a list left alone.
  f.chkAll.SetValue(true);  // leaves the list as it was
  EXPECT_EQ(f.DCombDonationAim.ListCount(), 3);
  f.chkErad.SetValue(true);
  EXPECT_GE(f.DCombDonationAim.ListCount(), 6);
}

// A sponsorship payment keeps its amount, status, receiver and manager on its header; the
// report shows them as it shows a donation's.
TEST_F(frmRepDarIncomeTest, SponsorshipPaymentsAreReportedWithTheirStatusAndAmount) {
  // Unlike the fixture's receipts, this one has no rows in the detail tables: the amount 300,
  // receiver 3 and manager 4 stand on the header. For kind 20, Donation_Aim_ID holds an id from
  // tblDonatStatus, again looked up by name.
  Exec(QStringLiteral("insert into tblTransHeaders (Trans_Head_ID, Trans_Code, Trans_Type, Trans_Date, Dest_ID, "
                      "Person_ID, BookNo, IsVisit, IsSk, Currency_Type_ID, Donation_Money, Donation_Aim_ID, "
                      "Dest_Employee_ID, Dest_Manager_ID, Dep_ID) values (9506, '150001', 20, '2010-03-20', 2, 50, "
                      "'7', 0, 0, 1, 300, (select DonStatus_ID from tblDonatStatus where DonStatusName = "
                      "'كفالة اسرة'), 3, 4, 2)"));
  auto& f = Screen();
  f.chkKfala.SetValue(true);
  // The fixture holds no other receipt of kind 20, so this is the only one found. The donations
  // option then asks for kinds up to 1, which shuts it out again.
  EXPECT_EQ(Found(f.BuildRequest()), QStringList({"150001"}));
  f.chkErad.SetValue(true);
  EXPECT_FALSE(Found(f.BuildRequest()).contains(QStringLiteral("150001")));

  ado::Recordset rs;
  // The subqueries fetch the expected names in the same row, so no name has to be repeated here.
  // Column 2 is compared with 5, 3 with 6 and 4 with 7.
  rs.Open(QStringLiteral("select v.Don_Name, v.donationmoney, v.Emp_Name, v.Manager, v.Dep_Name, "
                         "(select Emp_Name from tblEmployees where Emp_ID = 3), "
                         "(select Emp_Name from tblEmployees where Emp_ID = 4), "
                         "(select Dep_Name from tblDepartment where Dep_ID = 2) "
                         "from RptVWEradDar v where Trans_Head_ID = 9506"),
          core::Conn);
  ASSERT_FALSE(rs.Eof());
  EXPECT_EQ(rs.Fields(0).Value().toString(), QStringLiteral("كفالة اسرة"));
  EXPECT_EQ(rs.Fields(1).Value().toDouble(), 300.0);
  EXPECT_EQ(rs.Fields(2).Value().toString(), rs.Fields(5).Value().toString());
  EXPECT_EQ(rs.Fields(3).Value().toString(), rs.Fields(6).Value().toString());
  EXPECT_EQ(rs.Fields(4).Value().toString(), rs.Fields(7).Value().toString());
  // If both sides were null they would both read as empty text and the comparisons above would
  // pass. This check rules that out for the receiver.
  EXPECT_FALSE(rs.Fields(2).Value().toString().isEmpty());
}

TEST_F(frmRepDarIncomeTest, AUserOfAHomeSeesThatHomeAloneAndASecretaryHisOwnReceipts) {
  // Signs in employee 6 of home 3 before the screen is opened. The security level stays at 1 for
  // the first half, so the home is locked while the receiver can still be chosen.
  core::CurrentDepID = QStringLiteral("3");
  core::CurrentEmpID = QStringLiteral("6");
  {
    auto& f = Screen();
    EXPECT_FALSE(f.OptTotalHomeIncome.Value());
    EXPECT_FALSE(f.OptTotalHomeIncome.Enabled());
    EXPECT_TRUE(f.OptSelectHomeIncome.Value());
    EXPECT_FALSE(f.DCombHome.Enabled());
    EXPECT_EQ(f.DCombHome.Text(), QStringLiteral("دار الرحمة"));
    // The home's staff: two employees and one of each position the custody and store screens list.
    EXPECT_EQ(f.DCombReciever.ListCount(), 8);
    EXPECT_TRUE(f.DCombReciever.Enabled());
    // Nothing was chosen by hand, so the home clause comes from the lock alone.
    EXPECT_EQ(f.BuildRequest().sqlWhere, kStart + QStringLiteral(" and Dep_Name = N'دار الرحمة' and dep_ID=3") + kCurrency);
    EXPECT_EQ(Found(f.BuildRequest()), QStringList({"130001", "140001"}));
    f.Unload();
    QCoreApplication::processEvents();
  }
  // The level changes only after the first screen has been unloaded, so the second opening loads
  // with it. The receiver is now fixed to employee 6, which leaves 140001; 130001 was received by
  // employee 5.
  core::CurrentSecLevel = QStringLiteral("3");
  auto& f = Screen();
  EXPECT_FALSE(f.DCombReciever.Enabled());
  EXPECT_EQ(f.DCombReciever.Text(), QStringLiteral("محمد عادل"));
  const QString home = QStringLiteral(" and Dep_Name = N'دار الرحمة' and dep_ID=3");
  EXPECT_EQ(f.BuildRequest().sqlWhere, kStart + home + QStringLiteral(" and Emp_Name = N'محمد عادل'") + kCurrency);
  EXPECT_EQ(Found(f.BuildRequest()), QStringList({"140001"}));
  // The caller box still works for a locked secretary: it changes the column his name is compared
  // with, not the name.
  f.chkCaller.SetValue(forms::vbChecked);
  EXPECT_EQ(f.BuildRequest().sqlWhere, kStart + home + QStringLiteral(" and Emp_NameCaller = N'محمد عادل'") + kCurrency);
}

TEST_F(frmRepDarIncomeTest, TheReceiptListIsTypedInItsDialogAndHandedBackOnlyByOk) {
  // Spaces part the numbers and each one is put in quotes. Spaces at the ends are ignored and a
  // blank text gives an empty list, but two spaces in a row inside the text leave an empty entry
  // between them.
  const std::pair<const char*, const char*> lists[] = {
      {"12 15 20", "'12','15','20'"}, {"7", "'7'"}, {"  12 ", "'12'"}, {"12  15", "'12','','15'"}, {"", ""}, {"   ", ""}};
  for (const auto& [typed, quoted] : lists)
    EXPECT_EQ(frmTransCodeIN::QuotedList(QString::fromUtf8(typed)), QString::fromUtf8(quoted)) << typed;

  auto& f = Screen();
  // Typed numbers are handed back quoted; letters, commas and apostrophes cannot be typed.
  answer_->OnModal([](forms::Form& d) {
    auto& dialog = static_cast<frmTransCodeIN&>(d);
    EXPECT_EQ(dialog.Caption(), QStringLiteral("قائمة الايصالات"));
    forms::keyboard::Type(dialog.txtTransCodeIN, QStringLiteral("120015,a' 130001"));
    dialog.cmdOK.Press();
  });
  f.cmdIN.Press();
  EXPECT_EQ(f.txtTransCodeIN.Text(), QStringLiteral("'120015','130001'"));
  EXPECT_EQ(Found(f.BuildRequest()), QStringList({"120015", "130001"}));

  // The list comes back into the dialog in its typed form; closing the dialog by its frame
  // leaves the screen's list as it was.
  QString shown;
  // The answer has to be set before the button is pressed, because the dialog opens and closes
  // within that press. For the same reason the local variable can be captured by reference and
  // read straight afterwards.
  answer_->OnModal([&shown](forms::Form& d) {
    shown = static_cast<frmTransCodeIN&>(d).txtTransCodeIN.Text();
    d.Unload(forms::vbFormControlMenu);
  });
  f.cmdIN.Press();
  EXPECT_EQ(shown, QStringLiteral("120015 130001"));
  EXPECT_EQ(f.txtTransCodeIN.Text(), QStringLiteral("'120015','130001'"));

  // Emptying the list asks for no list any more.
  answer_->OnModal([](forms::Form& d) {
    auto& dialog = static_cast<frmTransCodeIN&>(d);
    dialog.txtTransCodeIN.SetText(QString());
    dialog.cmdOK.Press();
  });
  // An empty list must add no clause at all, since "in()" with nothing between the brackets is not
  // valid SQL.
  f.cmdIN.Press();
  EXPECT_EQ(f.txtTransCodeIN.Text(), QString());
  EXPECT_EQ(f.BuildRequest().sqlWhere, kStart + kCurrency);
  // The screen's own box takes no typing.
  forms::keyboard::Type(f.txtTransCodeIN, QStringLiteral("1"));
  EXPECT_EQ(f.txtTransCodeIN.Text(), QString());
}

TEST_F(frmRepDarIncomeTest, TheTwoBoxesChooseTheLayoutAndTheView) {
  // The view names end in a space on purpose. Without it, the expected start of the plain view's
  // statement would also match the caller view, whose name begins with the same letters.
  struct Case {
    int phone, caller;
    const char* file;
    const char* view;
  };
  const Case cases[] = {{0, 0, "EradDarRep.rpt", "RptVWEradDar "},
                        {0, 1, "EradDarCallerRep.rpt", "RptVWEradDarCaller "},
                        {1, 0, "EradDarRepPhone.rpt", "RptVWEradDar "},
                        {1, 1, "EradDarCallerPhoneRep.rpt", "RptVWEradDarCaller "}};
  auto& f = Screen();
  // Book 7 has receipts in the fixture, so each press finds data. A request without data opens no
  // window, and the count below would fail for the wrong reason.
  f.txtBookNO.SetText(QStringLiteral("7"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    // Only the layout the boxes ask for is there: any other choice says the file is missing.
    AddLayout(QString::fromUtf8(c.file));
    f.chkPhone.SetValue(c.phone);
    f.chkCaller.SetValue(c.caller);
    // Windows from earlier rounds are still counted, so each round looks for one more than before,
    // not for a fixed number.
    const int windows = ReportWindows();
    f.cmdShowIncomeRep.Press();
    EXPECT_EQ(ReportWindows(), windows + 1) << answer_->Texts().join(u'|').toStdString();
    const QStringList queries = QueriesOf(TakeSteps());
    ASSERT_EQ(queries.size(), 1);
    EXPECT_TRUE(queries[0].startsWith(QStringLiteral("select * from ") + QString::fromUtf8(c.view) +
                                      QStringLiteral(" Where ") + kStart))
        << queries[0].toStdString();
    RemoveLayout(QString::fromUtf8(c.file));
  }
}

TEST_F(frmRepDarIncomeTest, FromTheMenuTheRequestOpensAReportOfTheChosenReceipts) {
  // The screens are registered first because this test does not open the form itself: the
  // permission check below is what brings it up, as the menu would.
  RegisterReportScreens();
  AddShippedLayout(QStringLiteral("EradDarRep.rpt"));
  core::CurrentUserID = QStringLiteral("1");
  ASSERT_TRUE(core::CheckPermission(3, 57, false));
  // Find looks up the open form without creating one, so the pointer is checked before use.
  auto* f = forms::Form::Find<frmRepDarIncome>();
  ASSERT_NE(f, nullptr);
  EXPECT_TRUE(f->IsVisible());
  f->DCombHome.SetText(QStringLiteral("دار الامل"));
  f->DTPickFrom.SetValue(QDate(2010, 3, 1));
  f->DTPickTo.SetValue(QDate(2010, 3, 31));
  f->cmdShowIncomeRep.Press();
  ASSERT_EQ(ReportWindows(), 1) << answer_->Texts().join(u'|').toStdString();
  // Receipt 140001 is dated 15 March, inside the period, so its absence shows that the home
  // condition reached the report. The total and the caption show the same for the amounts and the
  // dates.
  const QStringList texts = ShownTexts();
  EXPECT_TRUE(texts.contains(QStringLiteral("120015")));
  EXPECT_TRUE(texts.contains(QStringLiteral("120016")));
  EXPECT_FALSE(texts.contains(QStringLiteral("140001")));
  EXPECT_TRUE(texts.contains(QStringLiteral("650.00")));  // 250 + 400
  EXPECT_TRUE(texts.contains(QStringLiteral("عن الفترة من 01/03/2010  الى الفترة 31/03/2010")));

  // Nothing found: the launcher says so and no window opens; the screen keeps its filters.
  f->txtBookNO.SetText(QStringLiteral("999"));
  // The count stays at 1 because the window of the first request is still open and the failed one
  // adds none.
  f->cmdShowIncomeRep.Press();
  EXPECT_EQ(answer_->Last().text, kNoDataMessage);
  EXPECT_EQ(ReportWindows(), 1);
  EXPECT_EQ(f->DCombHome.Text(), QStringLiteral("دار الامل"));

  // The menu again brings the same window forward, filters as they were.
  ASSERT_TRUE(core::CheckPermission(3, 57, false));
  // The same address means the form was not created again, which is why the book number typed
  // earlier is still there.
  EXPECT_EQ(forms::Form::Find<frmRepDarIncome>(), f);
  EXPECT_EQ(f->txtBookNO.Text(), QStringLiteral("999"));
}

}  // namespace
}  // namespace fenvaro::reports::testing
