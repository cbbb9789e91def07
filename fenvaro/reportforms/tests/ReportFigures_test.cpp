// The figures the ledger, sponsorship and store reports print, read from their laid-out pages,
// against a recomputation of the same rows written here in SQL: one account's balance on one
// day on the statement, the trial balance and the account balances; a fiscal year's trial
// balance and incomes and expenses; a home's sponsorships due and paid over a period in two
// currencies; the sponsors of a year counted as persons; receipts not taken into a store.
#include <db/database.h>

#include <QDate>
#include <QRegularExpression>
#include <algorithm>
#include <functional>
#include <iostream>
#include <map>
#include <vector>

#include "ClsReport.h"
#include "FrmShowReport.h"
#include "LedgerReportSupport.h"
#include "LoginState.h"
#include "ModDataBase.h"
#include "ReportFormsWindows.h"
#include "ReportsFixture.h"
#include "ado/recordset.h"
#include "frmRepAccountRased.h"
#include "frmRepBalanceReviewAccount.h"
#include "YearReportScreens.h"
#include "frmRepJournal.h"
#include "ControlReportForms.h"

// From the screen tests' support (TestDatabase.h, whose PrintTo this fixture's header has too).
namespace fenvaro::testing {
bool OnServer();
bool ReopenAsUsersRole(long long userId);
}  // namespace fenvaro::testing

namespace fenvaro::reportforms::testing {
namespace {

using reports::ClsReport;
using reports::testing::ReportsFixture;

class ReportFigures : public ReportsFixture {
 protected:
  void SetUp() override {
    ReportsFixture::SetUp();
    core::CurrentUserID = QStringLiteral("1");
    core::CurrentDepID = QStringLiteral("0");
    core::CurrentEmpID = QStringLiteral("1");
    core::CurrentSecLevel = QStringLiteral("1");
    RegisterReportFormsWindows();
  }

  // An amount of the database as the pages print it.
  QString Money(const QString& sql) { return AmountText(Scalar(sql).isEmpty() ? QStringLiteral("0") : Scalar(sql)); }

  // The text a page prints after a label (the figure beside it), or empty.
  static QString After(const QStringList& texts, const QString& label, int skip = 0) {
    const qsizetype i = texts.indexOf(label);
    return i < 0 || i + 1 + skip >= texts.size() ? QString() : texts.at(i + 1 + skip);
  }

  // The pages of the statement (89), the trial balance (90) and the account balances (91) of
  // one account over a period, each asked for on its screen.
  QList<QStringList> ThreeReports(const QString& code, const QDate& from, const QDate& to) {
    AddShippedLayout(QStringLiteral("RepOstazAccount.rpt"));
    AddShippedLayout(QStringLiteral("RptVwAccountReview.rpt"));
    AddShippedLayout(QStringLiteral("RptVwAccountRasied.rpt"));
    QList<QStringList> pages;
    const auto ask = [&](auto& f) {
      f.txtAccFrom.SetText(code);
      f.DTPickFrom.SetValue(from);
      f.DTPickTo.SetValue(to);
      f.cmdShowDailyRep.Press();
      pages << ShownTexts();
    };
    frmRepOstazAccount statement;
    ask(statement);
    frmRepBalanceReviewAccount trialBalance;
    ask(trialBalance);
    frmRepAccountRased balances;
    ask(balances);
    return pages;
  }

  // An account's balance (debit less credit) at the end of the day before `end`, counted from
  // the start of the fiscal year (yyyy-MM-dd) that holds it.
  QString BalanceBefore(const QString& code, const QString& yearStart, const QString& nextYear, const QString& end) {
    return Money(QStringLiteral(
        "select sum(case when m.Acc_Type = 1 then m.Donation_Money else -m.Donation_Money end) "
        "from tblTransHeaders h join tblTransDetailsMoney m on m.Trans_Header_ID = h.Trans_Head_ID "
        "join tblAccounts a on a.Acc_ID = m.Acc_ID where a.Acc_Code = '%1' and h.Trans_Type in (13, 16) "
        "and h.Trans_Date >= '%2' and ((h.MoneyType = 2 and h.Trans_Date < '%3') or "
        "(h.MoneyType in (0, 1) and h.Trans_Date < '%4'))").arg(code, yearStart, nextYear, end));
  }

  struct Line {
    const char* account;
    int side;  // 1 debit, 0 credit
    const char* amount;
  };
  // One journal entry of the kind (13 the journal, 16 an opening entry) and money type given.
  void WriteEntry(int id, int kind, int type, const char* date, const std::vector<Line>& lines) {
    Exec(QStringLiteral("insert into tblTransHeaders (Trans_Head_ID, Trans_Code, DailyCode, Trans_Type, MoneyType, "
                        "Trans_Date) values (%1, '%1', '%1', %2, %3, '%4')")
             .arg(id).arg(kind).arg(type).arg(QString::fromUtf8(date)));
    for (const Line& l : lines)
      Exec(QStringLiteral("insert into tblTransDetailsMoney (Trans_Header_ID, Acc_ID, Acc_Type, Donation_Money, Notes) "
                          "select %1, Acc_ID, %2, %3, 'قيد' from tblAccounts where Acc_Code = '%4'")
               .arg(id).arg(l.side).arg(QString::fromUtf8(l.amount), QString::fromUtf8(l.account)));
  }

  // Cost centres (87) of every account over a period from `from` in one fiscal year (from 1
  // July) to `to` in the same or the next: the years added up. Each account's total is its
  // lines of those years but the later year's opening entries of its first day, which count as
  // what they carry less the old closing, on its side; its balance is what it holds at the end
  // of the year holding `to`, counted from that year's start, as the trial balance closes the
  // period. The grand total adds the accounts up; at least `atLeast` accounts are on the page.
  void ExpectCostCentresAsCounted(const QDate& from, const QDate& to, int atLeast) {
    const auto yearOf = [](const QDate& d) { return QDate(d.month() >= 7 ? d.year() : d.year() - 1, 7, 1); };
    const QDate first = yearOf(from), crossed = yearOf(to), end = crossed.addYears(1);
    ASSERT_TRUE(crossed == first || crossed == first.addYears(1));
    const auto day = [](const QDate& d) { return d.toString(QStringLiteral("''yyyy-MM-dd''")); };
    const auto within = [&](const QDate& a, const QDate& b) {
      return QStringLiteral("(h.Trans_Date >= %1 and h.Trans_Date < %2)").arg(day(a), day(b));
    };
    const QString debit = QStringLiteral("case when m.Acc_Type = 1 then m.Donation_Money else 0 end");
    const QString credit = QStringLiteral("case when m.Acc_Type = 0 then m.Donation_Money else 0 end");
    const auto money = [](const vb::Currency& c) { return AmountText(c.toString()); };
    auto& f = Fresh<frmRepAccountCenter>();
    f.txtAccFrom.SetText(QString());
    f.DTPickFrom.SetValue(from);
    f.DTPickTo.SetValue(to);
    f.cmdShowDailyRep.Press();
    const QStringList texts = ShownTexts();
    ASSERT_FALSE(texts.isEmpty()) << answer_->Texts().join(u'|').toStdString();
    // An account's total is the first row of three amounts after its code that no year or
    // entry type names; the grand total the last such row.
    const auto totalAfter = [&](qsizetype from, bool last) {
      QStringList found;
      for (qsizetype i = from; i + 4 < texts.size(); ++i)
        if (texts.at(i).isEmpty() && texts.at(i + 1).isEmpty()) {
          found = texts.mid(i + 2, 3);
          if (!last) break;
        }
      return found;
    };
    // Per account: its lines' debit and credit in both years but the later year's first-day
    // opening entries, what those carry less the earlier year's closing, and what it holds at
    // the end of the later year.
    ado::Recordset rs;
    rs.Open(QStringLiteral("select a.Acc_Code, sum(case when not (h.MoneyType = 2 and %1) then %3 else 0 end), "
                           "sum(case when not (h.MoneyType = 2 and %1) then %4 else 0 end), "
                           "sum(case when h.MoneyType = 2 and %1 then %3 - %4 when %2 then %4 - %3 else 0 end), "
                           "sum(case when %5 then %3 - %4 else 0 end) "
                           "from tblTransHeaders h join tblTransDetailsMoney m on m.Trans_Header_ID = h.Trans_Head_ID "
                           "join tblAccounts a on a.Acc_ID = m.Acc_ID where h.Trans_Type in (13, 16) "
                           "and h.MoneyType in (0, 1, 2) and %6 group by a.Acc_Code order by a.Acc_Code")
                .arg(within(crossed, crossed.addDays(1)), within(first, crossed), debit, credit, within(crossed, end),
                     within(first, end)),
            core::Conn);
    vb::Currency allDebit, allCredit;
    int accounts = 0;
    for (; !rs.Eof(); rs.MoveNext(), ++accounts) {
      const QString code = rs.Fields(0).Value().toString();
      const auto at = [&](int i) { return rs.Fields(i).Value().isNull() ? vb::Currency() : rs.Fields(i).Value().toCurrency(); };
      const vb::Currency carried = at(3), zero;
      const vb::Currency d = at(1) + (carried > zero ? carried : zero), c = at(2) + (carried < zero ? zero - carried : zero);
      EXPECT_EQ(d - c, at(4)) << code.toStdString();
      allDebit += d;
      allCredit += c;
      const qsizetype heading = texts.indexOf(code);
      ASSERT_GE(heading, 0) << code.toStdString() << " in " << texts.join(u'|').toStdString();
      EXPECT_EQ(totalAfter(heading, false), (QStringList{money(d), money(c), money(d - c)}))
          << code.toStdString() << " in " << texts.join(u'|').toStdString();
    }
    EXPECT_GE(accounts, atLeast);
    EXPECT_EQ(totalAfter(0, true), (QStringList{money(allDebit), money(allCredit), money(allDebit - allCredit)}))
        << texts.join(u'|').toStdString();
    forms::Form::UnloadAll();
  }

  // Entries of September 2026 across دار الامل's accounts (01020402 its custody, 050201 its
  // expenses) and the administration's (010201 the main safe, 050101 its expenses): 9981 a
  // revenue moving 500 from the safe to her custody, balanced; 9982 a revenue 49.50 out, on her
  // custody; 9983 an expense 10 out, none of hers; 9984 an expense of hers, balanced.
  void WriteEntriesAcrossAHome() {
    Exec(QStringLiteral("update TblYearAccount set YearStart = '2010-07-01'"));
    WriteEntry(9981, 13, 0, "2026-09-03", {{"01020402", 1, "500"}, {"010201", 0, "500"}});
    WriteEntry(9982, 13, 0, "2026-09-05", {{"01020402", 1, "300"}, {"010201", 0, "250.5"}});
    WriteEntry(9983, 13, 1, "2026-09-07", {{"050101", 1, "100"}, {"010201", 0, "90"}});
    WriteEntry(9984, 13, 1, "2026-09-09", {{"050201", 1, "70"}, {"01020402", 0, "70"}});
    // The clerk (user 2) holds the ledger's report screens, as user 1 gives them to her.
    Exec(QStringLiteral("update tblJunkUsersScreens set Log_IN = 1 where User_ID = 2 and ScreenID between 82 and 91"));
  }

  // On the server: the program's connection opened again as that user's own role, the
  // session's user and home as his login sets them.
  static bool AsUser(long long user, const char* dep, const char* depName) {
    core::CurrentUserID = QString::number(user);
    core::CurrentDepID = QString::fromLatin1(dep);
    core::CurrentDepName = QString::fromUtf8(depName);
    core::CurrentSecLevel = user == 1 ? QStringLiteral("1") : QStringLiteral("3");
    return fenvaro::testing::ReopenAsUsersRole(user);
  }

  // A one-year screen asked for a year.
  static void Year(OneYearScreen& f, int year) {
    f.txtYear.SetText(QString::number(year));
    f.cmdShow.Press();
  }

  // One bank account's fiscal years from 1 July: the opening entry and a revenue of the year
  // 2025/26 (the revenue in calendar 2026), the next year's opening entry and its movements
  // up to and after 30 November 2026; one revenue is written by an expense entry.
  void WriteJournal() {
    Exec(QStringLiteral("update TblYearAccount set YearStart = '2010-07-01'"));
    Exec(QStringLiteral("insert into tblAccounts (Acc_ID, Acc_Code, Parent_ID, Acc_Name, Acc_Level, Sec_Level) values "
                        "(9901, '130199', '1301', 'بنك الأرقام', 3, 3), (9902, '4199', '41', 'تبرعات الأرقام', 2, 3), "
                        "(9903, '050199', '0501', 'مصروفات الأرقام', 3, 3)"));
    struct Entry {
      int id, type;
      const char* date;
      std::vector<Line> lines;
    };
    const Entry entries[] = {
        {9911, 2, "2025-07-01", {{"130199", 1, "10000"}, {"0201", 0, "10000"}}},
        {9912, 0, "2026-03-14", {{"130199", 1, "2000.25"}, {"4199", 0, "2000.25"}}},
        {9913, 2, "2026-07-01", {{"130199", 1, "11537.25"}, {"0201", 0, "11537.25"}}},
        {9914, 1, "2026-08-10", {{"050199", 1, "500.5"}, {"130199", 0, "500.5"}}},
        {9915, 1, "2026-10-01", {{"130199", 1, "75"}, {"4199", 0, "75"}}},
        {9916, 0, "2026-11-15", {{"130199", 1, "300.75"}, {"4199", 0, "300.75"}}},
        {9917, 1, "2026-11-30", {{"050199", 1, "40"}, {"130199", 0, "40"}}},
        {9918, 0, "2026-12-02", {{"130199", 1, "100"}, {"4199", 0, "100"}}},
    };
    for (const Entry& e : entries) WriteEntry(e.id, 13, e.type, e.date, e.lines);
  }

