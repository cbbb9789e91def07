// The launcher's reports over the demo database, run on each engine (the server's run is the
// "pg." one): every report states the order of its rows, and the pages show what the rows
// hold as the rest of the page does.
#include <QDate>
#include <QDir>
#include <QRegularExpression>
#include <algorithm>
#include <iostream>

#include "Amounts.h"
#include "ClsReport.h"
#include "LoginState.h"
#include "ModDataBase.h"
#include "ReportMethods.h"
#include "ReportsFixture.h"
#include "ado/recordset.h"
#include "ado/testing.h"
#include "db/database.h"

// From the screen tests' support (TestDatabase.h, whose PrintTo this fixture's header has too).
namespace fenvaro::testing {
bool OnServer();
bool ReopenAsUsersRole(long long userId);
}  // namespace fenvaro::testing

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

// A report's sub-reports state their rows' order too: the June settlement of a home lists its
// cheques and its spending in the order of their keys on both engines, whatever order they
// were written in; the supply order lists its lines so.
TEST_F(ReportsOnBothEngines, TheSettlementsChequesAndSpendingAndTheSupplyOrdersLinesComeInTheirKeysOrder) {
  // A cheque of the same day written after the home's first, under a smaller key: the server
  // reads the day's cheques in the order they were written.
  Exec(QStringLiteral("insert into tblDep_Debits (Rec_ID, Dep_ID, Check_NO, Check_Value, Check_Date, Notes) "
                      "values ((select min(Rec_ID) - 1 from tblDep_Debits), 2, '80092', 500, '2026-05-05', N'شيك ثان')"));
  Exec(QStringLiteral("update tblTransHeaders set HeadNotes = HeadNotes where Trans_Head_ID = "
                      "(select min(Trans_Head_ID) from tblTransHeaders where Trans_Type = 10 and Dep_ID = 2)"));
  QStringList reads;
  ado::onCommandForTests([&](const QString& command) {
    if (command.contains(QStringLiteral("vwDep_Debits")) || command.contains(QStringLiteral("vwDepMsrofatDatasum"))) reads << command;
  });
  {
    ClsReport r;
    r.SQLWhere = QStringLiteral(" and Dep_ID =2 and convert(varchar,Moved,111) <='2026/06/30'");
    r.SQLSubWhere = QStringLiteral(" and Dep_ID =2");
    r.SubWhere = r.SQLSubWhere;
    r.ShowTswiaOhdaInfo();
    ASSERT_EQ(ReportWindows(), 1) << answer_->Texts().join(u'|').toStdString();
    ShownTexts();  // every page laid out: each home's rows read
  }
  ado::onCommandForTests({});
  forms::Form::UnloadAll();
  const auto inOrder = [](const std::vector<QStringList>& rows, const QString& statement) {
    ASSERT_GE(rows.size(), 2u) << statement.toStdString();
    const auto numbers = [](const QStringList& row) {
      std::vector<qlonglong> out;
      for (const QString& v : row) out.push_back(v.isEmpty() ? -1 : v.toLongLong());
      return out;
    };
    for (size_t i = 1; i < rows.size(); ++i)
      EXPECT_LT(numbers(rows[i - 1]), numbers(rows[i])) << statement.toStdString() << ": " << rows[i - 1].join(u',').toStdString()
                                                        << " before " << rows[i].join(u',').toStdString();
  };
  int cheques = 0, spending = 0;
  for (const QString& read : reads) {
    const bool cheque = read.contains(QStringLiteral("vwDep_Debits"));
    ++(cheque ? cheques : spending);
    inOrder(RowsOf(read, cheque ? QStringList{QStringLiteral("Rec_ID")}
                                : QStringList{QStringLiteral("Trans_Head_ID"), QStringLiteral("Msroof_ID")}),
            read);
  }
  EXPECT_EQ(cheques, 1);
  EXPECT_EQ(spending, 1);
  // The supply order's lines, the first written again last.
  Exec(QStringLiteral("update tblTransDetailsItems set Item_Quantity = Item_Quantity where Trans_Details_ID = "
                      "(select min(i.Trans_Details_ID) from tblTransDetailsItems i inner join tblTransHeaders h "
                      "on h.Trans_Head_ID = i.Trans_Header_ID where h.Trans_Type = 12)"));
  const QString supply = StatementOf("ShowTwreedOrderInfo", QString());
  inOrder(RowsOf(supply, {QStringLiteral("Trans_Head_ID"), QStringLiteral("Trans_Details_ID")}), supply);
  forms::Form::UnloadAll();
}

// Each report runs its statement on the engine, states the order of its rows, and shows a
// date as the page's other dates (dd/MM/yyyy), never as the database's stored text.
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
// same rows from the documents, written here apart from the report's views, per currency
// (the cash-donation pound counted as the pound). A row: the report, its filter, a statement
// whose rows are the money totals the pages must show, and one whose rows are the counts
// (documents, lines, persons) they must show. A report that prints no total shows each
// figure its lines carry instead.
namespace {

// Each money line of every document with its document's kind, departments and currency: the
// line's, else its document's, else the pound.
const QString kLines = QStringLiteral(
    "(select h.Trans_Head_ID as Head, h.Trans_Type as Kind, h.Dep_ID as Dep, h.Dest_ID as Home, h.Person_ID as Person, "
    "h.IsVisit as Visit, h.Trans_Date as Taken, h.Trans_Code as Code, m.Bank_Account_ID as Acc, "
    "m.ExchangeType as Exch, m.Acc_Type as Side, m.Acc_ID as AccID, m.Donation_Aim_ID as Aim, "
    "case when coalesce(m.Currency_Type_ID, h.Currency_Type_ID, 1) = 12 then 1 "
    "else coalesce(m.Currency_Type_ID, h.Currency_Type_ID, 1) end as Cur, m.Donation_Money as Amount "
    "from tblTransHeaders h inner join tblTransDetailsMoney m on m.Trans_Header_ID = h.Trans_Head_ID)");
// What the receipts took in: the money receipts' lines (home donations 0, the administration's
// 1, the banks' 2, other incomes 3, the licences' 4) and each sponsorship receipt's amount.
const QString kReceipts = QStringLiteral(
    "(select Head, Kind, Home, Person, Visit, Taken, Cur, Amount from %1 l where Kind in (0, 1, 2, 3, 4) "
    "union all select h.Trans_Head_ID, h.Trans_Type, h.Dest_ID, h.Person_ID, h.IsVisit, h.Trans_Date, "
    "case when coalesce(h.Currency_Type_ID, 1) = 12 then 1 else coalesce(h.Currency_Type_ID, 1) end, h.Donation_Money "
    "from tblTransHeaders h where h.Trans_Type = 20)").arg(kLines);
// Each item line with its document; items are valued in the pound.
const QString kItems = QStringLiteral(
    "(select h.Trans_Head_ID as Head, h.Trans_Type as Kind, h.Dep_ID as Dep, h.Dest_ID as Home, "
    "h.Trans_Head_ID_Child as Child, i.Item_ID as Item, i.Item_Quantity as Qty, i.Item_Value as Price, 1 as Cur "
    "from tblTransHeaders h inner join tblTransDetailsItems i on i.Trans_Header_ID = h.Trans_Head_ID)");
// The journal's lines (entries 13, openings 16): debit on side 1, credit on side 0.
const QString kJournal = QStringLiteral(
    "(select Head, AccID, Cur, case when Side = 1 then Amount else 0 end as Debit, "
    "case when Side = 0 then Amount else 0 end as Credit from %1 l where Kind in (13, 16))").arg(kLines);

// Money figures a report must print, and sums it must not print: the sums over currencies
// that a report adding its currencies together would show.
struct Figures {
  QString sql;
  QString mixed = {};
  Figures() = default;
  Figures(const QString& s) : sql(s) {}  // NOLINT: a plain statement of figures
  Figures(const char* s) : sql(QString::fromUtf8(s)) {}  // NOLINT
  Figures(const QString& s, const QString& m) : sql(s), mixed(m) {}
};
Figures operator+(const Figures& a, const Figures& b) {
  const auto join = [](const QString& x, const QString& y) {
    QStringList parts;
    for (const QString& p : {x, y})
      if (!p.isEmpty()) parts << p;
    return parts.join(QStringLiteral(" union all "));
  };
  return {join(a.sql, b.sql), join(a.mixed, b.mixed)};
}

// The sums of `amount` over the rows of `from` that `where` keeps, per currency: for each
// level of grouping given (a group of the report) and for the whole report.
Figures SumsOf(const QString& from, const QString& amount, const QString& where, const QStringList& levels = {}) {
  QStringList parts, mixed;
  for (const QString& level : levels) {
    parts << QStringLiteral("select sum(%1) from %2 x where %3 group by %4, Cur").arg(amount, from, where, level);
    mixed << QStringLiteral("select sum(%1) from %2 x where %3 group by %4 having count(distinct Cur) > 1")
                 .arg(amount, from, where, level);
  }
  parts << QStringLiteral("select sum(%1) from %2 x where %3 group by Cur").arg(amount, from, where);
  mixed << QStringLiteral("select sum(%1) from %2 x where %3 having count(distinct Cur) > 1").arg(amount, from, where);
  return {parts.join(QStringLiteral(" union all ")), mixed.join(QStringLiteral(" union all "))};
}

// The counts of rows `what` of `from` that `where` keeps, for each level given and in all.
QString CountsOf(const QString& from, const QString& what, const QString& where, const QStringList& levels = {}) {
  QStringList parts;
  for (const QString& level : levels)
    parts << QStringLiteral("select count(%1) from %2 x where %3 group by %4").arg(what, from, where, level);
  parts << QStringLiteral("select count(%1) from %2 x where %3").arg(what, from, where);
  return parts.join(QStringLiteral(" union all "));
}

}  // namespace

