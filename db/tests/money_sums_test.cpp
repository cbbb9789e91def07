// The running money and stock sums that the balances are read from: after a random history of
// saves, edits and deletes made by eight copies at once, every balance view, the yearly
// comparison's month sums and the spending permissions' totals give what summing every
// document gives (the views' bodies as they read the documents themselves are kept here as
// the reference), and the trial balance of any period, cut at any day, gives what its lines
// give. The copies' history and the periods are tried on both engines.

#include <ado/ado.h>
#include <ado/pgtest.h>
#include <db/database.h>

#include "prepared_file.h"

#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>

#include "RunCopies.h"

namespace {

// The month and day a fiscal year starts on, and the fiscal year of a journal entry's date.
#define FISCAL_START "(SELECT COALESCE(SUBSTR(CAST(MIN(YearStart) AS VARCHAR(10)), 6, 5), '01-01') FROM TblYearAccount)"
#define FISCAL_YEAR                                                                                      \
    "(CAST(SUBSTR(CAST(h.Trans_Date AS VARCHAR(10)), 1, 4) AS INTEGER) - CASE WHEN SUBSTR(CAST(h.Trans_Date " \
    "AS VARCHAR(10)), 6, 5) < " FISCAL_START " THEN 1 ELSE 0 END)"

// The fiscal year of a custody account's latest opening entry (account `a`): its advance counts
// from that year's start, the opening carrying every year before it; none when it has none.
#define OPENED_YEAR                                                                                               \
    "(SELECT MAX(CAST(SUBSTR(CAST(o.Trans_Date AS VARCHAR(10)), 1, 4) AS INTEGER) - CASE WHEN "                   \
    "SUBSTR(CAST(o.Trans_Date AS VARCHAR(10)), 6, 5) < " FISCAL_START " THEN 1 ELSE 0 END) "                      \
    "FROM tblTransDetailsMoney ol INNER JOIN tblTransHeaders o ON o.Trans_Head_ID = ol.Trans_Header_ID "          \
    "WHERE ol.Acc_ID = a.Acc_ID AND o.Trans_Type = 16 AND COALESCE(ol.Currency_Type_ID, 0) IN (0, 1, 12))"
// A custody account's journal line counted in its advance: the pound (the cash-donation pound
// too), from the fiscal year of its latest opening entry on.
#define ADVANCE_LINE                                                                                              \
    "h.Trans_Type IN (13, 16) AND COALESCE(m.Currency_Type_ID, 0) IN (0, 1, 12) AND (" OPENED_YEAR " IS NULL OR " \
    FISCAL_YEAR " >= " OPENED_YEAR ")"

// Each balance view as it was written over the documents themselves.
struct Reference {
    const char* view;
    const char* order;
    const char* documents;
};

const Reference kReferences[] = {
    {"VWFinalBankBalance", "Bank_Account_ID, Currency_Type_ID",
     "SELECT r.Bank_ID AS Bank_ID, a.BankBranch_ID AS Bank_Branch_ID, a.BankBranchAccNoID AS Bank_Account_ID, "
     "v.Currency_Type_ID AS Currency_Type_ID, SUM(v.Amount) AS Total_Balance FROM VWBankMovements v "
     "INNER JOIN tblBankAccountNo a ON a.BankBranchAccNoID = v.Bank_Account_ID "
     "INNER JOIN tblBankBranch r ON r.BankBranch_ID = a.BankBranch_ID "
     "GROUP BY r.Bank_ID, a.BankBranch_ID, a.BankBranchAccNoID, v.Currency_Type_ID"},
    {"VWLoanPermanent", "ReciverAcc_ID",
     "SELECT a.Acc_Code AS ReciverAcc_ID, (SELECT SUM(CASE m.Acc_Type WHEN 1 THEN m.Donation_Money WHEN 0 THEN -m.Donation_Money END) "
     "FROM tblTransDetailsMoney m INNER JOIN tblTransHeaders h ON h.Trans_Head_ID = m.Trans_Header_ID "
     "WHERE m.Acc_ID = a.Acc_ID AND " ADVANCE_LINE ") AS Donation_Money "
     "FROM tblAccounts a WHERE a.Parent_ID = '010204'"},
    {"VWDepTotalMoney", "Dest_ID",
     "SELECT d.Dep_ID AS Dest_ID, a.Acc_Code AS Account_Code, COALESCE((SELECT SUM(x.Amount) FROM ("
     "SELECT CASE m.Acc_Type WHEN 1 THEN m.Donation_Money WHEN 0 THEN -m.Donation_Money END AS Amount "
     "FROM tblTransDetailsMoney m INNER JOIN tblTransHeaders h ON h.Trans_Head_ID = m.Trans_Header_ID "
     "WHERE m.Acc_ID = a.Acc_ID AND " ADVANCE_LINE " "
     "UNION ALL SELECT -m.Donation_Money FROM tblTransHeaders h INNER JOIN tblTransDetailsMoney m ON m.Trans_Header_ID = h.Trans_Head_ID "
     "WHERE h.Dep_ID = d.Dep_ID AND h.Trans_Type = 9 "
     "UNION ALL SELECT -m.Donation_Money FROM tblTransHeaders h INNER JOIN tblTransDetailsMoney m ON m.Trans_Header_ID = h.Trans_Head_ID "
     "WHERE h.Dep_ID = d.Dep_ID AND h.Trans_Type = 14 "
     "UNION ALL SELECT m.Donation_Money FROM tblTransHeaders h INNER JOIN tblTransDetailsMoney m ON m.Trans_Header_ID = h.Trans_Head_ID "
     "WHERE h.Dest_ID = d.Dep_ID AND h.Trans_Type = 14) x), 0) AS CurrentValue "
     "FROM tblAccounts a INNER JOIN tblDepartment d ON a.RltedTblID = 'tblDepartment/' || d.Dep_ID WHERE a.Parent_ID = '010204'"},
    {"VWDepDonationBalance", "Acc_Code, Currency_Type_ID",
     "SELECT a.Acc_Code AS Acc_Code, cur.Cur_ID AS Currency_Type_ID, "
     "(SELECT SUM(CASE m.Acc_Type WHEN 1 THEN m.Donation_Money WHEN 0 THEN -m.Donation_Money END) "
     "FROM tblTransDetailsMoney m INNER JOIN tblTransHeaders h ON h.Trans_Head_ID = m.Trans_Header_ID "
     "WHERE m.Acc_ID = a.Acc_ID AND m.Currency_Type_ID = cur.Cur_ID AND h.Trans_Type IN (13, 16)) AS total "
     "FROM tblAccounts a CROSS JOIN tblCurrencies cur WHERE EXISTS (SELECT 1 FROM tblTransDetailsMoney m "
     "INNER JOIN tblTransHeaders h ON h.Trans_Head_ID = m.Trans_Header_ID "
     "WHERE m.Acc_ID = a.Acc_ID AND m.Currency_Type_ID = cur.Cur_ID AND h.Trans_Type IN (13, 16))"},
    {"vwGetLgnaDataYearSum", "Dep_ID, yearDate, place_id",
     "SELECT k.Dep_ID AS Dep_ID, k.yearDate AS yearDate, k.place_id AS place_id, (SELECT SUM(x.Amount) FROM ("
     "SELECT c.Check_Value AS Amount FROM tblDep_Debits c WHERE c.Dep_ID = k.Dep_ID "
     "AND SUBSTR(CAST(c.Check_Date AS VARCHAR(10)), 1, 4) = k.yearDate AND COALESCE(c.Place_ID, 0) = k.place_id "
     "UNION ALL SELECT -m.Donation_Money FROM tblTransHeaders h INNER JOIN tblTransDetailsMoney m ON m.Trans_Header_ID = h.Trans_Head_ID "
     "WHERE h.Dep_ID = k.Dep_ID AND h.Trans_Type = 10 AND SUBSTR(CAST(h.Trans_Date AS VARCHAR(10)), 1, 4) = k.yearDate "
     "AND COALESCE(h.Place_ID, 0) = k.place_id) x) AS curr_Money "
     "FROM (SELECT c.Dep_ID AS Dep_ID, SUBSTR(CAST(c.Check_Date AS VARCHAR(10)), 1, 4) AS yearDate, COALESCE(c.Place_ID, 0) AS place_id "
     "FROM tblDep_Debits c GROUP BY c.Dep_ID, SUBSTR(CAST(c.Check_Date AS VARCHAR(10)), 1, 4), COALESCE(c.Place_ID, 0)) k"},
    {"VWStoreItems", "Dest_ID, Item_ID",
     "SELECT s.Dep_ID AS Dest_ID, l.Item_ID AS Item_ID, "
     "SUM(CASE WHEN h.Trans_Type = 7 THEN l.Item_Quantity ELSE -l.Item_Quantity END) AS Item_Total FROM tblDepartment s "
     "INNER JOIN tblTransHeaders h ON (h.Trans_Type = 7 AND h.Dest_ID = s.Dep_ID) OR (h.Trans_Type = 6 AND h.Dep_ID = s.Dep_ID) "
     "INNER JOIN tblTransDetailsItems l ON l.Trans_Header_ID = h.Trans_Head_ID GROUP BY s.Dep_ID, l.Item_ID"},
    {"RptVWJournalYear", "YearNo, MoneyType, Acc_ID",
     "SELECT " FISCAL_YEAR " AS YearNo, h.MoneyType AS MoneyType, a.Acc_ID AS Acc_ID, "
     "a.Acc_Code AS Acc_Code, a.Acc_Name AS Acc_Name, SUM(CASE WHEN m.Acc_Type = 1 THEN m.Donation_Money ELSE 0 END) AS Debit, "
     "SUM(CASE WHEN m.Acc_Type = 0 THEN m.Donation_Money ELSE 0 END) AS Credit FROM tblTransHeaders h "
     "INNER JOIN tblTransDetailsMoney m ON m.Trans_Header_ID = h.Trans_Head_ID INNER JOIN tblAccounts a ON a.Acc_ID = m.Acc_ID "
     "WHERE h.Trans_Type IN (13, 16) AND h.Trans_Date IS NOT NULL "
     "GROUP BY " FISCAL_YEAR ", h.MoneyType, a.Acc_ID, a.Acc_Code, a.Acc_Name"},
    // What each home took in each month of each year, per currency, as the yearly comparison
    // summed it over the receipts before the sums were kept.
    {"VWMonthComp", "Dep_ID, RecYear, MonthNum, Cur_ID",
     "SELECT i.Dep_ID AS Dep_ID, d.Dep_Code AS Dep_Code, d.Dep_Name AS Dep_Name, i.RecYear AS RecYear, i.MonthNum AS MonthNum, "
     "i.Cur_ID AS Cur_ID, c.Cur_Name AS Cur_Name, SUM(CASE WHEN i.Trans_Type IN (0, 1) THEN i.Money ELSE 0 END) AS DonationMoney, "
     "SUM(CASE WHEN i.Trans_Type = 20 THEN i.Money ELSE 0 END) AS KfalaMoney, "
     "SUM(CASE WHEN i.Trans_Type IN (3, 4) THEN i.Money ELSE 0 END) AS OtherMoney, SUM(i.Money) AS TotalMoney "
     "FROM (SELECT h.Dest_ID AS Dep_ID, h.Trans_Type AS Trans_Type, CAST(SUBSTR(h.Trans_Date, 1, 4) AS INTEGER) AS RecYear, "
     "CAST(SUBSTR(h.Trans_Date, 6, 2) AS INTEGER) AS MonthNum, m.Donation_Money AS Money, "
     "COALESCE(h.Currency_Type_ID, m.Currency_Type_ID, 1) AS Cur_ID FROM tblTransHeaders h "
     "INNER JOIN tblTransDetailsMoney m ON m.Trans_Header_ID = h.Trans_Head_ID WHERE h.Trans_Type IN (0, 1, 3, 4) "
     "UNION ALL SELECT h.Dest_ID, h.Trans_Type, CAST(SUBSTR(h.Trans_Date, 1, 4) AS INTEGER), CAST(SUBSTR(h.Trans_Date, 6, 2) AS INTEGER), "
     "h.Donation_Money, COALESCE(h.Currency_Type_ID, 1) FROM tblTransHeaders h WHERE h.Trans_Type = 20) i "
     "LEFT JOIN tblDepartment d ON d.Dep_ID = i.Dep_ID LEFT JOIN tblCurrencies c ON c.Cur_ID = i.Cur_ID "
     "GROUP BY i.Dep_ID, d.Dep_Code, d.Dep_Name, i.RecYear, i.MonthNum, i.Cur_ID, c.Cur_Name"},
    // A home's spending permissions, each with the sum of its lines (none without an amount).
    {"vwDap_MsrofatSum", "Trans_Head_ID",
     "SELECT h.Trans_Head_ID AS Trans_Head_ID, h.Trans_Code AS Trans_Code, h.Trans_Date AS Trans_Date, "
     "(SELECT SUM(m.Donation_Money) FROM tblTransDetailsMoney m WHERE m.Trans_Header_ID = h.Trans_Head_ID) AS sumDonation_Money, "
     "h.IsSk AS IsSk, h.Dep_ID AS Dep_ID FROM tblTransHeaders h WHERE h.Trans_Type = 10"},
    // The trial balance and the balance sheet of each fiscal year (starting on the month and
    // day of TblYearAccount's start, named by the calendar year it starts in): the year's own
    // lines, its opening entries among them, and the revenues and expenses as one surplus.
    {"VWRevBalance2", "AccntYear, AccCode",
     "SELECT j.AccntYear AS AccntYear, j.AccCode AS AccCode, j.AccName AS AccName, j.Debit AS Debit, j.Credit AS Credit, "
     "ROUND(CASE WHEN COALESCE(j.Debit, 0) > COALESCE(j.Credit, 0) THEN COALESCE(j.Debit, 0) - COALESCE(j.Credit, 0) ELSE 0 END, 4) "
     "AS DebitBalance, "
     "ROUND(CASE WHEN COALESCE(j.Credit, 0) > COALESCE(j.Debit, 0) THEN COALESCE(j.Credit, 0) - COALESCE(j.Debit, 0) ELSE 0 END, 4) "
     "AS CreditBalance, CAST(j.AccntYear AS VARCHAR(4)) || '/' || REPLACE(" FISCAL_START ", '-', '/') AS YearFrom FROM ("
     "SELECT " FISCAL_YEAR " AS AccntYear, a.Acc_Code AS AccCode, a.Acc_Name AS AccName, "
     "SUM(CASE WHEN m.Acc_Type = 1 THEN m.Donation_Money ELSE 0 END) AS Debit, "
     "SUM(CASE WHEN m.Acc_Type = 0 THEN m.Donation_Money ELSE 0 END) AS Credit FROM tblTransHeaders h "
     "INNER JOIN tblTransDetailsMoney m ON m.Trans_Header_ID = h.Trans_Head_ID INNER JOIN tblAccounts a ON a.Acc_ID = m.Acc_ID "
     "WHERE h.Trans_Type IN (13, 16) AND h.Trans_Date IS NOT NULL GROUP BY " FISCAL_YEAR ", a.Acc_Code, a.Acc_Name) j"},
    // A line of no amount adds nothing: a year whose only lines have none stands at 0.
    {"VWBalance", "YDate, Side, AccCode",
     "SELECT j.YDate AS YDate, j.Side AS Side, j.SideName AS SideName, j.AccCode AS AccCode, j.AccName AS AccName, "
     "ROUND(CASE j.Side WHEN 0 THEN j.Debit - j.Credit ELSE j.Credit - j.Debit END, 4) AS Balance, "
     "CAST(j.YDate AS VARCHAR(4)) || '/' || REPLACE(" FISCAL_START ", '-', '/') AS YearFrom FROM ("
     "SELECT " FISCAL_YEAR " AS YDate, "
     "CASE WHEN a.Acc_Code LIKE '02%' OR a.Acc_Code LIKE '22%' THEN 1 ELSE 0 END AS Side, "
     "CASE WHEN a.Acc_Code LIKE '02%' OR a.Acc_Code LIKE '22%' THEN 'الخصوم' ELSE 'الأصول' END AS SideName, "
     "a.Acc_Code AS AccCode, a.Acc_Name AS AccName, "
     "SUM(CASE WHEN m.Acc_Type = 1 THEN COALESCE(m.Donation_Money, 0) ELSE 0 END) AS Debit, "
     "SUM(CASE WHEN m.Acc_Type = 0 THEN COALESCE(m.Donation_Money, 0) ELSE 0 END) AS Credit FROM tblTransHeaders h "
     "INNER JOIN tblTransDetailsMoney m ON m.Trans_Header_ID = h.Trans_Head_ID INNER JOIN tblAccounts a ON a.Acc_ID = m.Acc_ID "
     "WHERE h.Trans_Type IN (13, 16) AND h.Trans_Date IS NOT NULL "
     "AND NOT (a.Acc_Code LIKE '41%' OR a.Acc_Code LIKE '42%' OR a.Acc_Code LIKE '05%') "
     "GROUP BY " FISCAL_YEAR ", a.Acc_Code, a.Acc_Name "
     "UNION ALL SELECT " FISCAL_YEAR ", 1, 'الخصوم', '', 'فائض الإيرادات على المصروفات', "
     "SUM(CASE WHEN m.Acc_Type = 1 THEN COALESCE(m.Donation_Money, 0) ELSE 0 END), SUM(CASE WHEN m.Acc_Type = 0 THEN COALESCE(m.Donation_Money, 0) ELSE 0 END) "
     "FROM tblTransHeaders h INNER JOIN tblTransDetailsMoney m ON m.Trans_Header_ID = h.Trans_Head_ID "
     "INNER JOIN tblAccounts a ON a.Acc_ID = m.Acc_ID WHERE h.Trans_Type IN (13, 16) AND h.Trans_Date IS NOT NULL "
     "AND (a.Acc_Code LIKE '41%' OR a.Acc_Code LIKE '42%' OR a.Acc_Code LIKE '05%') GROUP BY " FISCAL_YEAR ") j"},
};

// Every row of a statement as text, amounts to four decimals (1 and 1.0 are one figure).
std::vector<std::string> rowsOfMoneySums(ado::Connection& conn, const QString& sql)
{
    std::vector<std::string> rows;
    for (auto rs = conn.Execute(sql); !rs.Eof(); rs.MoveNext()) {
        QStringList cells;
        for (int i = 0; i < rs.Fields().Count(); ++i) {
            const vb::Variant v = rs.Fields(i).Value();
            bool number = false;
            const double d = v.toString().toDouble(&number);
            cells << (v.isNull() ? QStringLiteral("NULL") : number ? QString::number(d, 'f', 4) : v.toString());
        }
        rows.push_back(cells.join(u'|').toStdString());
    }
    return rows;
}

// The run on the shared test cluster serves the server's half of the tests taken on both
// engines; the plain run the embedded engine's, and the tests of that engine alone.
bool moneySumsServerRun()
{
    return qEnvironmentVariableIsSet("ADO_PGTEST_CLUSTER") || qgetenv("ADO_TEST_ENGINE") == "postgres";
}

class MoneySums : public ::testing::Test {
protected:
    // The engine a test takes: the embedded one, unless a test on both engines says otherwise.
    virtual bool onServer() const { return false; }