  // A home of its own with two sponsors: one from January 2031 paying pounds for two months
  // and dollars for a third, one from April paying a month in the cash-donation pound.
  void WriteSponsorships() {
    Exec(QStringLiteral("insert into tblDepartment (Dep_ID, Dep_Code, Dep_Name, Dep_Type) "
                        "values (9801, '9801', 'دار الأرقام', 2)"));
    Exec(QStringLiteral("insert into tblSuppClientDonator (Person_ID, Person_Code, Person_Name, IsDonator, DepID, "
                        "KfalaValue, RecordDate) values (9811, '9811', 'كفيل أول', 1, 9801, 500, '2031-01-10'), "
                        "(9812, '9812', 'كفيل ثان', 1, 9801, 250, '2031-04-01')"));
    struct Receipt {
      int id, person;
      const char* date;
      const char* amount;
      int currency;
      QStringList months;
    };
    const Receipt receipts[] = {
        {9821, 9811, "2031-02-05", "1000", 1, {"2031-01-01", "2031-02-01"}},
        {9822, 9811, "2031-03-03", "50", 2, {"2031-03-01"}},
        {9823, 9812, "2031-04-02", "250", 12, {"2031-04-01"}},
    };
    for (const Receipt& r : receipts) {
      Exec(QStringLiteral("insert into tblTransHeaders (Trans_Head_ID, Trans_Code, Trans_Type, Trans_Date, Dest_ID, "
                          "Person_ID, Donation_Money, Currency_Type_ID) values (%1, '%1', 20, '%2', 9801, %3, %4, %5)")
               .arg(r.id).arg(QString::fromUtf8(r.date)).arg(r.person).arg(QString::fromUtf8(r.amount)).arg(r.currency));
      for (const QString& m : r.months)
        Exec(QStringLiteral("insert into tblTransKfalaMonthDetails (TransHead_ID, KfalaMonth) values (%1, '%2')")
                 .arg(r.id).arg(m));
    }
  }
};

// One account on one day: the statement's closing, the trial balance's and the account
// balances' closing are one figure, the balance D14 counts (the fiscal year's opening entries
// and its movements to that day), and each heading says from when it counts.
TEST_F(ReportFigures, OneAccountOnOneDayIsOneFigureOnTheStatementTrialBalanceAndBalances) {
  WriteJournal();
  const QDate from(2026, 11, 1), day(2026, 11, 30);
  const QString opening = BalanceBefore(QStringLiteral("130199"), QStringLiteral("2026-07-01"),
                                        QStringLiteral("2027-07-01"), QStringLiteral("2026-11-01"));
  const QString closing = BalanceBefore(QStringLiteral("130199"), QStringLiteral("2026-07-01"),
                                        QStringLiteral("2027-07-01"), QStringLiteral("2026-12-01"));
  ASSERT_EQ(opening, QStringLiteral("11,111.75"));
  ASSERT_EQ(closing, QStringLiteral("11,372.50"));
  const QString heading = QStringLiteral("  الأرصدة من 01/07/2026");

  const QList<QStringList> pages = ThreeReports(QStringLiteral("130199"), from, day);
  QStringList texts;
  for (const QStringList& t : pages) {
    texts = t;
    ASSERT_FALSE(texts.isEmpty()) << answer_->Texts().join(u'|').toStdString();
    EXPECT_TRUE(texts.contains(opening)) << texts.join(u'|').toStdString();
    EXPECT_TRUE(texts.contains(closing)) << texts.join(u'|').toStdString();
    // The balances of all history (23,037.00 at the 1st) and the year's gross debits are not it.
    EXPECT_FALSE(texts.contains(QStringLiteral("23,037.00")));
    EXPECT_FALSE(texts.contains(QStringLiteral("11,612.25")));
    bool said = false;
    for (const QString& x : texts) said = said || x.endsWith(heading);
    EXPECT_TRUE(said) << texts.join(u'|').toStdString();
  }
  // The trial balance's and the balances' row of the account, in the order of their columns:
  // opening (debit, credit), the period's movement, closing (debit, credit).
  const qsizetype row = texts.indexOf(QStringLiteral("130199"));
  ASSERT_GE(row, 0);
  EXPECT_EQ(texts.mid(row + 2, 6), (QStringList{opening, QStringLiteral("0.00"), QStringLiteral("300.75"),
                                                QStringLiteral("40.00"), closing, QStringLiteral("0.00")}));
}

// A period in which the account did not move still has its statement: the opening, one line
// of it, and the closing equal to it, as the trial balance and the account balances give them.
// An account that does not exist has none.
TEST_F(ReportFigures, AQuietPeriodsStatementClosesOnItsOpening) {
  WriteJournal();
  const QString opening = BalanceBefore(QStringLiteral("130199"), QStringLiteral("2026-07-01"),
                                        QStringLiteral("2027-07-01"), QStringLiteral("2026-09-01"));
  ASSERT_EQ(opening, QStringLiteral("11,036.75"));
  ASSERT_EQ(BalanceBefore(QStringLiteral("130199"), QStringLiteral("2026-07-01"), QStringLiteral("2027-07-01"),
                          QStringLiteral("2026-10-01")),
            opening)
      << "September is quiet";
  const QList<QStringList> pages = ThreeReports(QStringLiteral("130199"), QDate(2026, 9, 1), QDate(2026, 9, 30));
  ASSERT_EQ(pages.size(), 3);
  for (const QStringList& texts : pages) EXPECT_TRUE(texts.contains(opening)) << texts.join(u'|').toStdString();
  const QStringList& statement = pages.front();
  EXPECT_TRUE(statement.contains(QStringLiteral("رصيد أول المدة"))) << statement.join(u'|').toStdString();
  EXPECT_EQ(After(statement, QStringLiteral("الرصيد فى آخر المدة (مدين - دائن) :")), opening)
      << statement.join(u'|').toStdString();

  forms::Form::UnloadAll();
  frmRepOstazAccount none;
  none.txtAccFrom.SetText(QStringLiteral("139999"));
  none.DTPickFrom.SetValue(QDate(2026, 9, 1));
  none.DTPickTo.SetValue(QDate(2026, 9, 30));
  none.cmdShowDailyRep.Press();
  EXPECT_EQ(ReportWindows(), 0);
}

// An opening entry counts from its own date: one entered late (15 September) is in no figure
// before it, a line of the period it falls in, and part of the opening of a period starting
// that day; the next fiscal year's of 1 July takes the old year's closing's place in a period
// across that day. For each period the statement, the trial balance and the account balances
// open and close the bank as a recomputation from the lines does (the opening from the start of
// the fiscal year holding From, the closing every line from the start of the one holding To to
// the To day), and the trial balance lists the account only opening entries moved. On the server each is asked for as user 1 and as a home's clerk, whose roles
// may make no object of their own.
TEST_F(ReportFigures, OpeningEntriesCountFromTheirOwnDateOnTheStatementTrialBalanceAndBalances) {
  WriteJournal();
  Exec(QStringLiteral("insert into tblTransHeaders (Trans_Head_ID, Trans_Code, DailyCode, Trans_Type, MoneyType, "
                      "Trans_Date) values (9919, '9919', '9919', 16, 2, '2026-09-15')"));
  Exec(QStringLiteral("insert into tblTransDetailsMoney (Trans_Header_ID, Acc_ID, Acc_Type, Donation_Money, Notes) "
                      "select 9919, Acc_ID, case when Acc_Code = '130199' then 1 else 0 end, 250, 'قيد افتتاحى' "
                      "from tblAccounts where Acc_Code in ('130199', '0201')"));
  const auto signedSum = [&](const QString& code, const QString& where) {
    const QString sum = Scalar(QStringLiteral(
        "select sum(case when m.Acc_Type = 1 then m.Donation_Money else -m.Donation_Money end) from tblTransHeaders h "
        "join tblTransDetailsMoney m on m.Trans_Header_ID = h.Trans_Head_ID join tblAccounts a on a.Acc_ID = m.Acc_ID "
        "where a.Acc_Code = '%1' and h.Trans_Type in (13, 16) and %2").arg(code, where));
    return sum.isEmpty() ? 0.0 : sum.toDouble();
  };
  const auto day = [](const QDate& d) { return d.toString(QStringLiteral("''yyyy-MM-dd''")); };
  // The figure on its side: debit, credit.
  const auto sides = [](double balance) {
    return QStringList{AmountText(QString::number(balance > 0 ? balance : 0, 'f', 4)),
                       AmountText(QString::number(balance < 0 ? -balance : 0, 'f', 4))};
  };
  struct Case {
    const char* what;
    QDate from, to;
    const char* bankOpening;  // the recomputation's, checked once by hand
    const char* bankClosing;
  };
  const Case cases[] = {
      {"across 1 July: the next year's opening entry takes the old closing's place", {2026, 6, 1}, {2026, 12, 31},
       "12,000.25", "11,722.50"},
      {"before the late opening entry: it is in no figure", {2026, 8, 1}, {2026, 9, 10}, "11,537.25", "11,036.75"},
      {"the late opening entry inside the period: a line", {2026, 9, 1}, {2026, 9, 30}, "11,036.75", "11,286.75"},
      {"from the late opening entry's day: in the opening", {2026, 9, 15}, {2026, 9, 30}, "11,286.75", "11,286.75"},
  };
  const auto check = [&](const char* who) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(who) + ": " + c.what);
      const QDate yearStart(c.from.month() >= 7 ? c.from.year() : c.from.year() - 1, 7, 1);
      const QDate closingStart(c.to.month() >= 7 ? c.to.year() : c.to.year() - 1, 7, 1);
      QList<QStringList> bank, equity;
      for (const QString& code : {QStringLiteral("130199"), QStringLiteral("0201")}) {
        const double opening = signedSum(code, QStringLiteral("h.Trans_Date >= %1 and ((h.MoneyType = 2 and "
                                                              "h.Trans_Date < %2) or (h.MoneyType in (0, 1) and "
                                                              "h.Trans_Date < %3))")
                                                   .arg(day(yearStart), day(c.from.addDays(1)), day(c.from)));
        const double closing = signedSum(
            code, QStringLiteral("h.Trans_Date >= %1 and h.Trans_Date < %2").arg(day(closingStart), day(c.to.addDays(1))));
        if (code == QLatin1String("130199")) {
          EXPECT_EQ(sides(opening).front(), QString::fromUtf8(c.bankOpening));
          EXPECT_EQ(sides(closing).front(), QString::fromUtf8(c.bankClosing));
        }
        const QList<QStringList> pages = ThreeReports(code, c.from, c.to);
        ASSERT_EQ(pages.size(), 3);
        for (int page = 0; page < 3; ++page) {
          const QStringList& texts = pages.at(page);
          ASSERT_FALSE(texts.isEmpty()) << "report " << page << ": " << answer_->Texts().join(u'|').toStdString();
          if (page == 0) {
            // The statement closes on debit less credit.
            EXPECT_EQ(After(texts, QStringLiteral("الرصيد فى آخر المدة (مدين - دائن) :")),
                      AmountText(QString::number(closing, 'f', 4)))
                << texts.join(u'|').toStdString();
            continue;
          }
          const qsizetype row = texts.indexOf(code);
          ASSERT_GE(row, 0) << "report " << page << ": " << texts.join(u'|').toStdString();
          const QStringList figures = texts.mid(row + 2, 6);
          ASSERT_EQ(figures.size(), 6);
          EXPECT_EQ((QStringList{figures.at(0), figures.at(1), figures.at(4), figures.at(5)}), sides(opening) + sides(closing))
              << "report " << page << ": " << texts.join(u'|').toStdString();
        }
        forms::Form::UnloadAll();
      }
    }
  };
  check("the database's owner");
  if (!fenvaro::testing::OnServer()) return;
  ASSERT_TRUE(fenvaro::testing::ReopenAsUsersRole(1));
  check("user 1");
  // A home's clerk reads her home's rows only: the administration's journal is none of hers.
  ASSERT_TRUE(fenvaro::testing::ReopenAsUsersRole(2));
  EXPECT_EQ(Scalar(QStringLiteral("select count(*) from tblTransHeaders where Trans_Type in (13, 16)")), QStringLiteral("0"));
}

// A trial balance of more than a page says on every page what it is and for which period.
TEST_F(ReportFigures, EveryPageOfATrialBalanceNamesItAndItsPeriod) {
  Exec(QStringLiteral("insert into tblTransHeaders (Trans_Head_ID, Trans_Code, DailyCode, Trans_Type, MoneyType, "
                      "Trans_Date) values (9931, '9931', '9931', 13, 0, '2026-09-05')"));
  for (int i = 1; i <= 60; ++i) {
    const QString code = QStringLiteral("1301%1").arg(500 + i);
    Exec(QStringLiteral("insert into tblAccounts (Acc_ID, Acc_Code, Parent_ID, Acc_Name, Acc_Level, Sec_Level) values "
                        "(%1, '%2', '1301', 'حساب %3', 3, 3)").arg(9700 + i).arg(code).arg(i));
    Exec(QStringLiteral("insert into tblTransDetailsMoney (Trans_Header_ID, Acc_ID, Acc_Type, Donation_Money) values "
                        "(9931, %1, %2, 10)").arg(9700 + i).arg(i % 2));
  }
  AddShippedLayout(QStringLiteral("RptVwAccountReview.rpt"));
  frmRepBalanceReviewAccount f;
  f.DTPickFrom.SetValue(QDate(2026, 9, 1));
  f.DTPickTo.SetValue(QDate(2026, 9, 30));
  f.cmdShowDailyRep.Press();
  const QStringList texts = ShownTexts();
  ASSERT_TRUE(texts.contains(QStringLiteral("صفحة 2 من 2")) || texts.contains(QStringLiteral("صفحة 2 من 3")))
      << texts.join(u'|').toStdString();
  const qsizetype pages = texts.filter(QRegularExpression(QStringLiteral("^صفحة \\d+ من \\d+$"))).size();
  EXPECT_EQ(texts.count(QStringLiteral("ميزان المراجعة")), pages) << texts.join(u'|').toStdString();
  const QStringList periods = texts.filter(QStringLiteral("عن الفترة من 01/09/2026"));
  EXPECT_EQ(periods.size(), pages) << texts.join(u'|').toStdString();
  EXPECT_TRUE(texts.filter(QStringLiteral("وحدها")).isEmpty()) << "the society's whole trial balance";
}

