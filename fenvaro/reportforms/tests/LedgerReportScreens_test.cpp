// The ledger report screens on one fiscal year of journal entries: what each screen hands
// the launcher and which lines its report then finds, the balances worked out by hand,
// the refusals, the account picker, and each screen opened from the main menu.
#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QRegularExpression>
#include <functional>
#include <map>
#include <memory>
#include <tuple>

#include "ClsReport.h"
#include "DemoDatabase.h"
#include "FrmShowReport.h"
#include "LedgerReportSupport.h"
#include "LoginState.h"
#include "ModDataBase.h"
#include "ModUserPermsion.h"
#include "ReportFormsWindows.h"
#include "ReportsFixture.h"
#include "ado/connection.h"
#include "ado/recordset.h"
#include "forms/Keyboard.h"
#include "forms/Menu.h"
#include "frmGetAccountCode.h"
#include "frmRepAccountRased.h"
#include "frmRepBalanceReviewAccount.h"
#include "frmRepJournal.h"
#include "mdiMain.h"

namespace fenvaro::reportforms::testing {
namespace {

using reports::ClsReport;
using reports::testing::ReportsFixture;

// Used for the From date in the failure message of the fiscal year table below. An invalid date
// comes out as an empty text, so such a failure would name no date.
QString Iso(const QDate& d) { return d.toString(QStringLiteral("yyyy-MM-dd")); }

// The tests share one hand-made journal. SetUp writes it, Entries and ReviewOf run a screen's own
// filter text against the report views, and the expected ids and sums come from those few entries.
// Changing an amount, date or account in SetUp therefore moves the expected figures of several
// tests at once.
class LedgerReportScreens : public ReportsFixture {
 protected:
  // This override hides the base version, so the base setup has to be called by hand, and first,
  // before the rows are added.
  void SetUp() override {
    ReportsFixture::SetUp();
    // User 1 passes the permission check for the screens in the menu test. That test changes to
    // user 2 to get a refusal.
    core::CurrentUserID = QStringLiteral("1");
    core::CurrentDepID = QStringLiteral("0");
    RegisterReportFormsWindows();
    // Each code begins with its parent's code: 130177 lies under 1301, which is what the bank
    // screen filters on. The leading zero of 050177 shows which screens read a code as a number
    // (50177) and which as text. The other codes used below, such as 010201 and 0201, must already
    // be in tblAccounts.
    Exec(QStringLiteral("insert into tblAccounts (Acc_ID, Acc_Code, Parent_ID, Acc_Name, Acc_Level, Sec_Level) values "
                        "(9001, '130177', '1301', 'بنك الاختبار', 3, 3), (9002, '4177', '41', 'تبرعات الاختبار', 2, 3), "
                        "(9003, '050177', '0501', 'رواتب الاختبار', 3, 3)"));
    // One fiscal year from 1 July 2010, and an entry of the year before. Each entry: id,
    // number, entry type, date; its lines: account, debit (1) or credit (0), amount.
    struct Line {
      // An account code, turned into Acc_ID by the insert's select. A code that tblAccounts lacks
      // inserts no line and raises no error, so a misspelt one would show up only as a wrong
      // balance.
      const char* account;
      int side;
      // Put into the SQL unquoted, so it has to read as a number.
      const char* amount;
    };
    struct Entry {
      int id;
      // Text rather than a number. It goes into the header in quotes, and the line notes carry it
      // too ("قيد 5" for entry 5).
      const char* number;
      // Stored as MoneyType: 0 is revenue, 1 is expenses and 2 is the opening balance entry.
      int type;
      const char* date;
      std::vector<Line> lines;
    };
    // Dates sit on the edges the tests ask about: 1 July opens the fiscal year, 15 August and 30
    // September bound one period, 5 October falls just after it, and December 2009 belongs to the
    // year before. The lines of 9101 balance (1,000 + 5,000 = 6,000). The 100 against 90 of 9106
    // is the one mismatch, so the unbalanced screen must find that entry alone.
    const Entry entries[] = {
        {9101, "1", 2, "2010-07-01", {{"010201", 1, "1000"}, {"130177", 1, "5000"}, {"0201", 0, "6000"}}},
        {9102, "2", 0, "2010-07-01", {{"010201", 1, "300"}, {"4177", 0, "300"}}},
        {9103, "15", 1, "2010-08-15", {{"0101", 1, "250"}, {"010201", 0, "250"}}},
        {9104, "4", 1, "2010-09-30", {{"050177", 1, "400"}, {"130177", 0, "400"}}},
        {9105, "5", 0, "2010-10-05", {{"130177", 1, "700"}, {"4177", 0, "700"}}},
        {9106, "6", 1, "2010-09-10", {{"050177", 1, "100"}, {"010201", 0, "90"}}},  // unbalanced
        {9107, "7", 0, "2009-12-20", {{"010201", 1, "50"}, {"4177", 0, "50"}}},
    };
    for (const Entry& e : entries) {
      // QString::arg replaces every occurrence of a marker, so the single number given for %2
      // fills both Trans_Code and DailyCode.
      Exec(QStringLiteral("insert into tblTransHeaders (Trans_Head_ID, Trans_Code, DailyCode, Trans_Type, MoneyType, "
                          "Trans_Date) values (%1, '%2', '%2', 13, %3, '%4')")
               .arg(e.id).arg(QString::fromUtf8(e.number)).arg(e.type).arg(QString::fromUtf8(e.date)));
      // One insert per line, looked up by account code. The last three texts go in through a
      // single arg call, so a percent sign inside one of them would not be taken for a marker.
      for (const Line& l : e.lines)
        Exec(QStringLiteral("insert into tblTransDetailsMoney (Trans_Header_ID, Acc_ID, Acc_Type, Donation_Money, Notes) "
                            "select %1, Acc_ID, %2, %3, 'قيد %4' from tblAccounts where Acc_Code = '%5'")
                 .arg(e.id).arg(l.side).arg(QString::fromUtf8(l.amount), QString::fromUtf8(e.number),
                                            QString::fromUtf8(l.account)));
    }
  }

  // The fixture's entries (ids) among the rows a view yields under a filter.
  QStringList Entries(const QString& view, const QString& fixed, const QString& where, const QString& idColumn) {
    // The filter texts begin with " and", so a filter that isn't empty needs a fixed clause with a
    // Where in front of it. If both are empty, the query reads the whole view.
    ado::Recordset rs;
    // The views give a row per entry line, so distinct reduces them to one per entry or year.
    // Ordering by that column lets the result be compared with a plain list.
    rs.Open(QStringLiteral("select distinct %1 from %2 %3 %4 order by 1").arg(idColumn, view, fixed, where), core::Conn);
    QStringList ids;
    for (; !rs.Eof(); rs.MoveNext()) ids << rs.Fields(0).Value().toString();
    return ids;
  }