    void SetUp() override
    {
        if (onServer() != moneySumsServerRun())
            GTEST_SKIP() << "this run serves the other engine";
        if (onServer() && !ado::pgtest::available())
            GTEST_SKIP() << "PostgreSQL is not installed";
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath(QStringLiteral("fenvaro.db"));
        database = db::testing::newPreparedDatabase(onServer(), path);
        open(conn);
        exec("insert into tblDepartment (Dep_ID, Dep_Code, Dep_Name, Dep_Type) values "
             "(1, '060101', 'الإدارة', 1), (2, '060102', 'الحسابات', 1), (3, '060103', 'دار الأمل', 2), (4, '060104', 'دار الرحمة', 2)");
        exec("insert into tblCurrencies (Cur_ID, Cur_Name) select 2, 'عملة أخرى' where not exists (select 1 from tblCurrencies where Cur_ID = 2)");
        exec("insert into tblDonations (Don_ID, Don_Name) select 1, 'بناء مسجد' where not exists (select 1 from tblDonations where Don_ID = 1)");
        exec("insert into tblDonations (Don_ID, Don_Name) select 2, 'كسوة الأيتام' where not exists (select 1 from tblDonations where Don_ID = 2)");
        exec("insert into tblBank (Bank_ID, Bank_Code, Bank_Name) values (1, '1', 'البنك')");
        // Donors whose names the visits compare: alike but for letter case and trailing blanks.
        exec("insert into tblSuppClientDonator (Person_ID, Person_Code, Person_Name) values (901, '901', 'Ahmed'), "
             "(902, '902', 'AHMED '), (903, '903', 'سمير'), (904, '904', 'Samir'), (905, '905', 'أحمد')");
        exec("insert into tblBankBranch (BankBranch_ID, Bank_ID, BankBranch_Code, BankBranch_Name) values (1, 1, '101', 'فرع أ'), "
             "(2, 1, '102', 'فرع ب')");
        exec("insert into tblBankAccountNo (BankBranchAccNoID, BankBranch_ID, BankBranchAccNo) values (1, 1, '11'), (2, 1, '12'), (3, 2, '21')");
        exec("insert into tblDep_Debits (Dep_ID, Place_ID, Check_NO, Check_Value, Check_Date) values "
             "(3, NULL, '1', 1000, '2011-03-01'), (3, 1, '2', 500.25, '2012-05-01'), (4, NULL, '3', 700, '2011-09-09')");
        // The custodies and four other accounts carry the journal lines.
        for (auto rs = conn.Execute(QStringLiteral("select Acc_ID from tblAccounts where Parent_ID='010204' "
                                                   "union all select Acc_ID from (select Acc_ID from tblAccounts "
                                                   "where Parent_ID<>'010204' order by Acc_ID limit 4) a"));
             !rs.Eof(); rs.MoveNext())
            accounts.push_back(rs.Fields(0).Value().toLongLong());
    }