// The one-year reports and the journal's incomes and expenses count a fiscal year (July to
// June here) and class a line by its account: each figure against the lines of that year.
TEST_F(ReportFigures, OneYearReportsCountTheFiscalYearAndClassLinesByAccount) {
  WriteJournal();
  const QString year = QStringLiteral(" h.Trans_Date >= '2026-07-01' and h.Trans_Date < '2027-07-01' ");
  const QString lines = QStringLiteral("select %1 from tblTransHeaders h join tblTransDetailsMoney m on "
                                       "m.Trans_Header_ID = h.Trans_Head_ID join tblAccounts a on a.Acc_ID = m.Acc_ID "
                                       "where h.Trans_Type in (13, 16) and ") + year;
  const QString credit = QStringLiteral("sum(case when m.Acc_Type = 0 then m.Donation_Money else -m.Donation_Money end)");
  const QString debit = QStringLiteral("sum(case when m.Acc_Type = 1 then m.Donation_Money else -m.Donation_Money end)");
  struct Case {
    const char* what;
    QString reported;    // the report view's figure
    QString recomputed;  // the same from the lines
    QString expected;
  };
  const Case cases[] = {
      {"trial balance of 2026, the bank's debit balance",
       QStringLiteral("select DebitBalance from VWRevBalance2 where AccntYear = 2026 and AccCode = '130199'"),
       lines.arg(debit) + QStringLiteral(" and a.Acc_Code = '130199'"), QStringLiteral("11,472.50")},
      {"balance sheet at the end of 2026, the bank",
       QStringLiteral("select Balance from VWBalance where YDate = 2026 and AccCode = '130199'"),
       lines.arg(debit) + QStringLiteral(" and a.Acc_Code = '130199'"), QStringLiteral("11,472.50")},
      {"balance sheet at the end of 2026, the revenues over the expenses as one surplus",
       QStringLiteral("select Balance from VWBalance where YDate = 2026 and AccCode = ''"),
       lines.arg(credit) + QStringLiteral(" and (a.Acc_Code like '41%' or a.Acc_Code like '42%' or a.Acc_Code like '05%')"),
       QStringLiteral("-64.75")},
      {"trial balance of 2025: its first day, and March 2026 of the next calendar year",
       QStringLiteral("select DebitBalance from VWRevBalance2 where AccntYear = 2025 and AccCode = '130199'"),
       QStringLiteral("select 12000.25"), QStringLiteral("12,000.25")},
      {"incomes of 2026 (66), all revenue accounts",
       QStringLiteral("select sum(Amount) from VWEradatMsrofat2 where YDate = 2026 and AccKind = 0"),
       lines.arg(credit) + QStringLiteral(" and (a.Acc_Code like '41%' or a.Acc_Code like '42%')"), QString()},
      {"expenses of 2026 (66), all expense accounts",
       QStringLiteral("select sum(Amount) from VWEradatMsrofat2 where YDate = 2026 and AccKind = 1"),
       lines.arg(debit) + QStringLiteral(" and a.Acc_Code like '05%'"), QString()},
      {"journal's incomes of 2026 (88)",
       QStringLiteral("select sum(Amount) from RptVWEradatMsrofat where TransDate = 2026 and monytype = 0"),
       lines.arg(credit) + QStringLiteral(" and (a.Acc_Code like '41%' or a.Acc_Code like '42%')"), QString()},
      {"journal's expenses of 2026 (88)",
       QStringLiteral("select sum(Amount) from RptVWEradatMsrofat where TransDate = 2026 and monytype = 1"),
       lines.arg(debit) + QStringLiteral(" and a.Acc_Code like '05%'"), QString()},
      {"journal's incomes of 2026 (88), the account written by an expense entry",
       QStringLiteral("select Amount from RptVWEradatMsrofat where TransDate = 2026 and monytype = 0 and AccCode = '4199'"),
       lines.arg(credit) + QStringLiteral(" and a.Acc_Code = '4199'"), QStringLiteral("475.75")},
      {"incomes of 2025 (66): March 2026 is in the year from July 2025",
       QStringLiteral("select Amount from VWEradatMsrofat2 where YDate = 2025 and AccCode = '4199'"),
       QStringLiteral("select 2000.25"), QStringLiteral("2,000.25")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Money(c.reported), Money(c.recomputed));
    if (!c.expected.isEmpty()) {
      EXPECT_EQ(Money(c.reported), c.expected);
    }
  }
  // Each row says the day its year counts from.
  EXPECT_EQ(Scalar(QStringLiteral("select min(YearFrom) from VWRevBalance2 where AccntYear = 2026")),
            QStringLiteral("2026/07/01"));

  // The pages of 88 and 66 print the same totals.
  AddShippedLayout(QStringLiteral("RptEradatMsrofat.rpt"));
  AddShippedLayout(QStringLiteral("EradatMsrofatRep.rpt"));
  const QStringList journal = Shown(&ClsReport::ShowEradatMsrofat, QStringLiteral(" and TransDate = 2026"));
  const QStringList oneYear = Shown(&ClsReport::ShowIncomesOutcomesInfo, QStringLiteral(" YDate = 2026"));
  for (const QString& kind : {QStringLiteral("الإيرادات"), QStringLiteral("المصروفات")}) {
    SCOPED_TRACE(kind.toStdString());
    const QString total = Money(QStringLiteral("select sum(Amount) from VWEradatMsrofat2 where YDate = 2026 and "
                                               "AccKindName = '%1'").arg(kind));
    EXPECT_TRUE(journal.contains(total)) << journal.join(u'|').toStdString();
    EXPECT_TRUE(oneYear.contains(total)) << oneYear.join(u'|').toStdString();
  }
}

