// The department income, other income, activity and spending report screens on the demo's
// documents and a few more: what each choice hands to the launcher and which documents the
// report then lists, and the locks of a user tied to a home.
#include <db/database.h>

#include <QCoreApplication>
#include <QDate>
#include <functional>

#include "LoginState.h"
#include "ModDataBase.h"
#include "ReportsFixture.h"
#include "ado/recordset.h"
#include "forms/Form.h"
#include "forms/Keyboard.h"
#include "frmRepHomeSpends.h"
#include "frmRepOtherStuff.h"

namespace fenvaro::reports::testing {
namespace {

// Opens each report screen, makes a choice on it, presses the print button and checks what is
// handed to the launcher: the exact query text and the title or formula texts. The query is then
// run against the database, so a clause that reads well but selects the wrong documents fails too.
// SetUp adds documents picked to tell similar filters apart, such as numbers 15 and 150 or two
// homes whose names begin alike. Run serves the screens that build a select with a filter. The
// user's department is a global that the screens depend on, so it is set before a screen is
// opened.
class IncomeSpendingScreensTest : public ReportsFixture {
 protected:
  void SetUp() override {
    ReportsFixture::SetUp();
    AddEveryLayout();
    // Department 0 stands for a user who is tied to no home. The value is global, so it is put
    // back here for each test; the tests about locked screens overwrite it.
    core::CurrentDepID = QStringLiteral("0");
    // A home whose name begins as دار الامل's, with one donation.
    Exec(QStringLiteral("insert into tblDepartment (Dep_ID, Dep_Code, Dep_Name, Dep_Type) values "
                        "(5, '060105', 'دار الامل الجديدة', 2)"));
    // Home 5 is the trap for matching by name: a filter on names that begin with home 2's name
    // finds this receipt, while a filter on the home's id does not.
    Exec(QStringLiteral("insert into tblTransHeaders (Trans_Head_ID, Trans_Code, Trans_Type, Trans_Date, Dest_ID, Person_ID) "
                        "values (9701, '000201', 0, '2026-03-20', 5, 1)"));
    Exec(QStringLiteral("insert into tblTransDetailsMoney (Trans_Header_ID, Donation_Money, Donation_Aim_ID) values (9701, 300, 3)"));
    // Other incomes by decisions 15 (the main administration) and 150 (دار الامل).
    const char* incomes[][4] = {{"9711", "15", "1", "2026-07-01"}, {"9712", "150", "2", "2026-07-02"}};
    // The columns are id, decision number, department and date. The department also picks the
    // receiver and manager below: employees 2 and 1 for department 1, employees 3 and 4 otherwise.
    for (const auto& i : incomes) {
      Exec(QStringLiteral("insert into tblTransHeaders (Trans_Head_ID, Trans_Code, Trans_Type, Trans_Date, Dest_ID, Person_ID) "
                          "values (%1, '%2', 3, '%4', %3, 55)")
               .arg(QString::fromUtf8(i[0]), QString::fromUtf8(i[1]), QString::fromUtf8(i[2]), QString::fromUtf8(i[3])));
      Exec(QStringLiteral("insert into tblTransDetailsMoney (Trans_Header_ID, Donation_Money) values (%1, 200)")
               .arg(QString::fromUtf8(i[0])));
      Exec(QStringLiteral("insert into tblDetailsDest (Trans_Header_ID, Dest_Employee_ID, Dest_Manager_ID) values (%1, %2)")
               .arg(QString::fromUtf8(i[0]), QString::fromUtf8(i[2]) == QLatin1String("1") ? QStringLiteral("2, 1")
                                                                                           : QStringLiteral("3, 4")));
    }
    // Spending permissions of دار الامل numbered 5, 9 and 100; 9 in Cairo for a named recipient.
    // They stand for documents of any committee, funded or not: the committee rule has its
    // own tests.
    for (const char* t : {"TR_tblTransDetailsMoney_CommitteeIns", "TR_tblTransDetailsMoney_CommitteeUpd",
                          "TR_tblTransHeaders_CommitteeUpd"})
      Exec(QStringLiteral("drop trigger if exists %1").arg(QString::fromLatin1(t)));
    // The books keep a committee above nothing whatever wrote to it: a cheque of the year for
    // each governorate the permissions below spend in.
    Exec(QStringLiteral("insert into tblDep_Debits (Dep_ID, Place_ID, Check_NO, Check_Value, Check_Date) values "
                        "(2, null, '1', 100, '2026-01-01'), (2, 1, '2', 100, '2026-01-01')"));
    // The columns are id, permission number, expense account, governorate and recipient. The last
    // two are pasted into the SQL without quotes, which lets "null" be a real null and is why the
    // recipient brings his own quotes. The numbers 5, 9 and 100 sort differently as text and as
    // numbers.
    const char* spends[][5] = {{"9721", "5", "116", "null", "null"},
                               {"9722", "9", "117", "1", "'لجنة الاغذية'"},
                               {"9723", "100", "116", "null", "null"}};
    for (const auto& s : spends) {
      Exec(QStringLiteral("insert into tblTransHeaders (Trans_Head_ID, Trans_Code, Trans_Type, Trans_Date, Dep_ID, Place_ID, "
                          "ReciverName) values (%1, '%2', 10, '2026-06-20', 2, %3, %4)")
               .arg(QString::fromUtf8(s[0]), QString::fromUtf8(s[1]), QString::fromUtf8(s[3]), QString::fromUtf8(s[4])));
      Exec(QStringLiteral("insert into tblTransDetailsMoney (Trans_Header_ID, Msroof_ID, Donation_Money) values (%1, %2, 10)")
               .arg(QString::fromUtf8(s[0]), QString::fromUtf8(s[2])));
      // Employee 15 is the secretary by whom one of the spending cases filters.
      Exec(QStringLiteral("insert into tblDetailsDep (Trans_Header_ID, Dep_Employee_ID) values (%1, 15)").arg(QString::fromUtf8(s[0])));
    }
  }