    void open(ado::Connection& c) { c.Open(database), db::prepare(c); }
    void exec(const char* sql) { conn.Execute(QString::fromUtf8(sql)); }

    // Every balance view, and the sums tables themselves, against the documents.
    void expectTheSumsOfTheDocuments()
    {
        for (const Reference& r : kReferences) {
            const QString order = QStringLiteral(" order by ") + QString::fromLatin1(r.order);
            const std::vector<std::string> expected = rowsOfMoneySums(conn, QStringLiteral("select * from (") + QString::fromUtf8(r.documents) +
                                                          QStringLiteral(") d") + order);
            EXPECT_EQ(rowsOfMoneySums(conn, QStringLiteral("select * from ") + QString::fromLatin1(r.view) + order), expected) << r.view;
        }
        // A fiscal year that starts inside a month: the trial balance and the balance sheet read
        // the days of that month from their lines, on each side of the start.
        conn.BeginTrans();
        conn.Execute(QStringLiteral("update TblYearAccount set YearStart = '2010-07-10'"));
        for (const Reference& r : kReferences) {
            const QString view = QString::fromLatin1(r.view);
            if (view != QLatin1String("VWRevBalance2") && view != QLatin1String("VWBalance"))
                continue;
            const QString order = QStringLiteral(" order by ") + QString::fromLatin1(r.order);
            EXPECT_EQ(rowsOfMoneySums(conn, QStringLiteral("select * from ") + view + order),
                      rowsOfMoneySums(conn, QStringLiteral("select * from (") + QString::fromUtf8(r.documents) + QStringLiteral(") d") + order))
                << r.view << " of years from 10 July";
        }
        conn.RollbackTrans();
        expectTheActivitySumsOfTheLines();
        expectTheVisitsOfTheReceipts();
        // The sums kept through the history are the sums made anew from the documents, as a
        // database that had none gets them.
        const QString money = QStringLiteral("select * from tblMoneySums where Lines <> 0 order by Trans_Type, YearMonth, MoneyType, "
                                             "Acc_ID, Currency_Type_ID, Dep_ID, Dest_ID, Place_ID, Bank_Account_ID, ExchangeType");
        const QString stock = QStringLiteral("select * from tblStockSums where Lines <> 0 order by Store_ID, Item_ID");
        const std::vector<std::string> keptMoney = rowsOfMoneySums(conn, money), keptStock = rowsOfMoneySums(conn, stock);
        conn.BeginTrans();
        conn.ExecuteScript(QString::fromUtf8(db::runningSumsFromDocuments()));
        EXPECT_EQ(keptMoney, rowsOfMoneySums(conn, money));
        EXPECT_EQ(keptStock, rowsOfMoneySums(conn, stock));
        conn.RollbackTrans();
        if (onServer()) {
            // The permissions' totals the server keeps, likewise.
            const QString spending = QStringLiteral("select * from tblSpendingSums where Lines <> 0 order by Dep_ID, Trans_Header_ID");
            const std::vector<std::string> keptSpending = rowsOfMoneySums(conn, spending);
            conn.BeginTrans();
            conn.Execute(QStringLiteral("select SpendingSumsFromDocuments()"));
            EXPECT_EQ(keptSpending, rowsOfMoneySums(conn, spending));
            conn.RollbackTrans();
            // And the visits (the name kept is one of the names alike: left out).
            auto visits = [&] {
                std::vector<std::string> rows = rowsOfMoneySums(
                    conn, QStringLiteral("select Dest_ID, IsVisit, Dated, Trans_Date, Cur_ID, Named, Lines, MoneyTerms, MoneyUnits "
                                         "from tblVisitSums where Lines <> 0"));
                std::sort(rows.begin(), rows.end());
                return rows;
            };
            const std::vector<std::string> keptVisits = visits();
            conn.BeginTrans();
            conn.Execute(QStringLiteral("select VisitSumsFromDocuments()"));
            EXPECT_EQ(keptVisits, visits());
            conn.RollbackTrans();
        }
    }

    // The visits report read from the visits kept gives what grouping the receipts gives:
    // a row per home, donor's name (as the engine compares names), day and currency with its
    // sum, whatever the visit mark, home and period asked.
    void expectTheVisitsOfTheReceipts()
    {
        const char* const asked[] = {
            "",
            " and Dep_Name = N'دار الأمل'",
            " and convert(varchar,Trans_Date,111) >= '2010/07/01' and convert(varchar,Trans_Date,111) <='2011/02/01'",
            " and convert(varchar,Trans_Date,111) >= '2011/02/01' and convert(varchar,Trans_Date,111) <='2011/02/01'",
            " and convert(varchar,Trans_Date,111) <='2010/07/15'",
            " and Dep_Name = N'دار الرحمة' and convert(varchar,Trans_Date,111) >= '2010/06/30'",
        };
        for (const char* mark : {"1", "0"}) {
            for (const char* conditions : asked) {
                const QString where = QStringLiteral(" Where Dep_ID>0 and isvisit=%1 %2").arg(QLatin1String(mark), QString::fromUtf8(conditions));
                // A row per home, donor, day and currency, as the report reads them.
                const QString receipts = QStringLiteral(
                    "select min(isvisit) as isvisit,sum(SumDonationMoney) as donationmoney,'' as trans_date,Dep_ID,"
                    "min(Dep_Name) as Dep_Name,Cur_Name from VwSumDonationManyVisit %1 "
                    "group by Dep_ID,person_Name,Trans_Date,Cur_Name").arg(where);
                const QString kept = QStringLiteral(
                    "select v.isvisit,v.donationmoney,'' as trans_date,v.Dep_ID,v.Dep_Name,c.Cur_Name from "
                    "(select min(isvisit) as isvisit,sum(Donation_Money) as donationmoney,Dep_ID,min(Dep_Name) as Dep_Name,"
                    "person_Name,Trans_Date,Cur_ID  from VwVisitSums %1 group by Dep_ID,person_Name,Trans_Date,Cur_ID ) v "
                    "left join tblCurrencies c on c.Cur_ID = v.Cur_ID").arg(where);
                std::vector<std::string> expected = rowsOfMoneySums(conn, receipts), read = rowsOfMoneySums(conn, kept);
                std::sort(expected.begin(), expected.end());
                std::sort(read.begin(), read.end());
                EXPECT_EQ(read, expected) << "isvisit=" << mark << conditions;
            }
        }
    }

    // The donations by activity read from the sums give the receipts' lines summed, whatever
    // the period, its bounds and the home and activity asked for.
    void expectTheActivitySumsOfTheLines()
    {
        const struct {
            const char* conditions;
            QDate from, to;
        } asked[] = {
            {"", {}, {}},                                                          // everything, undated too
            {"dest_id<>0", QDate(2010, 1, 1), QDate(2010, 12, 31)},                // a whole year
            {"dest_id<>0", QDate(2010, 6, 30), QDate(2011, 1, 31)},                // from a month's last day to a month's last day
            {"dest_id<>0", QDate(2010, 7, 15), QDate(2011, 2, 1)},                 // mid-month to a first day
            {"dest_id<>0", QDate(2011, 2, 1), QDate(2011, 2, 28)},                 // one whole month with a time of day in it
            {"dest_id<>0", QDate(2010, 7, 1), QDate(2011, 6, 30)},                 // whole months only
            {"dest_id<>0", QDate(2011, 1, 31), QDate(2011, 1, 31)},                // one day
            {"dest_id<>0", QDate(2010, 7, 2), QDate(2010, 7, 20)},                 // inside one month
            {"dest_id<>0", QDate(2013, 1, 1), QDate(2013, 12, 31)},                // no receipt
            {"dest_id<>0", QDate(2011, 6, 30), QDate(2010, 7, 1)},                 // a period the wrong way round
            {"dest_id<>0", QDate(2010, 7, 2), {}},                                 // from a day on
            {"dest_id<>0", {}, QDate(2011, 2, 1)},                                 // up to a day
            {"dest_id<>0  and Donation_Aim_ID = 1", QDate(2010, 7, 15), QDate(2012, 3, 3)},
            {"dest_id=3 and Cur_ID = 2", QDate(2010, 6, 30), QDate(2012, 2, 29)},
            {"Donation_Aim_ID IS NULL", QDate(2010, 1, 1), QDate(2011, 1, 31)},
        };
        for (const auto& a : asked) {
            const QString conditions = QString::fromUtf8(a.conditions);
            QStringList where;
            if (!conditions.isEmpty())
                where << QStringLiteral("(") + conditions + QStringLiteral(")");
            if (a.from.isValid())
                where << QStringLiteral("Trans_Date >= '%1'").arg(a.from.toString(Qt::ISODate));
            if (a.to.isValid())
                where << QStringLiteral("Trans_Date <= '%1'").arg(a.to.toString(Qt::ISODate));
            const QString lines = QStringLiteral(
                "select dest_id, min(Dep_Name) as Dep_Name, Donation_Aim_ID, min(Don_Name) as Don_Name, Cur_ID, "
                "min(Cur_Name) as Cur_Name, count(*) as Receipts, sum(Donation_Money) as Donation_Money from VWEradat%1 "
                "group by dest_id, Donation_Aim_ID, Cur_ID")
                .arg(where.isEmpty() ? QString() : QStringLiteral(" where ") + where.join(QStringLiteral(" and ")));
            const QString order = QStringLiteral(" order by dest_id, Donation_Aim_ID, Cur_ID");
            EXPECT_EQ(rowsOfMoneySums(conn, QStringLiteral("select * from (") + db::activitySumsSql(conditions, a.from, a.to) +
                                                QStringLiteral(") s") + order),
                      rowsOfMoneySums(conn, QStringLiteral("select * from (") + lines + QStringLiteral(") d") + order))
                << a.conditions << ' ' << a.from.toString(Qt::ISODate).toStdString() << ' '
                << a.to.toString(Qt::ISODate).toStdString();
        }
    }