// A home's sponsorships over a period: every month of it is due from each sponsor's start,
// what was paid is kept per currency, and the remainder is the pledge less what was paid in
// its pound (the cash-donation pound is the pound).
TEST_F(ReportFigures, SponsorshipTotalsCountEveryMonthOfThePeriodPerCurrency) {
  WriteSponsorships();
  AddShippedLayout(QStringLiteral("RepTotalKfala.rpt"));
  const QString pound = Scalar(QStringLiteral("select Cur_Name from tblCurrencies where Cur_ID = 1"));
  const QString dollar = Scalar(QStringLiteral("select Cur_Name from tblCurrencies where Cur_ID = 2"));
  // Independent sums: the dues of each month of the period from each sponsor's month, what
  // was paid for those months (each receipt spread over its months) and taken in them, per
  // currency with 12 as 1.
  const auto due = [&](int first, int last) {
    double sum = 0;
    for (int m = first; m <= last; ++m) {
      const QString month = QStringLiteral("2031-%1").arg(m, 2, 10, QLatin1Char('0'));
      sum += Scalar(QStringLiteral("select coalesce(sum(KfalaValue), 0) from tblSuppClientDonator where DepID = 9801 "
                                   "and IsDonator = 1 and substr(RecordDate, 1, 7) <= '%1'").arg(month))
                 .toDouble();
    }
    return AmountText(QString::number(sum, 'f', 2));
  };
  const auto paid = [&](const QString& column, int currency, int first, int last) {
    const QString cur = QStringLiteral("(case when coalesce(h.Currency_Type_ID, 1) = 12 then 1 else "
                                       "coalesce(h.Currency_Type_ID, 1) end) = %1").arg(currency);
    const QString range = QStringLiteral("'2031-%1' and '2031-%2'")
                              .arg(first, 2, 10, QLatin1Char('0')).arg(last, 2, 10, QLatin1Char('0'));
    if (column == QLatin1String("months"))
      return Money(QStringLiteral("select sum(h.Donation_Money * 1.0 / (select count(*) from tblTransKfalaMonthDetails n "
                                  "where n.TransHead_ID = h.Trans_Head_ID)) from tblTransKfalaMonthDetails k join "
                                  "tblTransHeaders h on h.Trans_Head_ID = k.TransHead_ID where h.Dest_ID = 9801 and "
                                  "substr(k.KfalaMonth, 1, 7) between ") + range + QStringLiteral(" and ") + cur);
    return Money(QStringLiteral("select sum(h.Donation_Money) from tblTransHeaders h where h.Trans_Type = 20 and "
                                "h.Dest_ID = 9801 and substr(h.Trans_Date, 1, 7) between ") + range +
                 QStringLiteral(" and ") + cur);
  };
  struct Case {
    const char* what;
    int first, last;
    QStringList poundRow;   // due, paid for the months, taken in the period, remaining
    QStringList dollarRow;  // empty: no dollar line
  };
  const Case cases[] = {
      {"01-06/2031", 1, 6,
       {QStringLiteral("3,750.00"), QStringLiteral("1,250.00"), QStringLiteral("1,250.00"), QStringLiteral("2,500.00")},
       {QStringLiteral("0.00"), QStringLiteral("50.00"), QStringLiteral("50.00"), QStringLiteral("0.00")}},
      {"05-06/2031, nobody paid", 5, 6,
       {QStringLiteral("1,500.00"), QStringLiteral("0.00"), QStringLiteral("0.00"), QStringLiteral("1,500.00")}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The recomputation agrees with the figures the case expects.
    EXPECT_EQ(due(c.first, c.last), c.poundRow[0]);
    EXPECT_EQ(paid(QStringLiteral("months"), 1, c.first, c.last), c.poundRow[1]);
    EXPECT_EQ(paid(QStringLiteral("taken"), 1, c.first, c.last), c.poundRow[2]);
    if (!c.dollarRow.isEmpty()) {
      EXPECT_EQ(paid(QStringLiteral("months"), 2, c.first, c.last), c.dollarRow[1]);
      EXPECT_EQ(paid(QStringLiteral("taken"), 2, c.first, c.last), c.dollarRow[2]);
    }
    ClsReport r;
    r.SQLWhere = QStringLiteral(" and DepID=9801 and CONVERT(VARCHAR(7), dayyear, 111) >='2031/%1' and "
                                "CONVERT(VARCHAR(7), dayyear, 111) <='2031/%2'")
                     .arg(c.first, 2, 10, QLatin1Char('0')).arg(c.last, 2, 10, QLatin1Char('0'));
    r.ShowTotalKfalaRep(static_cast<short>(c.last - c.first + 1), QStringLiteral("عن الفترة"));
    const QStringList texts = ShownTexts();
    ASSERT_FALSE(texts.isEmpty()) << answer_->Texts().join(u'|').toStdString();
    // Each line: the home, its four figures, the last month, the currency.
    QList<QStringList> rows;
    for (qsizetype i = 0; (i = texts.indexOf(QStringLiteral("دار الأرقام"), i)) >= 0 && i + 6 < texts.size(); ++i)
      rows << texts.mid(i + 1, 4) + QStringList{texts.at(i + 6)};
    QList<QStringList> expected{c.poundRow + QStringList{pound}};
    if (!c.dollarRow.isEmpty()) expected << c.dollarRow + QStringList{dollar};
    EXPECT_EQ(rows, expected) << texts.join(u'|').toStdString();
  }
}

// The yearly sponsorships count sponsors, not their lines: one who paid in two currencies is
// one; and the cash-donation pound is a line of the pound.
TEST_F(ReportFigures, YearlySponsorshipsCountPersons) {
  WriteSponsorships();
  AddShippedLayout(QStringLiteral("ThseelKfalaYearlyRep.rpt"));
  ClsReport r;
  r.SQLWhere = QStringLiteral(" DepID=9801 and YearThseal=2031");
  r.ShowThseelKfalaYearlyRep(QStringLiteral("2031"), QString());
  const QStringList texts = ShownTexts();
  ASSERT_FALSE(texts.isEmpty()) << answer_->Texts().join(u'|').toStdString();
  EXPECT_EQ(After(texts, QStringLiteral("عدد الكفلاء :")),
            Scalar(QStringLiteral("select count(distinct Person_ID) from tblTransHeaders where Trans_Type = 20 and "
                                  "Dest_ID = 9801 and substr(Trans_Date, 1, 4) = '2031'")));
  EXPECT_EQ(After(texts, QStringLiteral("عدد الكفلاء :")), QStringLiteral("2"));
  EXPECT_FALSE(texts.contains(Scalar(QStringLiteral("select Cur_Name from tblCurrencies where Cur_ID = 12"))));
}

// The auditor's table of the ledger reports that their screens ask a period or a year for:
// each report as its screen shows it, and every total it prints against the journal's lines
// summed here. The statement, the trial balance and the account balances of one account over
// November: its opening (the fiscal year from July: its opening entry and its movements up to
// October), the month's debits and credits and the closing; the year's reports over the fiscal
// year from July 2026: the debits, the credits and the accounts' balances, the incomes (the
// revenue accounts' credits less debits) and the expenses (the expense accounts' debits less
// credits).
TEST_F(ReportFigures, EachLedgerReportItsScreenShowsPrintsTheJournalsSums) {
  WriteJournal();
  for (const char* layout : {"RepOstazAccount.rpt", "RptVwAccountReview.rpt", "RptVwAccountRasied.rpt",
                             "RptEradatMsrofat.rpt", "RevissionBalance.rpt", "BalanceRep.rpt", "EradatMsrofatRep.rpt"})
    AddShippedLayout(QString::fromUtf8(layout));
  const QString lines = QStringLiteral(
      "(select a.Acc_Code as Code, h.MoneyType as Kind, h.Trans_Date as Day, "
      "case when m.Acc_Type = 1 then m.Donation_Money else 0 end as Debit, "
      "case when m.Acc_Type = 0 then m.Donation_Money else 0 end as Credit from tblTransHeaders h inner join "
      "tblTransDetailsMoney m on m.Trans_Header_ID = h.Trans_Head_ID inner join tblAccounts a on a.Acc_ID = m.Acc_ID "
      "where h.Trans_Type in (13, 16) and h.Trans_Date >= '2026-07-01' and h.Trans_Date < '2027-07-01')");
  const QString november = QStringLiteral("Kind in (0, 1) and Day >= '2026-11-01' and Day < '2026-12-01'");
  const QString beforeNovember = QStringLiteral("(Kind = 2 or Day < '2026-11-01')");
  const QString balances = QStringLiteral("(select Code, sum(Debit - Credit) as b from %1 l group by Code)").arg(lines);
  const QString revenue = QStringLiteral("(Code like '41%' or Code like '42%')");
  const QString sheet = QStringLiteral("not (Code like '41%' or Code like '42%' or Code like '05%')");
  const QString surplus = QStringLiteral("select sum(Credit - Debit) from %1 l where Code like '41%' or Code like '42%' "
                                         "or Code like '05%'").arg(lines);
  const auto account = [&](const QString& where) {
    return QStringList{
        QStringLiteral("select sum(Debit - Credit) from %1 l where Code = '130199' and %2").arg(lines, beforeNovember),
        QStringLiteral("select sum(Debit) from %1 l where Code = '130199' and %2").arg(lines, where),
        QStringLiteral("select sum(Credit) from %1 l where Code = '130199' and %2").arg(lines, where),
        QStringLiteral("select sum(Debit - Credit) from %1 l where Code = '130199' and (%2 or %3)")
            .arg(lines, beforeNovember, where)};
  };
  const QStringList year = {
      QStringLiteral("select sum(Credit - Debit) from %1 l where %2").arg(lines, revenue),
      QStringLiteral("select sum(Debit - Credit) from %1 l where Code like '05%'").arg(lines)};
  const auto period = [](auto& f, int month = 11) {
    f.txtAccFrom.SetText(QStringLiteral("130199"));
    f.DTPickFrom.SetValue(QDate(2026, month, 1));
    f.DTPickTo.SetValue(QDate(2026, month, 30));
    f.cmdShowDailyRep.Press();
  };
  // September holds no movement of the account: its opening is its closing.
  const QString quiet = QStringLiteral(
      "select sum(Debit - Credit) from %1 l where Code = '130199' and (Kind = 2 or Day < '2026-09-01')").arg(lines);
  const auto oneYear = [](OneYearScreen& f) {
    f.txtYear.SetText(QStringLiteral("2026"));
    f.cmdShow.Press();
  };
  const struct {
    const char* report;
    std::function<void()> show;
    QStringList figures;  // statements of one figure each
    const char* known = nullptr;  // why the report still differs, where it does
  } table[] = {
      {"ShowOstazAccount", [&] { period(Fresh<frmRepOstazAccount>()); }, account(november)},
      {"ShowOstazAccount (a quiet month)", [&] { period(Fresh<frmRepOstazAccount>(), 9); }, {quiet}},
      {"ShowAccountReview", [&] { period(Fresh<frmRepBalanceReviewAccount>()); }, account(november)},
      {"ShowAccountRaseid", [&] { period(Fresh<frmRepAccountRased>()); }, account(november)},
      {"ShowEradatMsrofat",
       [&] {
         auto& f = Fresh<frmRepErdatMsrofat>();
         f.DTPickFrom.SetValue(QDate(2026, 7, 1));
         f.DTPickTo.SetValue(QDate(2026, 7, 1));
         f.cmdShowDailyRep.Press();
       },
       year},
      {"ShowRevisionBalanceInfo", [&] { oneYear(Fresh<frmRepReviseBalance>()); },
       {QStringLiteral("select sum(Debit) from %1 l").arg(lines), QStringLiteral("select sum(Credit) from %1 l").arg(lines),
        QStringLiteral("select sum(b) from %1 s where b > 0").arg(balances),
        QStringLiteral("select -sum(b) from %1 s where b < 0").arg(balances)}},
      // The balance sheet: the other accounts' debit balances (assets) and credit balances
      // (liabilities), the year's surplus of incomes over expenses, and each side's total.
      {"ShowBalanceInfo", [&] { oneYear(Fresh<frmRepBalance>()); },
       {QStringLiteral("select b from %1 s where b > 0 and %2").arg(balances, sheet),
        QStringLiteral("select -b from %1 s where b < 0 and %2").arg(balances, sheet),
        QStringLiteral("select sum(b) from %1 s where b > 0 and %2").arg(balances, sheet), surplus,
        QStringLiteral("select -sum(b) + (%3) from %1 s where b < 0 and %2").arg(balances, sheet, surplus)}},
      {"ShowIncomesOutcomesInfo", [&] { oneYear(Fresh<frmRepIncomesOutcomes>()); }, year},
  };
  for (const auto& row : table) {
    SCOPED_TRACE(row.report);
    row.show();
    const QStringList texts = ShownTexts();
    if (row.known) {
      QStringList missing;
      for (const QString& sql : row.figures) {
        const QString figure = Money(sql);
        if (!texts.contains(figure)) missing << figure;
      }
      std::cout << "[ known difference ] " << row.report << ": " << row.known
                << (missing.isEmpty() ? " (now agrees: the mark can go)" : "") << "\n";
      forms::Form::UnloadAll();
      continue;
    }
    ASSERT_FALSE(texts.isEmpty()) << answer_->Texts().join(u'|').toStdString();
    for (const QString& sql : row.figures) {
      ado::Recordset rs;
      rs.Open(sql, core::Conn);
      ASSERT_FALSE(rs.Eof()) << sql.toStdString();
      for (; !rs.Eof(); rs.MoveNext()) {
        const QString figure = AmountText(rs.Fields(0).Value().toString());
        EXPECT_TRUE(texts.contains(figure)) << figure.toStdString() << " from " << sql.toStdString() << "\nin "
                                            << texts.join(u'|').toStdString();
      }
    }
    forms::Form::UnloadAll();
  }
}

// The auditor's table across a year-end: a fiscal year from 1 July 2025 opened by its opening
// entry, a revenue and an expense, an opening entry entered late (15 January), the next year's
// opening entry of 1 July 2026 carrying the bank, the revenue, the expense and the creditors
// forward (the creditors 500 short, a second bank not at all), a late opening entry of
// 1 September and lines after it. Every ledger report of the periods 01/06-31/12/2026,
// 01/07-31/12/2026, the fiscal year 2025/26 and 01/06-31/07/2026 prints each account's
// figures as this test's own sums of the lines count them: the opening from the fiscal year
// holding From (its opening entries to that day, its other lines before it), the closing from
// the one holding To, and as movement the period's lines (its late opening entries among them)
// and, per year crossed, what its first day's opening entries carry less the old closing, on
// its side, printed on the statement as one line "فرق الرصيد المرحل". Opening and movement make the
// closing on every line and total. The one-year reports count the fiscal years, and their
// incomes and expenses the year's lines without the openings of its first day.
TEST_F(ReportFigures, AYearEndCarriedOverCountsEveryFigureOnceInEveryLedgerReport) {
  Exec(QStringLiteral("update TblYearAccount set YearStart = '2010-07-01'"));
  Exec(QStringLiteral("insert into tblAccounts (Acc_ID, Acc_Code, Parent_ID, Acc_Name, Acc_Level, Sec_Level) values "
                      "(9901, '130199', '1301', 'بنك الأرقام', 3, 3), (9902, '4199', '41', 'تبرعات الأرقام', 2, 3), "
                      "(9903, '050199', '0501', 'مصروفات الأرقام', 3, 3), (9904, '130198', '1301', 'بنك مغلق', 3, 3)"));
  // kind 16 an opening entry of its own, 13 the journal (type 2 its opening type).
  WriteEntry(9941, 16, 2, "2025-07-01", {{"130199", 1, "10000"}, {"130198", 1, "500"}, {"0201", 0, "10500"}});
  WriteEntry(9942, 13, 0, "2025-10-10", {{"130199", 1, "3000.5"}, {"4199", 0, "3000.5"}});
  WriteEntry(9943, 13, 2, "2026-01-15", {{"130199", 1, "1000"}, {"0201", 0, "1000"}});
  WriteEntry(9944, 13, 1, "2026-02-20", {{"050199", 1, "800.25"}, {"130199", 0, "800.25"}});
  WriteEntry(9945, 13, 0, "2026-06-10", {{"130199", 1, "250"}, {"4199", 0, "250"}});
  const auto carryOver = [&] {
    WriteEntry(9946, 16, 2, "2026-07-01",
               {{"130199", 1, "13450.25"}, {"050199", 1, "800.25"}, {"4199", 0, "3250.5"}, {"0201", 0, "11000"}});
  };
  carryOver();
  WriteEntry(9947, 13, 0, "2026-08-05", {{"130199", 1, "400"}, {"4199", 0, "400"}});
  WriteEntry(9948, 13, 2, "2026-09-01", {{"130199", 1, "200"}, {"0201", 0, "200"}});
  WriteEntry(9949, 13, 1, "2026-10-12", {{"050199", 1, "120.75"}, {"130199", 0, "120.75"}});
  WriteEntry(9950, 13, 0, "2027-01-05", {{"130199", 1, "99"}, {"4199", 0, "99"}});
  for (const char* layout : {"RepOstazAccount.rpt", "RptVwAccountReview.rpt", "RptVwAccountRasied.rpt",
                             "RptEradatMsrofat.rpt", "RevissionBalance.rpt", "BalanceRep.rpt", "EradatMsrofatRep.rpt",
                             "RptMovmentCenter.rpt"})
    AddShippedLayout(QString::fromUtf8(layout));

  const QStringList codes{QStringLiteral("130199"), QStringLiteral("130198"), QStringLiteral("4199"),
                          QStringLiteral("050199"), QStringLiteral("0201")};
  const auto day = [](const QDate& d) { return d.toString(QStringLiteral("''yyyy-MM-dd''")); };
  const auto yearOf = [](const QDate& d) { return QDate(d.month() >= 7 ? d.year() : d.year() - 1, 7, 1); };
  const auto within = [&](const QDate& a, const QDate& b) {
    return QStringLiteral("(h.Trans_Date >= %1 and h.Trans_Date < %2)").arg(day(a), day(b));
  };
  const QString lines = QStringLiteral(
      " from tblTransHeaders h join tblTransDetailsMoney m on m.Trans_Header_ID = h.Trans_Head_ID "
      "join tblAccounts a on a.Acc_ID = m.Acc_ID where h.Trans_Type in (13, 16) and a.Acc_Code = '%1'");
  const QString debit = QStringLiteral("case when m.Acc_Type = 1 then m.Donation_Money else 0 end");
  const QString credit = QStringLiteral("case when m.Acc_Type = 0 then m.Donation_Money else 0 end");
  const auto money = [](const vb::Currency& c) { return AmountText(c.toString()); };
  const auto sides = [&](const vb::Currency& b) {
    return QStringList{money(b > vb::Currency() ? b : vb::Currency()), money(b < vb::Currency() ? vb::Currency() - b : vb::Currency())};
  };
  struct Figures {
    vb::Currency opening, debit, credit, closing;
    std::vector<vb::Currency> carried;  // per year crossed
  };
  // One account's figures for a period, from its lines.
  const auto figuresOf = [&](const QString& code, const QDate& from, const QDate& to) {
    std::vector<QDate> crossed;
    for (QDate s = yearOf(from).addYears(1); s <= to; s = s.addYears(1)) crossed.push_back(s);
    QString firstDays;
    for (const QDate& s : crossed) firstDays += QStringLiteral(" and not ") + within(s, s.addDays(1));
    const QString opening = QStringLiteral("h.Trans_Date >= %1 and ((h.MoneyType = 2 and h.Trans_Date < %2) or "
                                           "(h.MoneyType in (0, 1) and h.Trans_Date < %3))")
                                .arg(day(yearOf(from)), day(from.addDays(1)), day(from));
    const QString movement = QStringLiteral("(h.MoneyType in (0, 1) and %1) or (h.MoneyType = 2 and %2%3)")
                                 .arg(within(from, to.addDays(1)), within(from.addDays(1), to.addDays(1)), firstDays);
    QString sql = QStringLiteral("select sum(case when %1 then %3 - %4 else 0 end), sum(case when %2 then %3 else 0 end), "
                                 "sum(case when %2 then %4 else 0 end), sum(case when %5 then %3 - %4 else 0 end)")
                      .arg(opening, movement, debit, credit, within(yearOf(to), to.addDays(1)));
    QDate previous = yearOf(from);
    for (const QDate& s : crossed) {
      sql += QStringLiteral(", sum(case when h.MoneyType = 2 and %1 then %3 - %4 when %2 then %4 - %3 else 0 end)")
                 .arg(within(s, s.addDays(1)), within(previous, s), debit, credit);
      previous = s;
    }
    ado::Recordset rs;
    rs.Open(sql + lines.arg(code), core::Conn);
    const auto at = [&](int i) { return rs.Fields(i).Value().isNull() ? vb::Currency() : rs.Fields(i).Value().toCurrency(); };
    Figures f{at(0), at(1), at(2), at(3), {}};
    for (std::size_t i = 0; i < crossed.size(); ++i) {
      const vb::Currency c = at(4 + static_cast<int>(i));
      f.carried.push_back(c);
      if (c > vb::Currency()) f.debit += c;
      if (c < vb::Currency()) f.credit += vb::Currency() - c;
    }
    return f;
  };
  // Every six figures side by side on a trial balance's page (an account's row or the totals)
  // hold opening + movement = closing.
  const QRegularExpression amount(QStringLiteral("^-?[0-9,]+\\.[0-9]{2}$"));
  const auto rowsHold = [&](const QStringList& texts) {
    int rows = 0;
    for (qsizetype i = 0; i + 6 <= texts.size(); ++i) {
      bool six = true;
      for (qsizetype k = 0; k < 6 && six; ++k) six = amount.match(texts.at(i + k)).hasMatch();
      if (!six) continue;
      double v[6];
      for (int k = 0; k < 6; ++k) v[k] = QString(texts.at(i + k)).remove(u',').toDouble();
      EXPECT_NEAR(v[0] - v[1] + v[2] - v[3], v[4] - v[5], 0.001) << texts.mid(i - 2, 8).join(u'|').toStdString();
      ++rows;
      i += 5;
    }
    return rows;
  };

  struct Period {
    const char* name;
    QDate from, to;
  };
  const Period periods[] = {{"P1 01/06-31/12/2026", {2026, 6, 1}, {2026, 12, 31}},
                            {"P2 01/07-31/12/2026", {2026, 7, 1}, {2026, 12, 31}},
                            {"P3 the fiscal year 2025/26", {2025, 7, 1}, {2026, 6, 30}},
                            {"P7 01/06-31/07/2026", {2026, 6, 1}, {2026, 7, 31}}};
  const QString closingLabel = QStringLiteral("الرصيد فى آخر المدة (مدين - دائن) :");
  const auto check = [&](const char* who) {
    for (const Period& p : periods) {
      for (const QString& code : codes) {
        SCOPED_TRACE(std::string(who) + ", " + p.name + ", " + code.toStdString());
        const Figures f = figuresOf(code, p.from, p.to);
        EXPECT_EQ(f.opening + f.debit - f.credit, f.closing);
        const QStringList row = sides(f.opening) + QStringList{money(f.debit), money(f.credit)} + sides(f.closing);
        const QList<QStringList> pages = ThreeReports(code, p.from, p.to);
        ASSERT_EQ(pages.size(), 3);
        const QStringList& statement = pages.at(0);
        const QString text = statement.join(u'|');
        EXPECT_EQ(After(statement, QStringLiteral("رصيد أول المدة :"), 1), row.at(0)) << text.toStdString();
        EXPECT_EQ(After(statement, QStringLiteral("رصيد أول المدة :"), 3), row.at(1)) << text.toStdString();
        EXPECT_EQ(After(statement, closingLabel), money(f.closing)) << text.toStdString();
        const qsizetype totals = statement.indexOf(closingLabel) - 3;
        ASSERT_GE(totals, 0);
        EXPECT_EQ(statement.mid(totals, 2), (QStringList{row.at(2), row.at(3)})) << text.toStdString();
        // One line per year crossed, dated its first day, worth the difference on its side.
        const qsizetype carried = statement.indexOf(QStringLiteral("فرق الرصيد المرحل"));
        if (f.carried.empty()) {
          EXPECT_LT(carried, 0) << text.toStdString();
        } else {
          EXPECT_EQ(statement.count(QStringLiteral("فرق الرصيد المرحل")), 1) << text.toStdString();
          if (carried >= 2) {
            EXPECT_EQ(statement.at(carried - 2), QStringLiteral("01/07/2026"));
            EXPECT_EQ(statement.mid(carried + 1, 2), sides(f.carried.front())) << text.toStdString();
          }
        }
        // An account with no figure at all in the period is on neither list.
        const bool none = f.opening == vb::Currency() && f.debit == vb::Currency() && f.credit == vb::Currency();
        for (int page = 1; page < 3 && !none; ++page) {
          const QStringList& texts = pages.at(page);
          const qsizetype at = texts.indexOf(code);
          ASSERT_GE(at, 0) << "report " << page << ": " << texts.join(u'|').toStdString();
          EXPECT_EQ(texts.mid(at + 2, 6), row) << "report " << page << ": " << texts.join(u'|').toStdString();
          EXPECT_GE(rowsHold(texts), 2);
        }
        forms::Form::UnloadAll();
      }
      SCOPED_TRACE(std::string(who) + ", " + p.name);
      // The whole trial balance: every account's row and the totals.
      auto& whole = Fresh<frmRepBalanceReviewAccount>();
      whole.DTPickFrom.SetValue(p.from);
      whole.DTPickTo.SetValue(p.to);
      whole.cmdShowDailyRep.Press();
      EXPECT_GE(rowsHold(ShownTexts()), 6);
      forms::Form::UnloadAll();
      // Cost centres (87): the bank's debits, credits and balance of each kind of entry in each
      // fiscal year the period's dates fall in, and no other year; in a year the period crosses
      // into, the opening entries of its first day are the one line "فرق الرصيد المرحل" worth what they
      // carry less the old closing, and those entered later are its openings.
      auto& centre = Fresh<frmRepAccountCenter>();
      centre.txtAccFrom.SetText(QStringLiteral("130199"));
      centre.DTPickFrom.SetValue(p.from);
      centre.DTPickTo.SetValue(p.to);
      centre.cmdShowDailyRep.Press();
      const QString centreText = ShownTexts().join(u'|') + u'|';
      const Figures bank = figuresOf(QStringLiteral("130199"), p.from, p.to);
      for (QDate y = yearOf(p.from).addYears(-1); y <= p.to.addYears(1); y = y.addYears(1)) {
        const bool asked = y >= yearOf(p.from) && y <= p.to;
        const bool later = y > yearOf(p.from);
        const char* kinds[] = {"إيرادات", "مصروفات", "أرصدة افتتاحية"};
        for (int kind = 0; kind < 3; ++kind) {
          QString where = lines.arg(QStringLiteral("130199")) + QStringLiteral(" and h.MoneyType = %1 and ").arg(kind) +
                          within(y, y.addYears(1));
          if (kind == 2 && later) where += QStringLiteral(" and not ") + within(y, y.addDays(1));
          if (Scalar(QStringLiteral("select count(*)") + where) == QLatin1String("0")) continue;
          const QString figures =
              QStringLiteral("|%1|%2|%3|%4|%5|")
                  .arg(QString::number(y.year()), QString::fromUtf8(kinds[kind]),
                       Money(QStringLiteral("select sum(%1)").arg(debit) + where),
                       Money(QStringLiteral("select sum(%1)").arg(credit) + where),
                       Money(QStringLiteral("select sum(%1 - %2)").arg(debit, credit) + where));
          EXPECT_EQ(centreText.contains(figures), asked) << figures.toStdString() << " in " << centreText.toStdString();
        }
        const qsizetype carriedLines = centreText.count(QStringLiteral("|%1|فرق الرصيد المرحل|").arg(y.year()));
        if (!asked || !later) {
          EXPECT_EQ(carriedLines, 0) << y.year() << " in " << centreText.toStdString();
          continue;
        }
        const vb::Currency c = bank.carried.at(static_cast<std::size_t>(y.year() - yearOf(p.from).year() - 1));
        const QString figures = QStringLiteral("|%1|فرق الرصيد المرحل|%2|%3|%4|")
                                    .arg(QString::number(y.year()), sides(c).at(0), sides(c).at(1), money(c));
        EXPECT_TRUE(centreText.contains(figures)) << figures.toStdString() << " in " << centreText.toStdString();
      }
      forms::Form::UnloadAll();
    }

    // The one-year reports of the fiscal years 2025/26 and 2026/27, and the journal's incomes
    // and expenses (88) asked for by a day of each.
    for (int year : {2025, 2026}) {
      SCOPED_TRACE(std::string(who) + ", the fiscal year " + std::to_string(year));
      const QDate start(year, 7, 1), end(year + 1, 7, 1);
      const QString ofYear = QStringLiteral(" and ") + within(start, end);
      const QString ofYearLines = ofYear + QStringLiteral(" and not (h.MoneyType = 2 and %1)").arg(within(start, start.addDays(1)));
      const auto sum = [&](const QString& what, const QString& code, const QString& where) {
        return Money(QStringLiteral("select sum(%1)").arg(what) + lines.arg(code) + where);
      };
      const QString incomes = sum(credit + QStringLiteral(" - ") + debit, QStringLiteral("4199"), ofYearLines);
      const QString expenses = sum(debit + QStringLiteral(" - ") + credit, QStringLiteral("050199"), ofYearLines);
      EXPECT_EQ(incomes, year == 2025 ? QStringLiteral("3,250.50") : QStringLiteral("499.00"));
      EXPECT_EQ(expenses, year == 2025 ? QStringLiteral("800.25") : QStringLiteral("120.75"));
      QStringList trial, sheet;
      for (const QString& code : codes) {
        trial << sum(debit, code, ofYear) << sum(credit, code, ofYear);
        const vb::Currency b = figuresOf(code, start, end.addDays(-1)).closing;
        if (b != vb::Currency() && code != QLatin1String("4199") && code != QLatin1String("050199"))
          sheet << sides(b).at(b > vb::Currency() ? 0 : 1);
      }
      sheet << Money(QStringLiteral("select sum(%1 - %2)").arg(credit, debit) +
                     QStringLiteral(" from tblTransHeaders h join tblTransDetailsMoney m on m.Trans_Header_ID = "
                                    "h.Trans_Head_ID join tblAccounts a on a.Acc_ID = m.Acc_ID where h.Trans_Type in (13, "
                                    "16) and a.Acc_Code in ('4199', '050199')") + ofYear);
      const struct {
        const char* report;
        std::function<void()> show;
        QStringList figures;
      } table[] = {
          {"trial balance of the year", [&] { Year(Fresh<frmRepReviseBalance>(), year); }, trial},
          {"balance sheet", [&] { Year(Fresh<frmRepBalance>(), year); }, sheet},
          {"incomes and expenses (66)", [&] { Year(Fresh<frmRepIncomesOutcomes>(), year); }, {incomes, expenses}},
          {"the journal's incomes and expenses (88)",
           [&] {
             auto& f = Fresh<frmRepErdatMsrofat>();
             f.DTPickFrom.SetValue(QDate(year + 1, 3, 31));
             f.DTPickTo.SetValue(QDate(year + 1, 3, 31));
             f.cmdShowDailyRep.Press();
           },
           {incomes, expenses}},
      };
      for (const auto& r : table) {
        SCOPED_TRACE(r.report);
        r.show();
        const QStringList texts = ShownTexts();
        ASSERT_FALSE(texts.isEmpty()) << answer_->Texts().join(u'|').toStdString();
        for (const QString& figure : r.figures)
          EXPECT_TRUE(texts.contains(figure)) << figure.toStdString() << " in " << texts.join(u'|').toStdString();
        forms::Form::UnloadAll();
      }
    }
  };
  // Cost centres (87) over 01/06-31/12/2026, every account: the fiscal years 2025/26 and
  // 2026/27 added up (see ExpectCostCentresAsCounted). Carrying the year over or not, the page
  // prints these sums.
  const auto centre = [&](const char* who) {
    SCOPED_TRACE(std::string(who) + ", cost centres over 01/06-31/12/2026");
    ExpectCostCentresAsCounted(QDate(2026, 6, 1), QDate(2026, 12, 31), 5);
  };

  check("the database's owner");
  centre("the database's owner, the year carried over");
  Exec(QStringLiteral("delete from tblTransHeaders where Trans_Head_ID = 9946"));
  centre("the database's owner, the year not carried over");
  carryOver();
  if (!fenvaro::testing::OnServer()) return;
  ASSERT_TRUE(fenvaro::testing::ReopenAsUsersRole(1));
  check("user 1");
  centre("user 1, the year carried over");
}

// Received and not added: a line's value is its quantity by its unit price.
TEST_F(ReportFigures, ItemsNotAddedValueQuantityByUnitPrice) {
  WriteSponsorships();
  Exec(QStringLiteral("insert into tblTransHeaders (Trans_Head_ID, Trans_Code, Trans_Date, Trans_Type, TreatType, "
                      "Person_ID, Dest_ID) values (9831, '9831', '2031-05-01', 5, 0, 9811, 9801)"));
  Exec(QStringLiteral("insert into tblTransDetailsItems (Trans_Header_ID, Main_Item_ID, Item_ID, Item_Quantity, "
                      "Item_Status_ID, Item_Value) select 9831, b.Item_Main_ID, b.Item_Branched_ID, v.q, 0, v.price "
                      "from (select '070101001' as code, 20 as q, 150.25 as price union all "
                      "select '070101002', 3, 80.5) v join tblItemsBranched b on b.Item_Branched_Code = v.code"));
  AddShippedLayout(QStringLiteral("ItemsNotAddedRep.rpt"));
  const QStringList texts = Shown(&ClsReport::ShowItemsNotAddedInfo, QStringLiteral(" Dep_ID = 9801"));
  const QString total = Money(QStringLiteral("select sum(Item_Quantity * Item_Value) from tblTransDetailsItems "
                                             "where Trans_Header_ID = 9831"));
  EXPECT_EQ(total, QStringLiteral("3,246.50"));
  ExpectShown(texts, {total, QStringLiteral("3,005.00"), QStringLiteral("241.50"), QStringLiteral("150.25")},
              {QStringLiteral("230.75")});
}

// The cash-donation pound is the pound wherever money is reported: a home's month of pounds
// and cash-donation pounds is one line of the pound, in the yearly comparison and in the
// home incomes the pound is asked for.
TEST_F(ReportFigures, CashDonationPoundIsReportedAsThePound) {
  WriteSponsorships();
  struct Receipt {
    int id, currency;
    const char* amount;
  };
  for (const Receipt& r : {Receipt{9841, 1, "1000"}, Receipt{9842, 12, "4000.75"}}) {
    Exec(QStringLiteral("insert into tblTransHeaders (Trans_Head_ID, Trans_Code, Trans_Type, Trans_Date, Dest_ID, "
                        "Person_ID, Currency_Type_ID) values (%1, '%1', 0, '2031-05-%2', 9801, 9811, %3)")
             .arg(r.id).arg(r.id - 9830).arg(r.currency));
    Exec(QStringLiteral("insert into tblTransDetailsMoney (Trans_Header_ID, Donation_Money, Currency_Type_ID) "
                        "values (%1, %2, %3)").arg(r.id).arg(QString::fromUtf8(r.amount)).arg(r.currency));
  }
  const QString lines = Money(QStringLiteral(
      "select sum(m.Donation_Money) from tblTransHeaders h join tblTransDetailsMoney m on m.Trans_Header_ID = "
      "h.Trans_Head_ID where h.Trans_Type = 0 and h.Dest_ID = 9801 and substr(h.Trans_Date, 1, 7) = '2031-05' and "
      "coalesce(h.Currency_Type_ID, m.Currency_Type_ID, 1) in (1, 12)"));
  EXPECT_EQ(lines, QStringLiteral("5,000.75"));
  const QString pound = Scalar(QStringLiteral("select Cur_Name from tblCurrencies where Cur_ID = 1"));
  struct Case {
    const char* what;
    QString count, sum, currencies;
  };
  const Case cases[] = {
      {"yearly comparison", QStringLiteral("select count(*) from VWMonthComp where Dep_ID = 9801 and RecYear = 2031 and MonthNum = 5"),
       QStringLiteral("select sum(TotalMoney) from VWMonthComp where Dep_ID = 9801 and RecYear = 2031 and MonthNum = 5"),
       QStringLiteral("select min(Cur_Name) || max(Cur_Name) from VWMonthComp where Dep_ID = 9801 and RecYear = 2031 and "
                      "MonthNum = 5")},
      {"home incomes in pounds", QStringLiteral("select count(distinct cur_id) from RptVWEradDar where dep_ID = 9801 and cur_id=1 and Trans_Type = 0"),
       QStringLiteral("select sum(donationmoney) from RptVWEradDar where dep_ID = 9801 and cur_id=1 and Trans_Type = 0"),
       QStringLiteral("select min(Cur_Name) || max(Cur_Name) from RptVWEradDar where dep_ID = 9801 and Trans_Type = 0")},
  };
  const QString activities =
      QStringLiteral("(") + db::activitySumsSql(QStringLiteral("dest_id=9801 "), QDate(2031, 5, 1), QDate(2031, 5, 31)) +
      QStringLiteral(") a");
  const Case more[] = {
      {"donations by activity of May", QStringLiteral("select count(*) from ") + activities,
       QStringLiteral("select sum(Donation_Money) from ") + activities,
       QStringLiteral("select min(Cur_Name) || max(Cur_Name) from ") + activities},
  };
  std::vector<Case> all(std::begin(cases), std::end(cases));
  all.insert(all.end(), std::begin(more), std::end(more));
  for (const Case& c : all) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Scalar(c.count), QStringLiteral("1"));
    EXPECT_EQ(Money(c.sum), lines);
    EXPECT_EQ(Scalar(c.currencies), pound + pound);
  }
  AddShippedLayout(QStringLiteral("MonthCompRep.rpt"));
  ExpectShown(Shown(&ClsReport::ShowYearlyComparisonInfo, QStringLiteral(" Dep_ID = 9801")), {lines},
              {QStringLiteral("4,000.75"), Scalar(QStringLiteral("select Cur_Name from tblCurrencies where Cur_ID = 12"))});
}