TEST_F(ReportsOnBothEngines, EachTotalAReportPrintsEqualsItsRecomputation) {
  // The month's work in dollars beside the demo's pounds: a home's donation on a visit, a
  // sponsorship payment, an administration's income, a licence's receipt and a cheque drawn
  // on the dollars the bank holds; and a donor registered in March.
  const char* dollars[] = {
      "insert into tblSuppClientDonator (Person_ID, Person_Code, Person_Name, IsDonator, KfalaValue, RecordDate, DepID) "
      "values (60, '6', 'سامى رشدى', 1, 0, '2026-03-20', 2)",
      "insert into tblTransHeaders (Trans_Code, Person_ID, Trans_Type, Trans_Date, MoneyType, DonType, Doncat, Dest_ID, "
      "IsVisit, BookNo, IsSk, Currency_Type_ID) values ('000106', 1, 0, '2026-03-20', 0, 0, 0, 2, 1, '3', 0, 2)",
      "insert into tblTransDetailsMoney (Trans_Header_ID, Donation_Money, Currency_Type_ID) values ((select "
      "Trans_Head_ID from tblTransHeaders where Trans_Type = 0 and Trans_Code = '000106'), 40, 2)",
      "insert into tblTransHeaders (Trans_Code, Person_ID, Trans_Type, Trans_Date, Dest_ID, Donation_Money, Dep_ID, "
      "IsVisit, BookNo, IsSk, Currency_Type_ID) values ('000107', 51, 20, '2026-04-05', 2, 50, 2, 0, '4', 0, 2)",
      "insert into tblTransKfalaMonthDetails (TransHead_ID, KfalaMonth) values ((select Trans_Head_ID from "
      "tblTransHeaders where Trans_Type = 20 and Trans_Code = '000107'), '2026-04-01')",
      "insert into tblTransHeaders (Trans_Code, Person_ID, Trans_Type, Trans_Date, Dest_ID, Donation_Money, Dep_ID, "
      "IsVisit, BookNo, IsSk, Currency_Type_ID) values ('000002', 52, 20, '2026-04-03', 3, 100, 3, 0, '1', 0, 12)",
      "insert into tblTransKfalaMonthDetails (TransHead_ID, KfalaMonth) values ((select Trans_Head_ID from "
      "tblTransHeaders where Trans_Type = 20 and Trans_Code = '000002'), '2026-04-01')",
      "insert into tblTransHeaders (Trans_Code, Trans_Date, Trans_Type, Person_ID, Dest_ID, MoneyType, DonType, Doncat, "
      "IsVisit) values ('2', '2026-05-06', 1, (select Person_ID from tblSuppClientDonator where Person_Code = '1002'), "
      "1, 0, 0, 0, 0)",
      "insert into tblTransDetailsMoney (Trans_Header_ID, Donation_Money, Currency_Type_ID) values ((select "
      "Trans_Head_ID from tblTransHeaders where Trans_Type = 1 and Trans_Code = '2'), 120, 2)",
      "insert into tblTransHeaders (Trans_Code, Trans_Date, Trans_Type, Person_ID, Dest_ID, MoneyType) values ('2', "
      "'2026-05-29', 4, (select Person_ID from tblSuppClientDonator where Person_Code = '1001'), 1, 0)",
      "insert into tblTransDetailsMoney (Trans_Header_ID, Donation_Money, Currency_Type_ID, Payment_Type_ID, "
      "MoneyGat_License_ID) values ((select Trans_Head_ID from tblTransHeaders where Trans_Type = 4 and Trans_Code = "
      "'2'), 30, 2, 1, (select Lic_ID from tblMoneyLicense where Lic_Code = '15'))",
      "insert into tblTransHeaders (Trans_Code, Trans_Date, Trans_Type, MoneyType, Reciever_Type, Dest_ID) values ('2', "
      "'2026-05-30', 8, 0, 0, 2)",
      "insert into tblTransDetailsMoney (Trans_Header_ID, Donation_Money, Currency_Type_ID, Cheq_No, Earn_Date, Bank_ID, "
      "Bank_Branch_ID, Bank_Account_ID) values ((select Trans_Head_ID from tblTransHeaders where Trans_Type = 8 and "
      "Trans_Code = '2'), 100, 2, '700103', '2026-06-15', 2, 3, 3)",
  };
  for (const char* statement : dollars) Exec(QString::fromUtf8(statement));
  const QString bankMoves = QStringLiteral(
      "(select Acc, Cur, case when Kind = 8 or (Kind = 15 and Exch = 2) then -Amount else Amount end as Amount "
      "from %1 l where Kind in (2, 8, 11, 15) and Acc is not null)").arg(kLines);
  const QString sponsors = QStringLiteral("(select * from %1 r where Kind = 20)").arg(kReceipts);
  // Each sponsor's pledge for each month of 2026 from his first month on.
  const QString due = QStringLiteral(
      "(select s.DepID as Home, s.KfalaValue as Due, 1 as Cur from tblSuppClientDonator s inner join (select 1 as M "
      "union all select 2 union all select 3 union all select 4 union all select 5 union all select 6 union all "
      "select 7 union all select 8 union all select 9 union all select 10 union all select 11 union all select 12) m "
      "on year(s.RecordDate) * 100 + month(s.RecordDate) <= 202600 + m.M where s.IsDonator = 1 and s.KfalaValue > 0)");
  // What each sponsorship receipt paid for each of its months of 2026.
  const QString paidForMonths = QStringLiteral(
      "(select h.Dest_ID as Home, case when coalesce(h.Currency_Type_ID, 1) = 12 then 1 else "
      "coalesce(h.Currency_Type_ID, 1) end as Cur, h.Donation_Money * 1.0 / (select count(*) from "
      "tblTransKfalaMonthDetails n where n.TransHead_ID = h.Trans_Head_ID) as Amount from tblTransKfalaMonthDetails k "
      "inner join tblTransHeaders h on h.Trans_Head_ID = k.TransHead_ID where h.Trans_Type = 20 and "
      "year(k.KfalaMonth) = 2026)");
  const QString months = QStringLiteral(
      "select 1 from tblTransKfalaMonthDetails k inner join tblTransHeaders h on h.Trans_Head_ID = k.TransHead_ID "
      "where h.Trans_Type = 20 and h.Person_ID = s.Person_ID and k.KfalaMonth ");
  const QString owing = QStringLiteral(
      "s.IsDonator = 1 and s.KfalaValue > 0 and s.RecordDate <= '2026-05-01' and exists (%1 > '2025-08-01') and "
      "not exists (%1 = '2026-05-01')").arg(months);
  const QString month = QStringLiteral("Home, year(Taken), month(Taken)");
  const QString calls = QStringLiteral(
      "(select c.Caller_ID, c.Dep_ID, c.Caller_type from tblCaller_Details c "
      "inner join tblDepartment d on d.Dep_ID = c.Dep_ID)");
  const QString stock = QStringLiteral(
      "(select case when Kind = 7 then Home else Dep end as Store, Item, "
      "sum(case when Kind = 7 then Qty else -Qty end) as Qty from %1 i where Kind in (6, 7) "
      "group by case when Kind = 7 then Home else Dep end, Item)").arg(kItems);
  const struct {
    const char* method;  // the report, and after a blank how it is asked for where it is asked twice
    QString filter;
    Figures totals;       // money, each shown as the pages show amounts
    QString counts = {};  // whole numbers
    const char* known = nullptr;  // why the report still differs, where it does
    const char* argument1 = "";
    QStringList prepare = {};  // what its screen writes for the report to read
    void (*run)(ClsReport&) = nullptr;  // how its screen runs it, where not by its name alone
  } table[] = {
      // ---- Receipts and incomes ----
      // The homes' and administrations' incomes: every donation, administration and
      // sponsorship receipt, per home and in all.
      {"ShowEradDarInfo", "", SumsOf(kReceipts, "Amount", "Kind in (0, 1, 20)"),
       CountsOf(kReceipts, "distinct Head", "Kind in (0, 1, 20)")},
      // ... with the donors' phones, with the caller who brought each receipt, with both.
      {"ShowEradDarInfo (phones)", "", SumsOf(kReceipts, "Amount", "Kind in (0, 1, 20)"),
       CountsOf(kReceipts, "distinct Head", "Kind in (0, 1, 20)"), nullptr, "", {},
       [](ClsReport& r) { r.ShowEradDarInfo(1, false); }},
      {"ShowEradDarInfo (callers)", "", SumsOf(kReceipts, "Amount", "Kind in (0, 1, 20)"),
       CountsOf(kReceipts, "distinct Head", "Kind in (0, 1, 20)"), nullptr, "", {},
       [](ClsReport& r) { r.ShowEradDarInfo(0, true); }},
      {"ShowEradDarInfo (callers and phones)", "", SumsOf(kReceipts, "Amount", "Kind in (0, 1, 20)"),
       CountsOf(kReceipts, "distinct Head", "Kind in (0, 1, 20)"), nullptr, "", {},
       [](ClsReport& r) { r.ShowEradDarInfo(1, true); }},
      {"ShowEradEdaraInfo", "", SumsOf(kReceipts, "Amount", "Kind in (0, 1, 20)"),
       CountsOf(kReceipts, "distinct Head", "Kind in (0, 1, 20)")},
      // The visits in detail: every receipt, taken on a visit or by a collector, per home.
      {"ShowVisitingInfoDetails", "", SumsOf(kReceipts, "Amount", "Kind in (0, 1, 20)", {"Home"}),
       CountsOf(kReceipts, "distinct Head", "Kind in (0, 1, 20)")},
      // The visits of the homes: what was taken on visits, per home.
      {"ShowVisitingInfo", " and Dep_ID>0", SumsOf(kReceipts, "Amount", "Kind in (0, 1, 20) and Visit = 1 and Home > 0", {"Home"})},
      // The administration's income safe, other incomes, the money-gathering licences.
      {"ShowIncomeSafeInfo", "", SumsOf(kReceipts, "Amount", "Kind = 1", {"Home"}),
       CountsOf(kReceipts, "distinct Head", "Kind = 1")},
      {"ShowOtherIncomeInfo", "", SumsOf(kReceipts, "Amount", "Kind = 3", {"Home"}),
       CountsOf(kReceipts, "distinct Head", "Kind = 3")},
      {"ShowMoneyGatheringInfo", "",
       SumsOf(QStringLiteral("(select l.*, m.MoneyGat_License_ID as Lic from %1 l inner join tblTransDetailsMoney m on "
                             "m.Trans_Header_ID = l.Head where l.Kind = 4)").arg(kLines), "Amount", "Lic is not null", {"Lic"}),
       CountsOf(kReceipts, "distinct Head", "Kind = 4")},
      {"ShowMoneyLicenseInfo", "",
       SumsOf(QStringLiteral("(select l.*, m.MoneyGat_License_ID as Lic from %1 l inner join tblTransDetailsMoney m on "
                             "m.Trans_Header_ID = l.Head where l.Kind = 4)").arg(kLines), "Amount", "Lic is not null", {"Lic"}),
       CountsOf(kReceipts, "distinct Head", "Kind = 4")},
      // The donations of a year by activity: receipts and amounts per home and in all.
      {"ShowEradatTypeSum", db::activitySumsSql(QString(), QDate(2026, 1, 1), QDate(2026, 12, 31)),
       SumsOf(kLines, "Amount", "Kind in (0, 1)", {"Home, Aim", "Home"}),
       QStringLiteral("select count(*) from %1 l where Kind in (0, 1) group by Home, Aim, Cur union all "
                      "select count(*) from %1 l where Kind in (0, 1) group by Home, Cur union all "
                      "select count(*) from %1 l where Kind in (0, 1) group by Cur").arg(kLines)},
      // The banks' incomes print no total: each line's amount.
      {"ShowEradBankInfo", "", QStringLiteral("select Amount from %1 r where Kind = 2").arg(kReceipts)},
      // The yearly comparison: donations (homes' and administrations'), sponsorships, other
      // incomes (other sources, licences) and their sum, per department and month, per
      // department and in all.
      {"ShowYearlyComparisonInfo", "",
       SumsOf(kReceipts, "Amount", "Kind in (0, 1)", {month, "Home"}) +
           SumsOf(kReceipts, "Amount", "Kind = 20", {month, "Home"}) +
           SumsOf(kReceipts, "Amount", "Kind in (3, 4)", {month, "Home"}) +
           SumsOf(kReceipts, "Amount", "Kind in (0, 1, 3, 4, 20)", {month, "Home"})},
      // ---- Sponsorships ----
      // Each sponsor's payments and months paid, and all of them.
      {"ShowDonatorAccount", "", SumsOf(sponsors, "Amount", "Person is not null", {"Person"}),
       QStringLiteral("select count(*) from tblTransKfalaMonthDetails k inner join tblTransHeaders h on "
                      "h.Trans_Head_ID = k.TransHead_ID where h.Trans_Type = 20 and h.Person_ID is not null group by h.Person_ID")},
      // The year's sponsorships per home; the sponsors counted as persons.
      {"ShowThseelKfalaYearlyRep", "", SumsOf(sponsors, "Amount", "Person is not null", {"Home"}),
       CountsOf(sponsors, "distinct Person", "Person is not null"), nullptr, "2026"},
      // The sponsorships of 2026 per home: every month is due from each sponsor's first
      // month; what was paid for the year's months (each receipt spread over its months) and
      // what was taken in the year, per currency; the remainder is the pledges less what was
      // paid in the pound.
      {"ShowTotalKfalaRep",
       " and CONVERT(VARCHAR(7), dayyear, 111) >='2026/01' and CONVERT(VARCHAR(7), dayyear, 111) <='2026/12'",
       SumsOf(due, "Due", "1 = 1", {"Home"}) + SumsOf(paidForMonths, "Amount", "1 = 1", {"Home"}) +
           SumsOf(sponsors, "Amount", "year(Taken) = 2026", {"Home"}) +
           Figures(QStringLiteral("select d.Due - coalesce((select sum(p.Amount) from %2 p where p.Home = d.Home and "
                                  "p.Cur = 1), 0) from (select Home, sum(Due) as Due from %1 x group by Home) d union all "
                                  "select sum(d.Due) - coalesce((select sum(p.Amount) from %2 p where p.Cur = 1), 0) from "
                                  "%1 d").arg(due, paidForMonths)),
       {}, nullptr, "12"},
      // The sponsors who owe May 2026: registered by then, paid a month within the nine
      // before it and not May itself; their pledges.
      {"ShowDonKafalaReq",
       " SELECT * From QryDonatorData where person_id not in(select person_Id from QryDonMonthKfala   where "
       "MonthYear='05/2026') and convert(smalldatetime,RecordDate)<='2026-05-01' and LastMonthPaied is not null and "
       "convert(smalldatetime,LastMonthPaied)>'2025-08-01' ",
       Figures(QStringLiteral("select sum(s.KfalaValue) from tblSuppClientDonator s where %1").arg(owing)),
       QStringLiteral("select count(*) from tblSuppClientDonator s where %1").arg(owing)},
      // The months collected.
      {"ShowMonthDon", "", {},
       QStringLiteral("select count(*) from tblTransKfalaMonthDetails k inner join tblTransHeaders h on "
                      "h.Trans_Head_ID = k.TransHead_ID where h.Trans_Type = 20 and h.Person_ID is not null")},
      // The sponsors and their pledges; the donors who pledge nothing.
      {"ShowDonatorKfalaData", " and 1=1",
       QStringLiteral("select sum(KfalaValue) from tblSuppClientDonator where IsDonator = 1 and KfalaValue > 0"),
       QStringLiteral("select count(*) from tblSuppClientDonator where IsDonator = 1 and KfalaValue > 0")},
      {"ShowDonatorData", " and 1=1", {},
       QStringLiteral("select count(*) from tblSuppClientDonator where IsDonator = 1 and coalesce(KfalaValue, 0) = 0")},
      // The donors who pledge nothing, registered from the day the screen writes.
      {"ShowDonatorDataAfterDate", " ", {},
       QStringLiteral("select count(*) from tblSuppClientDonator where IsDonator = 1 and coalesce(KfalaValue, 0) = 0 and "
                      "RecordDate >= '2026-03-01'"),
       nullptr, "", {"update tblDateComp set recdate='2026-03-01'"}},
      // ---- Receipt books, bank deposits of the homes and calls ----
      // The links: each one's books' values and deposits' values, a link of two books and one
      // deposit counting each once, and the lines of them all.
      {"ShowLinkBookEda3Rep", "",
       QStringLiteral("select sum(Book_Value) from tblJunkBooksNo group by Dep_ID, Code_NO union all "
                      "select sum(Eda3_Value) from tblJunkEda3No group by Dep_ID, Code_NO"),
       // A link's books and deposits stand side by side: as many lines as its longer side.
       QStringLiteral("select sum(n) from (select max(c) as n from (select Dep_ID, Code_NO, count(*) as c from tblJunkBooksNo "
                      "group by Dep_ID, Code_NO union all select Dep_ID, Code_NO, count(*) from tblJunkEda3No "
                      "group by Dep_ID, Code_NO) x group by Dep_ID, Code_NO) y"),
       nullptr, "",
       {"insert into tblJunkBooksNo (Code_NO, Dep_ID, Book_NO, Book_Value, Junk_Date) values "
        "('2', 2, '3', 1450, '2026-04-25'), ('2', 2, '4', 750, '2026-04-25')",
        "insert into tblJunkEda3No (Code_NO, Dep_ID, Eda3_NO, Eda3_Value, Junk_Date) values "
        "('2', 2, '41', 2000, '2026-04-25')"}},
      // The homes' bank deposits that no link of their year holds, per home and in all, each
      // currency apart.
      {"ShowRepEda3atNotLinked", "",
       SumsOf(kLines, "Amount",
              "Kind = 11 and not exists (select 1 from tblJunkEda3No j inner join tblTransHeaders d on "
              "d.Trans_Head_ID = x.Head where j.Dep_ID = x.Dep and j.Eda3_NO = x.Code and "
              "year(j.Junk_Date) = year(d.Trans_Date))",
              {"Dep"})},
      // The receipts taken on books no link holds, every home's period open.
      {"ShowRepBooksNotLinked", "", {},
       CountsOf(QStringLiteral("(select h.Dest_ID as Home from tblTransHeaders h where h.Trans_Type in (0, 20) and "
                               "h.BookNo is not null and h.BookNo <> '' and not exists (select 1 from tblJunkBooksNo j "
                               "where j.Dep_ID = h.Dest_ID and j.Book_NO = h.BookNo and year(j.Junk_Date) = "
                               "year(h.Trans_Date)))"),
                "*", "1 = 1", {"Home"}),
       nullptr, "", {"delete from tbldateRange", "insert into tbldateRange (dep_id, date_From, date_To) values (0, NULL, NULL)"}},
      // The numbers 95 to 110 that دار الامل recorded no receipt under, the screen's range and
      // home.
      {"ShowRepEsalatNotRecorded",
       " num not in(select transcode from Dresmil_zembrol2010.vwTransDep  where (transcode) between 95 and 110 and "
       "Dep_ID<>0 and Dep_ID=2) AND NUM between 95 and 110 and Dep_ID=2",
       {},
       QStringLiteral("select 16 - count(distinct cast(Trans_Code as integer)) from tblTransHeaders where Trans_Type in "
                      "(0, 20) and Dest_ID = 2 and cast(Trans_Code as integer) between 95 and 110"),
       nullptr, "", {"update tblEsalRange set Esal_From=95, Esal_To=110 where EsalRange_ID=1"}},
      // The calls per home, by the way the caller knew of the society and by product;
      // the calls coming in and going out.
      {"ShowKnowningMethodRep", "", {},
       QStringLiteral("select count(*) from tblCaller_Details c inner join tblDepartment d on d.Dep_ID = c.Dep_ID "
                      "inner join tblKnowledgeWay k on k.Knowledge_ID = c.KnownMethod_ID group by c.Dep_ID union all "
                      "select count(*) from tblCaller_Details c inner join tblDepartment d on d.Dep_ID = c.Dep_ID "
                      "inner join tblKnowledgeWay k on k.Knowledge_ID = c.KnownMethod_ID")},
      {"ShowProductsRep", "", {},
       QStringLiteral("select count(*) from tblCaller_Details c inner join tblDepartment d on d.Dep_ID = c.Dep_ID "
                      "inner join tblProducts p on p.Product_ID = c.product_ID group by c.Dep_ID union all "
                      "select count(*) from tblCaller_Details c inner join tblDepartment d on d.Dep_ID = c.Dep_ID "
                      "inner join tblProducts p on p.Product_ID = c.product_ID")},
      {"ShowEtsalatComming", "", {}, CountsOf(calls, "*", "Caller_type = 0", {"Dep_ID"})},
      {"ShowEtsalatSending", "", {}, CountsOf(calls, "*", "Caller_type = 1", {"Dep_ID"})},
      // ---- Banks and cheques ----
      // Each account's balance in each currency: deposits and bank incomes in, cheques out,
      // a conversion's foreign line out and its pounds in.
      {"ShowBankAccountInfo", "", QStringLiteral("select sum(Amount) from %1 b group by Acc, Cur").arg(bankMoves)},
      // The deposit slips print no total: each one's amount.
      {"ShowBankDepositsInfo", "", QStringLiteral("select Amount from %1 l where Kind = 11").arg(kLines)},
      // The cheques paid out, per voucher and in all.
      {"ShowBankOutcomeInfo", "", SumsOf(kLines, "Amount", "Kind = 8", {"Head"})},
      {"ShowCheqInfo", "", SumsOf(kLines, "Amount", "Kind = 8", {"Head"})},
      {"ShowCheqInfoDetails", "", QStringLiteral("select Amount from %1 l where Kind = 8").arg(kLines)},
      // The conversions: each foreign amount and the pounds they gave, in all.
      {"ShowExchangeMoneyInfo", "",
       Figures(QStringLiteral("select Amount from %1 l where Kind = 15 and Exch = 2").arg(kLines)) +
           SumsOf(kLines, "Amount", "Kind = 15 and Exch = 1")},
      // ---- Time deposits ----
      // The amounts and the returns of those held: one broken in its last period is listed and
      // is no part of them.
      {"ShowDepositsInfo", "",
       QStringLiteral("select sum(Deposit_Value) from tblDeposits d where %1 union all "
                      "select sum(Deposit_Returns) from tblDeposits d where %1")
           .arg(QStringLiteral("coalesce((select t.Deposit_Status from tblDepositsTime t where t.Deposit_ID = "
                               "d.Deposit_ID and not exists (select 1 from tblDepositsTime u where u.Deposit_ID = "
                               "d.Deposit_ID and u.DepositTime_ID > t.DepositTime_ID)), 0) <> 1"))},
      // ---- Custody ----
      // The permanent advances (the opening entries on the departments' custody accounts) and
      // what the custodies hold now: the advances less what the administration spent (money
      // moved between custodies stays in them).
      {"ShowPermenantLoanInfo", "",
       QStringLiteral("select sum(Amount) from %1 l inner join tblAccounts a on a.Acc_ID = l.AccID where l.Kind = 16 "
                      "and l.Side = 1 and a.Parent_ID = '010204' group by l.Cur union all "
                      "select sum(case when l.Kind = 16 then Amount else -Amount end) from %1 l left join tblAccounts a on "
                      "a.Acc_ID = l.AccID where (l.Kind = 16 and l.Side = 1 and a.Parent_ID = '010204') or l.Kind = 9 "
                      "group by l.Cur").arg(kLines),
       QStringLiteral("select count(*) from tblDepartment")},
      // Cash moved between custodies.
      {"ShowMoneyTransferInfo", "", SumsOf(kLines, "Amount", "Kind = 14"), CountsOf(kLines, "*", "Kind = 14")},
      // The administrations' spending permissions and the homes' committees' spending, per
      // department and in all.
      {"ShowSafeSpendDepInfo", "", SumsOf(kLines, "Amount", "Kind = 9", {"Dep"}), CountsOf(kLines, "*", "Kind = 9")},
      {"ShowSafeSpendHomeInfo", "", SumsOf(kLines, "Amount", "Kind = 10", {"Dep"}), CountsOf(kLines, "*", "Kind = 10")},
      // The settlement: each home's cheques, its committee's spending and what it still holds.
      {"ShowTswiaOhdaInfo", "",
       QStringLiteral("select sum(Check_Value) from tblDep_Debits group by Dep_ID union all "
                      "select sum(Amount) from %1 l where Kind = 10 group by Dep union all "
                      "select c.Checks - coalesce((select sum(Amount) from %1 l where l.Kind = 10 and l.Dep = c.Dep_ID), 0) "
                      "from (select Dep_ID, sum(Check_Value) as Checks from tblDep_Debits group by Dep_ID) c").arg(kLines)},
      // ---- In-kind donations and stores ----
      // The receipts' lines valued at quantity by unit price, per receipt and in all.
      {"ShowRecievedItemsInfo", "", SumsOf(kItems, "Qty * Price", "Kind = 5", {"Head"}), CountsOf(kItems, "*", "Kind = 5")},
      // The additions to the stores, each line holding its value.
      {"ShowAddedItemsInfo", "", SumsOf(kItems, "Price", "Kind = 7"), CountsOf(kItems, "*", "Kind = 7")},
      // What left the stores.
      {"ShowSpendPermissionInfo", "", SumsOf(kItems, "Price", "Kind = 6"), CountsOf(kItems, "*", "Kind = 6")},
      // The receipts no addition took into a store.
      {"ShowItemsNotAddedInfo", "",
       SumsOf(kItems, "Qty * Price",
              "Kind = 5 and not exists (select 1 from tblTransHeaders a where a.Trans_Type = 7 and "
              "a.Trans_Head_ID_Child = x.Head)"),
       CountsOf(kItems, "*",
                "Kind = 5 and not exists (select 1 from tblTransHeaders a where a.Trans_Type = 7 and "
                "a.Trans_Head_ID_Child = x.Head)")},
      // What each store holds of each item (in less out), and how many such lines.
      {"ShowItemsInStoreInfo", "", {},
       QStringLiteral("select Qty from %1 s where Qty <> 0 union all select count(*) from %1 s where Qty <> 0").arg(stock)},
      // The supply orders, per order and in all.
      {"ShowTwreedOrderInfo", "", SumsOf(kItems, "Price", "Kind = 12", {"Head"}), CountsOf(kItems, "*", "Kind = 12")},
      // The deposits of a half year as its screen asks for them: those standing in it (begun
      // by its end, their last period, or its break, not ended before its start), not one
      // broken before it.
      {"ShowDepositsInfo (July to December 2026)",
       " (End_Date IS NULL OR End_Date >= CONVERT(DATETIME,'2026-07-01')) AND  Trans_Date <= CONVERT(DATETIME,'2026-12-31')",
       QStringLiteral("select sum(Deposit_Value) from tblDeposits d where %1 union all "
                      "select sum(Deposit_Returns) from tblDeposits d where %1")
           .arg(QStringLiteral("(select min(Deposit_Start_Date) from tblDepositsTime t where t.Deposit_ID = "
                               "d.Deposit_ID) <= '2026-12-31' and (select t.Deposit_End_Date from tblDepositsTime t "
                               "where t.Deposit_ID = d.Deposit_ID and not exists (select 1 from tblDepositsTime u "
                               "where u.Deposit_ID = d.Deposit_ID and u.DepositTime_ID > t.DepositTime_ID)) >= '2026-07-01'")),
       {}},
      // ---- The ledger ----
      // The journal: its debits and its credits, over every entry.
      {"ShowDailyJournal", "", SumsOf(kJournal, "Debit", "1 = 1") +
                                   SumsOf(kJournal, "Credit", "1 = 1")},
      // The journals of one kind, unfiltered, hold every entry too; the day's money, per entry.
      {"ShowDailyJournalEradat", "", SumsOf(kJournal, "Debit", "1 = 1", {"Head"}) +
                                         SumsOf(kJournal, "Credit", "1 = 1", {"Head"})},
      {"ShowDailyJournalMsrofat", "", SumsOf(kJournal, "Debit", "1 = 1", {"Head"}) +
                                          SumsOf(kJournal, "Credit", "1 = 1", {"Head"})},
      {"ShowDailyJournalBank", "", SumsOf(kJournal, "Debit", "1 = 1", {"Head"}) +
                                       SumsOf(kJournal, "Credit", "1 = 1", {"Head"})},
      {"ShowDailyMoneyInfo", "", SumsOf(kJournal, "Debit", "1 = 1", {"Head"}) +
                                     SumsOf(kJournal, "Credit", "1 = 1", {"Head"})},
      // Each account's debits and credits, and its balance.
      {"ShowOstazAccount", "", SumsOf(kJournal, "Debit", "1 = 1", {"AccID"}) +
                                   SumsOf(kJournal, "Credit", "1 = 1", {"AccID"})},
      {"ShowAccountCenter", "", SumsOf(kJournal, "Debit", "1 = 1", {"AccID"}) +
                                    SumsOf(kJournal, "Credit", "1 = 1", {"AccID"}) +
                                    SumsOf(kJournal, "Debit - Credit", "1 = 1", {"AccID"})},
      // The trial balance: the debits, the credits, the debit balances and the credit balances.
      {"ShowRevisionBalanceInfo", "",
       SumsOf(kJournal, "Debit", "1 = 1") + SumsOf(kJournal, "Credit", "1 = 1") +
           Figures(QStringLiteral("select sum(case when b > 0 then b else 0 end) from (select sum(Debit - Credit) as b "
                          "from %1 j group by AccID, Cur) s union all select sum(case when b < 0 then -b else 0 end) from "
                          "(select sum(Debit - Credit) as b from %1 j group by AccID, Cur) s").arg(kJournal))},
      // The balance sheet: each account's balance and their sum.
      {"ShowBalanceInfo", "", SumsOf(kJournal, "Debit - Credit", "1 = 1", {"AccID"})},
      // The entries whose debits and credits differ (one kept from before the journal's
      // screen checked them), each with its debits, its credits and their difference.
      {"ShowRepUnBalance", "",
       QStringLiteral("select sum(Debit) from %1 j group by Head having sum(Debit) <> sum(Credit) union all "
                      "select sum(Credit) from %1 j group by Head having sum(Debit) <> sum(Credit) union all "
                      "select sum(Debit) - sum(Credit) from %1 j group by Head having sum(Debit) <> sum(Credit)")
           .arg(kJournal),
       {}, nullptr, "",
       {"insert into tblTransHeaders (Trans_Code, DailyCode, Trans_Date, Trans_Type, MoneyType) values "
        "('2', '2', '2026-06-30', 13, 0)",
        "insert into tblTransDetailsMoney (Trans_Header_ID, Acc_ID, Acc_Type, Donation_Money, Currency_Type_ID) select "
        "(select max(Trans_Head_ID) from tblTransHeaders where Trans_Type = 13), a.Acc_ID, v.side, v.amount, 1 from "
        "(select '220601' as code, 1 as side, 500 as amount union all select '220602', 0, 450) v inner join "
        "tblAccounts a on a.Acc_Code = v.code"}},
      // ---- Master data ----
      {"ShowAccRep", "", {}, QStringLiteral("select count(*) from tblAccounts")},
      {"ShowDepartmentInfo", "", {}, QStringLiteral("select count(*) from tblDepartment")},
      {"ShowDepEmployee", "", {},
       QStringLiteral("select count(*) from tblEmployees group by Dep_ID")},
      {"ShowDonatDetailsInfo", "", {}, QStringLiteral("select count(*) from tblSuppClientDonator where IsDonator = 1")},
      {"ShowSuppInfo", "", {}, QStringLiteral("select count(*) from tblSuppClientDonator where IsSupp = 1")},
      {"ShowClientInfo", "", {}, QStringLiteral("select count(*) from tblSuppClientDonator where IsClient = 1")},
      {"ShowBenefciaryInfo", "", {}, QStringLiteral("select count(*) from tblSuppClientDonator where IsBeneficary = 1")},
  };
  for (const auto& row : table) {
    SCOPED_TRACE(row.method);
    TakeSteps();
    for (const QString& statement : row.prepare) Exec(statement);
    ClsReport report;
    report.SQLWhere = row.filter;
    const QString method = QString::fromUtf8(row.method).section(u' ', 0, 0);
    if (row.run) row.run(report);
    else report.Show(method.toUtf8().constData(), QString::fromUtf8(row.argument1), QStringLiteral("عن عام 2026"));
    if (row.known && ReportWindows() == 0) {
      std::cout << "[ known difference ] " << row.method << ": " << row.known << " (no rows)\n";
      continue;
    }
    ASSERT_EQ(ReportWindows(), 1) << "the demo rows give the report rows";
    const QStringList texts = ShownTexts();
    QStringList missing;
    int count = 0;
    QStringList expected;
    const auto expect = [&](const QString& statement, bool money) {
      if (statement.isEmpty()) return;
      ado::Recordset figures;
      ASSERT_NO_THROW(figures.Open(statement, core::Conn)) << statement.toStdString();
      for (; !figures.Eof(); figures.MoveNext(), ++count) {
        const QString value = figures.Fields(0).Value().toString();
        QString shown;
        if (money) {
          const auto amount = vb::Currency::parse(value);
          ASSERT_TRUE(amount.has_value()) << value.toStdString();
          shown = core::GroupedAmount(*amount, 2);
        } else {
          shown = QString::number(value.toLongLong());
        }
        expected << shown;
        if (!texts.contains(shown)) missing << shown;
      }
    };
    expect(row.totals.sql, true);
    expect(row.counts, false);
    EXPECT_GT(count, 0);
    // A sum over two currencies is no figure of the report (unless it is one by chance).
    if (!row.totals.mixed.isEmpty()) {
      ado::Recordset sums;
      ASSERT_NO_THROW(sums.Open(row.totals.mixed, core::Conn)) << row.totals.mixed.toStdString();
      for (; !sums.Eof(); sums.MoveNext()) {
        const auto amount = vb::Currency::parse(sums.Fields(0).Value().toString());
        if (!amount) continue;
        const QString shown = core::GroupedAmount(*amount, 2);
        if (texts.contains(shown) && !expected.contains(shown)) missing << QStringLiteral("(two currencies added: %1)").arg(shown);
      }
    }
    if (row.known) {
      std::cout << "[ known difference ] " << row.method << ": " << row.known
                << (missing.isEmpty() ? " (now agrees: the mark can go)" : "") << "\n";
    } else {
      EXPECT_TRUE(missing.isEmpty()) << "not shown: " << missing.join(u' ').toStdString() << "\nin "
                                     << texts.join(u'|').toStdString();
    }
    forms::Form::UnloadAll();
  }
}