    QTemporaryDir dir;
    QString path, database;
    ado::Connection conn;
    std::vector<long long> accounts;
};

class MoneySumsOnEngines : public MoneySums, public ::testing::WithParamInterface<const char*> {
protected:
    bool onServer() const override { return QLatin1String(GetParam()) == QLatin1String("PostgreSQL"); }
};

INSTANTIATE_TEST_SUITE_P(Engines, MoneySumsOnEngines, ::testing::Values("SQLite", "PostgreSQL"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

// Whether a write was refused by one of the rules that keep a balance or a stock from going
// below nothing (custody, committee, store, currency conversion), or that keep a document's
// sign or a journalised permission.
bool refusedByABalanceRule(const std::exception& e)
{
    const QString what = QString::fromUtf8(e.what());
    for (const char* rule : {"custody below nothing", "committee balance overdrawn", "a store cannot give more",
                             "the items of this permit have left the store", "الرصيد الحالى لا يسمح",
                             "an amount below nothing", "the permission is in the journal",
                             // A document's kind fixed, a sign no document gives, a journalised permission.
                             "عفوا لا يجوز تعديل هذا السجل لارتباطه بقيم أخرى", "عفوا لقد تمت متابعة هذا الايصال",
                             "يرجى ادخال الكمية والقيمة بأرقام موجبة",
                             // A spending, a cheque or an issue that names no balance to lower, a
                             // document of no date or side where its balance reads one, an item line
                             // of no sub-item or quantity.
                             "a document names the balance it lowers", "يرجى استكمال بيانات الصنف",
                             // A custody's line of a year its latest opening closed, and its
                             // opening moved into a later year.
                             "عفوا لا يجوز تسجيل او تعديل او حذف قيد على حساب العهدة فى سنة مالية أقفلها قيد افتتاحى",
                             "عفوا لا يجوز نقل القيد الافتتاحى لحساب العهدة الى سنة مالية تالية لسنته"})
        if (what.contains(QString::fromUtf8(rule)))
            return true;
    return false;
}

// The receipts' kinds, currencies and amounts on the header join the history when `receipts`
// is set (the other tests keep the history of the journal and balance kinds they were made for).
void changeDocuments(ado::Connection& c, QRandomGenerator& rnd, const std::vector<long long>& accounts, bool receipts);

// One random change of the documents in a transaction of its own: a new document with its
// lines, an edit of a header or a line (moving it to another document too), or a delete of a
// document or a line. A change that a balance rule refuses is rolled back whole, as a save
// is; answers whether the change was kept.
bool randomChange(ado::Connection& c, QRandomGenerator& rnd, const std::vector<long long>& accounts, bool receipts = false)
{
    c.BeginTrans();
    try {
        changeDocuments(c, rnd, accounts, receipts);
    } catch (const std::exception& e) {
        c.RollbackTrans();
        if (!refusedByABalanceRule(e))
            throw;
        return false;
    }
    try {
        c.CommitTrans();
    } catch (const std::exception& e) {
        // What a transaction leaves is tested when it ends by the money balances' rule and the
        // documents' (a conversion's two lines).
        const QString what = QString::fromUtf8(e.what());
        if (!what.contains(QLatin1String("FOREIGN KEY constraint failed")) &&
            !what.contains(QLatin1String("moneybalance"), Qt::CaseInsensitive) &&
            !what.contains(QLatin1String("documentfault"), Qt::CaseInsensitive))
            throw;
        return false;
    }
    return true;
}

void changeDocuments(ado::Connection& c, QRandomGenerator& rnd, const std::vector<long long>& accounts, bool receipts)
{
    auto pick = [&](std::initializer_list<const char*> values) {
        return QString::fromLatin1(values.begin()[rnd.bounded(static_cast<int>(values.size()))]);
    };
    auto amount = [&] {
        // Amounts of four decimals, a few of them tiny, now and then none.
        if (rnd.bounded(30) == 0) return QStringLiteral("NULL");
        const qint64 units = rnd.bounded(4) == 0 ? rnd.bounded(1, 10) : rnd.bounded(1, 50000000);
        return QString::number(units / 10000) + u'.' + QStringLiteral("%1").arg(units % 10000, 4, 10, QLatin1Char('0'));
    };
    // Picked by the test's own generator, not the engine's random(): a history made from one
    // seed is the same history every run, so a run that fails can be run again.
    auto someHeader = [&] {
        const int headers = c.Execute(QStringLiteral("select count(*) from tblTransHeaders")).Fields(0).Value().toInt();
        if (headers == 0) return QString();
        auto rs = c.Execute(QStringLiteral("select Trans_Head_ID from tblTransHeaders order by Trans_Head_ID limit 1 offset %1")
                                .arg(rnd.bounded(headers)));
        return rs.Eof() ? QString() : rs.Fields(0).Value().toString();
    };
    const QString kinds = receipts ? pick({"2", "8", "9", "10", "11", "13", "14", "15", "16", "6", "7", "3", "0", "1", "4", "20"})
                                   : pick({"2", "8", "9", "10", "11", "13", "14", "15", "16", "6", "7", "3"});
    const QString date = pick({"'2010-06-30'", "'2010-07-01'", "'2010-07-15'", "'2011-01-31'", "'2011-02-01 10:30:00'", "'2011-06-30'",
                               "'2012-03-03'", "NULL"});
    const QString dep = pick({"1", "2", "3", "4", "NULL"});
    const QString dest = pick({"1", "2", "3", "4", "NULL"});
    const QString account = QString::number(accounts[rnd.bounded(static_cast<int>(accounts.size()))]);
    const int what = rnd.bounded(10);
    if (what < 5) {
        c.Execute(QStringLiteral("insert into tblTransHeaders (Trans_Type, Trans_Date, MoneyType, Dep_ID, Dest_ID, Place_ID, "
                                 "TreatType, Currency_Type_ID, Donation_Money%9) values (%1, %2, %3, %4, %5, %6, 2, %7, %8%10)")
                      .arg(kinds, date, pick({"0", "1", "2", "NULL"}), dep, dest, pick({"1", "2", "NULL"}),
                           receipts ? pick({"NULL", "NULL", "1", "2"}) : QStringLiteral("NULL"),
                           receipts ? amount() : QStringLiteral("NULL"),
                           receipts ? QStringLiteral(", Person_ID, IsVisit") : QString(),
                           receipts ? QStringLiteral(", %1, %2").arg(pick({"901", "902", "903", "904", "905", "NULL"}),
                                                                      pick({"NULL", "0", "1", "1"}))
                                    : QString()));
        const QString head = c.Execute(QStringLiteral("select max(Trans_Head_ID) from tblTransHeaders")).Fields(0).Value().toString();
        // A line written without its header's key (as a write through the documents' view
        // makes it) is linked to the header just made.
        for (int i = rnd.bounded(1, 4); i > 0; --i)
            c.Execute(QStringLiteral("insert into tblTransDetailsMoney (Trans_Header_ID, Acc_ID, Acc_Type, Donation_Money, "
                                     "Currency_Type_ID, Bank_Account_ID, ExchangeType, Donation_Aim_ID) values (%1, %2, %3, %4, %5, %6, %7, %8)")
                          .arg(rnd.bounded(4) == 0 ? QStringLiteral("NULL") : head, pick({"NULL", "0", "1", "2", "3", "4"}) == QLatin1String("NULL") ? QStringLiteral("NULL") : account,
                               pick({"0", "1", "1", "0", "NULL"}), amount(), pick({"1", "1", "2", "NULL"}), pick({"1", "2", "3", "NULL"}),
                               pick({"1", "2", "NULL"}), receipts ? pick({"1", "2", "NULL"}) : QStringLiteral("NULL")));
        for (int i = rnd.bounded(0, 3); i > 0; --i)
            c.Execute(QStringLiteral("insert into tblTransDetailsItems (Trans_Header_ID, Item_ID, Item_Quantity) values (%1, %2, %3)")
                          .arg(head, pick({"1", "2", "3", "NULL"}), amount()));
    } else if (what < 8) {
        const QString head = someHeader();
        if (!head.isEmpty()) {
            // Without the receipts, 5 is the item line's change it has always been.
            const int change = rnd.bounded(receipts ? 9 : 6);
            switch (!receipts && change == 5 ? 6 : change) {
            case 0: c.Execute(QStringLiteral("update tblTransHeaders set Trans_Type=%1 where Trans_Head_ID=%2").arg(kinds, head)); break;
            case 1: c.Execute(QStringLiteral("update tblTransHeaders set Trans_Date=%1, MoneyType=%2 where Trans_Head_ID=%3")
                                  .arg(date, pick({"0", "1", "2", "NULL"}), head)); break;
            case 2: c.Execute(QStringLiteral("update tblTransHeaders set Dep_ID=%1, Dest_ID=%2, Place_ID=%3 where Trans_Head_ID=%4")
                                  .arg(dep, dest, pick({"1", "2", "NULL"}), head)); break;
            case 3: c.Execute(QStringLiteral("update tblTransDetailsMoney set Donation_Money=%1, Acc_Type=%2, Acc_ID=%3 where "
                                             "Trans_Details_ID=(select max(Trans_Details_ID) from tblTransDetailsMoney where Trans_Header_ID=%4)")
                                  .arg(amount(), pick({"0", "1", "NULL"}), account, head)); break;
            case 4: c.Execute(QStringLiteral("update tblTransDetailsMoney set Trans_Header_ID=%1, Currency_Type_ID=%2, Bank_Account_ID=%3, "
                                             "ExchangeType=%4%5 where Trans_Details_ID=(select min(Trans_Details_ID) from tblTransDetailsMoney)")
                                  .arg(head, pick({"1", "2", "NULL"}), pick({"1", "2", "3", "NULL"}), pick({"1", "2", "NULL"}),
                                       receipts ? QStringLiteral(", Donation_Aim_ID=") + pick({"1", "2", "NULL"}) : QString())); break;
            case 5: c.Execute(QStringLiteral("update tblTransHeaders set Currency_Type_ID=%1, Donation_Money=%2 where Trans_Head_ID=%3")
                                  .arg(pick({"NULL", "1", "2"}), amount(), head)); break;
            case 7: c.Execute(QStringLiteral("update tblTransHeaders set Person_ID=%1, IsVisit=%2 where Trans_Head_ID=%3")
                                  .arg(pick({"901", "902", "903", "904", "905", "NULL"}), pick({"NULL", "0", "1"}), head)); break;
            case 8: c.Execute(QStringLiteral("update tblSuppClientDonator set Person_Name=%1 where Person_ID=%2")
                                  .arg(pick({"'Ahmed'", "'AHMED '", "'ahmed  '", "'سمير'", "'سمير '", "'Samir'", "'أحمد'", "NULL"}),
                                       pick({"901", "902", "903", "904", "905"}))); break;
            default: c.Execute(QStringLiteral("update tblTransDetailsItems set Item_Quantity=%1, Item_ID=%2 where Trans_Header_ID=%3")
                                   .arg(amount(), pick({"1", "2", "3", "NULL"}), head)); break;
            }
        }
    } else {
        const QString head = someHeader();
        if (!head.isEmpty()) {
            if (what == 8)
                c.Execute(QStringLiteral("delete from tblTransHeaders where Trans_Head_ID=%1").arg(head));
            else
                c.Execute(QStringLiteral("delete from tblTransDetailsMoney where Trans_Details_ID=(select min(Trans_Details_ID) "
                                         "from tblTransDetailsMoney where Trans_Header_ID=%1)").arg(head));
        }
    }
}

TEST_P(MoneySumsOnEngines, EightCopiesChangingDocumentsAtOnceLeaveEveryBalanceTheSumOfItsDocuments)
{
    constexpr int kCopies = 8, kChangesEach = 160;  // enough kept, now that rows of no date or account are refused, for 300 lines
    conn.Close();
    // Each copy opens its connection before they all start and waits for the others' writes
    // however long a loaded machine makes them: a change whose wait for the write lock still
    // runs out is made again, never counted as a fault. Commits need not reach the disk here:
    // the copies meet in the same locks either way.
    std::unique_ptr<ado::Connection> mine;
    const auto kept = fenvaro::testing::RunCopiesAtOnce(
        kCopies,
        [&](int) {
            mine = std::make_unique<ado::Connection>();
            open(*mine);
            mine->setCommandTimeout(fenvaro::testing::kCopyLockWaitSeconds);
            if (!onServer())
                mine->Execute(QStringLiteral("PRAGMA synchronous=NORMAL"));
        },
        [&](int copy) {
            QRandomGenerator rnd(static_cast<quint32>(copy + 1));
            int keptHere = 0;
            for (int i = 0; i < kChangesEach; ++i) {
                for (int attempt = 1;; ++attempt) {
                    try {
                        keptHere += randomChange(*mine, rnd, accounts, true) ? 1 : 0;
                        break;
                    } catch (const std::exception& e) {
                        const bool waitedOut = QString::fromUtf8(e.what()).contains(QLatin1String("locked"));
                        if (!waitedOut || attempt == 10) {
                            std::fprintf(stderr, "copy %d: %s\n", copy, e.what());
                            throw;
                        }
                    }
                }
            }
            mine->Close();
            return keptHere;
        });
    // Every copy made its changes to the end; the rules refused some, most were kept.
    int keptAll = 0;
    for (int k : kept) {
        EXPECT_NE(k, fenvaro::testing::kCopyBroke);
        keptAll += k;
    }
    EXPECT_GT(keptAll, kCopies * kChangesEach / 2);
    EXPECT_LT(keptAll, kCopies * kChangesEach);
    open(conn);
    ASSERT_GT(conn.Execute(QStringLiteral("select count(*) from tblTransDetailsMoney")).Fields(0).Value().toInt(), 300);
    expectTheSumsOfTheDocuments();
}

// Four copies lower what a balance rests on (a home's cheque lowered or moved to another
// year, a conversion's pounds lowered, a transfer between safes lowered) while four others
// spend from it (the committee's permissions, cheque vouchers in pounds, the receiver's
// spending): no balance is ever left below nothing, and every sum is its documents'.
TEST_P(MoneySumsOnEngines, EightCopiesLoweringWhatOthersSpendFromNeverLeaveABalanceBelowNothing)
{
    const QString custody1 = conn.Execute(QStringLiteral("select Acc_ID from tblAccounts where Parent_ID='010204' "
                                                         "and RltedTblID='tblDepartment/1'")).Fields(0).Value().toString();
    ASSERT_FALSE(custody1.isEmpty());
    auto lastHeader = [](ado::Connection& c) {
        return c.Execute(QStringLiteral("select max(Trans_Head_ID) from tblTransHeaders")).Fields(0).Value().toString();
    };
    // The documents the balances rest on.
    exec("insert into tblTransHeaders (Trans_Type, Trans_Date, MoneyType) values (13, '2011-01-05', 1)");
    conn.Execute(QStringLiteral("insert into tblTransDetailsMoney (Trans_Header_ID, Acc_ID, Acc_Type, Donation_Money, Currency_Type_ID) "
                                "values (%1, %2, 1, 5000, 1)").arg(lastHeader(conn), custody1));
    exec("insert into tblTransHeaders (Trans_Type, Trans_Date, Dep_ID, Dest_ID) values (14, '2011-02-01', 1, 2)");
    const QString transfer = lastHeader(conn);
    conn.Execute(QStringLiteral("insert into tblTransDetailsMoney (Trans_Header_ID, Donation_Money) values (%1, 3000)").arg(transfer));
    exec("insert into tblTransHeaders (Trans_Type, Trans_Date) values (11, '2011-02-01')");
    conn.Execute(QStringLiteral("insert into tblTransDetailsMoney (Trans_Header_ID, Donation_Money, Currency_Type_ID, Bank_Account_ID) "
                                "values (%1, 100, 2, 1)").arg(lastHeader(conn)));
    exec("insert into tblTransHeaders (Trans_Type, Trans_Date) values (15, '2011-02-02')");
    const QString conversion = lastHeader(conn);
    conn.Execute(QStringLiteral("insert into tblTransDetailsMoney (Trans_Header_ID, Donation_Money, Currency_Type_ID, Bank_Account_ID, "
                                "ExchangeType, ExchangeValue) values (%1, 100, 2, 1, 2, 30), (%1, 3000, 1, 1, 1, NULL)").arg(conversion));
    ASSERT_EQ(conn.Execute(QStringLiteral("select count(*) from VWMoneyBalanceUnits where Units < Floor")).Fields(0).Value().toInt(), 0);

    conn.Close();
    std::unique_ptr<ado::Connection> mine;
    const auto kept = fenvaro::testing::RunCopiesAtOnce(
        8,
        [&](int) {
            mine = std::make_unique<ado::Connection>();
            open(*mine);
            mine->setCommandTimeout(fenvaro::testing::kCopyLockWaitSeconds);
            if (!onServer())
                mine->Execute(QStringLiteral("PRAGMA synchronous=NORMAL"));  // the same locks, without waiting for the disk
        },
        [&](int copy) {
            QRandomGenerator rnd(static_cast<quint32>(copy + 7));
            ado::Connection& c = *mine;
            // One save: its statements in a transaction of their own; a balance rule's refusal
            // (at once or when the transaction ends) rolls it back whole.
            auto save = [&](const std::function<void()>& writes) {
                c.BeginTrans();
                try {
                    writes();
                    c.CommitTrans();
                    return 1;
                } catch (const std::exception& e) {
                    if (c.InTransaction())
                        c.RollbackTrans();
                    const QString what = QString::fromUtf8(e.what());
                    if (!refusedByABalanceRule(e) && !what.contains(QLatin1String("FOREIGN KEY constraint failed")) &&
                        !what.contains(QLatin1String("moneybalance"), Qt::CaseInsensitive) &&
                        !what.contains(QLatin1String("documentfault"), Qt::CaseInsensitive))
                        throw;
                    return 0;
                }
            };
            int keptHere = 0;
            for (int i = 0; i < 20; ++i) {
                const QString amount = QString::number(rnd.bounded(50, 400));
                switch ((copy % 4 == 3 ? i % 3 : copy % 4) + (copy < 4 ? 0 : 10)) {
                case 0: // the committee's cheque lowered, or moved out of its year and back
                    keptHere += save([&] {
                        if (i % 4 == 3)
                            c.Execute(QStringLiteral("update tblDep_Debits set Check_Date='%1' where Check_NO='1'")
                                          .arg(QLatin1String(i % 8 == 3 ? "2012-03-01" : "2011-03-01")));
                        else
                            c.Execute(QStringLiteral("update tblDep_Debits set Check_Value=%1 where Check_NO='1'").arg(rnd.bounded(100, 1000)));
                    });
                    break;
                case 1: // the conversion's pounds lowered, with the dollars they came of at its rate
                    keptHere += save([&] {
                        c.Execute(QStringLiteral("update tblTransDetailsMoney set Donation_Money=case ExchangeType when 2 then %1 else %1 * 30 end "
                                                 "where Trans_Header_ID=%2")
                                      .arg(rnd.bounded(4, 100)).arg(conversion));
                    });
                    break;
                case 2: // the transfer between safes lowered
                    keptHere += save([&] {
                        c.Execute(QStringLiteral("update tblTransDetailsMoney set Donation_Money=%1 where Trans_Header_ID=%2")
                                      .arg(rnd.bounded(100, 3000)).arg(transfer));
                    });
                    break;
                case 10: // the home spends from its committee
                    keptHere += save([&] {
                        c.Execute(QStringLiteral("insert into tblTransHeaders (Trans_Type, Trans_Date, Dep_ID) values (10, '2011-05-01', 3)"));
                        c.Execute(QStringLiteral("insert into tblTransDetailsMoney (Trans_Header_ID, Donation_Money) values (%1, %2)")
                                      .arg(lastHeader(c), amount));
                    });
                    break;
                case 11: // a cheque voucher pays pounds out of the account
                    keptHere += save([&] {
                        c.Execute(QStringLiteral("insert into tblTransHeaders (Trans_Type, Trans_Date) values (8, '2011-05-01')"));
                        c.Execute(QStringLiteral("insert into tblTransDetailsMoney (Trans_Header_ID, Donation_Money, Currency_Type_ID, "
                                                 "Bank_Account_ID) values (%1, %2, 1, 1)").arg(lastHeader(c), amount));
                    });
                    break;
                default: // the receiving safe spends
                    keptHere += save([&] {
                        c.Execute(QStringLiteral("insert into tblTransHeaders (Trans_Type, Trans_Date, Dep_ID) values (9, '2011-05-01', 2)"));
                        c.Execute(QStringLiteral("insert into tblTransDetailsMoney (Trans_Header_ID, Donation_Money) values (%1, %2)")
                                      .arg(lastHeader(c), amount));
                    });
                }
            }
            mine->Close();
            return keptHere;
        });
    for (int k : kept)
        EXPECT_NE(k, fenvaro::testing::kCopyBroke);
    open(conn);
    // Some spending was kept and some refused: the copies met at the balances' edge.
    const int spent = conn.Execute(QStringLiteral("select count(*) from tblTransHeaders where Trans_Type in (8, 9, 10) "
                                                  "and Trans_Date='2011-05-01'")).Fields(0).Value().toInt();
    EXPECT_GT(spent, 0);
    EXPECT_LT(spent, 4 * 20);
    EXPECT_EQ(conn.Execute(QStringLiteral("select count(*) from VWMoneyBalanceUnits where Units < Floor")).Fields(0).Value().toInt(), 0);
    // Each balance made anew from its documents alone.
    const char* const figures[] = {
        "select (select coalesce(sum(Check_Value), 0) from tblDep_Debits where Dep_ID=3 and Place_ID is null "
        "and Check_Date >= '2011-01-01' and Check_Date < '2012-01-01') - (select coalesce(sum(m.Donation_Money), 0) "
        "from tblTransDetailsMoney m inner join tblTransHeaders h on h.Trans_Head_ID = m.Trans_Header_ID "
        "where h.Trans_Type = 10 and h.Dep_ID = 3 and h.Place_ID is null and h.Trans_Date >= '2011-01-01' and h.Trans_Date < '2012-01-01')",
        "select coalesce(sum(case when h.Trans_Type in (2, 11) or (h.Trans_Type = 15 and m.ExchangeType = 1) then m.Donation_Money "
        "when h.Trans_Type = 8 or (h.Trans_Type = 15 and m.ExchangeType = 2) then -m.Donation_Money else 0 end), 0) "
        "from tblTransDetailsMoney m inner join tblTransHeaders h on h.Trans_Head_ID = m.Trans_Header_ID "
        "where m.Bank_Account_ID = 1 and m.Currency_Type_ID = 1",
        "select coalesce(sum(case when h.Dest_ID = 2 and h.Trans_Type = 14 then m.Donation_Money else -m.Donation_Money end), 0) "
        "from tblTransDetailsMoney m inner join tblTransHeaders h on h.Trans_Head_ID = m.Trans_Header_ID "
        "where (h.Trans_Type in (9, 14) and h.Dep_ID = 2) or (h.Trans_Type = 14 and h.Dest_ID = 2)",
    };
    for (const char* figure : figures)
        EXPECT_GE(conn.Execute(QString::fromLatin1(figure)).Fields(0).Value().toDouble(), 0.0) << figure;
    expectTheSumsOfTheDocuments();
}

// Every rule that keeps a balance or a stock from going below nothing reads it in the
// statement that writes the line: a write of exactly what there is passes, a write of a
// little more is refused, and a line edited above it is refused; so whether the engine fires
// the rules before or after the triggers that keep the sums (it promises no order among
// triggers of one event), here tried both ways by making the rules again after the sums.
TEST_F(MoneySums, EveryBalanceRuleSeesTheLineItsStatementWritesWhicheverTriggerFiresFirst)
{
    const QString last = QStringLiteral("(select max(Trans_Head_ID) from tblTransHeaders)");
    const QString custody = QStringLiteral("(select Acc_ID from tblAccounts where Parent_ID='010204' and RltedTblID='tblDepartment/1')");
    struct Case {
        const char* what;
        QStringList before;  // what there is
        QString header;      // the document that takes it
        QString line;        // its line, %1 the amount
        QString exact, over;
        QString left;        // what there is afterwards
    };
    const Case cases[] = {
        {"store",
         {QStringLiteral("insert into tblTransHeaders (Trans_Type, Dest_ID, TreatType) values (7, 3, 2)"),
          QStringLiteral("insert into tblTransDetailsItems (Trans_Header_ID, Item_ID, Item_Quantity) values (%1, 5, 10)").arg(last)},
         QStringLiteral("insert into tblTransHeaders (Trans_Type, Dep_ID, Dest_ID, TreatType) values (6, 3, 4, 2)"),
         QStringLiteral("insert into tblTransDetailsItems (Trans_Header_ID, Item_ID, Item_Quantity) values (%1, 5, %2)").arg(last),
         QStringLiteral("10"), QStringLiteral("11"),
         QStringLiteral("select Item_Total from VWStoreItems where Dest_ID=3 and Item_ID=5")},
        {"custody",
         {QStringLiteral("insert into tblTransHeaders (Trans_Type, Trans_Date, DailyCode, MoneyType) values (13, '2011-01-05', '1', 2)"),
          QStringLiteral("insert into tblTransDetailsMoney (Trans_Header_ID, Acc_ID, Acc_Type, Donation_Money, Currency_Type_ID) "
                         "values (%1, %2, 1, 1000, 1)").arg(last, custody)},
         QStringLiteral("insert into tblTransHeaders (Trans_Type, Dep_ID) values (9, 1)"),
         QStringLiteral("insert into tblTransDetailsMoney (Trans_Header_ID, Donation_Money) values (%1, %2)").arg(last),
         QStringLiteral("1000"), QStringLiteral("1000.0001"),
         QStringLiteral("select CurrentValue from VWDepTotalMoney where Dest_ID=1")},
        {"committee",
         {},
         QStringLiteral("insert into tblTransHeaders (Trans_Type, Dep_ID, Trans_Date) values (10, 3, '2011-05-01')"),
         QStringLiteral("insert into tblTransDetailsMoney (Trans_Header_ID, Donation_Money) values (%1, %2)").arg(last),
         QStringLiteral("1000"), QStringLiteral("1000.01"),
         QStringLiteral("select curr_Money from vwGetLgnaDataYearSum where Dep_ID=3 and yearDate='2011' and place_id=0")},
        {"conversion",
         {QStringLiteral("insert into tblTransHeaders (Trans_Type) values (2)"),
          QStringLiteral("insert into tblTransDetailsMoney (Trans_Header_ID, Donation_Money, Currency_Type_ID, Bank_Account_ID) "
                         "values (%1, 500, 2, 1)").arg(last)},
         QStringLiteral("insert into tblTransHeaders (Trans_Type) values (15)"),
         QStringLiteral("insert into tblTransDetailsMoney (Trans_Header_ID, Donation_Money, Currency_Type_ID, Bank_Account_ID, "
                        "ExchangeType) values (%1, %2, 2, 1, 2)").arg(last),
         QStringLiteral("500"), QStringLiteral("500.5"),
         QStringLiteral("select Total_Balance from VWFinalBankBalance where Bank_Account_ID=1 and Currency_Type_ID=2")},
    };
    // Refused at once (the stock rule), or left for the money rule to refuse when the
    // transaction ends (a balance marked below nothing): either way the write is undone.
    auto refused = [&](const QString& sql) {
        conn.Execute(QStringLiteral("SAVEPOINT rule_step"));
        bool out = false;
        try {
            conn.Execute(sql);
            out = conn.Execute(QStringLiteral("select count(*) from tblMoneyBalances where Below is not null"))
                      .Fields(0).Value().toLongLong() > 0;
        } catch (const std::exception& e) {
            EXPECT_TRUE(refusedByABalanceRule(e)) << e.what();
            out = true;
        }
        if (out)
            conn.Execute(QStringLiteral("ROLLBACK TO rule_step"));
        conn.Execute(QStringLiteral("RELEASE rule_step"));
        return out;
    };
    for (const bool rulesMadeLast : {false, true}) {
        if (rulesMadeLast) {
            std::vector<std::pair<QString, QString>> rules;
            for (auto rs = conn.Execute(QStringLiteral("select name, sql from sqlite_schema where type='trigger' and name not like "
                                                       "'TR_%Sums_%' and tbl_name in ('tblTransDetailsMoney', 'tblTransDetailsItems', "
                                                       "'tblTransHeaders') order by rowid"));
                 !rs.Eof(); rs.MoveNext())
                rules.emplace_back(rs.Fields(0).toString(), rs.Fields(1).toString());
            ASSERT_GE(rules.size(), 8u);
            for (const auto& [name, sql] : rules) {
                conn.Execute(QStringLiteral("drop trigger ") + name);
                conn.Execute(sql);
            }
        }
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (rulesMadeLast ? ", rules made after the sums" : ", rules as made"));
            conn.BeginTrans();
            for (const QString& sql : c.before)
                conn.Execute(sql);
            conn.Execute(c.header);
            EXPECT_TRUE(refused(c.line.arg(c.over)));
            EXPECT_FALSE(refused(c.line.arg(c.exact)));
            EXPECT_EQ(conn.Execute(c.left).Fields(0).Value().toDouble(), 0.0);
            // The line edited a little above what there was.
            EXPECT_TRUE(refused(QStringLiteral("update %1 set %2=%3 where Trans_Header_ID=%4")
                                    .arg(QLatin1String(c.line.contains(QLatin1String("Items")) ? "tblTransDetailsItems" : "tblTransDetailsMoney"),
                                         QLatin1String(c.line.contains(QLatin1String("Items")) ? "Item_Quantity" : "Donation_Money"),
                                         c.over, last)));
            EXPECT_EQ(conn.Execute(c.left).Fields(0).Value().toDouble(), 0.0);
            conn.RollbackTrans();
        }
    }
}

// A database made before the sums were kept gets them from its documents.
TEST_F(MoneySums, TheSumsOfAnOlderDatabaseAreMadeFromItsDocuments)
{
    QRandomGenerator rnd(7);
    for (int i = 0; i < 200; ++i)
        randomChange(conn, rnd, accounts);
    for (int i = 0; i < 100; ++i)
        randomChange(conn, rnd, accounts, true);
    // As a database stood before: no sums, their triggers, views and scripts.
    for (auto rs = conn.Execute(QStringLiteral("select type, name from sqlite_schema where (type = 'trigger' and name like 'TR_%Sums_%') "
                                               "or name in ('VWMoneySumMoves', 'VWStockSumMoves', 'tblMoneySums', 'tblStockSums', "
                                               "'VWMonthSumMoves', 'tblMonthSums', 'IX_tblTransDetailsMoney_ChequeNo', "
                                               "'VWActivitySumMoves', 'tblActivitySums', 'tblActivityDaySums', 'VWEradatMonths', 'VWEradatDays', "
                                               "'VWVisitSumMoves', 'tblVisitSums', 'VwVisitSums') "
                                               "order by type <> 'trigger'"));
         !rs.Eof(); rs.MoveNext())
        conn.Execute(QStringLiteral("drop %1 %2").arg(rs.Fields(0).toString(), rs.Fields(1).toString()));
    exec("delete from SchemaScripts where Name in ('ledger/money_sums.sql', 'ledger/money_sums_triggers.sql', "
         "'banks/bank_balances.sql', 'custody/custody_balances.sql', 'stores/store_stock.sql', 'reports/journal_year_sums.sql', "
         "'reports/month_sums.sql', 'reports/activity_sums.sql', 'reports/visit_sums.sql', 'reports/visits_by_donor.sql', "
         "'reports/fiscal_year_views.sql', 'reports/year_reports_from_sums.sql')");
    ASSERT_EQ(conn.Execute(QStringLiteral("select count(*) from sqlite_schema where name like '%Sums%'")).Fields(0).Value().toInt(), 0);
    conn.Close();
    open(conn);
    expectTheSumsOfTheDocuments();
}

// The trial balance of a period: what the procedure collects equals the lines of the period
// read one by one, whether its bounds fall on the first of a month or inside one.
TEST_P(MoneySumsOnEngines, TheBalancesOfAPeriodAreItsLinesWhereverItsBoundsFall)
{
    QRandomGenerator rnd(11);
    for (int i = 0; i < 500; ++i)
        randomChange(conn, rnd, accounts);
    struct Period {
        const char *yearStart, *from, *to;
    };
    const Period periods[] = {
        {"2010-07-01", "2010-07-01", "2011-06-30"},  // the fiscal year
        {"2010-07-01", "2011-02-01", "2011-06-30"},  // from a month's first day
        {"2010-07-01", "2010-07-15", "2011-01-31"},  // from inside a month to a month's end
        {"2010-07-15", "2011-02-01", "2011-02-01"},  // a year that starts inside a month, one day
        {"2010-07-01", "2010-07-01", "2012-12-31"},  // past two years' ends: the closing of the last year
    };
    for (const Period& p : periods) {
        conn.Execute(QStringLiteral("exec ColectBalanceReviewData '%1','%2','%3'")
                         .arg(QLatin1String(p.yearStart), QLatin1String(p.from), QLatin1String(p.to)));
        // An opening entry dated on or before From is of the opening, one dated later a line of
        // the period, but for those of the first day of a fiscal year the period crosses: they
        // take the place of the old year's closing, their difference from it movement on its side.
        const QString ys = QString::fromLatin1(p.yearStart);
        const QDate fromDay = QDate::fromString(QLatin1String(p.from), Qt::ISODate);
        const QDate toDay = QDate::fromString(QLatin1String(p.to), Qt::ISODate);
        const QString afterFrom = fromDay.addDays(1).toString(Qt::ISODate);
        const QString afterTo = toDay.addDays(1).toString(Qt::ISODate);
        const QString end = std::max(afterFrom, afterTo);
        QStringList crossed{ys};
        for (QDate s = QDate::fromString(ys, Qt::ISODate).addYears(1); s <= toDay; s = s.addYears(1))
            crossed << s.toString(Qt::ISODate);
        QString firstDays, carriedDebit, carriedCredit, carried;
        for (int i = 1; i < crossed.size(); ++i) {
            const QString next = QDate::fromString(crossed[i], Qt::ISODate).addDays(1).toString(Qt::ISODate);
            firstDays += QStringLiteral(" AND NOT (h.Trans_Date >= '%1' AND h.Trans_Date < '%2')").arg(crossed[i], next);
            carried += QStringLiteral(", SUM(CASE WHEN h.MoneyType = 2 AND h.Trans_Date >= '%1' AND h.Trans_Date < '%2' "
                                      "THEN %4 - %5 WHEN h.MoneyType IN (0, 1, 2) AND h.Trans_Date >= '%3' AND h.Trans_Date < '%1' "
                                      "THEN %5 - %4 ELSE 0 END) AS N%6")
                           .arg(crossed[i], next, crossed[i - 1],
                                QStringLiteral("CASE WHEN m.Acc_Type = 1 THEN m.Donation_Money ELSE 0 END"),
                                QStringLiteral("CASE WHEN m.Acc_Type = 0 THEN m.Donation_Money ELSE 0 END"))
                           .arg(i);
            carriedDebit += QStringLiteral(" + CASE WHEN c.N%1 > 0 THEN c.N%1 ELSE 0 END").arg(i);
            carriedCredit += QStringLiteral(" - CASE WHEN c.N%1 < 0 THEN c.N%1 ELSE 0 END").arg(i);
        }
        const QString opening = QStringLiteral("((h.MoneyType = 2 AND h.Trans_Date < '%1') OR (h.MoneyType < 2 AND h.Trans_Date < '%2'))")
                                    .arg(afterFrom, QLatin1String(p.from));
        const QString period = QStringLiteral("((h.MoneyType < 2 AND h.Trans_Date >= '%1' AND h.Trans_Date < '%3') OR "
                                              "(h.MoneyType = 2 AND h.Trans_Date >= '%2' AND h.Trans_Date < '%3'%4))")
                                   .arg(QLatin1String(p.from), afterFrom, afterTo, firstDays);
        const QString lines = QStringLiteral(
            "SELECT c.Acc_Code AS Acc_Code, c.FrstDebit AS FrstDebit, c.FrstCredit AS FrstCredit, "
            "c.SumDebit%5 AS SumDebit, c.SumCredit%6 AS SumCredit FROM (SELECT a.Acc_Code AS Acc_Code, "
            "SUM(CASE WHEN %1 THEN CASE WHEN m.Acc_Type = 1 THEN m.Donation_Money ELSE 0 END ELSE 0 END) AS FrstDebit, "
            "SUM(CASE WHEN %1 THEN CASE WHEN m.Acc_Type = 0 THEN m.Donation_Money ELSE 0 END ELSE 0 END) AS FrstCredit, "
            "SUM(CASE WHEN %2 THEN CASE WHEN m.Acc_Type = 1 THEN m.Donation_Money ELSE 0 END ELSE 0 END) AS SumDebit, "
            "SUM(CASE WHEN %2 THEN CASE WHEN m.Acc_Type = 0 THEN m.Donation_Money ELSE 0 END ELSE 0 END) AS SumCredit%7 "
            "FROM tblTransHeaders h INNER JOIN tblTransDetailsMoney m ON m.Trans_Header_ID = h.Trans_Head_ID "
            "INNER JOIN tblAccounts a ON a.Acc_ID = m.Acc_ID WHERE h.Trans_Type IN (13, 16) AND h.Trans_Date >= '%3' "
            "AND h.Trans_Date < '%4' GROUP BY a.Acc_Code) c").arg(opening, period, ys, end, carriedDebit, carriedCredit, carried);
        const std::vector<std::string> expected = rowsOfMoneySums(
            // The opening is shown net, on its one side.
            conn, QStringLiteral("SELECT p.Acc_Code, p.Acc_Name, "
                                 "CASE WHEN SUM(l.FrstDebit) > SUM(l.FrstCredit) THEN ROUND(SUM(l.FrstDebit) - SUM(l.FrstCredit), 4) ELSE 0 END, "
                                 "CASE WHEN SUM(l.FrstCredit) > SUM(l.FrstDebit) THEN ROUND(SUM(l.FrstCredit) - SUM(l.FrstDebit), 4) ELSE 0 END, "
                                 "SUM(l.SumDebit), SUM(l.SumCredit) "
                                 "FROM tblAccounts p INNER JOIN (%1) l ON SUBSTR(l.Acc_Code, 1, LENGTH(p.Acc_Code)) = p.Acc_Code "
                                 "GROUP BY p.Acc_Code, p.Acc_Name HAVING SUM(l.FrstDebit) <> 0 OR SUM(l.FrstCredit) <> 0 "
                                 "OR SUM(l.SumDebit) <> 0 OR SUM(l.SumCredit) <> 0 ORDER BY p.Acc_Code").arg(lines));
        ASSERT_FALSE(expected.empty()) << p.from;
        EXPECT_EQ(rowsOfMoneySums(conn, QStringLiteral("select AccCode, AccName, FrstDebit, FrstCredit, SumDebit, SumCredit from "
                                              "RptVWAccountBalance1 order by AccCode")),
                  expected)
            << p.yearStart << ' ' << p.from << ' ' << p.to;
    }
}

// The donations by activity of a period from the month sums, on a few receipts whose dates fall
// on the edges of months, then after receipts were moved to another home, activity and
// currency and one deleted: the rows the receipts' lines give.
TEST_P(MoneySumsOnEngines, TheDonationsByActivityOfAPeriodAreItsReceiptsLinesWhereverItsBoundsFall)
{
    const char* receipts[][6] = {
        // id, kind, date, home, header currency, lines (line currency:aim:amount, ...)
        {"101", "0", "'2010-06-30'", "3", "NULL", "1:1:100"},
        {"102", "0", "'2010-07-01'", "3", "NULL", "1:1:50.25,NULL:NULL:7.5"},
        {"103", "0", "'2010-07-15'", "3", "NULL", "1:1:20,1:2:NULL"},
        {"104", "0", "'2010-08-31 18:00:00'", "4", "2", "1:2:300"},
        {"105", "0", "'2010-09-01'", "4", "NULL", "2:1:40"},
        {"106", "1", "'2010-12-31'", "3", "NULL", "1:1:60"},
        {"107", "3", "'2010-07-10'", "3", "NULL", "1:1:999"},
        {"108", "0", "NULL", "3", "NULL", "1:1:5"},
        {"109", "0", "'2010-07-20'", "NULL", "NULL", "1:1:11"},
        {"110", "0", "'2010-07'", "3", "NULL", "1:1:3"},  // a date of no day: before July's first
    };
    for (const auto& r : receipts) {
        conn.Execute(QStringLiteral("insert into tblTransHeaders (Trans_Head_ID, Trans_Type, Trans_Date, Dest_ID, Currency_Type_ID) "
                                    "values (%1, %2, %3, %4, %5)")
                         .arg(QLatin1String(r[0]), QLatin1String(r[1]), QLatin1String(r[2]), QLatin1String(r[3]), QLatin1String(r[4])));
        for (const QString& line : QString::fromLatin1(r[5]).split(u',')) {
            const QStringList v = line.split(u':');
            conn.Execute(QStringLiteral("insert into tblTransDetailsMoney (Trans_Header_ID, Currency_Type_ID, Donation_Aim_ID, "
                                        "Donation_Money) values (%1, %2, %3, %4)")
                             .arg(QLatin1String(r[0]), v[0], v[1], v[2]));
        }
    }
    // Home, activity, currency, receipts and amount of each row, sorted.
    auto shown = [&](const QDate& from, const QDate& to) {
        std::vector<std::string> rows = rowsOfMoneySums(
            conn, QStringLiteral("select dest_id, Donation_Aim_ID, Cur_ID, Receipts, Donation_Money from (") +
                      db::activitySumsSql(QStringLiteral("dest_id<>0"), from, to) + QStringLiteral(") s"));
        std::sort(rows.begin(), rows.end());
        return rows;
    };
    // July and August of the homes: the receipt of the evening of August's last day is after it.
    EXPECT_EQ(shown(QDate(2010, 7, 1), QDate(2010, 8, 31)),
              (std::vector<std::string>{"3.0000|1.0000|1.0000|2.0000|70.2500", "3.0000|2.0000|1.0000|1.0000|NULL",
                                        "3.0000|NULL|1.0000|1.0000|7.5000"}));
    expectTheActivitySumsOfTheLines();

    exec("update tblTransHeaders set Dest_ID = 4 where Trans_Head_ID = 102");
    exec("update tblTransDetailsMoney set Donation_Aim_ID = 2 where Trans_Header_ID = 103 and Donation_Aim_ID = 1");
    exec("update tblTransHeaders set Currency_Type_ID = 2 where Trans_Head_ID = 106");
    exec("update tblTransHeaders set Trans_Date = '2010-08-31' where Trans_Head_ID = 104");
    // Another income written again as a home's receipt (a document keeps its kind once stored).
    exec("delete from tblTransHeaders where Trans_Head_ID = 107");
    exec("insert into tblTransHeaders (Trans_Head_ID, Trans_Type, Trans_Date, Dest_ID) values (107, 0, '2010-07-10', 3)");
    exec("insert into tblTransDetailsMoney (Trans_Header_ID, Currency_Type_ID, Donation_Aim_ID, Donation_Money) values (107, 1, 1, 999)");
    exec("delete from tblTransHeaders where Trans_Head_ID = 101");
    EXPECT_EQ(shown(QDate(2010, 6, 1), QDate(2010, 8, 31)),
              (std::vector<std::string>{"3.0000|1.0000|1.0000|2.0000|1002.0000", "3.0000|2.0000|1.0000|2.0000|20.0000",
                                        "4.0000|1.0000|1.0000|1.0000|50.2500", "4.0000|2.0000|2.0000|1.0000|300.0000",
                                        "4.0000|NULL|1.0000|1.0000|7.5000"}));
    expectTheActivitySumsOfTheLines();
}

// The visits kept per home, visit mark, date, currency and donor's name follow every change
// a receipt, its lines or its donor can have: names alike but for letter case and trailing
// blanks are one donor's visit, a rename joins or parts visits, and a receipt moved to another
// home, day, donor, currency or mark, a line moved between receipts, a receipt left without
// lines and a deleted one count as the receipts grouped anew do.
TEST_P(MoneySumsOnEngines, TheVisitsOfAHomeFollowEveryChangeOfItsReceiptsAndDonors)
{
    const char* receipts[][8] = {
        // id, kind, date, home, visit mark, header currency, donor, lines (currency:amount, ...)
        {"201", "0", "'2010-07-01'", "3", "1", "NULL", "901", "1:100"},
        {"202", "0", "'2010-07-01'", "3", "1", "NULL", "902", "1:50.25,2:10"},  // 'AHMED ': 201's visit, and one in dollars
        {"203", "0", "'2010-07-01'", "3", "1", "NULL", "903", "1:20"},
        {"204", "1", "'2010-07-02 09:00:00'", "3", "1", "2", "904", "1:30"},   // the header's currency
        {"205", "20", "'2010-07-02'", "3", "1", "NULL", "903", ""},             // its amount on the header
        {"206", "0", "NULL", "3", "1", "NULL", "901", "1:5"},
        {"207", "0", "'2010-07-03'", "3", "1", "NULL", "NULL", "1:8"},
        {"208", "0", "'2010-07-03'", "3", "1", "NULL", "905", ""},               // no lines: a visit of no amount
        {"209", "0", "'2010-07-03'", "4", "1", "NULL", "901", "1:NULL"},
        {"210", "0", "'2010-07-03'", "3", "0", "NULL", "901", "1:1000"},
        {"211", "0", "'2010-07-04'", "NULL", "1", "NULL", "901", "1:9"},
    };
    for (const auto& r : receipts) {
        conn.Execute(QStringLiteral("insert into tblTransHeaders (Trans_Head_ID, Trans_Type, Trans_Date, Dest_ID, IsVisit, "
                                    "Currency_Type_ID, Person_ID, Donation_Money) values (%1, %2, %3, %4, %5, %6, %7, %8)")
                         .arg(QLatin1String(r[0]), QLatin1String(r[1]), QLatin1String(r[2]), QLatin1String(r[3]), QLatin1String(r[4]),
                              QLatin1String(r[5]), QLatin1String(r[6]),
                              QLatin1String(r[1]) == QLatin1String("20") ? QStringLiteral("70") : QStringLiteral("NULL")));
        for (const QString& line : QString::fromLatin1(r[7]).split(u',', Qt::SkipEmptyParts)) {
            const QStringList v = line.split(u':');
            conn.Execute(QStringLiteral("insert into tblTransDetailsMoney (Trans_Header_ID, Currency_Type_ID, Donation_Money) "
                                        "values (%1, %2, %3)").arg(QLatin1String(r[0]), v[0], v[1]));
        }
    }
    // Home, visits and sum per currency of the visits report over every year, sorted.
    auto shown = [&] {
        std::vector<std::string> rows = rowsOfMoneySums(
            conn, QStringLiteral("select v.Dep_ID, sum(v.Visits), sum(v.donationmoney) from (select count(*) as Visits, "
                                 "sum(Donation_Money) as donationmoney, Dep_ID, Cur_ID from VwVisitSums where isvisit = 1 "
                                 "group by Dep_ID, Cur_ID) v group by v.Dep_ID, v.Cur_ID"));
        std::sort(rows.begin(), rows.end());
        return rows;
    };
    // Pounds: 201 and 202 are one visit, 203, 205, the undated 206, the donor-less 207 and
    // 208 with no lines; dollars: 202's and 204's.
    EXPECT_EQ(shown(), (std::vector<std::string>{"3.0000|2.0000|40.0000", "3.0000|6.0000|253.2500", "4.0000|1.0000|NULL"}));
    expectTheVisitsOfTheReceipts();

    const char* const changes[][3] = {
        {"update tblSuppClientDonator set Person_Name = 'Hassan' where Person_ID = 902", "", "a rename parts a visit"},
        {"update tblSuppClientDonator set Person_Name = 'سمير  ' where Person_ID = 904", "", "a rename joins one"},
        {"update tblTransHeaders set Dest_ID = 4 where Trans_Head_ID = 203", "", "another home"},
        {"update tblTransHeaders set Trans_Date = '2010-07-02' where Trans_Head_ID = 201", "", "another day"},
        {"update tblTransHeaders set Person_ID = 903 where Trans_Head_ID = 201", "", "another donor"},
        {"update tblTransHeaders set Currency_Type_ID = 2 where Trans_Head_ID = 206", "", "another currency"},
        {"update tblTransHeaders set IsVisit = 1 where Trans_Head_ID = 210", "", "now a visit"},
        {"update tblTransHeaders set IsVisit = NULL where Trans_Head_ID = 207", "", "no longer one"},
        {"update tblTransDetailsMoney set Trans_Header_ID = 208 where Trans_Header_ID = 202 and Currency_Type_ID = 2", "",
         "a line to the receipt of none"},
        {"update tblTransDetailsMoney set Trans_Header_ID = 204 where Trans_Header_ID = 203", "", "a receipt's only line away"},
        {"update tblTransDetailsMoney set Currency_Type_ID = 2, Donation_Money = 12.5 where Trans_Header_ID = 201", "",
         "a line's currency and amount"},
        {"delete from tblTransHeaders where Trans_Head_ID = 204",
         "insert into tblTransHeaders (Trans_Head_ID, Trans_Type, Trans_Date, Dest_ID, IsVisit, Currency_Type_ID, Person_ID, "
         "Donation_Money) values (204, 20, '2010-07-02 09:00:00', 3, 1, 2, 904, 15)",
         "a sponsorship written in its place"},
        {"update tblTransHeaders set Trans_Type = 0 where Trans_Head_ID = 205", "", "a receipt now"},
        {"delete from tblTransDetailsMoney where Trans_Header_ID = 209", "", "a receipt's last line gone"},
        {"delete from tblTransHeaders where Trans_Head_ID = 202", "", "a receipt gone"},
        {"update tblTransHeaders set Dest_ID = 3 where Trans_Head_ID = 211", "", "a receipt given a home"},
        {"update tblSuppClientDonator set Person_Name = NULL where Person_ID = 905", "", "a donor without a name"},
        {"insert into tblSuppClientDonator (Person_ID, Person_Code, Person_Name) values (906, '906', 'AHMED')",
         "update tblTransHeaders set Person_ID = 906 where Trans_Head_ID = 206", "a new donor"},
        {"update tblTransHeaders set Person_ID = 901 where Trans_Head_ID = 206",
         "delete from tblSuppClientDonator where Person_ID = 906", "a donor removed"},
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c[2]);
        conn.Execute(QString::fromUtf8(c[0]));
        if (*c[1])
            conn.Execute(QString::fromUtf8(c[1]));
        expectTheVisitsOfTheReceipts();
    }
}

}  // namespace