  // The figures stay as text, so an expected value must be spelt as the database returns it:
  // "1300", not "1,300" or "1300.00".
  struct Figures {
    // The first pair is what an account held before the period, the second what moved within it.
    // The brace initialisers below depend on this order of debit before credit.
    QString frstDebit, frstCredit, sumDebit, sumCredit;
    // EXPECT_EQ on two maps compares their values with this operator, so a difference in any of
    // the four figures fails the test.
    bool operator==(const Figures&) const = default;
  };
  // The four figures per account as a query over the balances yields them.
  std::map<QString, Figures> Balances(const QString& query) {
    // Keyed by account code, so the codes come out in text order ("01", "0101", "0102", "010201")
    // whatever order the query gives. If an account came twice, its later row would replace the
    // earlier one. Columns are read by name because ReviewOf selects SumCredit before SumDebit,
    // the reverse of the struct.
    std::map<QString, Figures> out;
    ado::Recordset rs;
    rs.Open(query, core::Conn);
    for (; !rs.Eof(); rs.MoveNext())
      out[rs.Fields(QStringLiteral("AccCode")).Value().toString()] = {
          rs.Fields(QStringLiteral("FrstDebit")).Value().toString(),
          rs.Fields(QStringLiteral("FrstCredit")).Value().toString(),
          rs.Fields(QStringLiteral("SumDebit")).Value().toString(),
          rs.Fields(QStringLiteral("SumCredit")).Value().toString()};
    return out;
  }
  // Runs the trial balance filter as a query of its own. The fixed "is not null" condition gives
  // the filter's leading " and" something to follow, and the grouping comes after the filter. The
  // sums add up the view's rows per account, so a filter that lets through too few or too many
  // rows changes the figures.
  std::map<QString, Figures> ReviewOf(const QString& where) {
    return Balances(QStringLiteral("SELECT AccCode,AccName, SUM(FrstDebit) AS FrstDebit,SUM(FrstCredit) AS FrstCredit, "
                                   "SUM(SumCredit) AS SumCredit,SUM(SumDebit) AS SumDebit From RptVWAccountBalance1  "
                                   "Where AccCode is not null  ") +
                    where + QStringLiteral(" GROUP BY AccCode,AccName order by AccCode"));
  }
};

// A table of the journal screens: what is chosen, the texts handed over, the entries found.
TEST_F(LedgerReportScreens, EachJournalScreenHandsItsFilterAndFindsItsLines) {
  // Each case is checked twice: the texts the screen builds must match to the blank, and the same
  // filter run on the view must find the listed entries. The second check catches a filter that is
  // spelt as expected but doesn't fit the view.
  struct Case {
    const char* what;
    // A factory rather than a screen, so that every case starts with untouched boxes.
    std::function<std::unique_ptr<frmRepJournal>()> open;
    std::function<void(frmRepJournal&)> choose;
    // Compared character by character. The doubled blanks, as in " and  Daily_Code", are part of
    // the expected text.
    QString where, title, period;
    const char* view;
    // The condition that goes before the screen's filter when the filter isn't empty.
    const char* fixed;
    // The column that identifies a find: an entry id for the journal views, a fiscal year for the
    // yearly ones.
    const char* idColumn;
    QStringList found;
  };
  // The null pointer carries nothing but a type and is not followed. The lambda strips the pointer
  // from that type to learn which screen to build, so one helper serves every screen class.
  auto open = [](auto* type) {
    return [type]() -> std::unique_ptr<frmRepJournal> {
      (void)type;
      // The screen is handed back as its base class and deleted through it, so frmRepJournal needs
      // a virtual destructor.
      return std::make_unique<std::remove_pointer_t<decltype(type)>>();
    };
  };
  const char* journal = "RptDailyJournal";
  // Suits the views with a row per entry line. The unbalanced view names its key Trans_Head_ID and
  // the yearly views have no entry key, so those cases carry clauses of their own.
  const char* lineFixed = " Where Trans_Header_ID<>0  ";
  const QDate jul1(2010, 7, 1), sep30(2010, 9, 30);
  // The expected ids follow from the entries in SetUp. Amounts play no part here except for the
  // unbalanced screen.
  const Case cases[] = {
      {"86 entry 15, account 0101, expenses, one quarter", open((frmRepDaily*)nullptr),
       [&](frmRepJournal& f) {
         // Four conditions at once, and only 9103 meets them: it is numbered 15, has a line on
         // 0101, is an expense and is dated 15 August. The chosen kind also becomes the report's
         // title.
         f.txtDailyCode.SetText(QStringLiteral("15"));
         f.TxtAccNum.SetText(QStringLiteral("0101"));
         f.CmbMoneyType.SetText(QStringLiteral("مصروفات"));
         f.DTPickFrom.SetValue(jul1);
         f.DTPickTo.SetValue(sep30);
       },
       QStringLiteral(" and  Daily_Code = '15' and Acc_Code = '0101' and MoneyType =1 AND Trans_Date >= "
                      "CONVERT(DATETIME,'2010-07-01') AND  Trans_Date <= CONVERT(DATETIME,'2010-09-30')"),
       QStringLiteral("قيود مصروفات"), QStringLiteral("عن الفترة من 01/07/2010  الى الفترة 30/09/2010"), journal,
       lineFixed, "Trans_Header_ID", {"9103"}},
      {"86 revenues with the trailing blank, To date alone", open((frmRepDaily*)nullptr),
       [&](frmRepJournal& f) {
         // The blank at the end stays in the title, yet the kind is still recognised as revenue
         // (0).
         f.CmbMoneyType.SetText(QStringLiteral("إيرادات "));
         // With no From date the filter has no lower bound and the period text begins at its "to"
         // part. So 9107 of December 2009 is found, while 9105 of 5 October is cut off.
         f.DTPickTo.SetValue(sep30);
       },
       QStringLiteral(" and MoneyType =0 AND  Trans_Date <= CONVERT(DATETIME,'2010-09-30')"), QStringLiteral("قيود إيرادات "),
       QStringLiteral("  الى الفترة 30/09/2010"), journal, lineFixed, "Trans_Header_ID", {"9102", "9107"}},
      {"86 nothing filled", open((frmRepDaily*)nullptr), [](frmRepJournal&) {}, QString(), QString(), QString(), journal,
       "", "Trans_Header_ID", {"9101", "9102", "9103", "9104", "9105", "9106", "9107"}},
      {"82 nothing filled", open((frmRepDailyEradat*)nullptr), [](frmRepJournal&) {}, QStringLiteral(" and MoneyType =0"),
       QString(), QString(), journal, lineFixed, "Trans_Header_ID", {"9102", "9105", "9107"}},
      {"82 account range by number", open((frmRepDailyEradat*)nullptr),
       [](frmRepJournal& f) {
         // The bounds go in without quotes and are compared as numbers. Equal bounds pick one
         // account, and since every revenue entry here has a line on 4177, the result is the same
         // as with nothing filled in.
         f.txtAccFrom.SetText(QStringLiteral("4177"));
         f.TxtAccTo.SetText(QStringLiteral("4177"));
       },
       QStringLiteral(" and MoneyType =0 and AccCode >= 4177  and  AccCode<= 4177"), QString(), QString(), journal,
       lineFixed, "Trans_Header_ID", {"9102", "9105", "9107"}},
      {"83 first and last day of the quarter", open((frmRepDailyMsrofat*)nullptr),
       [&](frmRepJournal& f) {
         // Both bounds count. 9103 falls on the first day and 9104 on the last, so a strict
         // comparison at either end would lose one of them.
         f.DTPickFrom.SetValue(QDate(2010, 8, 15));
         f.DTPickTo.SetValue(sep30);
       },
       QStringLiteral(" and MoneyType =1 AND Trans_Date >= CONVERT(DATETIME,'2010-08-15') AND  Trans_Date <= "
                      "CONVERT(DATETIME,'2010-09-30')"),
       QString(), QStringLiteral("عن الفترة من 15/08/2010  الى الفترة 30/09/2010"), journal, lineFixed,
       "Trans_Header_ID", {"9103", "9104", "9106"}},
      {"84 nothing filled", open((frmRepDailyBank*)nullptr), [](frmRepJournal&) {},
       QStringLiteral(" and left (AccCode,4) =1301"), QString(), QString(), journal, lineFixed, "Trans_Header_ID",
       {"9101", "9104", "9105"}},
      {"84 a number box of letters is 0", open((frmRepDailyBank*)nullptr),
       [](frmRepJournal& f) { f.txtAccFrom.SetText(QStringLiteral("abc")); },
       QStringLiteral(" and left (AccCode,4) =1301 and AccCode = 0"), QString(), QString(), journal, lineFixed,
       "Trans_Header_ID", {}},
      {"85 unbalanced, a picked 050177 as 50177", open((frmRepUnBalance*)nullptr),
       [](frmRepJournal& f) { f.txtAccFrom.SetText(QStringLiteral("050177")); }, QStringLiteral(" and AccCode = 50177"),
       QString(), QString(), "RptVwUnBalanceAcount", " Where Trans_Head_ID<>0 ", "Trans_Head_ID", {"9106"}},
      {"85 the form of 0101", open((frmRepUnBalance*)nullptr),
       [](frmRepJournal& f) { f.txtAccFrom.SetText(QStringLiteral("0101")); }, QStringLiteral(" and AccCode = 101"),
       QString(), QString(), "RptVwUnBalanceAcount", " Where Trans_Head_ID<>0 ", "Trans_Head_ID", {}},
      {"87 a picked 050177 in quotes, the fiscal year holding June 2011", open((frmRepAccountCenter*)nullptr),
       [](frmRepJournal& f) {
         // The leading zero is dropped although the value stands in quotes, because this view is
         // matched on '50177'.
         f.txtAccFrom.SetText(QStringLiteral("050177"));
         // 30 June 2011 is the last day of the fiscal year that began on 1 July 2010, so the
         // filter starts at 2010 and not at 2011. No To date is given, hence no upper bound.
         f.DTPickFrom.SetValue(QDate(2011, 6, 30));
       },
       QStringLiteral(" and Acc_Code ='50177' AND TransDate >= CONVERT(int,'2010') AND (CrossedInto IS NULL OR "
                      "CrossedInto = CASE WHEN TransDate > 2010 THEN 1 ELSE 0 END)"),
       QString(), QStringLiteral("عن الفترة من 30/06/2011  (السنوات المالية من 01/07/2010)"), "VIEWTarvo", " Where monytype is not null  ", "TransDate",
       // 2011 does not open the account: its line "فرق الرصيد المرحل" takes 2010's closing off.
       {"2010", "2011"}},
      {"88 the fiscal years from July 2009 to June 2011", open((frmRepErdatMsrofat*)nullptr),
       [](frmRepJournal& f) {
         // Calendar dates become fiscal years: 1 July 2009 opens 2009, and 30 June 2011 still
         // belongs to 2010. The year 2009 is found through 9107 of December 2009, and 2010 through
         // the other entries.
         f.DTPickFrom.SetValue(QDate(2009, 7, 1));
         f.DTPickTo.SetValue(QDate(2011, 6, 30));
       },
       QStringLiteral(" AND TransDate >= CONVERT(int,'2009') AND  TransDate <= CONVERT(int,'2010')"), QString(),
       QStringLiteral("عن الفترة من 01/07/2009  الى الفترة 30/06/2011  (السنوات المالية من 01/07/2009 الى 30/06/2011)"),
       "RptVWEradatMsrofat", " Where monytype is not null  ",
       "TransDate", {"2009", "2010"}},
      {"88 May 2010 is in the fiscal year 2009 alone", open((frmRepErdatMsrofat*)nullptr),
       [](frmRepJournal& f) {
         // May comes before July, so both bounds give 2009. The filter works on whole fiscal
         // years, which is why 9107 of December 2009 is enough to bring up that year.
         f.DTPickFrom.SetValue(QDate(2010, 5, 1));
         f.DTPickTo.SetValue(QDate(2010, 5, 1));
       },
       QStringLiteral(" AND TransDate >= CONVERT(int,'2009') AND  TransDate <= CONVERT(int,'2009')"), QString(),
       QStringLiteral("عن الفترة من 01/05/2010  الى الفترة 01/05/2010  (السنوات المالية من 01/07/2009 الى 30/06/2010)"),
       "RptVWEradatMsrofat", " Where monytype is not null  ",
       "TransDate", {"2009"}},
      {"89 an account and its period", open((frmRepOstazAccount*)nullptr),
       [&](frmRepJournal& f) {
         // The blanks around the code are dropped but its leading zero stays, because this filter
         // compares the account as text.
         f.txtAccFrom.SetText(QStringLiteral(" 010201 "));
         // The July entries 9101 and 9102 also touch 010201 but fall before this date. 9104 lies
         // inside the period without a line on the account, which leaves 9103 and 9106.
         f.DTPickFrom.SetValue(QDate(2010, 8, 1));
         f.DTPickTo.SetValue(sep30);
       },
       QStringLiteral(" and convert(varchar,AccCode) ='010201' AND Trans_Date >= CONVERT(DATETIME,'2010-08-01') AND  "
                      "Trans_Date <= CONVERT(DATETIME,'2010-09-30')"),
       QString(), QStringLiteral("عن الفترة من 01/08/2010  الى الفترة 30/09/2010"), "RptOstazAccount3", lineFixed,
       "Trans_Header_ID", {"9103", "9106"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::unique_ptr<frmRepJournal> screen = c.open();
    frmRepJournal& f = *screen;
    c.choose(f);
    // The request is built without pressing the button, so this test needs no report layout.
    const frmRepJournal::Request r = f.BuildRequest();
    EXPECT_EQ(r.refusal, QString());
    EXPECT_EQ(r.sqlWhere, c.where);
    EXPECT_EQ(r.repTitle, c.title);
    EXPECT_EQ(r.repDate, c.period);
    // An empty filter drops the fixed clause too, since the journal without any choice is read
    // whole.
    const QString fixed = r.sqlWhere.isEmpty() ? QString() : QString::fromUtf8(c.fixed);
    QStringList found = Entries(QString::fromUtf8(c.view), fixed, r.sqlWhere, QString::fromUtf8(c.idColumn));
    // The database may hold entries besides those of SetUp, so just the ids beginning with 91 are
    // compared. Fiscal years are left unfiltered: any other year the view yields would fail the
    // case.
    if (QString::fromUtf8(c.idColumn) == QLatin1String("Trans_Header_ID") ||
        QString::fromUtf8(c.idColumn) == QLatin1String("Trans_Head_ID"))
      found = found.filter(QRegularExpression(QStringLiteral("^91")));
    EXPECT_EQ(found, c.found);
  }
}

// Each journal screen shows the boxes its filter reads, each beside its own label and picker,
// and what is typed into a shown box goes into the filter: a box read but hidden, or shown but
// not read, would leave the user's account out of the report or refuse it.
TEST_F(LedgerReportScreens, EachJournalScreenShowsTheBoxesItsFilterReads) {
  struct Case {
    const char* what;
    std::function<std::unique_ptr<frmRepJournal>()> open;
    QStringList shown;  // the boxes, each with its picker button where it has one
    // Listed in the order of the label members lblDailyCode0 to lblDailyCode4, not by their place
    // on the screen.
    QStringList labels;
    QString where;  // after "4177" in each account box, "12" in the entry number, "مصروفات" as the kind
    bool fromDate = false;  // the screen asks for its From date too
  };
  auto open = [](auto* type) {
    return [type]() -> std::unique_ptr<frmRepJournal> {
      (void)type;
      return std::make_unique<std::remove_pointer_t<decltype(type)>>();
    };
  };
  // The To box gets 4178 while the others get 4177, so a filter that mixed up the two ends of the
  // range would show. The cost centre case has no From date, and its filter then asks for
  // CrossedInto = 1 in place of a comparison with a first year.
  const Case cases[] = {
      {"86 journal", open((frmRepDaily*)nullptr), {"txtDailyCode", "TxtAccNum", "cmdAccountCode", "CmbMoneyType"},
       {"رقم القيد :", "رقم الحساب:", "نوع القيد :"},
       QStringLiteral(" and  Daily_Code = '12' and Acc_Code = '4177' and MoneyType =1")},
      {"82 revenues", open((frmRepDailyEradat*)nullptr), {"txtAccFrom", "cmdAccountCode", "TxtAccTo", "cmdAccountCodeTo"},
       {"من رقم الحساب:", "الى رقم الحساب :"}, QStringLiteral(" and MoneyType =0 and AccCode >= 4177  and  AccCode<= 4178")},
      {"83 expenses", open((frmRepDailyMsrofat*)nullptr), {"txtAccFrom", "cmdAccountCode", "TxtAccTo", "cmdAccountCodeTo"},
       {"من رقم الحساب:", "الى رقم الحساب :"}, QStringLiteral(" and MoneyType =1 and AccCode >= 4177  and  AccCode<= 4178")},
      {"84 bank", open((frmRepDailyBank*)nullptr), {"txtAccFrom", "cmdAccountCode"}, {"رقم الحساب:"},
       QStringLiteral(" and left (AccCode,4) =1301 and AccCode = 4177")},
      {"85 unbalanced", open((frmRepUnBalance*)nullptr), {"txtDailyCode", "txtAccFrom", "cmdAccountCode"},
       {"رقم القيد :", "رقم الحساب:"}, QStringLiteral(" and  Daily_Code = '12' and AccCode = 4177")},
      {"87 cost centre", open((frmRepAccountCenter*)nullptr), {"txtAccFrom", "cmdAccountCode"}, {"رقم الحساب:"},
       QStringLiteral(" and Acc_Code ='4177' AND (CrossedInto IS NULL OR CrossedInto = 1)")},
      {"88 yearly revenues and expenses", open((frmRepErdatMsrofat*)nullptr), {}, {}, QString()},
      {"89 statement", open((frmRepOstazAccount*)nullptr), {"txtAccFrom", "cmdAccountCode"}, {"رقم الحساب:"},
       QStringLiteral(" and convert(varchar,AccCode) ='4177' AND Trans_Date >= CONVERT(DATETIME,'2010-08-01')"), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::unique_ptr<frmRepJournal> screen = c.open();
    frmRepJournal& f = *screen;
    QStringList shown, labels;
    // The order of this array is the order of the names in each case's list, so a box added here
    // must be added at the same place there.
    forms::Control* const controls[] = {&f.txtDailyCode,   &f.TxtAccNum, &f.txtAccFrom,       &f.cmdAccountCode,
                                        &f.TxtAccTo,       &f.cmdAccountCodeTo, &f.CmbMoneyType};
    for (forms::Control* box : controls)
      if (box->Visible()) shown << box->Name();
    for (forms::Label* l : {&f.lblDailyCode0, &f.lblDailyCode1, &f.lblDailyCode2, &f.lblDailyCode3, &f.lblDailyCode4})
      if (l->Visible()) labels << l->Caption();
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(labels, c.labels);
    // Typed as a user types, into the boxes shown alone.
    const std::pair<forms::TextBox*, const char*> typed[] = {
        {&f.txtDailyCode, "12"}, {&f.TxtAccNum, "4177"}, {&f.txtAccFrom, "4177"}, {&f.TxtAccTo, "4178"}};
    // Hidden boxes stay empty. A screen that reads a hidden box, or ignores a shown one, therefore
    // builds a filter that differs from the expected text.
    for (const auto& [box, text] : typed)
      if (box->Visible()) forms::keyboard::Type(*box, QString::fromUtf8(text));
    if (f.CmbMoneyType.Visible()) f.CmbMoneyType.SetText(QStringLiteral("مصروفات"));
    // The statement refuses a request without a From date, so its case would otherwise fail on the
    // refusal check.
    if (c.fromDate) f.DTPickFrom.SetValue(QDate(2010, 8, 1));
    const frmRepJournal::Request r = f.BuildRequest();
    EXPECT_EQ(r.refusal, QString());
    EXPECT_EQ(r.sqlWhere, c.where);
  }
}

TEST_F(LedgerReportScreens, TheLedgerStatementRefusesWithoutAnAccountOrAFromDate) {
  // With every layout in place, a missing layout can't be the reason why no report window opens
  // below.
  AddEveryLayout();
  auto& f = forms::Form::Open<frmRepOstazAccount>();
  // The date is filled and the account left blank, so the first press can be refused for the
  // account alone. The second half turns this round.
  f.DTPickFrom.SetValue(QDate(2010, 8, 1));
  f.cmdShowDailyRep.Press();
  EXPECT_EQ(answer_->Last().text, QStringLiteral("عفوا يجب تحديد كود الحساب"));
  f.txtAccFrom.SetText(QStringLiteral("010201"));
  // An empty QDate clears the picker.
  f.DTPickFrom.SetValue(QDate());
  f.cmdShowDailyRep.Press();
  EXPECT_EQ(answer_->Last().text, QStringLiteral("عفوا يجب تحديد تاريخ بداية البحث "));
  EXPECT_EQ(ReportWindows(), 0);
  // A refusal comes before any work: no window was opened, and the recorded steps hold no query.
  EXPECT_TRUE(QueriesOf(TakeSteps()).isEmpty());
}

// A statement that could not be worked out says so: "no data" would tell the user the account
// did not move. Here the connection's table of statement lines is not the one the statement
// writes.
TEST_F(LedgerReportScreens, AStatementThatCannotBeWorkedOutSaysItFailed) {
  AddShippedLayout(QStringLiteral("RepOstazAccount.rpt"));
  // A temporary table belongs to its connection, so this upsets the statement on this connection
  // alone. It has to exist before the button is pressed.
  Exec(QStringLiteral("create temp table AccountStatementLines (Elsewhere integer)"));
  auto& f = forms::Form::Open<frmRepOstazAccount>();
  f.txtAccFrom.SetText(QStringLiteral("010201"));
  f.DTPickFrom.SetValue(QDate(2010, 8, 1));
  f.DTPickTo.SetValue(QDate(2010, 9, 30));
  f.cmdShowDailyRep.Press();
  EXPECT_EQ(ReportWindows(), 0);
  EXPECT_EQ(answer_->Last().text, QStringLiteral("عفوا تعذر حساب كشف الحساب"));
}

// The statement opens with what the account held before the From date and carries its
// balance line by line to the closing balance.
TEST_F(LedgerReportScreens, TheLedgerStatementOpensWithTheBalanceBeforeItsPeriod) {
  AddShippedLayout(QStringLiteral("RepOstazAccount.rpt"));
  auto& f = forms::Form::Open<frmRepOstazAccount>();
  f.txtAccFrom.SetText(QStringLiteral("010201"));
  f.DTPickFrom.SetValue(QDate(2010, 8, 1));
  f.DTPickTo.SetValue(QDate(2010, 9, 30));
  f.cmdShowDailyRep.Press();
  // Stops here if no report opened, as the checks below read its contents. The message lists the
  // dialogs that came up instead.
  ASSERT_EQ(ReportWindows(), 1) << answer_->Texts().join(u'|').toStdString();
  const QStringList steps = TakeSteps();
  // Before 1 August, from the fiscal year's start on 1 July: 1,000 opening + 300 revenue, no
  // credit; the 50 of the year before is in no opening of this year. The heading says so.
  EXPECT_TRUE(steps.contains(QStringLiteral("formula 3: 1,300.00"))) << steps.join(u'|').toStdString();
  // Formula 4 is the credit side of the opening. The account's credits of 250 and 90 both fall
  // inside the period, so nothing stands before it.
  EXPECT_TRUE(steps.contains(QStringLiteral("formula 4: 0.00")));
  EXPECT_TRUE(steps.contains(
      QStringLiteral("formula 2: عن الفترة من 01/08/2010  الى الفترة 30/09/2010  الأرصدة من 01/07/2010")));
  // The balance runs 1,300 - 250 = 1,050 on 15 August, then 1,050 - 90 = 960 on 10 September, and
  // the credits add up to 340. Counting the 50 of the year before would give 1,350 and end at
  // 1,010, the figures in the second list. "قيد 5" is the note of an October entry on other
  // accounts.
  ExpectShown(ShownTexts(),
              {QStringLiteral("010201"), QStringLiteral("1,050.00"), QStringLiteral("960.00"),
               QStringLiteral("340.00")},
              {QStringLiteral("قيد 5"), QStringLiteral("1,350.00"), QStringLiteral("1,010.00")});
}

// The balances by hand for 1 August to 30 September 2010, fiscal year from 1 July 2010:
// opening = the opening entry and the lines of July; period = August and September.
TEST_F(LedgerReportScreens, TheBalancesAreTheSumsOfTheJournalWorkedByHand) {
  AddEveryLayout();
  auto& f = forms::Form::Open<frmRepAccountRased>();
  f.DTPickFrom.SetValue(QDate(2010, 8, 1));
  f.DTPickTo.SetValue(QDate(2010, 9, 30));
  f.cmdShowDailyRep.Press();
  ASSERT_EQ(ReportWindows(), 1) << answer_->Texts().join(u'|').toStdString();
  const QStringList steps = TakeSteps();
  // The account box is empty, so the query has no condition on an account. The period isn't in it
  // either: the view already holds the figures worked out for the dates asked.
  EXPECT_EQ(QueriesOf(steps),
            QStringList({"select * from RptVWAccountBalance1   Where AccCode is not null  ORDER BY AccCode"}));
  EXPECT_TRUE(steps.contains(
      QStringLiteral("formula 2: عن الفترة من 01/08/2010  الى الفترة 30/09/2010  الأرصدة من 01/07/2010")));
  using Fg = Figures;
  // A parent carries the sum of the accounts below it. For 01, the opening is 1,000 + 300 = 1,300
  // and the period has 250 of debit from 0101 and 250 + 90 = 340 of credit from 010201. For 05, it
  // is 400 + 100 = 500. The 700 of October and the 50 of December 2009 appear nowhere, and
  // accounts without any movement have no row.
  const std::map<QString, Figures> expected = {
      {"01", Fg{"1300", "0", "250", "340"}},     {"0101", Fg{"0", "0", "250", "0"}},
      {"0102", Fg{"1300", "0", "0", "340"}},     {"010201", Fg{"1300", "0", "0", "340"}},
      {"02", Fg{"0", "6000", "0", "0"}},         {"0201", Fg{"0", "6000", "0", "0"}},
      {"05", Fg{"0", "0", "500", "0"}},          {"0501", Fg{"0", "0", "500", "0"}},
      {"050177", Fg{"0", "0", "500", "0"}},      {"13", Fg{"5000", "0", "0", "400"}},
      {"1301", Fg{"5000", "0", "0", "400"}},     {"130177", Fg{"5000", "0", "0", "400"}},
      {"41", Fg{"0", "300", "0", "0"}},          {"4177", Fg{"0", "300", "0", "0"}},
  };
  EXPECT_EQ(Balances(QStringLiteral("select * from RptVWAccountBalance1")), expected);

  // The trial balance of the same period has the same four figures, whatever ran before.
  f.DTPickFrom.SetValue(QDate(2010, 7, 1));
  // Another period is worked out first, with an empty To date, so the view no longer holds the
  // August and September figures. The trial balance can match only by working out its own.
  f.DTPickTo.SetValue(QDate());
  f.cmdShowDailyRep.Press();
  auto& review = forms::Form::Open<frmRepBalanceReviewAccount>();
  review.DTPickFrom.SetValue(QDate(2010, 8, 1));
  review.DTPickTo.SetValue(QDate(2010, 9, 30));
  // Built before the press because its filter is needed afterwards to read the view the way the
  // report does.
  const auto r = review.BuildRequest();
  review.cmdShowDailyRep.Press();
  // Windows stay open and are counted together: two balance reports and one trial balance.
  EXPECT_EQ(ReportWindows(), 3);
  EXPECT_EQ(ReviewOf(r.sqlWhere), expected);

  // A second copy of the program asking for another period meanwhile keeps its own.
  ado::Connection other;
  // Opened with the same connection string, so it reaches the same database as a separate session.
  other.Open(core::ConnStr);
  // The arguments are the fiscal year's start, then the From and To dates of the period.
  other.Execute(QStringLiteral("exec ColectBalanceReviewData '2010-07-01','2010-07-01','2011-06-30'"));
  ado::Recordset theirs;
  theirs.Open(QStringLiteral("select SumDebit from RptVWAccountBalance1 where AccCode='130177'"), other);
  // Over the whole year 130177 is debited 700 by 9105. The 5,000 of the opening entry is not in
  // this sum although it is dated 1 July, the first day of the period: it belongs to the opening
  // figures.
  EXPECT_EQ(theirs.Fields(0).Value().toString(), QStringLiteral("700"));
  // Read again on the first connection after the other one has worked out its year. Had the two
  // shared one set of figures, these would now be those of the whole year.
  EXPECT_EQ(ReviewOf(r.sqlWhere), expected);
  other.Close();
}

TEST_F(LedgerReportScreens, TheBalancesRequestHandsTheProcedureTheFiscalYearAndItsPeriod) {
  AddEveryLayout();
  auto& f = forms::Form::Open<frmRepAccountRased>();
  f.DTPickFrom.SetValue(QDate(2010, 8, 1));
  auto r = f.BuildRequest();
  // The period isn't part of this filter. It goes to the procedure as dates, so with no account
  // chosen the filter is empty.
  EXPECT_EQ(r.sqlWhere, QString());
  // An empty To date means today, in the request as well as in the period text.
  EXPECT_EQ(r.to, QDate::currentDate());
  EXPECT_EQ(r.repDate, QStringLiteral("عن الفترة من 01/08/2010  الى الفترة ") +
                           QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
  // One account form for both screens: a picked 010204 is that account on each.
  f.txtAccFrom.SetText(QStringLiteral("010201"));
  // The code is compared as text and keeps its leading zero.
  EXPECT_EQ(f.BuildRequest().sqlWhere, QStringLiteral(" and AccCode ='010201'"));

  // The stored date supplies a month and a day, and its year doesn't count. The result is the
  // latest such day on or before the From date: with 1 July stored, 15 August 2010 gives 1 July
  // 2010, while 15 March 2010 goes back to 1 July 2009. A From date on the day itself starts its
  // own year.
  const struct {
    const char* stored;
    QDate from;
    QDate start;
  } starts[] = {
      {"2010-07-01", QDate(2010, 8, 15), QDate(2010, 7, 1)},
      {"2010-07-01", QDate(2010, 7, 1), QDate(2010, 7, 1)},
      {"2010-07-01", QDate(2010, 3, 15), QDate(2009, 7, 1)},  // the year began the July before
      {"2008-02-29", QDate(2011, 3, 10), QDate(2011, 2, 28)},  // no 29 February in 2011
      {"2008-02-29", QDate(2012, 3, 10), QDate(2012, 2, 29)},
      {"2010-01-01", QDate(2010, 12, 31), QDate(2010, 1, 1)},
  };
  for (const auto& s : starts) {
    // The update has no condition, so each round replaces the start left by the round before.
    Exec(QStringLiteral("update TblYearAccount set YearStart='%1'").arg(QString::fromUtf8(s.stored)));
    EXPECT_EQ(FiscalYearStart(s.from), s.start) << s.stored << " " << Iso(s.from).toStdString();
  }

  // Without a fiscal year start there are no balances to show: a message and no report.
  Exec(QStringLiteral("delete from TblYearAccount"));
  // Throws away the steps recorded so far, so that the check for no queries covers the next press
  // alone.
  TakeSteps();
  f.cmdShowDailyRep.Press();
  EXPECT_EQ(answer_->Last().text, kNoYearStartMessage);
  EXPECT_EQ(ReportWindows(), 0);
  EXPECT_TRUE(QueriesOf(TakeSteps()).isEmpty());
  // Without a From date the request ends at once.
  f.DTPickFrom.SetValue(QDate());
  // The fiscal year start is still missing at this point, yet the message is about the From date,
  // which shows that the date is checked first.
  f.cmdShowDailyRep.Press();
  EXPECT_EQ(answer_->Last().text, kNoFromDateMessage);
}

TEST_F(LedgerReportScreens, TheTrialBalanceFiltersOnTheAccountItsLevelsAndTheChosenAccounts) {
  auto& f = forms::Form::Open<frmRepBalanceReviewAccount>();
  const QDate jul1(2010, 7, 1);
  // The cases read the view directly without pressing the button, so the balances have to be
  // worked out beforehand. The whole fiscal year is taken, which gives every account used in SetUp
  // a row.
  ASSERT_TRUE(CollectBalances(jul1, QDate(2011, 6, 30)));
  const struct {
    const char* what;
    const char* from;
    const char* to;
    bool main;
    QString where;
    // The length of the first account text as typed, blank included: " 01" gives 3 and "01" gives
    // 2. An empty box gives 2, the length of a main account's code.
    QString length;
    QStringList accounts;
  } cases[] = {
      {"blank and 01 with totals", " 01", "", true,
       QStringLiteral(" and AccCode like '01%' and len(AccCode)<=5 and Trans_Date >= CONVERT(DATETIME,'2010-07-01')"),
       "3", {"01", "0101", "0102"}},
      {"01 with totals", "01", "", true,
       QStringLiteral(" and AccCode like '01%' and len(AccCode)<=4 and Trans_Date >= CONVERT(DATETIME,'2010-07-01')"),
       "2", {"01", "0101", "0102"}},
      {"01 and every account under it", "01", "", false,
       QStringLiteral(" and AccCode like '01%' and Trans_Date >= CONVERT(DATETIME,'2010-07-01')"), "2",
       {"01", "0101", "0102", "010201"}},
      // The chart's main accounts have codes of two characters.
      {"totals without an account", "", "", true,
       QStringLiteral(" and len(AccCode)=2 and Trans_Date >= CONVERT(DATETIME,'2010-07-01')"), "2",
       {"01", "02", "05", "13", "41"}},
      {"a range of accounts", "02", "05", false,
       QStringLiteral(" and AccCode >= '02' and (AccCode <= '05' or AccCode like '05%') and Trans_Date >= "
                      "CONVERT(DATETIME,'2010-07-01')"),
       "2", {"02", "0201", "05", "0501", "050177"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // One form serves all the cases, so each round sets every field again. A value left over from
    // the round before would otherwise slip into the filter.
    f.txtAccFrom.SetText(QString::fromUtf8(c.from));
    f.txtAccTo.SetText(QString::fromUtf8(c.to));
    f.ChkMainAccounts.SetValue(c.main ? forms::vbChecked : forms::vbUnchecked);
    f.DTPickFrom.SetValue(jul1);
    const auto r = f.BuildRequest();
    // With totals, the limit is the typed length plus two characters, one level down. " 01" allows
    // 5 and "01" allows 4, and both leave out the six characters of 010201. In the range case,
    // "like '05%'" brings in 0501 and 050177, which sort after '05' and would be lost with "<="
    // alone.
    EXPECT_EQ(r.sqlWhere, c.where);
    EXPECT_EQ(r.codeLength, c.length);
    QStringList found;
    for (const auto& [code, figures] : ReviewOf(r.sqlWhere)) found << code;
    EXPECT_EQ(found, c.accounts);
  }

  // Accounts gathered with the picker narrow the report; "x" takes the current one away.
  f.txtAccFrom.SetText({});
  f.txtAccTo.SetText({});
  f.ChkMainAccounts.SetValue(forms::vbUnchecked);
  // The picker is modal, so the press below doesn't return until it closes. What the user does in
  // it has to be registered beforehand.
  answer_->OnModal([](forms::Form& w) {
    // Casting to a reference throws if some other window came up, so the test can't go on with the
    // wrong one.
    auto& p = dynamic_cast<ledger::frmGetAccountCode&>(w);
    // 4177 is given twice on purpose. The list keeps both, which leaves a surplus row to delete.
    for (const char* code : {"130177", "4177", "4177"}) {
      p.TxtCode.SetText(QString::fromUtf8(code));
      p.SearchAccounts();
      p.Flex.Select(1, 1);
      p.CmdOK_Click();
    }
    // In this mode OK adds an account and leaves the picker in use for the next one, so it has to
    // be closed with Exit.
    p.CmdExit_Click();
  });
  f.cmdShowAccounts.Press();
  // One heading row and three accounts, the repeated one included.
  ASSERT_EQ(f.FlxSelectedAccount.Rows(), 4);
  EXPECT_EQ(f.FlxSelectedAccount.TextMatrix(2, QStringLiteral("AccName")), QStringLiteral("تبرعات الاختبار"));
  // Row 3 is the second 4177. Once it is gone, the filter names each account once.
  f.FlxSelectedAccount.Select(3, 0);
  f.cmdDeleteRow.Press();
  ASSERT_EQ(f.FlxSelectedAccount.Rows(), 3);
  // The From date is still the one set by the last case, so the date condition stays in the filter
  // next to the account list.
  const auto r = f.BuildRequest();
  EXPECT_EQ(r.sqlWhere, QStringLiteral(" and AccCode in ('130177','4177') and Trans_Date >= "
                                       "CONVERT(DATETIME,'2010-07-01')"));
  QStringList found;
  for (const auto& [code, figures] : ReviewOf(r.sqlWhere)) found << code;
  EXPECT_EQ(found, QStringList({"130177", "4177"}));
  // The picker is back in single mode for the next request.
  answer_->OnModal([](forms::Form& w) {
    auto& p = dynamic_cast<ledger::frmGetAccountCode&>(w);
    EXPECT_FALSE(p.CreateList);
    p.CmdExit_Click();
  });
  f.cmdAccountCode.Press();
}

TEST_F(LedgerReportScreens, LeavingThePickerWithExitKeepsTheBox) {
  auto& f = forms::Form::Open<frmRepDaily>();
  // A real pick comes first, so the picker has an earlier choice that a later Exit could wrongly
  // hand back.
  answer_->OnModal([](forms::Form& w) {
    auto& p = dynamic_cast<ledger::frmGetAccountCode&>(w);
    p.TxtCode.SetText(QStringLiteral("010201"));
    p.SearchAccounts();
    p.Flex.Select(1, 1);
    p.CmdOK_Click();
  });
  f.cmdAccountCode.Press();
  EXPECT_EQ(f.TxtAccNum.Text(), QStringLiteral("010201"));
  answer_->OnModal([](forms::Form& w) { dynamic_cast<ledger::frmGetAccountCode&>(w).CmdExit_Click(); });
  // Differs from the code picked before. If Exit gave back the earlier choice, the box would
  // change to 010201.
  f.TxtAccNum.SetText(QStringLiteral("0101"));
  f.cmdAccountCode.Press();
  EXPECT_EQ(f.TxtAccNum.Text(), QStringLiteral("0101"));
}

// The daily money of the journal, which no screen asks for: its report by its method.
TEST_F(LedgerReportScreens, TheDailyMoneyReportListsEachEntryWithItsMoney) {
  AddShippedLayout(QStringLiteral("DailyMoneyRep.rpt"));
  ClsReport r;
  // From 1 September on there are the 400 of 9104, the 700 of 9105 and the 100 against 90 of 9106.
  // The 6,000 of the opening entry lies in July and has to stay out.
  r.SQLWhere = QStringLiteral(" and Trans_Date >= CONVERT(DATETIME,'2010-09-01')");
  r.ShowDailyMoneyInfo();
  ASSERT_EQ(ReportWindows(), 1) << answer_->Texts().join(u'|').toStdString();
  ExpectShown(ShownTexts(), {QStringLiteral("400.00"), QStringLiteral("100.00"), QStringLiteral("90.00")},
              {QStringLiteral("6,000.00")});
}

// Each screen from its menu entry: one request, one report window with its rows.
TEST_F(LedgerReportScreens, EachScreenOpensFromItsMenuAndShowsItsReport) {
  for (const char* file : {"RepDailyJournal.rpt", "RepDailyJournalEradat.rpt", "RepDailyJournalMsrofat.rpt",
                           "RepDailyJournalBank.rpt", "RptUnbalanceAcc.rpt", "RptMovmentCenter.rpt",
                           "RptEradatMsrofat.rpt", "RepOstazAccount.rpt", "RptVwAccountReview.rpt",
                           "RptVwAccountRasied.rpt"})
    AddShippedLayout(QString::fromLatin1(file));
  const QDate jul1(2010, 7, 1);
  // Each case names a screen by its number, how to find it once open, how to ask for its report,
  // and a text that the report must show.
  const struct {
    int screen;
    // Returns null when the screen isn't open, which is how the test learns whether the call below
    // opened it.
    std::function<forms::Form*()> find;
    std::function<void(forms::Form&)> ask;
    const char* row;
  } cases[] = {
      {86, [] { return forms::Form::Find<frmRepDaily>(); },
       [](forms::Form& f) { static_cast<frmRepJournal&>(f).cmdShowDailyRep.Press(); }, "010201"},
      {82, [] { return forms::Form::Find<frmRepDailyEradat>(); },
       [](forms::Form& f) { static_cast<frmRepJournal&>(f).cmdShowDailyRep.Press(); }, "4177"},
      {83, [] { return forms::Form::Find<frmRepDailyMsrofat>(); },
       [](forms::Form& f) { static_cast<frmRepJournal&>(f).cmdShowDailyRep.Press(); }, "050177"},
      {84, [] { return forms::Form::Find<frmRepDailyBank>(); },
       [](forms::Form& f) { static_cast<frmRepJournal&>(f).cmdShowDailyRep.Press(); }, "130177"},
      {85, [] { return forms::Form::Find<frmRepUnBalance>(); },
       [](forms::Form& f) { static_cast<frmRepJournal&>(f).cmdShowDailyRep.Press(); }, "050177"},
      {87, [] { return forms::Form::Find<frmRepAccountCenter>(); },
       [](forms::Form& f) { static_cast<frmRepJournal&>(f).cmdShowDailyRep.Press(); }, "050177"},
      {88, [] { return forms::Form::Find<frmRepErdatMsrofat>(); },
       [](forms::Form& f) { static_cast<frmRepJournal&>(f).cmdShowDailyRep.Press(); }, "4177"},
      {90, [] { return forms::Form::Find<frmRepBalanceReviewAccount>(); },
       [jul1](forms::Form& f) {
         // The two balance screens get a From date before the press. The journal screens above are
         // asked with nothing filled in.
         auto& s = static_cast<frmRepBalanceReviewAccount&>(f);
         s.DTPickFrom.SetValue(jul1);
         s.cmdShowDailyRep.Press();
       },
       "130177"},
      {91, [] { return forms::Form::Find<frmRepAccountRased>(); },
       [jul1](forms::Form& f) {
         auto& s = static_cast<frmRepAccountRased&>(f);
         s.DTPickFrom.SetValue(jul1);
         s.cmdShowDailyRep.Press();
       },
       "130177"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.screen);
    // Report windows from earlier rounds stay open, so each round checks that the count grew by
    // one.
    const int before = ReportWindows();
    // For a user with the right, this call returns true and opens the screen as well. The form
    // looked up next exists because of it.
    ASSERT_TRUE(core::CheckPermission(3, c.screen, false));
    forms::Form* f = c.find();
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->IsVisible());
    c.ask(*f);
    ASSERT_EQ(ReportWindows(), before + 1) << answer_->Texts().join(u'|').toStdString();
    EXPECT_TRUE(ShownTexts().contains(QString::fromUtf8(c.row)));
  }

  // The ledger account statement opens from its menu entry without a right on its screen.
  core::CurrentUserID = QStringLiteral("2");
  // Establishes that user 2 really lacks the right. Without this check, the statement opening
  // below would prove nothing.
  ASSERT_FALSE(core::CheckPermission(3, 89, true));
  auto& main = forms::Form::Instance<core::mdiMain>();
  main.Menu(QStringLiteral("MnuRepOstazAccount"))->Click();
  auto* ostaz = forms::Form::Find<frmRepOstazAccount>();
  ASSERT_NE(ostaz, nullptr);
  // The statement needs both an account and a From date. The To date is left empty.
  ostaz->txtAccFrom.SetText(QStringLiteral("130177"));
  ostaz->DTPickFrom.SetValue(jul1);
  const int before = ReportWindows();
  ostaz->cmdShowDailyRep.Press();
  ASSERT_EQ(ReportWindows(), before + 1) << answer_->Texts().join(u'|').toStdString();
  EXPECT_TRUE(ShownTexts().contains(QStringLiteral("بنك الاختبار")));
}

// The statement as a user asks for it, from its menu entry in a fresh window: the account
// typed into its box or picked with "...", under either option, the dates typed.
TEST_F(LedgerReportScreens, TheStatementTakesTheAccountTypedOrPickedAsAUserGivesIt) {
  AddShippedLayout(QStringLiteral("RepOstazAccount.rpt"));
  struct Case {
    const char* how;
    // True picks the account with the picker, false types it into the box.
    bool picked;
    // True selects OptSelectDaily first, false leaves the option as the fresh window has it. The
    // account must be taken either way.
    bool chooseOption;
  } const cases[] = {
      {"typed, all data", false, false},
      {"typed, choosing data", false, true},
      {"picked, all data", true, false},
      {"picked, choosing data", true, true},
  };
  auto& main = forms::Form::Instance<core::mdiMain>();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    main.Menu(QStringLiteral("MnuRepOstazAccount"))->Click();
    auto* f = forms::Form::Find<frmRepOstazAccount>();
    ASSERT_NE(f, nullptr);
    if (c.chooseOption) f->OptSelectDaily.SetValue(true);
    if (c.picked) {
      answer_->OnModal([](forms::Form& w) {
        auto& p = dynamic_cast<ledger::frmGetAccountCode&>(w);
        // Typed and pressed like a user would, where other tests set the text and call the
        // handlers directly. This also covers the way from the keys and buttons to those handlers.
        forms::keyboard::Type(p.TxtCode, QStringLiteral("010201"));
        p.CmdSearch.Press();
        p.Flex.Select(1, 1);
        p.CmdOK.Press();
      });
      f->cmdAccountCode.Press();
    } else {
      f->txtAccFrom.SetFocus();
      // The digits are Arabic-Indic, while the box must end up holding 010201 in Latin digits, as
      // checked after the press.
      forms::keyboard::Type(f->txtAccFrom, QStringLiteral("٠١٠٢٠١"));  // on an Arabic layout
    }
    f->DTPickFrom.SetValue(QDate(2010, 8, 1));
    f->DTPickTo.SetValue(QDate(2010, 9, 30));
    // Forgets the messages of earlier rounds, so the check for no messages covers this press
    // alone.
    answer_->Clear();
    const int before = ReportWindows();
    f->cmdShowDailyRep.Press();
    EXPECT_TRUE(answer_->Texts().isEmpty()) << answer_->Texts().join(u'|').toStdString();
    EXPECT_EQ(f->txtAccFrom.Text(), QStringLiteral("010201"));
    EXPECT_EQ(ReportWindows(), before + 1);
    // A plain condition instead of an assertion: a failed round still closes its windows below,
    // and the remaining cases still run.
    if (ReportWindows() == before + 1) {
      EXPECT_TRUE(ShownTexts().contains(QStringLiteral("010201"))) << ShownTexts().join(u'|').toStdString();
    }
    // Report windows are closed too, so the next round can't find the account in a report left
    // from this one.
    for (forms::Form* w : forms::Form::OpenForms())
      if (dynamic_cast<reports::FrmShowReport*>(w)) w->Unload();
    f->Unload();
    QCoreApplication::processEvents();  // the closed window goes; the next round opens a new one
  }
}

// The journal of a month where entries share a number: each kind of entry (revenues,
// expenses, opening balances) is numbered on its own, and a number typed with letters reads
// as 0. The report groups the lines by entry as they come, so an entry whose lines came apart
// would be printed in pieces with another entry's lines between them. On every engine the
// rows come by number, then date, then as entered, each entry's lines together in their order.
class JournalOfAMonth : public ReportsFixture {};

TEST_F(JournalOfAMonth, EntriesSharingANumberKeepTheirLinesTogether) {
  core::CurrentUserID = QStringLiteral("1");
  struct Entry {
    int id;
    const char* number;
    int type;
    // A day of March 2031, padded to two digits when the date is put together (5 becomes 05).
    int day;
  };
  // Entered in no order of number or date; 3 lines each. A number is given once in a month
  // and kind of entry, so the entries that share one differ in their kind.
  const Entry entries[] = {
      {9301, "3", 1, 20}, {9302, "1", 0, 5},  {9303, "3", 0, 2},  {9304, "2", 1, 9},   {9305, "1", 1, 5},
      {9306, "2", 0, 9},  {9307, "1", 2, 1},  {9308, "4", 0, 28}, {9309, "3", 2, 20},  {9310, "2", 2, 3},
      {9311, "A7", 0, 14}, {9312, "0", 1, 14}, {9313, "4", 1, 11}, {9314, "7", 0, 30}, {9315, "5", 1, 17},
      {9316, "5", 0, 17}, {9317, "4", 2, 11}, {9318, "7", 1, 2},  {9319, "6", 0, 25},  {9320, "6", 1, 25},
  };
  // The database gives the detail keys, so they are read back and kept per entry, in the order the
  // lines were inserted.
  std::map<int, std::vector<QString>> linesOf;
  for (const Entry& e : entries) {
    Exec(QStringLiteral("insert into tblTransHeaders (Trans_Head_ID, Trans_Code, DailyCode, Trans_Type, MoneyType, "
                        "Trans_Date) values (%1, '%2', '%2', 13, %3, '2031-03-%4')")
             .arg(e.id).arg(QString::fromUtf8(e.number)).arg(e.type).arg(e.day, 2, 10, QLatin1Char('0')));
    for (int line = 0; line < 3; ++line) {
      Exec(QStringLiteral("insert into tblTransDetailsMoney (Trans_Header_ID, Acc_ID, Acc_Type, Donation_Money, Notes) "
                          "select %1, Acc_ID, %2, %3, 'سطر %1' from tblAccounts where Acc_Code = '010201'")
               .arg(e.id).arg(line % 2).arg(10 + line));
      // The highest key is taken as that of the line just added. This works as long as keys grow
      // and nothing else inserts in between.
      linesOf[e.id].push_back(Scalar(QStringLiteral("select max(Trans_Details_ID) from tblTransDetailsMoney")));
    }
  }
  // By the number read as a number ("A7" is 0), then the date, then the entry's key.
  std::vector<Entry> ordered(std::begin(entries), std::end(entries));
  // Number 1 shows each step: 9307 of the 1st comes first, then 9302 and 9305, both of the 5th, in
  // the order of their ids.
  std::stable_sort(ordered.begin(), ordered.end(), [](const Entry& a, const Entry& b) {
    // toInt gives 0 for text that isn't a number, so "A7" ties with "0". Both are dated the 14th,
    // and the id then puts 9311 before 9312.
    const int x = QString::fromUtf8(a.number).toInt(), y = QString::fromUtf8(b.number).toInt();
    // std::tie takes references to variables, which is why the two converted numbers have names
    // first.
    return std::tie(x, a.day, a.id) < std::tie(y, b.day, b.id);
  });
  // Entry and line key are joined, so the comparison fails when lines of two entries are mixed as
  // well as when the lines of one entry change places.
  QStringList expected;
  for (const Entry& e : ordered)
    for (const QString& line : linesOf[e.id]) expected << QStringLiteral("%1/%2").arg(e.id).arg(line);

  AddShippedLayout(QStringLiteral("RepDailyJournal.rpt"));
  ClsReport r;
  // The filter covers March 2031 alone, where the entries above are dated, so any entries of other
  // months stay out of the comparison.
  r.SQLWhere = QStringLiteral(" AND Trans_Date >= CONVERT(DATETIME,'2031-03-01') AND  Trans_Date <= "
                              "CONVERT(DATETIME,'2031-03-31')");
  r.ShowDailyJournal();
  ASSERT_EQ(ReportWindows(), 1) << answer_->Texts().join(u'|').toStdString();
  const QStringList queries = QueriesOf(TakeSteps());
  // Stops unless there is exactly one query, since it is run again below.
  ASSERT_EQ(queries.size(), 1);
  // The rows of the launcher's own statement, read as the launcher reads them.
  ado::Recordset rs;
  rs.Open(queries[0], core::Conn, ado::adOpenStatic, ado::adLockReadOnly);
  // Filled in the order the rows arrive, with no sorting here. The order is what is being tested
  // and has to come from the statement itself.
  QStringList got;
  for (; !rs.Eof(); rs.MoveNext())
    got << rs.Fields(QStringLiteral("Trans_Header_ID")).Value().toString() + QLatin1Char('/') +
               rs.Fields(QStringLiteral("Trans_Details_ID")).Value().toString();
  EXPECT_EQ(got, expected);
}

}  // namespace
}  // namespace fenvaro::reportforms::testing