// The bank, income, licence and visit reports read the cash-donation pound as the pound too:
// a line of each in the pound and one in the cash-donation pound are one currency, the pound,
// summed together; the cash-donation pound is named nowhere.
TEST_F(ReportFigures, CashDonationPoundIsThePoundInTheBankIncomeLicenceAndVisitReports) {
  WriteSponsorships();
  // Two receipts of one donor on one visit day, a department income and two money-gathering
  // receipts under a licence of their own, a bank income, a deposit and a cheque on one of
  // the demo's accounts: each a line in the pound and one in the cash-donation pound.
  Exec(QStringLiteral("insert into tblMoneyLicense (Lic_ID, Lic_Code, Lic_Date_From, Lic_Date_To) values "
                      "(9861, '9861', '2031-01-01', '2031-12-31')"));
  struct Document {
    int id, type;
    const char* header;  // more columns of the header and their values
    const char* headerValues;
    const char* line;  // more columns of each line
    const char* lineValues;
    const char* pound;
    const char* cashPound;
  };
  const Document documents[] = {
      {9871, 0, "Dest_ID, Person_ID, IsVisit", "9801, 9811, 1", "", "", "100", "50"},
      {9872, 0, "Dest_ID, Person_ID, IsVisit", "9801, 9811, 1", "", "", "20", "30.25"},
      {9873, 1, "Dest_ID", "9801", "", "", "200", "300.5"},
      {9874, 4, "Dest_ID, Person_ID", "9801, 9811", "MoneyGat_License_ID, Payment_Type_ID", "9861, 1", "250", "125.25"},
      {9875, 2, "HeadNotes", "'بنك'", "Bank_ID, Bank_Branch_ID, Bank_Account_ID, Bank_Income_Type", "1, 1, 2, 1", "1000",
       "600"},
      {9876, 11, "Dep_ID", "9801", "Bank_ID, Bank_Branch_ID, Bank_Account_ID", "1, 1, 2", "400", "200"},
      {9877, 8, "Reciever_Type, Dest_ID", "0, 9801", "Bank_ID, Bank_Branch_ID, Bank_Account_ID, Cheq_No", "1, 1, 2, '986001'",
       "300", "100"},
  };
  for (const Document& d : documents) {
    // The two receipts of the visit day carry the currency on their headers, the rest on
    // their lines.
    const bool onHeader = d.type == 0;
    Exec(QStringLiteral("insert into tblTransHeaders (Trans_Head_ID, Trans_Code, Trans_Type, Trans_Date, %1%2) "
                        "values (%3, '%3', %4, '2031-06-01', %5%6)")
             .arg(QString::fromUtf8(d.header), onHeader ? QStringLiteral(", Currency_Type_ID") : QString())
             .arg(d.id)
             .arg(d.type)
             .arg(QString::fromUtf8(d.headerValues), onHeader ? QStringLiteral(", 1") : QString()));
    const QString more = *d.line ? QStringLiteral(", ") + QString::fromUtf8(d.line) : QString();
    QString moreValues = *d.line ? QStringLiteral(", ") + QString::fromUtf8(d.lineValues) : QString();
    Exec(QStringLiteral("insert into tblTransDetailsMoney (Trans_Header_ID, Donation_Money, Currency_Type_ID%1) values "
                        "(%2, %3, 1%4)")
             .arg(more).arg(d.id).arg(QString::fromUtf8(d.pound), moreValues));
    if (onHeader) {
      // The second receipt of the day in the cash-donation pound.
      Exec(QStringLiteral("insert into tblTransHeaders (Trans_Head_ID, Trans_Code, Trans_Type, Trans_Date, %1, "
                          "Currency_Type_ID) values (%2, '%2', 0, '2031-06-01', %3, 12)")
               .arg(QString::fromUtf8(d.header)).arg(d.id + 100).arg(QString::fromUtf8(d.headerValues)));
      Exec(QStringLiteral("insert into tblTransDetailsMoney (Trans_Header_ID, Donation_Money, Currency_Type_ID) values "
                          "(%1, %2, 12)").arg(d.id + 100).arg(QString::fromUtf8(d.cashPound)));
    } else {
      // A cheque of its own number.
      moreValues.replace(QStringLiteral("'986001'"), QStringLiteral("'986002'"));
      Exec(QStringLiteral("insert into tblTransDetailsMoney (Trans_Header_ID, Donation_Money, Currency_Type_ID%1) values "
                          "(%2, %3, 12%4)")
               .arg(more).arg(d.id).arg(QString::fromUtf8(d.cashPound), moreValues));
    }
  }
  // What each kind took in the pound and the cash-donation pound, from the documents.
  const auto taken = [&](const QString& kinds, const QString& also = QString()) {
    return Money(QStringLiteral("select sum(m.Donation_Money) from tblTransHeaders h join tblTransDetailsMoney m on "
                                "m.Trans_Header_ID = h.Trans_Head_ID where h.Trans_Type in (%1) and h.Trans_Date = "
                                "'2031-06-01' and h.Trans_Head_ID between 9871 and 9999 and "
                                "coalesce(h.Currency_Type_ID, m.Currency_Type_ID, 1) in (1, 12)%2")
                     .arg(kinds, also));
  };
  // The account's pounds, every document of every day that moved them.
  const QString balance = Money(QStringLiteral(
      "select sum(case when h.Trans_Type = 8 or (h.Trans_Type = 15 and m.ExchangeType = 2) then -m.Donation_Money "
      "else m.Donation_Money end) from tblTransHeaders h join tblTransDetailsMoney m on m.Trans_Header_ID = "
      "h.Trans_Head_ID where h.Trans_Type in (2, 8, 11, 15) and m.Bank_Account_ID = 2 and m.Currency_Type_ID in (1, 12)"));
  const QString pound = Scalar(QStringLiteral("select Cur_Name from tblCurrencies where Cur_ID = 1"));
  struct Case {
    const char* what;
    QString rows;  // the view's rows of the documents: their count, sum and currencies named
    QString sum;
    QString expected;
  };
  const QString day = QStringLiteral(" Trans_Date = '2031-06-01'");
  const Case cases[] = {
      // The visits count the home's cash receipts of both kinds.
      {"visits kept",
       QStringLiteral("(select v.*, c.Cur_Name from VwVisitSums v left join tblCurrencies c on c.Cur_ID = v.Cur_ID) v "
                      "where Dep_ID = 9801 and") + day,
       QStringLiteral("Donation_Money"), taken(QStringLiteral("0, 1"))},
      {"visits in detail", QStringLiteral("VwSumDonationManyVisit where Dep_ID = 9801 and") + day,
       QStringLiteral("SumDonationMoney"), taken(QStringLiteral("0, 1"))},
      {"cash donations", QStringLiteral("VWEradat where dest_id = 9801 and") + day, QStringLiteral("Donation_Money"),
       taken(QStringLiteral("0, 1"))},
      {"department incomes", QStringLiteral("RptEradatDep1 where Dep_ID = 9801 and") + day,
       QStringLiteral("Donation_Money"), taken(QStringLiteral("1"))},
      {"money gathering", QStringLiteral("RptVWGatheringLicense where Lic_ID = 9861 and") + day,
       QStringLiteral("Donation_Money"), taken(QStringLiteral("4"))},
      {"licences", QStringLiteral("RptMoneyLicense where Lic_ID = 9861 and 1 = 1"), QStringLiteral("CollectedMoney"),
       taken(QStringLiteral("4"))},
      {"bank incomes", QStringLiteral("RptVWEradBank where Trans_Head_ID = 9875 and 1 = 1"),
       QStringLiteral("Donation_Money"), taken(QStringLiteral("2"))},
      {"bank deposits", QStringLiteral("RptInCheckBook where Trans_Head_ID = 9876 and 1 = 1"),
       QStringLiteral("Donation_Money"), taken(QStringLiteral("11"))},
      {"cheques", QStringLiteral("RptCheq where Trans_Head_ID = 9877 and 1 = 1"), QStringLiteral("Donation_Money"),
       taken(QStringLiteral("8"))},
      {"bank balances", QStringLiteral("RptVWFinalBankBalance where BankBranchAccNoID = 2 and Cur_ID in (1, 12)"),
       QStringLiteral("Total_Balance"), balance},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Money(QStringLiteral("select sum(%1) from ").arg(c.sum) + c.rows), c.expected);
    EXPECT_EQ(Scalar(QStringLiteral("select count(distinct Cur_Name) || min(Cur_Name) from ") + c.rows),
              QStringLiteral("1") + pound);
  }
  // Sums of one currency are one line of the statement that groups them: the donor's visit of
  // the day, the account's balance.
  EXPECT_EQ(Scalar(QStringLiteral("select count(*) from (select Dep_ID, person_Name, Cur_ID from VwVisitSums where "
                                  "Dep_ID = 9801 and person_Name is not null and") +
                   day + QStringLiteral(" group by Dep_ID, person_Name, Cur_ID) v")),
            QStringLiteral("1"));
  EXPECT_EQ(Scalar(QStringLiteral("select count(*) from RptVWFinalBankBalance where BankBranchAccNoID = 2 and "
                                  "Cur_ID in (1, 12)")),
            QStringLiteral("1"));
  AddShippedLayout(QStringLiteral("VisitingCountRep.rpt"));
  ExpectShown(Shown(&ClsReport::ShowVisitingInfo, QStringLiteral(" and Dep_ID = 9801")), {taken(QStringLiteral("0"))},
              {Scalar(QStringLiteral("select Cur_Name from tblCurrencies where Cur_ID = 12"))});
}

