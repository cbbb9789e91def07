// The launcher's reports over the demo database, run on each engine (the server's run is the
// "pg." one): every report states the order of its rows, and the pages show what the rows
// hold as the rest of the page does.
#include <QDir>
#include <QRegularExpression>
#include <algorithm>

#include "Amounts.h"
#include "ClsReport.h"
#include "ModDataBase.h"
#include "ReportMethods.h"
#include "ReportsFixture.h"
#include "ado/recordset.h"

namespace fenvaro::reports::testing {
namespace {

class ReportsOnBothEngines : public ReportsFixture {
 protected:
  void SetUp() override {
    ReportsFixture::SetUp();
    const QDir shipped(QStringLiteral(FENVARO_REPORT_FILES));
    for (const QString& f : shipped.entryList({QStringLiteral("*.rpt")}, QDir::Files)) AddShippedLayout(f);
    core::CurrentUserID = QStringLiteral("1");
    core::CurrentDepID = QStringLiteral("1");
    core::CurrentSecLevel = QStringLiteral("1");
  }

  // The statement one report runs with the filter given.
  QString StatementOf(const char* method, const QString& filter) {
    TakeSteps();
    ClsReport r;
    r.SQLWhere = filter;
    r.Show(method);
    const QStringList queries = QueriesOf(TakeSteps());
    return queries.isEmpty() ? QString() : queries.front();
  }