// The auditor's table for what a period makes of the documents: a trial balance and account
// balances across 1 July (the next fiscal year's opening entry in the old closing's place), an
// opening entry dated mid-year (in no figure before its date, a line of the period holding it),
// a custody settlement of a past month (what the home held at its end) and the months of a
// receipt paying several (each month's share). Each figure is recomputed from the documents and
// each figure of the old reading must be gone. On the server the reports are asked for as
// user 1's own role.
TEST_F(ReportsOnBothEngines, EachPeriodsTotalsEqualTheirRecomputation) {
  if (fenvaro::testing::OnServer()) {
    ASSERT_TRUE(fenvaro::testing::ReopenAsUsersRole(1));
  }
  // The next fiscal year's opening entry of the bank, and one entered late in the year.
  for (const auto& [day, amount] : {std::pair{"2026-07-01", "12345.5"}, std::pair{"2026-03-15", "700"}}) {
    Exec(QStringLiteral("insert into tblTransHeaders (Trans_Code, DailyCode, Trans_Date, Trans_Type, MoneyType) "
                        "values ('2', '2', '%1', 16, 2)").arg(QString::fromUtf8(day)));
    Exec(QStringLiteral("insert into tblTransDetailsMoney (Trans_Header_ID, Acc_ID, Acc_Type, Donation_Money, "
                        "Currency_Type_ID) select (select max(Trans_Head_ID) from tblTransHeaders where Trans_Type = 16), "
                        "a.Acc_ID, case when a.Acc_Code = '13010101' then 1 else 0 end, %1, 1 from tblAccounts a "
                        "where a.Acc_Code in ('13010101', '0201')").arg(QString::fromUtf8(amount)));
  }
  // One account's figures for a period, recomputed from the journal's lines: the opening from
  // the fiscal year's start (its opening entries to From's day, its other lines to the day
  // before), the period's debits and credits, the closing (every line of the year to To).
  const QString ledger = QStringLiteral(
      "(select a.Acc_Code as Code, h.MoneyType as Kind, h.Trans_Date as Day, case when m.Acc_Type = 1 then "
      "m.Donation_Money else 0 end as Debit, case when m.Acc_Type = 0 then m.Donation_Money else 0 end as Credit "
      "from tblTransHeaders h inner join tblTransDetailsMoney m on m.Trans_Header_ID = h.Trans_Head_ID inner join "
      "tblAccounts a on a.Acc_ID = m.Acc_ID where h.Trans_Type in (13, 16))");
  const auto account = [&](const char* code, const char* yearStart, const char* from, const char* afterFrom,
                           const char* afterTo, bool statement = false) {
    const QString mine = QStringLiteral("Code = '%1' and Day >= '%2'").arg(QLatin1String(code), QLatin1String(yearStart));
    const QString opening = QStringLiteral("((Kind = 2 and Day < '%1') or (Kind in (0, 1) and Day < '%2'))")
                                .arg(QLatin1String(afterFrom), QLatin1String(from));
    const QString period = QStringLiteral("Day < '%1' and not %2").arg(QLatin1String(afterTo), opening);
    // Each balance on its side, as the trial balance prints it; the statement closes on debit
    // less credit.
    const QString closing = QStringLiteral("coalesce(sum(Debit - Credit), 0)");
    return QStringLiteral("select abs(coalesce(sum(Debit - Credit), 0)) from %1 l where %2 and %3 union all "
                          "select coalesce(sum(Debit), 0) from %1 l where %2 and %4 union all "
                          "select coalesce(sum(Credit), 0) from %1 l where %2 and %4 union all "
                          "select %6 from %1 l where %2 and Day < '%5'")
        .arg(ledger, mine, opening, period, QLatin1String(afterTo),
             statement ? closing : QStringLiteral("abs(%1)").arg(closing));
  };
  // The same for a period across the next year's start (its first day and the day after): that
  // day's opening entries take the old year's closing's place, their difference movement on its
  // side, and the closing counts from that year.
  const auto acrossTheYear = [&](const char* code, const char* yearStart, const char* from, const char* afterFrom,
                                 const char* afterTo, const char* nextYear, const char* afterNextYear) {
    const QString mine = QStringLiteral("Code = '%1' and Day >= '%2'").arg(QLatin1String(code), QLatin1String(yearStart));
    const QString opening = QStringLiteral("((Kind = 2 and Day < '%1') or (Kind in (0, 1) and Day < '%2'))")
                                .arg(QLatin1String(afterFrom), QLatin1String(from));
    const QString firstDay = QStringLiteral("(Kind = 2 and Day >= '%1' and Day < '%2')")
                                 .arg(QLatin1String(nextYear), QLatin1String(afterNextYear));
    const QString period = QStringLiteral("Day < '%1' and not %2 and not %3").arg(QLatin1String(afterTo), opening, firstDay);
    const QString carried = QStringLiteral("(select coalesce(sum(case when %2 then Debit - Credit when Day < '%3' then "
                                           "Credit - Debit else 0 end), 0) from %1 l where %4)")
                                .arg(ledger, firstDay, QLatin1String(nextYear), mine);
    return QStringLiteral("select abs(coalesce(sum(Debit - Credit), 0)) from %1 l where %2 and %3 union all "
                          "select coalesce(sum(Debit), 0) + case when %5 > 0 then %5 else 0 end from %1 l where %2 and %4 union all "
                          "select coalesce(sum(Credit), 0) - case when %5 < 0 then %5 else 0 end from %1 l where %2 and %4 union all "
                          "select abs(coalesce(sum(Debit - Credit), 0)) from %1 l where Code = '%6' and Day >= '%7' and Day < '%8'")
        .arg(ledger, mine, opening, period, carried, QLatin1String(code), QLatin1String(nextYear), QLatin1String(afterTo));
  };
  // The same account's figures as the old reading gave them, which must be gone.
  const auto oldReading = [&](const char* code, const char* yearStart, const char* nextYear, const char* from,
                              const char* afterTo) {
    const QString mine = QStringLiteral("Code = '%1' and Day >= '%2'").arg(QLatin1String(code), QLatin1String(yearStart));
    return QStringLiteral("select abs(sum(Debit - Credit)) from %1 l where %2 and ((Kind = 2 and Day < '%3') or "
                          "(Kind in (0, 1) and Day < '%4')) union all "
                          "select abs(sum(Debit - Credit)) from %1 l where %2 and ((Kind = 2 and Day < '%3') or "
                          "(Kind in (0, 1) and Day < '%5'))")
        .arg(ledger, mine, QLatin1String(nextYear), QLatin1String(from), QLatin1String(afterTo));
  };
  const QString heldAtEndOfMay = QStringLiteral(
      "select (select sum(Check_Value) from tblDep_Debits where Dep_ID = 2 and Check_Date < '2026-06-01') - "
      "coalesce((select sum(m.Donation_Money) from tblTransHeaders h inner join tblTransDetailsMoney m on "
      "m.Trans_Header_ID = h.Trans_Head_ID where h.Trans_Type = 10 and h.Dep_ID = 2 and h.Trans_Date < '2026-06-01'), 0)");
  const QString heldToday = QStringLiteral(
      "select (select sum(Check_Value) from tblDep_Debits where Dep_ID = 2) - coalesce((select sum(m.Donation_Money) "
      "from tblTransHeaders h inner join tblTransDetailsMoney m on m.Trans_Header_ID = h.Trans_Head_ID where "
      "h.Trans_Type = 10 and h.Dep_ID = 2), 0)");
  const QString receipt = QStringLiteral(
      "from tblTransKfalaMonthDetails k inner join tblTransHeaders h on h.Trans_Head_ID = k.TransHead_ID where "
      "h.Trans_Type = 20 and h.Trans_Code = '000103'");
  const struct {
    const char* what;
    QStringList prepare;
    void (*run)(ClsReport&);
    QString figures;  // must be shown
    QString gone;     // must not be
  } table[] = {
      {"trial balance across 1 July",
       {"exec ColectBalanceReviewData '2025-07-01','2026-06-01','2026-12-31'"},
       [](ClsReport& r) { r.SQLWhere = QStringLiteral(" and AccCode = '13010101'"); r.Show("ShowAccountReview"); },
       acrossTheYear("13010101", "2025-07-01", "2026-06-01", "2026-06-02", "2027-01-01", "2026-07-01", "2026-07-02"),
       oldReading("13010101", "2025-07-01", "2026-07-01", "2026-06-01", "2027-01-01")},
      {"account balances across 1 July",
       {"exec ColectBalanceReviewData '2025-07-01','2026-06-01','2026-12-31'"},
       [](ClsReport& r) { r.SQLWhere = QStringLiteral(" and AccCode = '13010101'"); r.Show("ShowAccountRaseid"); },
       acrossTheYear("13010101", "2025-07-01", "2026-06-01", "2026-06-02", "2027-01-01", "2026-07-01", "2026-07-02"),
       oldReading("13010101", "2025-07-01", "2026-07-01", "2026-06-01", "2027-01-01")},
      {"trial balance before the opening entry dated mid-year",
       {"exec ColectBalanceReviewData '2025-07-01','2026-01-01','2026-03-10'"},
       [](ClsReport& r) { r.SQLWhere = QStringLiteral(" and AccCode = '13010101'"); r.Show("ShowAccountReview"); },
       account("13010101", "2025-07-01", "2026-01-01", "2026-01-02", "2026-03-11"),
       oldReading("13010101", "2025-07-01", "2026-07-01", "2026-01-01", "2026-03-11")},
      {"statement of the month holding the opening entry dated mid-year",
       {},
       [](ClsReport& r) {
         // As its screen asks: the lines gathered, the opening answered.
         ado::Recordset opening = core::Conn.Execute(
             QStringLiteral("exec ColectAccountStatement '13010101','2026-03-01','2026-03-31'"));
         const auto text = [&](int i) {
           return core::GroupedAmount(opening.Fields(i).Value().toCurrency(), 2);
         };
         r.ShowOstazAccount(text(0), text(1));
       },
       account("13010101", "2025-07-01", "2026-03-01", "2026-03-02", "2026-04-01", true),
       oldReading("13010101", "2025-07-01", "2026-07-01", "2026-03-01", "2026-04-01")},
      {"custody settlement of May 2026",
       {},
       [](ClsReport& r) {
         r.SQLWhere = QStringLiteral(" and Dep_ID =2 and convert(varchar,Moved,111) <='2026/05/31'");
         r.SQLSubWhere = QStringLiteral(" and Dep_ID =2");
         r.SubWhere = r.SQLSubWhere;
         r.ShowTswiaOhdaInfo();
       },
       heldAtEndOfMay, heldToday},
      {"sponsorship months of a receipt paying two",
       {},
       [](ClsReport& r) { r.SQLWhere = QStringLiteral(" and Trans_Code = '000103'"); r.Show("ShowMonthDon"); },
       QStringLiteral("select h.Donation_Money * 1.0 / (select count(*) from tblTransKfalaMonthDetails n where "
                      "n.TransHead_ID = h.Trans_Head_ID) ") + receipt,
       QStringLiteral("select h.Donation_Money ") + receipt},
  };
  const auto amounts = [](const QString& statement) {
    QStringList shown;
    if (statement.isEmpty()) return shown;
    ado::Recordset rs;
    rs.Open(statement, core::Conn);
    for (; !rs.Eof(); rs.MoveNext()) {
      const auto amount = vb::Currency::parse(rs.Fields(0).Value().toString());
      if (amount) shown << core::GroupedAmount(*amount, 2);
    }
    return shown;
  };
  for (const auto& row : table) {
    SCOPED_TRACE(row.what);
    TakeSteps();
    for (const QString& statement : row.prepare) Exec(statement);
    ClsReport report;
    row.run(report);
    ASSERT_EQ(ReportWindows(), 1) << answer_->Texts().join(u'|').toStdString();
    const QStringList texts = ShownTexts();
    const QStringList expected = amounts(row.figures);
    EXPECT_FALSE(expected.isEmpty());
    for (const QString& figure : expected)
      EXPECT_TRUE(texts.contains(figure)) << figure.toStdString() << " in " << texts.join(u'|').toStdString();
    for (const QString& figure : amounts(row.gone)) {
      if (!expected.contains(figure)) {
        EXPECT_FALSE(texts.contains(figure)) << figure.toStdString() << " in " << texts.join(u'|').toStdString();
      }
    }
    forms::Form::UnloadAll();
  }
}

// What the pages say: the administrations' incomes are titled as theirs (their layout is the
// homes'), the departments' spending names its expense type, the visits in detail say which
// receipts were taken on a visit, and the sponsorship months show what each receipt took in
// for them and in which currency rather than the sponsor's pledge.
TEST_F(ReportsOnBothEngines, ThePagesNameWhatTheyShow) {
  const QString receipt = Scalar(QStringLiteral(
      "select min(h.Trans_Head_ID) from tblTransHeaders h inner join tblTransKfalaMonthDetails k on "
      "k.TransHead_ID = h.Trans_Head_ID where h.Trans_Type = 20 and h.Person_ID is not null"));
  ASSERT_FALSE(receipt.isEmpty()) << "the demo holds a sponsorship receipt";
  // Each month shows its share of what the receipt took in.
  const auto amount = vb::Currency::parse(Scalar(
      QStringLiteral("select Donation_Money * 1.0 / (select count(*) from tblTransKfalaMonthDetails k where "
                     "k.TransHead_ID = h.Trans_Head_ID) from tblTransHeaders h where Trans_Head_ID = ") + receipt));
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