// The custody settlement says its name before the period, and what each home still holds:
// the cheques it was handed less what it spent.
TEST_F(ReportFigures, CustodySettlementNamesItselfAndWhatTheHomeHolds) {
  WriteSponsorships();
  Exec(QStringLiteral("insert into tblDep_Debits (Dep_ID, Check_NO, Check_Value, Check_Date) values "
                      "(9801, '98501', 2000, '2031-05-01'), (9801, '98502', 500.5, '2031-05-20')"));
  Exec(QStringLiteral("insert into tblTransHeaders (Trans_Head_ID, Trans_Code, Trans_Type, Trans_Date, Dep_ID) "
                      "values (9851, '9851', 10, '2031-05-10', 9801)"));
  Exec(QStringLiteral("insert into tblTransDetailsMoney (Trans_Header_ID, Donation_Money) values (9851, 750.25)"));
  const QString holds = Money(QStringLiteral(
      "select (select sum(Check_Value) from tblDep_Debits where Dep_ID = 9801) - (select sum(m.Donation_Money) from "
      "tblTransHeaders h join tblTransDetailsMoney m on m.Trans_Header_ID = h.Trans_Head_ID where h.Dep_ID = 9801 "
      "and h.Trans_Type = 10)"));
  EXPECT_EQ(holds, QStringLiteral("1,750.25"));
  AddShippedLayout(QStringLiteral("RepTswiaCheckData.rpt"));
  ClsReport r;
  r.SQLWhere = QStringLiteral(" and Dep_ID =9801");
  r.SQLSubWhere = r.SQLWhere;
  r.SubWhere = r.SQLWhere;
  r.repTitle = QStringLiteral("عن الفترة من 01/05/2031");
  r.ShowTswiaOhdaInfo();
  const QStringList texts = ShownTexts();
  ASSERT_FALSE(texts.isEmpty()) << answer_->Texts().join(u'|').toStdString();
  EXPECT_TRUE(texts.contains(QStringLiteral("تسوية العهدة عن الفترة من 01/05/2031"))) << texts.join(u'|').toStdString();
  EXPECT_EQ(After(texts, QStringLiteral("المتبقى لدى الدار :")), holds);
}

// The sponsorship months collected print each month's share of the receipt that paid it, in
// whole piastres with the last month taking what rounding leaves, so that the months of a
// receipt add up to what it took: 1,000 over two months is 500 on each, 100 over three is
// 33.33, 33.33 and 33.34.
TEST_F(ReportFigures, SponsorshipMonthsCollectedPrintEachMonthsShareOfItsReceipt) {
  WriteSponsorships();
  Exec(QStringLiteral("insert into tblTransHeaders (Trans_Head_ID, Trans_Code, Trans_Type, Trans_Date, Dest_ID, "
                      "Person_ID, Donation_Money, Currency_Type_ID) values (9824, '9824', 20, '2031-05-02', 9801, 9812, "
                      "100, 1)"));
  for (const char* month : {"2031-05-01", "2031-06-01", "2031-07-01"})
    Exec(QStringLiteral("insert into tblTransKfalaMonthDetails (TransHead_ID, KfalaMonth) values (9824, '%1')")
             .arg(QString::fromUtf8(month)));
  // Per receipt, its months' shares against what it took.
  const QString receipts = QStringLiteral("select h.Trans_Head_ID, h.Donation_Money, (select sum(q.MonthShare) from "
                                          "QryDonatorMonthes q where q.Trans_Head_ID = h.Trans_Head_ID) from "
                                          "tblTransHeaders h where h.Trans_Type = 20 and h.Dest_ID = 9801");
  int checked = 0;
  for (ado::Recordset rs = core::Conn.Execute(receipts); !rs.Eof(); rs.MoveNext(), ++checked)
    EXPECT_EQ(AmountText(rs.Fields(2).Value().toString()), AmountText(rs.Fields(1).Value().toString()))
        << "receipt " << rs.Fields(0).Value().toString().toStdString();
  EXPECT_EQ(checked, 4);
  AddShippedLayout(QStringLiteral("RepDonIncome.rpt"));
  const QStringList texts = Shown(&ClsReport::ShowMonthDon, QStringLiteral(" and Person_ID in (9811, 9812)"));
  ASSERT_FALSE(texts.isEmpty()) << answer_->Texts().join(u'|').toStdString();
  EXPECT_EQ(texts.count(QStringLiteral("500.00")), 2) << texts.join(u'|').toStdString();
  EXPECT_FALSE(texts.contains(QStringLiteral("1,000.00"))) << texts.join(u'|').toStdString();
  EXPECT_EQ(texts.count(QStringLiteral("33.33")), 2) << texts.join(u'|').toStdString();
  EXPECT_EQ(texts.count(QStringLiteral("33.34")), 1) << texts.join(u'|').toStdString();
  EXPECT_FALSE(texts.contains(QStringLiteral("100.00"))) << texts.join(u'|').toStdString();
}