  // The rows a statement gives, each as the values of the columns named.
  static std::vector<QStringList> RowsOf(const QString& statement, const QStringList& columns) {
    std::vector<QStringList> rows;
    ado::Recordset rs;
    rs.Open(statement, core::Conn);
    for (; !rs.Eof(); rs.MoveNext()) {
      QStringList row;
      for (const QString& c : columns) row << rs.Fields()(c).Value().toString();
      rows.push_back(row);
    }
    return rows;
  }
};

// The engine gives rows in no order of its own unless the statement asks for one: the server
// gives a row it has rewritten after the others. Every report lists its rows in the order of
// their keys on both engines, also after its first row was rewritten.
TEST_F(ReportsOnBothEngines, EveryReportListsItsRowsInTheOrderItStates) {
  const struct {
    const char* method;
    const char* rewrite;  // makes the row of the smallest key the last one written
    QStringList keys;     // the order the rows come in, numbers
  } cases[] = {
      {"ShowDepEmployee", "update tblEmployees set Emp_Name = Emp_Name where Emp_ID = (select min(Emp_ID) from tblEmployees)",
       {"Emp_ID"}},
      {"ShowDonatDetailsInfo",
       "update tblSuppClientDonator set Person_Name = Person_Name where Person_ID = "
       "(select min(Person_ID) from tblSuppClientDonator where IsDonator = 1)",
       {"Person_ID"}},
      {"ShowDepartmentInfo", "update tblDepartment set Dep_Name = Dep_Name where Dep_ID = (select min(Dep_ID) from tblDepartment)",
       {"Dep_ID"}},
      {"ShowBankAccountInfo",
       "update tblBank set Bank_Name = Bank_Name where Bank_ID = (select min(Bank_ID) from tblBank)",
       {"Bank_ID", "BankBranch_ID", "BankBranchAccNoID", "Cur_ID"}},
      {"ShowBankOutcomeInfo",
       "update tblTransDetailsMoney set Notes = Notes where Trans_Details_ID = (select min(m.Trans_Details_ID) from "
       "tblTransDetailsMoney m inner join RptOutCheckBook r on r.Trans_Details_ID = m.Trans_Details_ID)",
       {"Trans_Head_ID", "Trans_Details_ID"}},
      {"ShowCheqInfo",
       "update tblTransHeaders set HeadNotes = HeadNotes where Trans_Head_ID = (select min(Trans_Head_ID) from RptCheq)",
       {"Trans_Head_ID", "Trans_Details_ID"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.method);
    Exec(QString::fromUtf8(c.rewrite));
    const QString statement = StatementOf(c.method, QString());
    ASSERT_FALSE(statement.isEmpty());
    const std::vector<QStringList> rows = RowsOf(statement, c.keys);
    ASSERT_GE(rows.size(), 2u) << "the demo rows show the order";
    const auto numbers = [](const QStringList& row) {
      std::vector<qlonglong> out;
      for (const QString& v : row) out.push_back(v.isEmpty() ? -1 : v.toLongLong());
      return out;
    };
    for (size_t i = 1; i < rows.size(); ++i)
      EXPECT_LE(numbers(rows[i - 1]), numbers(rows[i])) << rows[i - 1].join(u',').toStdString() << " before "
                                                        << rows[i].join(u',').toStdString();
  }
  // The journals of one kind list the entries as the whole journal does.
  for (const char* method : {"ShowDailyJournalEradat", "ShowDailyJournalMsrofat", "ShowDailyJournalBank"}) {
    EXPECT_TRUE(StatementOf(method, QString()).endsWith(
        QStringLiteral(" order by dailycode, Trans_Date, Trans_Header_ID, Trans_Details_ID")))
        << method;
  }
}

// Each report runs its statement on the engine, states the order of its rows, and shows a
// date as the page's other dates (yyyy/MM/dd), never as the database's stored text.
TEST_F(ReportsOnBothEngines, EveryReportRunsStatesItsOrderAndShowsItsDatesAsThePageDoes) {
  static const QRegularExpression orderBy(QStringLiteral("\\border\\s+by\\b"), QRegularExpression::CaseInsensitiveOption);
  static const QRegularExpression storedDate(QStringLiteral("\\b\\d{4}-\\d{2}-\\d{2}\\b"));
  int shown = 0;
  for (const ReportMethod& m : ReportMethods()) {
    if (m.wholeStatement) continue;
    const QString name = QString::fromUtf8(m.name);
    SCOPED_TRACE(m.name);
    const QString statement = StatementOf(m.name, QString());
    ASSERT_FALSE(statement.isEmpty());
    // The statement runs on this engine (a failing one would show the no-data message);
    // the account balances read what their screen gathers first.
    if (!name.startsWith(QLatin1String("ShowAccountR"))) {
      EXPECT_NO_THROW(RowsOf(statement, {})) << statement.toStdString();
    }
    EXPECT_TRUE(orderBy.match(statement).hasMatch()) << statement.toStdString();
    if (ReportWindows() == 0) continue;
    ++shown;
    for (const QString& text : ShownTexts())
      EXPECT_FALSE(storedDate.match(text).hasMatch()) << text.toStdString();
    forms::Form::UnloadAll();
  }
  EXPECT_GE(shown, 30) << "the demo rows fill most reports";
}

// The auditor's table: for each report, every total it prints equals a recomputation of the
// same rows from the documents, written here apart from the report's views, per currency.
// A row: the report, its filter, and a statement whose rows are the totals the pages must
// show (one per currency where the report keeps currencies apart).
TEST_F(ReportsOnBothEngines, EachTotalAReportPrintsEqualsItsRecomputation) {
  const struct {
    const char* method;
    const char* filter;
    const char* totals;
  } table[] = {
      // The journal: its debits and its credits, over every entry.
      {"ShowDailyJournal", "",
       "select sum(case when m.Acc_Type = 1 then m.Donation_Money else 0 end) from tblTransHeaders h "
       "inner join tblTransDetailsMoney m on m.Trans_Header_ID = h.Trans_Head_ID where h.Trans_Type in (13, 16) "
       "union all select sum(case when m.Acc_Type = 0 then m.Donation_Money else 0 end) from tblTransHeaders h "
       "inner join tblTransDetailsMoney m on m.Trans_Header_ID = h.Trans_Head_ID where h.Trans_Type in (13, 16)"},
      // The time deposits: their amounts and their returns.
      {"ShowDepositsInfo", "",
       "select sum(Deposit_Value) from tblDeposits union all select sum(Deposit_Returns) from tblDeposits"},
      // The visits of the homes: what was taken on visits, per currency (a line's, else its
      // receipt's, else the pound), a sponsorship payment by its own amount.
      {"ShowVisitingInfo", " and Dep_ID>0",
       "select sum(x.Amount) from (select coalesce(h.Currency_Type_ID, m.Currency_Type_ID, 1) as Cur, "
       "m.Donation_Money as Amount from tblTransHeaders h inner join tblTransDetailsMoney m on m.Trans_Header_ID = "
       "h.Trans_Head_ID where h.Trans_Type in (0, 1) and h.IsVisit = 1 and h.Dest_ID > 0 "
       "union all select coalesce(h.Currency_Type_ID, 1), h.Donation_Money from tblTransHeaders h "
       "where h.Trans_Type = 20 and h.IsVisit = 1 and h.Dest_ID > 0) x group by x.Cur"},
  };
  for (const auto& row : table) {
    SCOPED_TRACE(row.method);
    StatementOf(row.method, QString::fromUtf8(row.filter));
    ASSERT_EQ(ReportWindows(), 1) << "the demo rows give the report rows";
    const QStringList texts = ShownTexts();
    ado::Recordset totals;
    totals.Open(QString::fromUtf8(row.totals), core::Conn);
    int count = 0;
    for (; !totals.Eof(); totals.MoveNext(), ++count) {
      const auto total = vb::Currency::parse(totals.Fields(0).Value().toString());
      ASSERT_TRUE(total.has_value());
      const QString shown = core::GroupedAmount(*total, 2);
      EXPECT_TRUE(texts.contains(shown)) << shown.toStdString() << " in " << texts.join(u'|').toStdString();
    }
    EXPECT_GT(count, 0);
    forms::Form::UnloadAll();
  }
}

// What the pages say: the administrations' incomes are titled as theirs (their layout is the
// homes'), the departments' spending names its expense type, the visits in detail say which
// receipts were taken on a visit, and the sponsorship months show what each receipt took in
// and in which currency rather than the sponsor's pledge.
TEST_F(ReportsOnBothEngines, ThePagesNameWhatTheyShow) {
  const QString receipt = Scalar(QStringLiteral(
      "select min(h.Trans_Head_ID) from tblTransHeaders h inner join tblTransKfalaMonthDetails k on "
      "k.TransHead_ID = h.Trans_Head_ID where h.Trans_Type = 20 and h.Person_ID is not null"));
  ASSERT_FALSE(receipt.isEmpty()) << "the demo holds a sponsorship receipt";
  const auto amount = vb::Currency::parse(
      Scalar(QStringLiteral("select Donation_Money from tblTransHeaders where Trans_Head_ID = ") + receipt));
  ASSERT_TRUE(amount.has_value());
  const QString currency = Scalar(QStringLiteral(
      "select c.Cur_Name from tblTransHeaders h inner join tblCurrencies c on c.Cur_ID = "
      "case when coalesce(h.Currency_Type_ID, 1) = 12 then 1 else coalesce(h.Currency_Type_ID, 1) end "
      "where h.Trans_Head_ID = ") + receipt);
  const struct {
    const char* method;
    QString filter;
    QStringList shown, hidden;
  } cases[] = {
      {"ShowEradEdaraInfo", QString(), {QStringLiteral("تقرير إيرادات الإدارات")}, {QStringLiteral("إيرادات الدور")}},
      {"ShowSafeSpendDepInfo", QString(), {QStringLiteral("نوع المصروف")}, {QStringLiteral("نوع المصرف")}},
      {"ShowVisitingInfoDetails", QStringLiteral(" and IsVisit=1"), {QStringLiteral("زيارة")}, {}},
      {"ShowVisitingInfoDetails", QStringLiteral(" and IsVisit<>1"), {QStringLiteral("مندوب")}, {}},
      {"ShowMonthDon", QStringLiteral(" and Trans_Head_ID = ") + receipt,
       {core::GroupedAmount(*amount, 2), currency, QStringLiteral("المبلغ المحصل")},
       {QStringLiteral("قيمة الكفالة")}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.method) + c.filter.toStdString());
    StatementOf(c.method, c.filter);
    ASSERT_EQ(ReportWindows(), 1);
    const QStringList texts = ShownTexts();
    for (const QString& t : c.shown) EXPECT_TRUE(texts.contains(t)) << t.toStdString() << " in " << texts.join(u'|').toStdString();
    for (const QString& t : c.hidden) EXPECT_FALSE(texts.contains(t)) << t.toStdString();
    forms::Form::UnloadAll();
  }
}

// The chart of accounts of the demo database holds the parent of every account, the banks'
// accounts above their branches' too: the accounts guide and the balances add each account
// into its parent.
TEST_F(ReportsOnBothEngines, EveryDemoAccountHasItsParentInTheChart) {
  const QString orphans = Scalar(QStringLiteral(
      "select count(*) from tblAccounts a where a.Parent_ID is not null and a.Parent_ID <> '' and "
      "not exists (select 1 from tblAccounts p where p.Acc_Code = a.Parent_ID)"));
  EXPECT_EQ(orphans, QStringLiteral("0"));
  for (const char* bank : {"130101", "130102"})
    EXPECT_EQ(Scalar(QStringLiteral("select Parent_ID from tblAccounts where Acc_Code = '%1'").arg(QLatin1String(bank))),
              QStringLiteral("1301"))
        << bank;
}

// The visits report gives a row per home, donor and day: a donor's two receipts of one day
// are one visit, his receipt of another day another; the home's total is theirs.
TEST_F(ReportsOnBothEngines, TheVisitsReportGivesARowPerDonorAndDay) {
  const QString home = Scalar(QStringLiteral("select min(Dep_ID) from tblDepartment where Dep_Type = 2"));
  const QString homeName = Scalar(QStringLiteral("select Dep_Name from tblDepartment where Dep_ID = ") + home);
  const QString first = Scalar(QStringLiteral("select min(Person_ID) from tblSuppClientDonator where IsDonator = 1"));
  const QString second = Scalar(QStringLiteral("select max(Person_ID) from tblSuppClientDonator where IsDonator = 1"));
  ASSERT_NE(first, second);
  const struct {
    const char* number;
    const char* day;
    QString donor;
    const char* amount;
  } receipts[] = {{"990001", "2031-03-05", first, "100"},
                  {"990002", "2031-03-05", first, "50"},
                  {"990003", "2031-03-05", second, "70"},
                  {"990004", "2031-03-09", first, "30"}};
  for (const auto& r : receipts) {
    Exec(QStringLiteral("insert into tblTransHeaders (Trans_Code, Trans_Date, Trans_Type, Person_ID, Dest_ID, IsVisit, "
                        "Currency_Type_ID) values ('%1', '%2', 0, %3, %4, 1, 1)")
             .arg(QLatin1String(r.number), QLatin1String(r.day), r.donor, home));
    Exec(QStringLiteral("insert into tblTransDetailsMoney (Trans_Header_ID, Donation_Money, Currency_Type_ID) values "
                        "((select Trans_Head_ID from tblTransHeaders where Trans_Code = '%1' and Trans_Type = 0), %2, 1)")
             .arg(QLatin1String(r.number), QLatin1String(r.amount)));
  }
  const QString filter = QStringLiteral(" and Dep_Name = N'%1' and convert(varchar,Trans_Date,111) >= '2031/01/01'")
                             .arg(homeName);
  const QString statement = StatementOf("ShowVisitingInfo", filter);
  QStringList amounts;
  for (const QStringList& row : RowsOf(statement, {QStringLiteral("donationmoney")}))
    amounts << QString::number(row.front().toDouble());
  ASSERT_EQ(amounts.size(), 3);
  EXPECT_EQ(amounts.back(), QStringLiteral("30"));  // the later day last
  amounts.sort();
  EXPECT_EQ(amounts, (QStringList{"150", "30", "70"}));
  ASSERT_EQ(ReportWindows(), 1);
  const QStringList texts = ShownTexts();
  for (const char* t : {"150.00", "70.00", "30.00", "250.00", "3"})
    EXPECT_TRUE(texts.contains(QString::fromUtf8(t))) << t << " in " << texts.join(u'|').toStdString();
}

}  // namespace
}  // namespace fenvaro::reports::testing