  template <class F>
  struct Case {
    const char* what;
    // Makes the user's choices on the opened screen; it may also contain checks of its own.
    std::function<void(F&)> set;
    // The expected condition without the part common to the screen's cases. Empty means that the
    // query must carry no condition at all, not even the prefix.
    QString filter;
    // The document numbers the query must return, written in text order, so 100 stands before 2.
    QStringList found;
    QString text = {};  // the title or period handed over, where the report takes one
  };

  // Runs each case on a freshly opened screen: the query handed over is `select` followed,
  // for a filter, by `prefix` and the filter, then `closing`.
  template <class F>
  void Run(const std::vector<Case<F>>& cases, forms::CommandButton F::*button, const QString& select,
           const QString& prefix, const QString& closing = {}, const char* column = "Trans_Code") {
    // A fresh screen for each case keeps the choices of one case from leaking into the next.
    for (const Case<F>& c : cases) {
      SCOPED_TRACE(c.what);
      F& f = Fresh<F>();
      c.set(f);
      const Asked a = Press(f.*button);
      // The text is compared character by character, spaces included. For home 3 on the homes'
      // spending screen it is the select, then " Where Trans_Head_ID<>0 ", then " and Dep_ID =3".
      EXPECT_EQ(a.query, select + (c.filter.isEmpty() ? QString() : prefix + c.filter) + closing);
      // Runs the very query that the screen handed over, which catches a condition the view cannot
      // answer or one that picks the wrong rows.
      EXPECT_EQ(Found(a.query, column), c.found);
      // The reports that take a title or period text in their first formula get the case's.
      // The administrations' incomes carry their own title.
      const bool takesText = select.contains(QLatin1String("VWEradat")) || select.contains(QLatin1String("vwDailyMsrofat"));
      // The kind of report is recognised by the name of its view inside the select. RptVWEradDar
      // does not contain "VWEradat", so the administrations' report goes on to the second test and
      // is expected to carry its fixed title. The views named in neither test must hand over no
      // text at all.
      const QStringList texts = takesText ? QStringList({QStringLiteral("formula 1: ") + c.text})
                                : select.contains(QLatin1String("RptVWEradDar"))
                                    ? QStringList({QStringLiteral("title: تقرير إيرادات الإدارات")})
                                    : QStringList();
      EXPECT_EQ(a.texts, texts);
    }
  }
};

// Stands for the user clicking an option button. The screens react to the change by enabling,
// filling or clearing their fields, so it has to come before the fields are filled in.
void ChooseIncomeSpendingScreens(forms::OptionButton& option) { option.SetValue(true); }

// ------------------------------------------------------------------ donations by activity

// The report's rows as the definition gives them: the donations of VWEradat under the filter
// the screen chose, summed per home, activity and currency.
// The cash-donation pound (12) counts as the pound (1), under the pound's name.
const QString kActivityDefinition = QStringLiteral(
    "select g.*, (select c.Cur_Name from tblCurrencies c where c.Cur_ID = g.Cur_ID) as Cur_Name from (select dest_id, "
    "min(Dep_Name) as Dep_Name, Donation_Aim_ID, min(Don_Name) as Don_Name, case when Cur_ID = 12 then 1 else Cur_ID "
    "end as Cur_ID, count(*) as Receipts, sum(Donation_Money) as Donation_Money from VWEradat %1 group by dest_id, "
    "Donation_Aim_ID, case when Cur_ID = 12 then 1 else Cur_ID end) g");

// Every row of a query, its amounts to four decimals, sorted.
QStringList Rows(const QString& query) {
  // Lets two differently written statements be compared by their results: each row becomes one
  // string of its eight columns.
  QStringList rows;
  ado::Recordset rs;
  rs.Open(query, core::Conn);
  for (; !rs.Eof(); rs.MoveNext()) {
    QStringList cells;
    for (const char* column : {"dest_id", "Dep_Name", "Donation_Aim_ID", "Don_Name", "Cur_ID", "Cur_Name", "Receipts",
                               "Donation_Money"}) {
      const vb::Variant v = rs.Fields(QString::fromUtf8(column)).Value();
      bool number = false;
      const double d = v.toString().toDouble(&number);
      // Null is tested first so that it stays distinct from an empty text. Anything that reads as
      // a number is written with four decimals, so 300 and 300.0 both become 300.0000; ids go the
      // same way, which does no harm because both sides are treated alike.
      cells << (v.isNull() ? QStringLiteral("NULL") : number ? QString::number(d, 'f', 4) : v.toString());
    }
    rows << cells.join(u'|');
  }
  // The two statements need not return their rows in the same order, so sorting makes the
  // comparison depend on content alone.
  rows.sort();
  return rows;
}

// Checks the report in three steps: the statement is the one db::activitySumsSql builds for the
// choice, the matching filter on VWEradat finds the expected donations, and both ways of summing
// give the same rows.
TEST_F(IncomeSpendingScreensTest, ActivityReportNarrowsByHomeAimAndPeriodWithThePeriodAsTitle) {
  using F = frmRepEradatTypeSum;
  const struct {
    const char* what;
    std::function<void(F&)> set;
    QString conditions;  // the home and activity chosen, handed to the statement with the period
    // A null date means that this end of the period was not picked; it then appears neither in the
    // statement nor in the title.
    QDate from, to;
    // Must be kept in step with the conditions and dates above: it is the same choice written out
    // by hand as a condition on the view.
    QString filter;  // the same choice as a filter of VWEradat
    QStringList found;
    // The title is put together from one part for each end of the period. With the to-date alone
    // it begins with the two spaces that otherwise separate the parts.
    QString title;
  } cases[] = {
      {"nothing chosen", [](F&) {}, QString(), {}, {}, QString(),
       {"000090", "000101", "000102", "000105", "000201", "1"}, QString()},
      {"an aim chosen, no dates", [](F& f) { f.DCombDonationAim.SetText(QStringLiteral("صدقة جارية")); },
       QStringLiteral("dest_id<>0  and Donation_Aim_ID = 3"), {}, {},
       QStringLiteral(" Where dest_id<>0  and Donation_Aim_ID = 3"), {"000090", "000101", "000105", "000201", "1"},
       QString()},
      {"a home by its name takes in the homes named alike, and a month",
       [](F& f) {
         // The name is matched by its beginning, so home 5's receipt 000201 is found along with
         // those of home 2. The test for a user tied to a home shows the stricter match by id.
         f.DCDepName.SetText(QStringLiteral("دار الامل"));
         f.DTPickFrom.SetValue(QDate(2026, 3, 1));
         f.DTPickTo.SetValue(QDate(2026, 3, 31));
       },
       QStringLiteral("dest_id<>0  and Dep_Name LIKE N'دار الامل%'"), QDate(2026, 3, 1), QDate(2026, 3, 31),
       QStringLiteral(" Where dest_id<>0  and Dep_Name LIKE N'دار الامل%' and Trans_Date >= CONVERT(DATETIME,'2026-03-01') "
                      "and Trans_Date <= CONVERT(DATETIME,'2026-03-31')"),
       {"000101", "000102", "000201"}, QStringLiteral("عن الفترة من 01/03/2026  الى الفترة 31/03/2026")},
      {"the day picked is the day asked for", [](F& f) { f.DTPickFrom.SetValue(QDate(2026, 3, 25)); },
       QStringLiteral("dest_id<>0 "), QDate(2026, 3, 25), {},
       QStringLiteral(" Where dest_id<>0  and Trans_Date >= CONVERT(DATETIME,'2026-03-25')"), {"000105", "1"},
       QStringLiteral("عن الفترة من 25/03/2026")},
      {"the to-date alone", [](F& f) { f.DTPickTo.SetValue(QDate(2026, 3, 2)); }, QStringLiteral("dest_id<>0 "), {},
       QDate(2026, 3, 2), QStringLiteral(" Where dest_id<>0  and Trans_Date <= CONVERT(DATETIME,'2026-03-02')"),
       {"000090", "000101"}, QStringLiteral("  الى الفترة 02/03/2026")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    F& f = Fresh<F>();
    c.set(f);
    const Asked a = Press(f.cmdShowOtherIncomeRep);
    // With nothing chosen the conditions are empty; once an aim, a home or a date is chosen they
    // begin with "dest_id<>0 ".
    EXPECT_EQ(a.query, db::activitySumsSql(c.conditions, c.from, c.to));
    EXPECT_EQ(Found(QStringLiteral("select * from VWEradat ") + c.filter, "Trans_Code"), c.found);
    // The engine's sums are the sums of those donations.
    EXPECT_EQ(Rows(a.query), Rows(kActivityDefinition.arg(c.filter)));
    EXPECT_EQ(a.texts, QStringList({QStringLiteral("formula 1: ") + c.title}));
  }
}

TEST_F(IncomeSpendingScreensTest, ActivityReportHoldsAUserOfAHomeToHisHomeAlone) {
  // Has to be set before the screen is opened, because the lock and the home's name are already in
  // place on the fresh screen.
  core::CurrentDepID = QStringLiteral("2");
  auto& f = Fresh<frmRepEradatTypeSum>();
  EXPECT_FALSE(f.DCDepName.Enabled());
  EXPECT_EQ(f.DCDepName.Text(), QStringLiteral("دار الامل"));
  const Asked a = Press(f.cmdShowOtherIncomeRep);
  // The home is held by its id and not by its name: a match on the beginning of the name would
  // also let in home 5.
  EXPECT_EQ(a.query, db::activitySumsSql(QStringLiteral("dest_id<>0  and dest_id=2"), {}, {}));
  // Not the donation of دار الامل الجديدة.
  EXPECT_EQ(Found(QStringLiteral("select * from VWEradat  Where dest_id<>0  and dest_id=2"), "Trans_Code"),
            QStringList({"000090", "000101", "000102", "000105"}));
  EXPECT_EQ(Found(a.query, "dest_id"), QStringList({"2"}));
}

// ------------------------------------------------------------------ department incomes

TEST_F(IncomeSpendingScreensTest, DepartmentIncomesStartWithTheirOwnTestAndMatchNamesWhole) {
  using F = frmRepEradEdara;
  // This screen's own first condition. The clauses of a choice are appended to it, and it stays in
  // the query even when nothing is chosen.
  const QString start = QStringLiteral(" Trans_Head_ID <>0 ");
  // Read from the view itself, because the cases without a choice must return all of it. The check
  // that follows makes sure that the list really holds a known receipt, so that comparing against
  // an empty list cannot pass.
  const QStringList all = Found(QStringLiteral("select Trans_Code from RptVWEradDar"), "Trans_Code");
  ASSERT_TRUE(all.contains(QStringLiteral("000104")));
  // Wraps a choice so that the option for selected data is clicked first. The inner function is
  // captured by copy because the temporary it was made from is gone by the time Run calls it.
  auto select = [](std::function<void(F&)> more) {
    return [more](F& f) {
      ChooseIncomeSpendingScreens(f.OptSelectHomeIncome);
      more(f);
    };
  };
  Run<F>({{"all administrations", [](F&) {}, start, all},
          {"all administrations in March",
           [](F& f) {
             f.DTPickFrom.SetValue(QDate(2026, 3, 1));
             f.DTPickTo.SetValue(QDate(2026, 3, 31));
           },
           start + QStringLiteral(" and Trans_Date >= CONVERT(DATETIME,'2026-03-01') and Trans_Date <= "
                                  "CONVERT(DATETIME,'2026-03-31')"),
           {"000001", "000101", "000102", "000103", "000104", "000201"}},
          {"a range of receipt numbers",
           select([](F& f) {
             // The numbers are compared after conversion to int, so 100 to 103 finds 000101,
             // 000102 and 000103 in spite of their leading zeros.
             f.txtEsalNum.SetText(QStringLiteral("100"));
             f.txtEsalNO2.SetText(QStringLiteral("103"));
           }),
           start + QStringLiteral(" and convert(int,Trans_Code)>=100 and convert(int,Trans_Code)<=103"),
           {"000101", "000102", "000103"}},
          {"an administration, its receiver and manager",
           select([](F& f) {
             f.DCombHome.SetText(QStringLiteral("الادارة الرئيسية"));
             // Setting the text from code is followed by the handler for leaving the box, so that
             // the screen takes note of the home before the receiver and manager are set.
             f.DCombHome_LostFocus();
             f.DCombReciever.SetText(QStringLiteral("منى عبد الله"));
             f.DCombDeptManager.SetText(QStringLiteral("احمد محمود"));
           }),
           start + QStringLiteral(" and Dep_Name =N'الادارة الرئيسية' and Emp_Name =N'منى عبد الله' and Manager = N'احمد محمود'"),
           {"1"}},
          {"a donor as typed and an aim",
           select([](F& f) {
             f.DCombDonatorName.SetText(QStringLiteral("عادل سعيد"));
             f.DCombDonationAim.SetText(QStringLiteral("زكاة مال"));
           }),
           start + QStringLiteral(" and Person_Name =N'عادل سعيد' and Don_Name =N'زكاة مال'"), {"000102"}},
          {"all administrations again keeps the receipt numbers out",
           select([](F& f) {
             f.txtEsalNum.SetText(QStringLiteral("100"));
             f.DCombHome.SetText(QStringLiteral("الادارة الرئيسية"));
             // Going back to all administrations clears the home but leaves the receipt number
             // standing in its box. The expected query shows that the number left there must not
             // be used.
             ChooseIncomeSpendingScreens(f.OptTotalHomeIncome);
             EXPECT_EQ(f.txtEsalNum.Text(), QStringLiteral("100"));
             EXPECT_EQ(f.DCombHome.Text(), QString());
           }),
           start, all}},
         &F::cmdShowIncomeRep, QStringLiteral("select * from RptVWEradDar "), QStringLiteral(" Where "),
         QStringLiteral(" order by trans_code"));
}

// A user tied to a department gets the choice of all administrations switched off, the selection
// frame opened and his own department filled in and locked. The print button then yields receipt 1
// without further input.
TEST_F(IncomeSpendingScreensTest, DepartmentIncomesOfAUserOfADepartmentAreHisAlone) {
  core::CurrentDepID = QStringLiteral("1");
  auto& f = Fresh<frmRepEradEdara>();
  EXPECT_FALSE(f.OptTotalHomeIncome.Value());
  EXPECT_FALSE(f.OptTotalHomeIncome.Enabled());
  EXPECT_TRUE(f.FrameHomeIncomeInfo.widget()->isEnabled());
  EXPECT_FALSE(f.DCombHome.Enabled());
  EXPECT_EQ(f.DCombHome.Text(), QStringLiteral("الادارة الرئيسية"));
  // The receiver and manager lists hold every employee and every manager.
  EXPECT_EQ(f.DCombReciever.ListCount(), 32);
  EXPECT_EQ(f.DCombDeptManager.ListCount(), 4);
  EXPECT_EQ(Found(Press(f.cmdShowIncomeRep).query, "Trans_Code"), QStringList({"1"}));
}

// ------------------------------------------------------------------ other incomes

TEST_F(IncomeSpendingScreensTest, OtherIncomesEachChoiceAddsItsClauseAndFindsItsDecisions) {
  using F = frmRepOtherStuff;
  auto select = [](std::function<void(F&)> more) {
    return [more](F& f) {
      ChooseIncomeSpendingScreens(f.OptSelectOtherIncome);
      more(f);
    };
  };
  Run<F>({{"all decisions", [](F&) {}, QString(), {"1", "15", "150"}},
          {"all decisions of half a year",
           [](F& f) {
             f.DTPickFrom.SetValue(QDate(2026, 1, 1));
             f.DTPickTo.SetValue(QDate(2026, 6, 30));
           },
           QStringLiteral(" Trans_Date >= CONVERT(DATETIME,'2026-01-01') AND  Trans_Date <= CONVERT(DATETIME,'2026-06-30')"),
           {"1"}},
          {"decision 15 of a department, compared as a number",
           select([](F& f) {
             // The number is compared for equality, so decision 15 does not bring 150 with it. The
             // department's name, by contrast, is matched by its beginning.
             f.TxtCode.SetText(QStringLiteral("15"));
             f.DCDepName.SetText(QStringLiteral("الادارة الرئيسية"));
           }),
           QStringLiteral(" Trans_Code=15 AND Dep_Name LIKE N'الادارة الرئيسية%'"), {"15"}},
          {"a decision number of letters is 0", select([](F& f) { f.TxtCode.SetText(QStringLiteral("ab")); }),
           QStringLiteral(" Trans_Code=0"), {}},
          {"a customer's code and name",
           select([](F& f) {
             // Code and name are both matched by their beginnings, and 200 with the first word of
             // the name is enough to reach the customer of all three decisions.
             f.txtDonatorCode.SetText(QStringLiteral("200"));
             f.DCombDonatorName.SetText(QStringLiteral("شركة"));
           }),
           QStringLiteral(" Person_Code LIKE '200%' AND Person_Name LIKE N'شركة%'"), {"1", "15", "150"}},
          {"a department code", select([](F& f) { f.TxtDepCode.SetText(QStringLiteral("060102")); }),
           QStringLiteral(" Dep_Code LIKE '060102%'"), {"150"}},
          {"the receiver and the manager",
           select([](F& f) {
             f.DCDepEmp.SetText(QStringLiteral("منى"));
             f.DCDepMang.SetText(QStringLiteral("احمد"));
           }),
           QStringLiteral(" Emp_Name LIKE N'منى%' AND Manager_Name LIKE N'احمد%'"), {"1", "15"}}},
         &F::cmdShowOtherIncomeRep, QStringLiteral("select * from RptOtherIncome "), QStringLiteral(" Where "));
}

TEST_F(IncomeSpendingScreensTest, OtherIncomesListsComeWithChoosingDataAndGoWithAllData) {
  auto& f = Fresh<frmRepOtherStuff>();
  EXPECT_FALSE(f.FrameOtherIncomeInfo.widget()->isEnabled());
  EXPECT_EQ(f.DCombDonatorName.ListCount(), 0);
  // The donor list is empty until this click and holds the three customers after it, so the lists
  // are filled on choosing and not when the screen opens.
  ChooseIncomeSpendingScreens(f.OptSelectOtherIncome);
  EXPECT_EQ(f.DCombDonatorName.ListCount(), 3);  // the customers
  EXPECT_EQ(f.DCDepMang.ListCount(), 4);
  f.TxtCode.SetText(QStringLiteral("15"));
  f.DCDepEmp.SetText(QStringLiteral("منى عبد الله"));
  // Returning to all data must both lock the frame and empty the fields, so that no forgotten
  // entry stays behind for the next report.
  ChooseIncomeSpendingScreens(f.OptTotalStuffIncome);
  EXPECT_FALSE(f.FrameOtherIncomeInfo.widget()->isEnabled());
  EXPECT_EQ(f.TxtCode.Text(), QString());
  EXPECT_EQ(f.DCDepEmp.Text(), QString());
}

// ------------------------------------------------------------------ the homes' spending

TEST_F(IncomeSpendingScreensTest, HomeSpendingEachChoiceAddsItsClauseAndFindsItsPermissions) {
  using F = frmRepHomeSpends;
  Run<F>({{"nothing chosen", [](F&) {}, QString(), {"1", "100", "2", "5", "9"}},
          {"permission numbers compare as numbers",
           [](F& f) {
             // Compared as numbers, 5 to 12 finds 5 and 9 and leaves out 100. Compared as text, 9
             // would come after 12 and be lost. Here both ends are set from code; the next case
             // types one number and relies on the screen to copy it into the second box.
             f.txtCode.SetText(QStringLiteral("5"));
             f.txtCodeTo.SetText(QStringLiteral("12"));
           },
           QStringLiteral(" and Trans_Code >= 5 and Trans_Code <= 12"), {"5", "9"}},
          {"one number typed asks for that permission", [](F& f) { forms::keyboard::Type(f.txtCode, QStringLiteral("9")); },
           QStringLiteral(" and Trans_Code >= 9 and Trans_Code <= 9"), {"9"}},
          {"a home",
           [](F& f) {
             f.DCombHome.SetText(QStringLiteral("دار الرحمة"));
             // The click handler is what turns the chosen name into the id used in the query, so
             // it is called after the text is set.
             f.DCombHome_Click();
           },
           QStringLiteral(" and Dep_ID =3"), {"1"}},
          {"an expense account, a home and its secretary",
           [](F& f) {
             // The home comes first because choosing it fills the lists of accounts and
             // secretaries from which the next two values are taken. Permission 9 is missing from
             // the result because it was spent on account 117 and not on 116.
             f.DCombHome.SetText(QStringLiteral("دار الامل"));
             f.DCombHome_Click();
             f.DCMsroofID.SetText(QStringLiteral("أغذية دار الامل"));
             f.DCEmpName.SetText(QStringLiteral("ايمان صبرى"));
           },
           QStringLiteral(" and Msroof_id= 116 and Dep_ID =2 and Emp_ID =15"), {"1", "100", "2", "5"}},
          {"the days picked",
           [](F& f) {
             // The permissions added in SetUp are dated 20 June, so this period leaves the demo's
             // permissions 1 and 2.
             f.DTPickFrom.SetValue(QDate(2026, 6, 1));
             f.DTPickTo.SetValue(QDate(2026, 6, 15));
           },
           QStringLiteral(" and Trans_Date >= CONVERT(DATETIME,'2026-06-01') and Trans_Date <= CONVERT(DATETIME,'2026-06-15')"),
           {"1", "2"}},
          {"a recipient", [](F& f) { f.txtRecivier.SetText(QStringLiteral(" لجنة الاغذية ")); },
           QStringLiteral(" and ReciverName=N'لجنة الاغذية'"), {"9"}},
          {"a recipient of blanks is none", [](F& f) { f.txtRecivier.SetText(QStringLiteral("  ")); }, QString(),
           {"1", "100", "2", "5", "9"}},
          {"a governorate filters and heads the report", [](F& f) { f.dcPlace.SetText(QStringLiteral("القاهرة")); },
           QStringLiteral(" and Place_ID=1"), {"9"}, QStringLiteral("القاهرة")}},
         &F::cmdShowHomeSpendsRep, QStringLiteral("select * from vwDailyMsrofat "),
         QStringLiteral(" Where Trans_Head_ID<>0 "));
}

TEST_F(IncomeSpendingScreensTest, HomeSpendingListsFollowTheHomeAndAUserOfAHomeHasHisOwn) {
  {
    // The first screen lives in a block of its own, so the name f can be used again below for the
    // screen of a user with a home.
    auto& f = Fresh<frmRepHomeSpends>();
    EXPECT_EQ(f.dcPlace.ListCount(), 4);  // the governorates
    // Typed key by key and not set from code: the letter is refused, and the second number box
    // follows the first, so a single number asks for one permission.
    forms::keyboard::Type(f.txtCode, QStringLiteral("1a2"));
    EXPECT_EQ(f.txtCode.Text(), QStringLiteral("12"));
    EXPECT_EQ(f.txtCodeTo.Text(), QStringLiteral("12"));
    f.DCombHome.SetText(QStringLiteral("دار الامل"));
    f.DCombHome_Click();
    EXPECT_EQ(f.DCEmpName.ListCount(), 8);
    // The accounts are gathered from the list to check both sides: home 2's food account is
    // offered and an account of home 3 is not.
    QStringList accounts;
    for (int i = 0; i < f.DCMsroofID.ListCount(); ++i) accounts << f.DCMsroofID.ListText(i);
    EXPECT_TRUE(accounts.contains(QStringLiteral("أغذية دار الامل"))) << accounts.join(u',').toStdString();
    EXPECT_FALSE(accounts.contains(QStringLiteral("كهرباء ومياه دار الرحمة")));
  }
  core::CurrentDepID = QStringLiteral("3");
  auto& f = Fresh<frmRepHomeSpends>();
  EXPECT_FALSE(f.DCombHome.Enabled());
  EXPECT_EQ(f.DCombHome.Text(), QStringLiteral("دار الرحمة"));
  EXPECT_EQ(f.DCEmpName.ListCount(), 8);
  const Asked a = Press(f.cmdShowHomeSpendsRep);
  // The locked home is applied by its id without the user choosing anything, and of the
  // permissions numbered 1 it is home 3's own that remains.
  EXPECT_EQ(a.query, QStringLiteral("select * from vwDailyMsrofat  Where Trans_Head_ID<>0  and Dep_ID =3"));
  EXPECT_EQ(Found(a.query, "Trans_Code"), QStringList({"1"}));
}

// The home typed as a user types it: a start is completed with the first home it begins
// and stands for that home; a name no home has is refused, never read as every home.
TEST_F(IncomeSpendingScreensTest, AHomeTypedIsCompletedAndANameNoHomeHasIsRefused) {
  struct Case {
    // Either the beginning of a home's name, the whole name, or a name that no home has.
    const char* typed;
    const char* shown;
    const char* clause;  // empty: refused
  } const cases[] = {
      {"دار الر", "دار الرحمة", " and Dep_ID =3"},
      {"دار الرحمة", "دار الرحمة", " and Dep_ID =3"},
      {"دار النور", "دار النور", ""},
  };
  for (const Case& c : cases) {
    auto& f = Fresh<frmRepHomeSpends>();
    // The box gets the focus first and then the keys, the way a user reaches it, because
    // completing the name is a reaction to typing.
    f.DCombHome.SetFocus();
    forms::keyboard::Type(f.DCombHome, QString::fromUtf8(c.typed));
    EXPECT_EQ(f.DCombHome.Text(), QString::fromUtf8(c.shown)) << c.typed;
    // Empties what was recorded so far, so that the refusal compared below is the one this press
    // caused.
    answer_->Clear();
    const Asked a = Press(f.cmdShowHomeSpendsRep);
    // An empty clause marks the refused name: no query may be handed over, and the message about
    // choosing from the list must be the one thing the user is told.
    if (*c.clause) {
      EXPECT_TRUE(a.query.endsWith(QString::fromUtf8(c.clause))) << a.query.toStdString();
      EXPECT_EQ(Found(a.query, "Trans_Code"), QStringList({"1"})) << c.typed;
    } else {
      EXPECT_TRUE(a.query.isEmpty()) << a.query.toStdString();
      EXPECT_EQ(answer_->Texts(), QStringList{kChooseFromListMessage}) << c.typed;
    }
  }
}

// ------------------------------------------------------------------ the administrations' spending

TEST_F(IncomeSpendingScreensTest, AdministrationSpendingEachChoiceAddsItsClauseAndFindsItsPermissions) {
  using F = frmRepDepSpends;
  // The same wrapper as for the incomes, with this screen's option for selected data.
  auto select = [](std::function<void(F&)> more) {
    return [more](F& f) {
      ChooseIncomeSpendingScreens(f.OptSelectHomeSpends);
      more(f);
    };
  };
  Run<F>({{"all permissions", [](F&) {}, QString(), {"1", "2"}},
          {"all permissions since a day", [](F& f) { f.DTPickFrom.SetValue(QDate(2026, 3, 1)); },
           QStringLiteral(" Trans_Date >= CONVERT(DATETIME,'2026-03-01')"), {"2"}},
          {"choose data, the statement alone", select([](F& f) { f.TxtNotes.SetText(QStringLiteral("أدوات")); }),
           QStringLiteral(" Notes LIKE N'أدوات%'"), {"1"}},
          {"a number and an administration",
           select([](F& f) {
             // On this screen the permission number is matched by its beginning, unlike the homes'
             // spending, where numbers are compared by value. The value 1 would therefore also
             // find 10 or 100 if the administration had them.
             f.txtCode.SetText(QStringLiteral("1"));
             f.DCombHome.SetText(QStringLiteral("الادارة الرئيسية"));
           }),
           QStringLiteral(" Trans_Code LIKE '1%' AND Dep_Name LIKE N'الادارة الرئيسية%'"), {"1"}},
          {"an expense type, the person paid and the general manager",
           select([](F& f) {
             f.DCMsroofID.SetText(QStringLiteral("أغذية"));
             f.DCEmp.SetText(QStringLiteral("منى عبد الله"));
             f.DCGenMang.SetText(QStringLiteral("احمد محمود"));
           }),
           QStringLiteral(" MsroofName LIKE N'أغذية%' AND Emp_Name LIKE N'منى عبد الله%' AND MEmp_Name LIKE N'احمد محمود%'"),
           {"1", "2"}},
          {"an administration code and a statement nobody wrote",
           select([](F& f) {
             // The code 0601 fits the administration, so it is the statement that brings the
             // result down to nothing; an empty result must still come from a valid query.
             f.txtHomeCode.SetText(QStringLiteral("0601"));
             f.TxtNotes.SetText(QStringLiteral("اغذية"));
           }),
           QStringLiteral(" Dep_Code LIKE '0601%' AND Notes LIKE N'اغذية%'"), {}}},
         &F::cmdShowHomeSpendsRep, QStringLiteral("select * from RptPermisionSafeSpendDep "), QStringLiteral(" Where "));
}

// The frame is closed until data is to be chosen. The expense types and administrations are there
// after that click, and the staff and the general manager are checked once an administration has
// been chosen.
TEST_F(IncomeSpendingScreensTest, AdministrationSpendingListsTheStaffOfTheChosenAdministration) {
  auto& f = Fresh<frmRepDepSpends>();
  EXPECT_FALSE(f.FrameHomeSpendsInfo.widget()->isEnabled());
  ChooseIncomeSpendingScreens(f.OptSelectHomeSpends);
  EXPECT_EQ(f.DCMsroofID.ListCount(), 5);  // expense types of kind 0
  EXPECT_EQ(f.DCombHome.ListCount(), 1);   // the administrations
  f.DCombHome.SetText(QStringLiteral("الادارة الرئيسية"));
  // Run by hand after the text is set; the lists checked next depend on the administration chosen
  // here.
  f.DCombHome_Click();
  EXPECT_EQ(f.DCEmp.ListCount(), 8);
  EXPECT_EQ(f.DCGenMang.ListCount(), 1);
  f.TxtNotes.SetText(QStringLiteral("x"));
  ChooseIncomeSpendingScreens(f.OptTotalHomeSpends);
  EXPECT_EQ(f.TxtNotes.Text(), QString());
  EXPECT_EQ(f.DCombHome.Text(), QString());
  // After going back to all permissions the query is the bare select, with no Where left over from
  // the statement and administration entered before.
  EXPECT_EQ(Press(f.cmdShowHomeSpendsRep).query, QStringLiteral("select * from RptPermisionSafeSpendDep "));
}

}  // namespace
}  // namespace fenvaro::reports::testing