// A settlement of a past period says what the home held at its end: every cheque handed and
// every permission spent up to its last day, not what it holds on the day it is printed.
TEST_F(ReportFigures, ASettlementOfAPastPeriodSaysWhatTheHomeHeldAtItsEnd) {
  WriteSponsorships();
  Exec(QStringLiteral("insert into tblDep_Debits (Dep_ID, Check_NO, Check_Value, Check_Date) values "
                      "(9801, '98500', 300, '2031-04-20'), (9801, '98501', 2000, '2031-05-01'), "
                      "(9801, '98502', 500.5, '2031-05-20'), (9801, '98503', 900, '2031-06-02')"));
  Exec(QStringLiteral("insert into tblTransHeaders (Trans_Head_ID, Trans_Code, Trans_Type, Trans_Date, Dep_ID) "
                      "values (9851, '9851', 10, '2031-05-10', 9801), (9852, '9852', 10, '2031-05-31', 9801), "
                      "(9853, '9853', 10, '2031-06-01', 9801)"));
  Exec(QStringLiteral("insert into tblTransDetailsMoney (Trans_Header_ID, Donation_Money) values (9851, 750.25), "
                      "(9852, 100), (9852, 20.5), (9853, 60)"));
  AddShippedLayout(QStringLiteral("RepTswiaCheckData.rpt"));
  const auto heldAtEndOf = [&](const QString& day) {
    return Money(QStringLiteral(
        "select (select sum(Check_Value) from tblDep_Debits where Dep_ID = 9801 and Check_Date <= '%1') - "
        "(select sum(m.Donation_Money) from tblTransHeaders h join tblTransDetailsMoney m on m.Trans_Header_ID = "
        "h.Trans_Head_ID where h.Dep_ID = 9801 and h.Trans_Type = 10 and h.Trans_Date <= '%1')").arg(day));
  };
  const struct {
    QDate from, to;
    QString held;
  } cases[] = {
      {{2031, 5, 1}, {2031, 5, 31}, QStringLiteral("1,929.75")},
      {{2031, 5, 1}, {2031, 5, 15}, QStringLiteral("1,549.75")},
      {{2031, 6, 1}, {2031, 6, 30}, QStringLiteral("2,769.75")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.to.toString(Qt::ISODate).toStdString());
    ASSERT_EQ(heldAtEndOf(c.to.toString(Qt::ISODate)), c.held);
    auto& screen = Fresh<frmRepTswiaOhda>();
    screen.DCombHome.SetBoundText(QStringLiteral("9801"));
    screen.DTPickFrom.SetValue(c.from);
    screen.DTPickTo.SetValue(c.to);
    screen.cmdShowIncomeRep.Press();
    const QStringList texts = ShownTexts();
    ASSERT_FALSE(texts.isEmpty()) << answer_->Texts().join(u'|').toStdString();
    EXPECT_EQ(After(texts, QStringLiteral("المتبقى لدى الدار :")), c.held) << texts.join(u'|').toStdString();
    forms::Form::UnloadAll();
  }
}

// The time deposits' list totals what is held: a deposit broken in its last period is listed
// with its value and state, and is in neither total. Against the deposits as the tables hold
// them, on both engines, on the server as user 1's role.
TEST_F(ReportFigures, TheDepositsListTotalsTheDepositsHeld) {
  AddShippedLayout(QStringLiteral("DepositsRep.rpt"));
  const auto held = [&](const char* column) {
    return Money(QStringLiteral("select sum(d.%1) from tblDeposits d where not exists (select 1 from tblDepositsTime t "
                                "where t.Deposit_ID = d.Deposit_ID and t.Deposit_Status = 1 and t.DepositTime_ID = "
                                "(select max(x.DepositTime_ID) from tblDepositsTime x where x.Deposit_ID = d.Deposit_ID))")
                     .arg(QLatin1String(column)));
  };
  const auto check = [&](const char* who) {
    SCOPED_TRACE(who);
    const QString value = held("Deposit_Value"), returns = held("Deposit_Returns");
    EXPECT_EQ(value, QStringLiteral("100,000.00"));
    const QStringList texts = Shown(&ClsReport::ShowDepositsInfo, QStringLiteral(" Deposit_ID > 0"));
    ASSERT_FALSE(texts.isEmpty()) << answer_->Texts().join(u'|').toStdString();
    // The broken deposit is listed as broken, with what it was.
    EXPECT_TRUE(texts.contains(QStringLiteral("كسر الوديعة"))) << texts.join(u'|').toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral("50,000.00"))) << texts.join(u'|').toStdString();
    EXPECT_EQ(After(texts, QStringLiteral("إجمالى الودائع القائمة :")), value) << texts.join(u'|').toStdString();
    EXPECT_EQ(After(texts, QStringLiteral("إجمالى الودائع القائمة :"), 1), returns) << texts.join(u'|').toStdString();
    EXPECT_FALSE(texts.contains(QStringLiteral("150,000.00"))) << texts.join(u'|').toStdString();
    forms::Form::UnloadAll();
  };
  check("the database's owner");
  if (!fenvaro::testing::OnServer()) return;
  ASSERT_TRUE(fenvaro::testing::ReopenAsUsersRole(1));
  check("user 1");
}

// The homes' bank deposits not linked, in every currency, each currency's total apart (the
// cash-donation pound is the pound): the demo's euros of دار الامل were left out.
TEST_F(ReportFigures, DepositsNotLinkedListEveryCurrencyWithItsOwnTotal) {
  AddShippedLayout(QStringLiteral("repEda3at_NotJunked.rpt"));
  Exec(QStringLiteral("insert into tblTransHeaders (Trans_Head_ID, Trans_Code, Trans_Date, Trans_Type, Dep_ID) values "
                      "(9861, '61', '2026-06-01', 11, 2)"));
  Exec(QStringLiteral("insert into tblTransDetailsMoney (Trans_Header_ID, Bank_ID, Bank_Branch_ID, Bank_Account_ID, "
                      "Donation_Money, Currency_Type_ID) values (9861, 1, 1, 2, 250.5, 12)"));
  const auto notLinked = [&](const QString& currencies) {
    return Money(QStringLiteral(
        "select sum(m.Donation_Money) from tblTransHeaders h join tblTransDetailsMoney m on m.Trans_Header_ID = "
        "h.Trans_Head_ID where h.Trans_Type = 11 and h.Dep_ID = 2 and coalesce(m.Currency_Type_ID, 1) in (%1) and not "
        "exists (select 1 from tblJunkEda3No j where j.Dep_ID = h.Dep_ID and j.Eda3_NO = h.Trans_Code)").arg(currencies));
  };
  const auto check = [&](const char* who) {
    SCOPED_TRACE(who);
    const QString pounds = notLinked(QStringLiteral("1, 12")), euros = notLinked(QStringLiteral("3"));
    EXPECT_EQ(pounds, QStringLiteral("52,250.50"));
    EXPECT_EQ(euros, QStringLiteral("5,000.00"));
    const QStringList texts = Shown(&ClsReport::ShowRepEda3atNotLinked, QStringLiteral("Dep_ID=2"));
    ASSERT_FALSE(texts.isEmpty()) << answer_->Texts().join(u'|').toStdString();
    for (const QString& number : {QStringLiteral("41"), QStringLiteral("51"), QStringLiteral("52"), QStringLiteral("61")})
      EXPECT_TRUE(texts.contains(number)) << number.toStdString() << ": " << texts.join(u'|').toStdString();
    EXPECT_FALSE(texts.contains(QStringLiteral("21"))) << "a linked deposit: " << texts.join(u'|').toStdString();
    // The home's and the report's total of each currency, each once (the euros are one
    // deposit's line besides); never the two added.
    EXPECT_EQ(texts.count(pounds), 2) << texts.join(u'|').toStdString();
    EXPECT_EQ(texts.count(euros), 3) << texts.join(u'|').toStdString();
    EXPECT_FALSE(texts.contains(QStringLiteral("57,250.50"))) << texts.join(u'|').toStdString();
    const QString euro = Scalar(QStringLiteral("select Cur_Name from tblCurrencies where Cur_ID = 3"));
    // Named on its line and on both its totals.
    EXPECT_EQ(texts.count(euro), 3) << texts.join(u'|').toStdString();
    forms::Form::UnloadAll();
  };
  check("the database's owner");
  if (!fenvaro::testing::OnServer()) return;
  ASSERT_TRUE(fenvaro::testing::ReopenAsUsersRole(1));
  check("user 1");
  // دار الامل's clerk reads her home's deposits, and the same figures.
  ASSERT_TRUE(fenvaro::testing::ReopenAsUsersRole(2));
  check("the home's clerk");
}


// On the server each user's trial balance counts the journal lines she reads: a home's clerk
// the lines on her home's accounts alone (an entry moving money between the administration and
// her home shows her side only, so her page need not balance, and its heading says whose
// accounts it counts, as the account balances' heading does), user 1 and an administration's user every line, without that word. Each
// account's opening, movement and closing equal a recomputation from the lines the same
// session reads, and an account of the administration or of another home is not on the
// clerk's page.
TEST_F(ReportFigures, EachUsersTrialBalanceCountsTheLinesSheReadsAndAHomesSaysSo) {
  Exec(QStringLiteral("update TblYearAccount set YearStart = '2010-07-01'"));
  // 01020402 the custody of دار الامل, 050201 its expenses; 010201 the main safe and 050101
  // the administration's expenses; 050202 and 4103 دار الرحمة's expenses and revenue.
  WriteEntry(9961, 13, 0, "2026-08-03", {{"01020402", 1, "500"}, {"010201", 0, "500"}});
  WriteEntry(9962, 13, 0, "2026-09-05", {{"050201", 1, "300.25"}, {"01020402", 0, "300.25"}});
  WriteEntry(9963, 13, 0, "2026-09-10", {{"01020402", 1, "1000"}, {"010201", 0, "1000"}});
  WriteEntry(9964, 13, 1, "2026-09-12", {{"050101", 1, "200"}, {"010201", 0, "200"}});
  WriteEntry(9965, 13, 1, "2026-09-14", {{"050202", 1, "50"}, {"4103", 0, "50"}});
  WriteEntry(9966, 13, 0, "2026-10-02", {{"01020402", 1, "70"}, {"010201", 0, "70"}});
  AddShippedLayout(QStringLiteral("RptVwAccountReview.rpt"));
  AddShippedLayout(QStringLiteral("RptVwAccountRasied.rpt"));
  const QDate from(2026, 9, 1), to(2026, 9, 30);
  const auto money = [](const vb::Currency& c) { return AmountText(c.toString()); };
  const auto sides = [&](const vb::Currency& b) {
    return QStringList{money(b > vb::Currency() ? b : vb::Currency()), money(b < vb::Currency() ? vb::Currency() - b : vb::Currency())};
  };
  // Every account's row from the lines the session reads: an account counts its own lines and
  // those of the accounts under it, the opening from the fiscal year's start (1 July).
  const auto recomputed = [&] {
    struct Read {
      QString code;
      QDate date;
      vb::Currency debit, credit;
    };
    std::vector<Read> lines;
    ado::Recordset rs;
    rs.Open(QStringLiteral("select a.Acc_Code, h.Trans_Date, m.Acc_Type, m.Donation_Money from tblTransHeaders h "
                           "join tblTransDetailsMoney m on m.Trans_Header_ID = h.Trans_Head_ID "
                           "join tblAccounts a on a.Acc_ID = m.Acc_ID where h.Trans_Type in (13, 16)"),
            core::Conn);
    for (; !rs.Eof(); rs.MoveNext()) {
      const vb::Currency amount = rs.Fields(3).Value().toCurrency();
      const bool debit = rs.Fields(2).Value().toInt() == 1;
      lines.push_back({rs.Fields(0).Value().toString(), rs.Fields(1).Value().toDate(), debit ? amount : vb::Currency(),
                       debit ? vb::Currency() : amount});
    }
    rs.Close();
    std::map<QString, QStringList> rows;
    rs.Open(QStringLiteral("select Acc_Code from tblAccounts"), core::Conn);
    for (; !rs.Eof(); rs.MoveNext()) {
      const QString code = rs.Fields(0).Value().toString();
      vb::Currency opening, debit, credit;
      bool any = false;
      for (const Read& l : lines) {
        if (!l.code.startsWith(code) || l.date < QDate(2026, 7, 1) || l.date > to) continue;
        any = true;
        if (l.date < from) {
          opening += l.debit - l.credit;
        } else {
          debit += l.debit;
          credit += l.credit;
        }
      }
      if (any) rows[code] = sides(opening) + QStringList{money(debit), money(credit)} + sides(opening + debit - credit);
    }
    return rows;
  };
  QStringList texts;
  const auto check = [&](const char* who, const QString& home) {
    SCOPED_TRACE(who);
    auto& f = Fresh<frmRepBalanceReviewAccount>();
    f.DTPickFrom.SetValue(from);
    f.DTPickTo.SetValue(to);
    f.cmdShowDailyRep.Press();
    texts = ShownTexts();
    const std::string page = texts.join(u'|').toStdString();
    EXPECT_FALSE(texts.isEmpty()) << answer_->Texts().join(u'|').toStdString();
    const QStringList said = texts.filter(QStringLiteral("وحدها"));
    if (home.isEmpty()) {
      EXPECT_TRUE(said.isEmpty()) << page;
    } else {
      const qsizetype pages = texts.filter(QRegularExpression(QStringLiteral("^صفحة \\d+ من \\d+$"))).size();
      EXPECT_EQ(said.size(), std::max<qsizetype>(pages, 1)) << page;
      for (const QString& heading : said) EXPECT_TRUE(heading.contains(QStringLiteral("(حسابات %1 وحدها)").arg(home))) << page;
    }
    // The account balances count the same lines, a parent account those of the accounts under
    // it that she reads: its heading says so alike.
    {
      auto& b = Fresh<frmRepAccountRased>();
      b.DTPickFrom.SetValue(from);
      b.DTPickTo.SetValue(to);
      b.cmdShowDailyRep.Press();
      const QStringList balances = ShownTexts();
      EXPECT_FALSE(balances.isEmpty()) << answer_->Texts().join(u'|').toStdString();
      const QStringList heading = balances.filter(QStringLiteral("وحدها"));
      if (home.isEmpty()) {
        EXPECT_TRUE(heading.isEmpty()) << balances.join(u'|').toStdString();
      } else {
        EXPECT_FALSE(heading.isEmpty()) << balances.join(u'|').toStdString();
        for (const QString& h : heading) EXPECT_TRUE(h.contains(QStringLiteral("(حسابات %1 وحدها)").arg(home)));
      }
    }
    const std::map<QString, QStringList> rows = recomputed();
    EXPECT_FALSE(rows.empty());
    for (const auto& [code, row] : rows) {
      const qsizetype at = texts.indexOf(code);
      EXPECT_GE(at, 0) << code.toStdString() << " in " << page;
      if (at >= 0) {
        EXPECT_EQ(texts.mid(at + 2, 6), row) << code.toStdString() << " in " << page;
      }
    }
    forms::Form::UnloadAll();
    return rows;
  };

  std::map<QString, QStringList> whole = check("the database's owner", QString());
  // The main safe: 500 before the period, 1,200.00 out in it.
  EXPECT_EQ(whole[QStringLiteral("010201")], (QStringList{"0.00", "500.00", "0.00", "1,200.00", "0.00", "1,700.00"}));
  if (!fenvaro::testing::OnServer()) return;
  // دار الامل's clerk (user 2) and an administration's user (user 5, moved to the main
  // administration) may enter the trial balance.
  Exec(QStringLiteral("update tblJunkUsersScreens set Log_IN = 1 where User_ID in (2, 5) and ScreenID = 90"));
  Exec(QStringLiteral("update tblUsers set Dep_ID = 1 where User_ID = 5"));
  ASSERT_TRUE(AsUser(1, "0", ""));
  EXPECT_EQ(check("user 1", QString()), whole);
  ASSERT_TRUE(AsUser(5, "1", "الادارة الرئيسية"));
  EXPECT_EQ(check("the administration's user", QString()), whole);
  ASSERT_TRUE(AsUser(2, "2", "دار الامل"));
  const std::map<QString, QStringList> hers = check("دار الامل's clerk", QStringLiteral("دار الامل"));
  // Her custody: 500 before the period, 1,000 in and 300.25 out; her expenses 300.25; nothing of
  // the safe, the administration's expenses or دار الرحمة's accounts.
  EXPECT_EQ(hers.at(QStringLiteral("01020402")),
            (QStringList{"500.00", "0.00", "1,000.00", "300.25", "1,199.75", "0.00"}));
  EXPECT_EQ(hers.at(QStringLiteral("050201")), (QStringList{"0.00", "0.00", "300.25", "0.00", "300.25", "0.00"}));
  for (const char* other : {"010201", "050101", "050202", "4103"}) {
    EXPECT_EQ(hers.count(QString::fromLatin1(other)), 0u) << other;
    EXPECT_FALSE(texts.contains(QString::fromLatin1(other))) << other << " in " << texts.join(u'|').toStdString();
  }
}