namespace {

// The bank reads of a voucher's save and of the balances screen find their rows through
// indexes: no step reads every document or every money line.
TEST_F(MoneySums, TheBankReadsOfASaveAndOfTheBalancesUseIndexes)
{
    const char* statements[] = {
        "select Total_Balance from VWFinalBankBalance where Bank_Account_ID=1 and Currency_Type_ID=1",
        "select * from VWFinalBankBalance where Bank_Branch_ID=1",
        "select count(*) from tblTransDetailsMoney m where CAST(m.Cheq_No AS INTEGER)=12 and exists (select 1 from "
        "tblTransHeaders h where h.Trans_Head_ID=m.Trans_Header_ID and h.Trans_Type=8 and h.Trans_Head_ID<>0)",
    };
    for (const char* s : statements) {
        QStringList steps;
        for (auto plan = conn.Execute(QStringLiteral("explain query plan ") + QString::fromUtf8(s)); !plan.Eof(); plan.MoveNext())
            steps << plan.Fields(3).Value().toString();
        for (const QString& step : steps)
            EXPECT_FALSE(step.startsWith(QLatin1String("SCAN m")) || step.startsWith(QLatin1String("SCAN h")) ||
                         step.contains(QLatin1String("(Trans_Type=?)")))
                << s << "\n" << steps.join(u'\n').toStdString();
    }
}

}  // namespace