// Cost centres (87) over a period reaching into a fiscal year that holds no entry yet (the
// first days of every new year): that year opens nothing, so every account closes the period
// at nothing, as the trial balance of the same dates closes it, and the year carried into shows
// its line "فرق الرصيد المرحل" taking the old closing off. An unrelated entry typed in that year
// changes no other account's figures.
TEST_F(ReportFigures, CostCentresCloseAYearWithNoEntryYetAsTheTrialBalanceDoes) {
  Exec(QStringLiteral("update TblYearAccount set YearStart = '2010-07-01'"));
  Exec(QStringLiteral("insert into tblAccounts (Acc_ID, Acc_Code, Parent_ID, Acc_Name, Acc_Level, Sec_Level) values "
                      "(9901, '130199', '1301', 'بنك الأرقام', 3, 3), (9902, '4199', '41', 'تبرعات الأرقام', 2, 3)"));
  WriteEntry(9971, 16, 2, "2040-07-01", {{"130199", 1, "300000"}, {"0201", 0, "300000"}});
  WriteEntry(9972, 13, 0, "2041-03-10", {{"130199", 1, "1000.25"}, {"4199", 0, "1000.25"}});
  for (const char* layout : {"RptMovmentCenter.rpt", "RepOstazAccount.rpt", "RptVwAccountReview.rpt", "RptVwAccountRasied.rpt"})
    AddShippedLayout(QString::fromUtf8(layout));
  const QDate from(2040, 7, 1), to(2041, 12, 31);
  const auto check = [&](const char* who) {
    SCOPED_TRACE(who);
    ExpectCostCentresAsCounted(from, to, 3);
    // The bank's own page: its 2041 line takes off what 2040/41 closed on.
    auto& f = Fresh<frmRepAccountCenter>();
    f.txtAccFrom.SetText(QStringLiteral("130199"));
    f.DTPickFrom.SetValue(from);
    f.DTPickTo.SetValue(to);
    f.cmdShowDailyRep.Press();
    const QString page = ShownTexts().join(u'|') + u'|';
    EXPECT_TRUE(page.contains(QStringLiteral("|2041|فرق الرصيد المرحل|0.00|301,000.25|-301,000.25|"))) << page.toStdString();
    forms::Form::UnloadAll();
    // Asked without a From date every year is one the journal crossed into, 2040 carrying the
    // openings in from nothing: the same line, the same closing.
    auto& all = Fresh<frmRepAccountCenter>();
    all.txtAccFrom.SetText(QStringLiteral("130199"));
    all.DTPickFrom.SetValue(QDate());
    all.DTPickTo.SetValue(to);
    all.cmdShowDailyRep.Press();
    const QString years = ShownTexts().join(u'|') + u'|';
    EXPECT_TRUE(years.contains(QStringLiteral("|2040|فرق الرصيد المرحل|300,000.00|0.00|300,000.00|"))) << years.toStdString();
    EXPECT_TRUE(years.contains(QStringLiteral("|2041|فرق الرصيد المرحل|0.00|301,000.25|-301,000.25|"))) << years.toStdString();
    EXPECT_TRUE(years.contains(QStringLiteral("||301,000.25|301,000.25|0.00|"))) << years.toStdString();
    forms::Form::UnloadAll();
    // The trial balance of the same dates closes the bank at nothing.
    const QList<QStringList> pages = ThreeReports(QStringLiteral("130199"), from, to);
    ASSERT_EQ(pages.size(), 3);
    const qsizetype at = pages.at(1).indexOf(QStringLiteral("130199"));
    ASSERT_GE(at, 0) << pages.at(1).join(u'|').toStdString();
    EXPECT_EQ(pages.at(1).mid(at + 6, 2), (QStringList{"0.00", "0.00"})) << pages.at(1).join(u'|').toStdString();
    forms::Form::UnloadAll();
  };
  check("no entry in 2041/42 yet");
  WriteEntry(9973, 13, 0, "2041-07-05", {{"010201", 1, "50"}, {"4103", 0, "50"}});
  check("an unrelated entry of 5 July 2041");
  if (!fenvaro::testing::OnServer()) return;
  ASSERT_TRUE(AsUser(1, "0", ""));
  check("user 1");
}

// The unbalanced entries (85) are those whose whole entry does not balance, each with the whole
// entry's difference, as this test's sums of every line count them, through edits, a line
// moved to another entry, a line of no amount and an entry removed. On the server a
// home's clerk reads the lines on her home's accounts alone: her page lists the unbalanced
// entries she reads, each with the whole entry's difference, and never an entry that balances
// (as one moving money between her home and the main safe does); what the rules keep of an
// entry's difference she reads for her entries alone, and writes for none.
TEST_F(ReportFigures, UnbalancedEntriesAreThoseWhoseWholeEntryDoesNotBalance) {
  WriteEntriesAcrossAHome();
  AddShippedLayout(QStringLiteral("RptUnbalanceAcc.rpt"));
  const QString inSeptember = QStringLiteral(" and h.Trans_Date >= '2026-09-01' and h.Trans_Date < '2026-10-01'");
  // Each entry of September that does not balance, with its difference as the page prints it.
  const auto counted = [&] {
    std::map<QString, QString> entries;
    ado::Recordset rs;
    rs.Open(QStringLiteral("select h.Trans_Head_ID, sum(case when m.Acc_Type = 1 then m.Donation_Money else 0 end) - "
                           "sum(case when m.Acc_Type = 0 then m.Donation_Money else 0 end) from tblTransHeaders h "
                           "join tblTransDetailsMoney m on m.Trans_Header_ID = h.Trans_Head_ID where h.Trans_Type in (13, 16)") +
                inSeptember +
                QStringLiteral(" group by h.Trans_Head_ID having sum(case when m.Acc_Type = 1 then m.Donation_Money else 0 "
                               "end) <> sum(case when m.Acc_Type = 0 then m.Donation_Money else 0 end)"),
            core::Conn);
    for (; !rs.Eof(); rs.MoveNext())
      entries[rs.Fields(0).Value().toString()] = AmountText(rs.Fields(1).Value().toCurrency().toString());
    return entries;
  };
  // The entries the page lists, each with the difference printed beside it.
  const auto listed = [&](const QString& home) {
    auto& f = Fresh<frmRepUnBalance>();
    f.DTPickFrom.SetValue(QDate(2026, 9, 1));
    f.DTPickTo.SetValue(QDate(2026, 9, 30));
    f.cmdShowDailyRep.Press();
    const QStringList texts = ShownTexts();
    std::map<QString, QString> entries;
    QString entry;
    for (qsizetype i = 0; i + 1 < texts.size(); ++i) {
      if (texts.at(i) == QStringLiteral("قيد رقم :")) entry = texts.at(i + 1);
      if (texts.at(i) == QStringLiteral("الفرق :") && !entry.isEmpty()) entries[entry] = texts.at(i + 1);
    }
    const QStringList said = texts.filter(QStringLiteral("وحدها"));
    if (home.isEmpty() || texts.isEmpty())
      EXPECT_TRUE(said.isEmpty()) << texts.join(u'|').toStdString();
    else
      EXPECT_TRUE(!said.isEmpty() && said.first().contains(QStringLiteral("(حسابات %1 وحدها)").arg(home)))
          << texts.join(u'|').toStdString();
    forms::Form::UnloadAll();
    return entries;
  };
  std::map<QString, QString> expected = counted();
  EXPECT_EQ(expected, (std::map<QString, QString>{{"9982", "49.50"}, {"9983", "10.00"}}));
  EXPECT_EQ(listed(QString()), expected);
  // The main safe's 500 credited as 400; the administration's expense moved to the clerk's
  // entry of 70; a line of no amount; an unbalanced entry removed.
  for (const char* edit :
       {"update tblTransDetailsMoney set Donation_Money = 400 where Trans_Header_ID = 9981 and Acc_Type = 0",
        "update tblTransDetailsMoney set Trans_Header_ID = 9984 where Trans_Header_ID = 9983 and Acc_Type = 1",
        "insert into tblTransDetailsMoney (Trans_Header_ID, Acc_ID, Acc_Type, Donation_Money) "
        "select 9981, Acc_ID, 1, NULL from tblAccounts where Acc_Code = '010201'",
        "delete from tblTransHeaders where Trans_Head_ID = 9982"}) {
    SCOPED_TRACE(edit);
    Exec(QString::fromUtf8(edit));
    EXPECT_EQ(listed(QString()), counted());
  }
  expected = counted();
  EXPECT_EQ(expected, (std::map<QString, QString>{{"9981", "100.00"}, {"9983", "-90.00"}, {"9984", "100.00"}}));
  // Back in balance: the entry leaves the list.
  Exec(QStringLiteral("update tblTransDetailsMoney set Donation_Money = 500 where Trans_Header_ID = 9981 and Acc_Type = 0"));
  expected.erase(QStringLiteral("9981"));
  EXPECT_EQ(counted(), expected);
  EXPECT_EQ(listed(QString()), expected);
  if (!fenvaro::testing::OnServer()) return;
  ASSERT_TRUE(AsUser(1, "0", ""));
  EXPECT_EQ(listed(QString()), expected);
  ASSERT_TRUE(AsUser(2, "2", "دار الامل"));
  // Of those she reads 9981 and 9984 (each holds a line on her custody), not 9983; and 9981
  // balances as a whole, though her line of it does not.
  EXPECT_EQ(listed(QStringLiteral("دار الامل")), (std::map<QString, QString>{{"9984", "100.00"}}));
  EXPECT_EQ(Scalar(QStringLiteral("select count(*) from tblJournalDifferences")), QStringLiteral("1"));
  for (const char* write : {"delete from tblJournalDifferences",
                            "update tblJournalDifferences set DifferenceUnits = 0",
                            "insert into tblJournalDifferences (Trans_Header_ID, DifferenceUnits) values (9981, 1)"}) {
    SCOPED_TRACE(write);
    EXPECT_THROW(core::Conn.Execute(QString::fromUtf8(write)), std::exception);
  }
}

// Every ledger page a home's clerk prints on the server says that it counts her home's
// accounts alone, as the trial balance's does: the journals of revenues (82), expenses (83)
// and entries (86), the unbalanced entries (85), cost centres (87), revenues and expenses by
// year (88) and an account's statement (89). User 1's pages say nothing of the kind.
TEST_F(ReportFigures, EveryLedgerPageAHomesClerkPrintsSaysItCountsHerHomesAccountsAlone) {
  WriteEntriesAcrossAHome();
  for (const char* layout : {"RepDailyJournalEradat.rpt", "RepDailyJournalMsrofat.rpt", "RepDailyJournal.rpt",
                             "RptUnbalanceAcc.rpt", "RptMovmentCenter.rpt", "RptEradatMsrofat.rpt", "RepOstazAccount.rpt"})
    AddShippedLayout(QString::fromUtf8(layout));
  const auto period = [](frmRepJournal& f) {
    f.DTPickFrom.SetValue(QDate(2026, 9, 1));
    f.DTPickTo.SetValue(QDate(2026, 9, 30));
  };
  const struct {
    const char* screen;
    std::function<frmRepJournal&()> open;
  } screens[] = {
      {"82", [&]() -> frmRepJournal& { return Fresh<frmRepDailyEradat>(); }},
      {"83", [&]() -> frmRepJournal& { return Fresh<frmRepDailyMsrofat>(); }},
      {"85", [&]() -> frmRepJournal& { return Fresh<frmRepUnBalance>(); }},
      {"86", [&]() -> frmRepJournal& { return Fresh<frmRepDaily>(); }},
      {"87", [&]() -> frmRepJournal& { return Fresh<frmRepAccountCenter>(); }},
      {"88", [&]() -> frmRepJournal& { return Fresh<frmRepErdatMsrofat>(); }},
      {"89", [&]() -> frmRepJournal& {
         auto& f = Fresh<frmRepOstazAccount>();
         f.txtAccFrom.SetText(QStringLiteral("01020402"));
         return f;
       }},
  };
  const auto check = [&](const char* who, const QString& home) {
    for (const auto& s : screens) {
      SCOPED_TRACE(std::string(who) + ", screen " + s.screen);
      frmRepJournal& f = s.open();
      period(f);
      f.cmdShowDailyRep.Press();
      const QStringList texts = ShownTexts();
      ASSERT_FALSE(texts.isEmpty()) << answer_->Texts().join(u'|').toStdString();
      const QStringList said = texts.filter(QStringLiteral("وحدها"));
      if (home.isEmpty()) {
        EXPECT_TRUE(said.isEmpty()) << texts.join(u'|').toStdString();
      } else {
        EXPECT_FALSE(said.isEmpty()) << texts.join(u'|').toStdString();
        for (const QString& h : said) EXPECT_TRUE(h.contains(QStringLiteral("(حسابات %1 وحدها)").arg(home)));
      }
      forms::Form::UnloadAll();
    }
  };
  check("the database's owner", QString());
  if (!fenvaro::testing::OnServer()) return;
  ASSERT_TRUE(AsUser(1, "0", ""));
  check("user 1", QString());
  ASSERT_TRUE(AsUser(2, "2", "دار الامل"));
  check("دار الامل's clerk", QStringLiteral("دار الامل"));
}

}  // namespace
}  // namespace fenvaro::reportforms::testing
