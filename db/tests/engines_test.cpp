// The whole schema on each engine: a new database gets every script and a second start
// changes nothing; every view reads on both; and the same documents give the same rows from
// every view, and the same from the stored procedures, on the embedded engine and on the
// server.
//
// The server's cases run in the ctest run registered on the shared cluster ("pg." names), or
// when ADO_TEST_ENGINE=postgres is set; the embedded engine's run in the plain one.

#include <ado/ado.h>
#include <ado/pgtest.h>
#include <db/database.h>

#include <QDateTime>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "RunCopies.h"
#include "prepared_file.h"

namespace {

enum class Engine { Sqlite, Postgres };

void PrintTo(Engine engine, std::ostream* out)
{
    *out << (engine == Engine::Sqlite ? "the embedded engine" : "the server");
}

bool serverRun()
{
    return qEnvironmentVariableIsSet("ADO_PGTEST_CLUSTER") || qgetenv("ADO_TEST_ENGINE") == "postgres";
}

// The documents both engines are given: departments (their accounts come from the database),
// donors, a bank, the journal, receipts of a home, a sponsorship payment, bank lines, goods
// into a store and out of it. Keys are written so that both engines hold the same ones.
const char* const kDocuments[] = {
    "insert into tblDepartment (Dep_ID, Dep_Code, Dep_Name, Dep_Type) values (1, '060101', 'الإدارة', 1), "
    "(2, '060102', 'الحسابات', 1), (3, '060103', 'دار الأمل', 2), (4, '060104', 'دار الرحمة', 2)",
    "insert into tblSuppClientDonator (Person_ID, Person_Code, Person_Name) values (1, '1', 'أحمد علي'), "
    "(2, '2', 'Ahmed Samir'), (3, '3', 'إيمان محمود')",
    "insert into tblBank (Bank_ID, Bank_Code, Bank_Name) values (1, '1', 'البنك')",
    "insert into tblBankBranch (BankBranch_ID, Bank_ID, BankBranch_Code, BankBranch_Name) values (1, 1, '101', 'فرع أ')",
    "insert into tblBankAccountNo (BankBranchAccNoID, BankBranch_ID, BankBranchAccNo) values (1, 1, '11'), (2, 1, '12')",
    "insert into tblDep_Debits (Dep_ID, Place_ID, Check_NO, Check_Value, Check_Date) values "
    "(3, NULL, '1', 1000, '2011-03-01'), (3, 1, '2', 500.25, '2012-05-01')",
    // Opening balances and two journal entries, one of them of two currencies.
    "insert into tblTransHeaders (Trans_Head_ID, Trans_Type, Trans_Date, MoneyType, DailyCode, Dep_ID) values "
    "(1, 16, '2011-01-01', 2, '1', 1), (2, 13, '2011-03-05', 0, '2', 1), (3, 13, '2011-04-10 10:30:00', 1, '3', 3)",
    "insert into tblTransDetailsMoney (Trans_Header_ID, Acc_ID, Acc_Type, Donation_Money, Currency_Type_ID, ReciverAcc_ID, GiverAcc_ID) "
    "values (1, 2, 1, 5000, 1, '0101', NULL), (1, 10, 0, 5000, 1, NULL, '0201'), "
    "(2, 2, 1, 1000.10, 1, '0101', NULL), (2, 21, 0, 999.90, 1, NULL, '41'), (2, 21, 0, 0.20, 1, NULL, '41'), "
    "(3, 13, 1, 75.125, 2, '0501', NULL), (3, 2, 0, 75.125, 2, NULL, '0101')",
    // A home's donation receipts and a sponsorship payment, on two receipt books.
    "insert into tblTransHeaders (Trans_Head_ID, Trans_Type, Trans_Date, Dest_ID, Person_ID, Trans_Code, BookNo, "
    "Currency_Type_ID, IsVisit, IsSk, Donation_Money) values "
    "(4, 0, '2011-03-07', 3, 1, '5', '7', 1, 1, 0, NULL), (5, 0, '2011-03-08', 3, 2, '6', '7', 1, 0, 0, NULL), "
    "(6, 20, '2011-04-01', 3, 3, '7', '8', 1, 0, 0, 250.50), (7, 0, '2012-01-02', 4, 1, '5', '9', 1, 0, 1, NULL)",
    "insert into tblTransDetailsMoney (Trans_Header_ID, Donation_Money, Donation_Aim_ID, Currency_Type_ID, Notes) values "
    "(4, 100, 1, 1, 'نقدا'), (5, 20.05, 2, 1, NULL), (7, 300, 1, 1, 'Ahmed ')",
    // A bank income and a deposit.
    "insert into tblTransHeaders (Trans_Head_ID, Trans_Type, Trans_Date, Dep_ID, MoneyType) values "
    "(8, 2, '2011-05-01', 1, 0), (9, 11, '2011-05-02', 3, 0)",
    "insert into tblTransDetailsMoney (Trans_Header_ID, Donation_Money, Currency_Type_ID, Bank_Account_ID, Bank_Income_Type, Cheq_No) "
    "values (8, 1200, 1, 1, 1, '0012'), (9, 400, 1, 2, 0, NULL)",
    // Goods into a home's store and some of them out again.
    "insert into tblTransHeaders (Trans_Head_ID, Trans_Type, Trans_Date, Dest_ID, TreatType) values (12, 5, '2011-05-31', 3, 2)",
    "insert into tblTransDetailsItems (Trans_Header_ID, Item_ID, Item_Quantity, Item_Value) values (12, 5, 10, 1.25)",
    "insert into tblTransHeaders (Trans_Head_ID, Trans_Type, Trans_Date, Dest_ID, TreatType, Trans_Head_ID_Child) values (10, 7, '2011-06-01', 3, 2, 12)",
    "insert into tblTransDetailsItems (Trans_Header_ID, Item_ID, Item_Quantity, Item_Value) values (10, 5, 10, 12.5)",
    "insert into tblTransHeaders (Trans_Head_ID, Trans_Type, Trans_Date, Dep_ID, Dest_ID, TreatType) values (11, 6, '2011-06-02', 3, 4, 2)",
    "insert into tblTransDetailsItems (Trans_Header_ID, Item_ID, Item_Quantity) values (11, 5, 4)",
};

// A value as text that reads alike from both engines: amounts and numbers to four decimals,
// dates in the stored form.
QString cellText(const vb::Variant& v)
{
    if (v.isNull())
        return QStringLiteral("NULL");
    if (const QDateTime* dt = v.dateIf())
        return dt->time() == QTime(0, 0) ? dt->date().toString(Qt::ISODate) : dt->toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    const QString text = v.toString();
    bool number = false;
    const double d = text.toDouble(&number);
    return number ? QString::number(d, 'f', 4) : text;
}

// Every row of a statement, each as one line of text, sorted: engines may give rows of equal
// order keys in another order.
std::vector<std::string> sortedRows(ado::Connection& conn, const QString& sql)
{
    std::vector<std::string> rows;
    for (auto rs = conn.Execute(sql); !rs.Eof(); rs.MoveNext()) {
        QStringList cells;
        for (int i = 0; i < rs.Fields().Count(); ++i)
            cells << cellText(rs.Fields(i).Value());
        rows.push_back(cells.join(u'|').toStdString());
    }
    std::sort(rows.begin(), rows.end());
    return rows;
}

// The views the database holds, by name.
QStringList viewNames(ado::Connection& conn)
{
    const QString sql = db::onPostgres(conn)
                            ? QStringLiteral("select table_name from information_schema.views where table_schema = current_schema()")
                            : QStringLiteral("select name from sqlite_schema where type = 'view'");
    QStringList names;
    for (auto rs = conn.Execute(sql); !rs.Eof(); rs.MoveNext())
        names << rs.Fields(0).Value().toString().toLower();
    names.sort();
    return names;
}

long long countOf(ado::Connection& conn, const QString& sql)
{
    return conn.Execute(sql).Fields(0).Value().toLongLong();
}

class Schema : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    // A new, empty database of the engine.
    QString newDatabase(Engine engine)
    {
        if (engine == Engine::Postgres)
            return ado::pgtest::newDatabase();
        return QStringLiteral("Provider=SQLite;Data Source=") + dir.filePath(QStringLiteral("db%1.db").arg(++files));
    }

    // A prepared database of the engine, or none when this run does not serve that engine.
    bool open(Engine engine, ado::Connection& conn)
    {
        if ((engine == Engine::Postgres) != serverRun())
            return false;
        if (engine == Engine::Postgres && !ado::pgtest::available())
            return false;
        conn.Open(newDatabase(engine));
        db::prepare(conn);
        return true;
    }

    QTemporaryDir dir;
    int files = 0;
};

TEST_P(Schema, ANewDatabaseGetsEveryScriptOnceAndTheDemoRows)
{
    ado::Connection conn;
    if (!open(GetParam(), conn))
        GTEST_SKIP() << "this run serves the other engine";
    EXPECT_EQ(db::appliedVersion(conn), db::schemaVersion());
    const QString demo[] = {QStringLiteral("select count(*) from tblAppScreen"), QStringLiteral("select count(*) from tblAccounts"),
                            QStringLiteral("select count(*) from tblDonations"), QStringLiteral("select count(*) from tblCurrencies"),
                            QStringLiteral("select count(*) from tblPlaces"), QStringLiteral("select count(*) from tblMsroofatType")};
    std::vector<long long> before;
    for (const QString& sql : demo) {
        before.push_back(countOf(conn, sql));
        EXPECT_GT(before.back(), 0) << sql.toStdString();
    }
    // A second start finds nothing to do and adds no seed row twice.
    db::prepare(conn);
    EXPECT_EQ(db::appliedVersion(conn), db::schemaVersion());
    for (size_t i = 0; i < std::size(demo); ++i)
        EXPECT_EQ(countOf(conn, demo[i]), before[i]) << demo[i].toStdString();
    // A key given after the seed rows is a new one (the seed rows wrote their own).
    conn.Execute(QStringLiteral("insert into tblCurrencies (Cur_Name) values ('عملة جديدة')"));
    EXPECT_EQ(countOf(conn, QStringLiteral("select count(*) from tblCurrencies")), before[3] + 1);
}

TEST_P(Schema, EveryViewReads)
{
    ado::Connection conn;
    if (!open(GetParam(), conn))
        GTEST_SKIP() << "this run serves the other engine";
    // One transaction, as a save writes: a permit takes in its receipt when the transaction ends.
    conn.BeginTrans();
    for (const char* sql : kDocuments)
        conn.Execute(QString::fromUtf8(sql));
    conn.CommitTrans();
    const QStringList views = viewNames(conn);
    EXPECT_GT(views.size(), 100);
    // On the server every view reads as the user reading it from the moment it is laid down,
    // before any roles script: otherwise it reads as its owner, past the home rules.
    if (GetParam() == Engine::Postgres)
        EXPECT_EQ(countOf(conn, QStringLiteral("select count(*) from pg_class where relkind = 'v' "
                                               "and relnamespace = 'public'::regnamespace "
                                               "and not coalesce(reloptions, '{}') @> '{security_invoker=true}'")),
                  0);
    for (const QString& view : views) {
        try {
            conn.Execute(QStringLiteral("select * from ") + view).Close();
        } catch (const ado::Error& e) {
            ADD_FAILURE() << view.toStdString() << ": " << e.description().toStdString();
        }
    }
}

// Report views written anew for speed give the rows and columns they gave before (their
// earlier statements kept here as they stood): the bank reports read the tables, not the
// money-line view they joined (RptVWMoneyLineBank, since dropped: no view reads it), over a
// conversion with its local line and one without, cheques to each kind of payee (one line
// paid, one naming no bank), bank incomes with a donor and without a bank; the custody settlement's spending adds up its lines per
// permission and account before naming them, and what a home still holds reads the sums.
TEST_P(Schema, ReportViewsWrittenAnewGiveTheRowsTheyGaveBefore)
{
    ado::Connection conn;
    if (!open(GetParam(), conn))
        GTEST_SKIP() << "this run serves the other engine";
    // One transaction, as a save writes: a permit takes in its receipt when the transaction ends.
    conn.BeginTrans();
    for (const char* sql : kDocuments)
        conn.Execute(QString::fromUtf8(sql));
    conn.CommitTrans();
    const char* const more[] = {
        "insert into tblEmployees (Emp_ID, Emp_Code, Emp_Name, Emp_Position, Dep_ID) values (900, '0602900', 'سعاد سالم', 1, 3)",
        "insert into tblTransHeaders (Trans_Head_ID, Trans_Type, Trans_Date, Dep_ID, HeadNotes) values "
        "(60, 11, '2011-05-03', 3, 'يورو'), (61, 15, '2011-05-04', NULL, 'تحويل'), (62, 15, '2011-05-05', NULL, NULL)",
        "insert into tblTransDetailsMoney (Trans_Header_ID, Donation_Money, Currency_Type_ID, Bank_ID, Bank_Branch_ID, "
        "Bank_Account_ID, ExchangeValue, ExchangeType) values "
        "(60, 5000, 3, 1, 1, 2, NULL, NULL), (61, 1000, 3, 1, 1, 2, 33.6, 2), (61, 33600, 1, 1, 1, 2, NULL, 1), "
        "(62, 100.5, 3, 1, 1, 2, 34.1, 2)",
        "insert into tblTransHeaders (Trans_Head_ID, Trans_Type, Trans_Date, Trans_Code, Reciever_Type, Reciever_ID, Dest_ID) values "
        "(63, 8, '2011-05-06', '1', 0, NULL, 3), (64, 8, '2011-05-07', '2', 1, 2, NULL), (65, 8, '2011-05-08', '3', 2, NULL, NULL)",
        "insert into tblDetailsDest (Trans_Header_ID, Dest_Employee_ID) values (65, 900)",
        "insert into tblTransDetailsMoney (Trans_Header_ID, Donation_Money, Currency_Type_ID, Cheq_No, Earn_Date, Bank_ID, "
        "Bank_Branch_ID, Bank_Account_ID, IsPayed, Notes) values "
        "(63, 100, 1, '501', '2011-06-01', 1, 1, 1, 1, 'مصروف'), (63, 50.25, 1, '502', '2011-06-02', 1, 1, 1, 0, NULL), "
        "(64, 20, 1, '503', '2011-06-03', 1, 1, 1, NULL, NULL), (65, 10, 1, '504', NULL, NULL, NULL, 1, NULL, NULL)",
        "insert into tblTransHeaders (Trans_Head_ID, Trans_Type, Trans_Date, Trans_Code, HeadNotes) values "
        "(66, 2, '2011-05-09', '7', 'عائد')",
        "insert into tblTransDetailsMoney (Trans_Header_ID, Donation_Money, Currency_Type_ID, Cheq_No, Bank_ID, Bank_Branch_ID, "
        "Bank_Account_ID, Bank_Income_Type, Donator_ID, Notes) values (66, 75.5, 1, '0013', 1, 1, 1, 0, 1, 'شهرى')",
        "insert into tblTransHeaders (Trans_Head_ID, Trans_Type, Trans_Date, Trans_Code, Dep_ID, Place_ID, ReciverName, IsSk) values "
        "(67, 10, '2011-04-01', '1', 3, NULL, 'لجنة الشراء', 0), (68, 10, '2012-06-01', '2', 3, 1, NULL, 1)",
        "insert into tblTransDetailsMoney (Trans_Header_ID, Donation_Money, Currency_Type_ID, Msroof_ID) values "
        "(67, 10.5, 1, 13), (67, 4.25, 1, 13), (67, 3, 1, NULL), (68, 20, 1, 13)",
    };
    for (const char* sql : more)
        conn.Execute(QString::fromUtf8(sql));

    // The money-line view those statements joined, as it stood before it was dropped.
    const QString moneyLineBank =
        QStringLiteral("(SELECT m.Trans_Details_ID AS Trans_Details_ID, m.Trans_Header_ID AS Trans_Header_ID, "
                       "m.Donation_Money AS Donation_Money, m.Cheq_No AS Cheq_No, m.Earn_Date AS Earn_Date, m.Notes AS Notes, "
                       "m.IsPayed AS IsPayed, m.Msroof_ID AS Msroof_ID, m.Bank_Income_Type AS Bank_Income_Type, "
                       "m.Donator_ID AS Donator_ID, m.ExchangeType AS ExchangeType, m.ExchangeValue AS ExchangeValue, "
                       "m.Bank_ID AS Bank_ID, b.Bank_Code AS Bank_Code, b.Bank_Name AS Bank_Name, m.Bank_Branch_ID AS BankBranch_ID, "
                       "r.BankBranch_Code AS BankBranch_Code, r.BankBranch_Name AS BankBranch_Name, "
                       "m.Bank_Account_ID AS BankBranchAccNoID, a.BankBranchAccNo AS BankBranchAccNo, "
                       "CASE WHEN m.Currency_Type_ID = 12 THEN 1 ELSE m.Currency_Type_ID END AS Cur_ID, c.Cur_Name AS Cur_Name "
                       "FROM tblTransDetailsMoney m "
                       "LEFT JOIN tblBank b ON b.Bank_ID = m.Bank_ID "
                       "LEFT JOIN tblBankBranch r ON r.BankBranch_ID = m.Bank_Branch_ID "
                       "LEFT JOIN tblBankAccountNo a ON a.BankBranchAccNoID = m.Bank_Account_ID "
                       "LEFT JOIN tblCurrencies c ON c.Cur_ID = CASE WHEN m.Currency_Type_ID = 12 THEN 1 ELSE m.Currency_Type_ID END)");
    const QString lineBank = QStringLiteral("m.Bank_ID, m.Bank_Code, m.Bank_Name, m.BankBranch_ID, m.BankBranch_Code, m.BankBranch_Name, "
                                            "m.BankBranchAccNoID, m.BankBranchAccNo, m.Cur_ID, m.Cur_Name ");
    const QString outCheques =
        QStringLiteral("SELECT h.Trans_Head_ID AS Trans_Head_ID, h.Trans_Code AS Trans_Code, h.Trans_Date AS Trans_Date, "
                       "h.Reciever_Type AS Reciever_Type, h.Reciever_Type AS MsroofType, "
                       "CASE WHEN h.Reciever_Type IN (1, 3, 5) THEN p.Person_Name WHEN h.Reciever_Type IN (2, 4) THEN e.Emp_Name "
                       "ELSE d.Dep_Name END AS Des_Name, e.Emp_Name AS Des_Emp_Name, h.HeadNotes AS HeadNotes, "
                       "m.Trans_Details_ID AS Trans_Details_ID, m.Donation_Money AS Donation_Money, m.Cheq_No AS Cheq_No, "
                       "m.Earn_Date AS Earn_Date, m.Notes AS Notes, COALESCE(m.IsPayed, 0) AS IsPayed, "
                       "CASE WHEN m.IsPayed = 1 THEN 'تم الصرف' ELSE 'لم يصرف' END AS IsPayedName, m.Msroof_ID AS Msroof_ID, "
                       "t.MsroofName AS MsroofName, ") +
        lineBank +
        QStringLiteral("FROM tblTransHeaders h INNER JOIN ") + moneyLineBank + QStringLiteral(" m ON m.Trans_Header_ID = h.Trans_Head_ID "
                       "LEFT JOIN tblDepartment d ON d.Dep_ID = h.Dest_ID "
                       "LEFT JOIN tblSuppClientDonator p ON p.Person_ID = h.Reciever_ID "
                       "LEFT JOIN tblDetailsDest ds ON ds.Trans_Header_ID = h.Trans_Head_ID "
                       "LEFT JOIN tblEmployees e ON e.Emp_ID = ds.Dest_Employee_ID "
                       "LEFT JOIN tblMsroofatType t ON t.Msroof_ID = m.Msroof_ID WHERE h.Trans_Type = 8");
    const struct {
        const char* view;
        QString before;
        long long rows;
    } views[] = {
        {"RptExchangeMoney",
         QStringLiteral("SELECT h.Trans_Head_ID AS Trans_Head_ID, h.Trans_Code AS Trans_Code, h.Trans_Date AS Trans_Date, "
                        "h.HeadNotes AS HeadNotes, f.Donation_Money AS Donation_Money, f.ExchangeValue AS ExchangeValue, "
                        "l.Donation_Money AS LocalMoney, l.Cur_Name AS LocalCur_Name, f.Bank_ID, f.Bank_Code, f.Bank_Name, "
                        "f.BankBranch_ID, f.BankBranch_Code, f.BankBranch_Name, f.BankBranchAccNoID, f.BankBranchAccNo, f.Cur_ID, "
                        "f.Cur_Name FROM tblTransHeaders h INNER JOIN ") +
             moneyLineBank + QStringLiteral(" f ON f.Trans_Header_ID = h.Trans_Head_ID AND f.ExchangeType = 2 LEFT JOIN ") +
             moneyLineBank + QStringLiteral(" l ON l.Trans_Header_ID = h.Trans_Head_ID AND l.ExchangeType = 1 WHERE h.Trans_Type = 15"),
         2},
        {"RptOutCheckBook", outCheques, 4},
        {"RptCheq", outCheques, 4},
        {"RptCheqDetails", outCheques, 4},
        {"RptVWEradBank",
         QStringLiteral("SELECT h.Trans_Head_ID AS Trans_Head_ID, h.Trans_Code AS Trans_Code, h.Trans_Date AS Trans_Date, "
                        "h.HeadNotes AS HeadNotes, m.Donation_Money AS Donation_Money, m.Earn_Date AS Earn_Date, "
                        "m.Cheq_No AS Cheq_No, m.Bank_Income_Type AS Bank_Income_Type, "
                        "CASE m.Bank_Income_Type WHEN 1 THEN 'تبرع' WHEN 0 THEN 'عائد ودائع' ELSE '' END AS IncomeTypeName, "
                        "p.Person_Code AS Person_Code, p.Person_Name AS Person_Name, m.Notes AS Notes, ") +
             lineBank +
             QStringLiteral("FROM tblTransHeaders h INNER JOIN ") + moneyLineBank +
             QStringLiteral(" m ON m.Trans_Header_ID = h.Trans_Head_ID "
                            "LEFT JOIN tblSuppClientDonator p ON p.Person_ID = m.Donator_ID WHERE h.Trans_Type = 2"),
         2},
        {"RptInCheckBook",
         QStringLiteral("SELECT h.Trans_Head_ID AS Trans_Head_ID, h.Trans_Code AS Trans_Code, h.Trans_Date AS Trans_Date, "
                        "COALESCE(h.Dep_ID, 0) AS dep_id, d.Dep_Code AS Dep_Code, d.Dep_Name AS Dep_Name, "
                        "e.Emp_Name AS Depositor_Name, h.HeadNotes AS HeadNotes, m.Donation_Money AS Donation_Money, ") +
             lineBank +
             QStringLiteral("FROM tblTransHeaders h LEFT JOIN ") + moneyLineBank +
             QStringLiteral(" m ON m.Trans_Header_ID = h.Trans_Head_ID "
                            "LEFT JOIN tblDepartment d ON d.Dep_ID = h.Dep_ID "
                            "LEFT JOIN tblDetailsDep dp ON dp.Trans_Header_ID = h.Trans_Head_ID "
                            "LEFT JOIN tblEmployees e ON e.Emp_ID = dp.Dep_Employee_ID WHERE h.Trans_Type = 11"),
         2},
        {"vwDepMsrofatDatasum",
         QStringLiteral("SELECT h.Trans_Head_ID AS Trans_Head_ID, h.Trans_Code AS Trans_Code, h.Trans_Date AS trans_Date, "
                        "h.Dep_ID AS Dep_ID, COALESCE(h.Place_ID, 0) AS Place_ID, h.ReciverName AS ReciverName, "
                        "COALESCE(h.IsSk, 0) AS IsSk, m.Msroof_ID AS Msroof_ID, a.Acc_Name AS MsroofName, "
                        "SUM(m.Donation_Money) AS sumDonation_Money FROM tblTransHeaders h "
                        "INNER JOIN tblTransDetailsMoney m ON m.Trans_Header_ID = h.Trans_Head_ID "
                        "LEFT JOIN tblAccounts a ON a.Acc_ID = m.Msroof_ID WHERE h.Trans_Type = 10 "
                        "GROUP BY h.Trans_Head_ID, h.Trans_Code, h.Trans_Date, h.Dep_ID, h.Place_ID, h.ReciverName, h.IsSk, "
                        "m.Msroof_ID, a.Acc_Name"),
         3},
        {"vwDepData",
         QStringLiteral("SELECT x.Dep_ID, x.Dep_Code, x.Dep_Name, x.Received, x.Spent, ROUND(x.Received - x.Spent, 4) AS Remaining "
                        "FROM (SELECT d.Dep_ID AS Dep_ID, d.Dep_Code AS Dep_Code, d.Dep_Name AS Dep_Name, "
                        "COALESCE((SELECT SUM(c.Check_Value) FROM tblDep_Debits c WHERE c.Dep_ID = d.Dep_ID), 0) AS Received, "
                        "COALESCE((SELECT SUM(m.Donation_Money) FROM tblTransHeaders h INNER JOIN tblTransDetailsMoney m "
                        "ON m.Trans_Header_ID = h.Trans_Head_ID WHERE h.Dep_ID = d.Dep_ID AND h.Trans_Type = 10), 0) AS Spent "
                        "FROM tblDepartment d WHERE EXISTS (SELECT 1 FROM tblDep_Debits c WHERE c.Dep_ID = d.Dep_ID) "
                        "OR EXISTS (SELECT 1 FROM tblTransHeaders h WHERE h.Dep_ID = d.Dep_ID AND h.Trans_Type = 10)) x"),
         1},
    };
    for (const auto& v : views) {
        const QString now = QStringLiteral("select * from ") + QString::fromUtf8(v.view);
        EXPECT_EQ(countOf(conn, QStringLiteral("select count(*) from ") + QString::fromUtf8(v.view)), v.rows) << v.view;
        EXPECT_EQ(sortedRows(conn, now), sortedRows(conn, v.before)) << v.view;
        // The same columns, in the same order.
        auto a = conn.Execute(now + QStringLiteral(" where 1 = 0"));
        auto b = conn.Execute(QStringLiteral("select * from (") + v.before + QStringLiteral(") x where 1 = 0"));
        ASSERT_EQ(a.Fields().Count(), b.Fields().Count()) << v.view;
        for (int i = 0; i < a.Fields().Count(); ++i)
            EXPECT_EQ(a.Fields(i).Name().toLower(), b.Fields(i).Name().toLower()) << v.view;
    }
    EXPECT_THROW(conn.Execute(QStringLiteral("select * from RptVWMoneyLineBank")), ado::Error);
    // The conversion without a local line still shows, its local amount empty.
    EXPECT_EQ(sortedRows(conn, QStringLiteral("select Trans_Head_ID, LocalMoney, LocalCur_Name, Cur_ID from RptExchangeMoney")),
              (std::vector<std::string>{"61.0000|33600.0000|" + sortedRows(conn, QStringLiteral("select Cur_Name from tblCurrencies where Cur_ID = 1"))[0] + "|3.0000",
                                        "62.0000|NULL|NULL|3.0000"}));

    // A conversion of two foreign lines and two local ones (one of them of the cash-donation
    // pound) gives each foreign line beside each local one, as the joins did, the pound named as
    // the pound. (No conversion is stored so: the database refuses it when the transaction ends,
    // so the views read it inside one. A foreign line naming no bank is refused as it is written.)
    conn.BeginTrans();
    conn.Execute(QStringLiteral("insert into tblTransHeaders (Trans_Head_ID, Trans_Type, Trans_Date, Trans_Code) values "
                                "(69, 15, '2011-05-10', '9')"));
    EXPECT_THROW(conn.Execute(QStringLiteral("insert into tblTransDetailsMoney (Trans_Header_ID, Donation_Money, Currency_Type_ID, "
                                             "Bank_ID, Bank_Branch_ID, Bank_Account_ID, ExchangeValue, ExchangeType) values "
                                             "(69, 10, 3, NULL, NULL, NULL, 33.5, 2)")),
                 ado::Error);
    conn.Execute(QStringLiteral("insert into tblTransDetailsMoney (Trans_Header_ID, Donation_Money, Currency_Type_ID, Bank_ID, "
                                "Bank_Branch_ID, Bank_Account_ID, ExchangeValue, ExchangeType) values "
                                "(69, 10, 3, 1, 1, 1, 33.5, 2), (69, 20, 3, 1, 1, 2, 33.5, 2), "
                                "(69, 335, 1, 1, 1, 2, NULL, 1), (69, 670, 12, 1, 1, 2, NULL, 1)"));
    EXPECT_EQ(sortedRows(conn, QStringLiteral("select * from RptExchangeMoney")), sortedRows(conn, views[0].before));
    const std::string pound = sortedRows(conn, QStringLiteral("select Cur_Name from tblCurrencies where Cur_ID = 1"))[0];
    EXPECT_EQ(sortedRows(conn, QStringLiteral("select Bank_Name, Cur_ID, LocalMoney, LocalCur_Name from RptExchangeMoney "
                                              "where Trans_Head_ID = 69")),
              (std::vector<std::string>{"البنك|3.0000|335.0000|" + pound, "البنك|3.0000|335.0000|" + pound,
                                        "البنك|3.0000|670.0000|" + pound, "البنك|3.0000|670.0000|" + pound}));
    conn.RollbackTrans();
}

// Eight copies of the program starting at once on a new database: each brings it up to date
// or finds it done, and every script is applied once.
TEST_P(Schema, CopiesStartingAtOnceApplyEachScriptOnce)
{
    if ((GetParam() == Engine::Postgres) != serverRun() || (GetParam() == Engine::Postgres && !ado::pgtest::available()))
        GTEST_SKIP() << "this run serves the other engine";
    const QString database = newDatabase(GetParam());
    std::vector<ado::Connection> copies(8);
    const std::vector<int> statuses = fenvaro::testing::RunCopiesAtOnce(
        8,
        [&](int i) {
            copies[i].setCommandTimeout(1);
            copies[i].Open(database);
        },
        [&](int i) {
            try {
                db::prepare(copies[i]);
                return db::appliedVersion(copies[i]) == db::schemaVersion() ? 0 : 2;
            } catch (const ado::Error& e) {
                std::fprintf(stderr, "copy %d: %s\n", i, qPrintable(e.description()));
                return 1;
            }
        });
    EXPECT_EQ(statuses, std::vector<int>(8, 0));
    ado::Connection c;
    c.Open(database);
    EXPECT_EQ(countOf(c, QStringLiteral("select count(*) from SchemaScripts")), db::schemaVersion());
}

INSTANTIATE_TEST_SUITE_P(Engines, Schema, ::testing::Values(Engine::Sqlite, Engine::Postgres),
                         [](const ::testing::TestParamInfo<Engine>& info) {
                             return info.param == Engine::Sqlite ? "Sqlite" : "Postgres";
                         });

// The same documents on both engines: every view gives the same rows, and the stored
// procedures leave the same rows behind.
class BothEngines : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!serverRun() || !ado::pgtest::available())
            GTEST_SKIP() << "the server's run compares the engines";
        ASSERT_TRUE(dir.isValid());
        // Both as the scripts make a new database, laid down once per test program.
        embedded.Open(db::testing::newPreparedDatabase(false, dir.filePath(QStringLiteral("fenvaro.db"))));
        server.Open(db::testing::newPreparedDatabase(true, {}));
        for (ado::Connection* c : {&embedded, &server}) {
            db::prepare(*c);
            c->BeginTrans();
            for (const char* sql : kDocuments)
                c->Execute(QString::fromUtf8(sql));
            c->CommitTrans();
        }
    }

    // The rows of a statement on both engines.
    void expectTheSameRows(const QString& sql)
    {
        EXPECT_EQ(sortedRows(server, sql), sortedRows(embedded, sql)) << sql.toStdString();
    }

    QTemporaryDir dir;
    ado::Connection embedded;
    ado::Connection server;
};

TEST_F(BothEngines, EveryViewGivesTheSameRows)
{
    // A new department's accounts are made by its triggers on the one insert; the engines run
    // triggers of one event in different orders, so the three accounts' keys come out in
    // another order. The accounts themselves are the same.
    const std::map<QString, QString> withoutKeysGiven = {
        {QStringLiteral("vwlastaccountname"), QStringLiteral("select Acc_Code, Acc_Name, AccountName, par_acc_code from VWLastAccountName")},
        {QStringLiteral("vwcustodyofaccount"),
         QStringLiteral("select a.Acc_Code, c.Dep_ID from VWCustodyOfAccount c inner join tblAccounts a on a.Acc_ID = c.Acc_ID")},
        {QStringLiteral("vwcustodyopenedon"),
         QStringLiteral("select a.Acc_Code, c.Dep_ID, c.OpenedOn, c.ClosedBefore from VWCustodyOpenedOn c "
                        "inner join tblAccounts a on a.Acc_ID = c.Acc_ID")},
    };
    const QStringList views = viewNames(embedded);
    EXPECT_EQ(viewNames(server), views);
    for (const QString& view : views) {
        const auto own = withoutKeysGiven.find(view);
        expectTheSameRows(own != withoutKeysGiven.end() ? own->second : QStringLiteral("select * from ") + view);
    }
}

// A number kept as text reads alike on both engines through db::wholeNumberSql, and on the
// server the schema's WholeNumberOf reads it the same; the server's number indexes are over
// that one reading, so the program's tests and orders of numbers read an index, not the table.
TEST_F(BothEngines, ANumberKeptAsTextHasOneReadingThatTheServersIndexesServe)
{
    const char* const texts[] = {"", "A12", "12A", " 12", "-3", "1.9", "1099511627776", "0012", "- 4"};
    for (const char* t : texts) {
        const QString value = QStringLiteral("'%1'").arg(QString::fromUtf8(t));
        const auto expected = sortedRows(embedded, QStringLiteral("select CAST(%1 AS INTEGER)").arg(value));
        EXPECT_EQ(sortedRows(embedded, QStringLiteral("select ") + db::wholeNumberSql(embedded, value)), expected) << t;
        EXPECT_EQ(sortedRows(server, QStringLiteral("select ") + db::wholeNumberSql(server, value)), expected) << t;
        EXPECT_EQ(sortedRows(server, QStringLiteral("select CAST(%1 AS INTEGER)").arg(value)), expected) << t;
        EXPECT_EQ(sortedRows(server, QStringLiteral("select WholeNumberOf(%1)").arg(value)), expected) << t;
    }

    // The plans, with a table read whole and a sort made dear (the tables here are too small
    // for an index to pay otherwise).
    server.Execute(QStringLiteral("set enable_seqscan = off"));
    server.Execute(QStringLiteral("set enable_sort = off"));
    const auto number = [this](const char* column) { return db::wholeNumberSql(server, QString::fromUtf8(column)); };
    const std::pair<QString, const char*> cases[] = {
        {QStringLiteral("select count(*) from tblTransHeaders where %1 = 5 and Trans_Type = 0").arg(number("Trans_Code")),
         "ix_tbltransheaders_"},
        {QStringLiteral("select max(%1) from tblTransHeaders where Trans_Type = 0").arg(number("Trans_Code")),
         "ix_tbltransheaders_typenumbervalue"},
        {QStringLiteral("select Trans_Code from tblTransHeaders order by CAST(Trans_Code AS INTEGER)"),
         "ix_tbltransheaders_numberorder"},
        {QStringLiteral("select count(*) from tblTransDetailsMoney where %1 = 12").arg(number("Cheq_No")),
         "ix_tbltransdetailsmoney_chequeno"},
        {QStringLiteral("select Item_Branched_ID from tblItemsBranched where %1 = 12").arg(number("Item_Branched_Code")),
         "ux_tblitemsbranched_codevalue"},
    };
    for (const auto& [statement, index] : cases) {
        QString plan;
        for (auto rs = server.Execute(QStringLiteral("explain ") + statement); !rs.Eof(); rs.MoveNext())
            plan += rs.Fields(0).Value().toString() + u'\n';
        EXPECT_TRUE(plan.contains(QLatin1String(index))) << statement.toStdString() << "\n" << plan.toStdString();
        EXPECT_FALSE(plan.contains(QLatin1String("Seq Scan"))) << statement.toStdString() << "\n" << plan.toStdString();
    }
    // One index of each: no second one over another reading of the same number.
    EXPECT_EQ(countOf(server, QStringLiteral("select count(*) from pg_indexes where schemaname = current_schema() "
                                             "and indexdef ilike '%wholenumberof%'")),
              0);
}

// A kind's largest number as the strict conversion reads it: a number it refuses fails the
// read of that kind alone, on both engines; on the server the read is two index probes (the
// numbers refused, the largest number), whatever the kind's size.
TEST_F(BothEngines, AKindsLargestNumberFailsOnARefusedNumberAndTheServerReadsItFromIndexes)
{
    for (ado::Connection* c : {&embedded, &server}) {
        SCOPED_TRACE(c == &server ? "the server" : "the embedded engine");
        c->Execute(QStringLiteral("insert into tblTransHeaders (Trans_Head_ID, Trans_Type, Trans_Date, Dep_ID, Trans_Code) values "
                                  "(40, 9, '2013-01-01', 1, ' 0012'), (41, 9, '2013-01-02', 1, '8'), "
                                  "(42, 14, '2013-01-03', 1, '3'), (43, 14, '2013-01-04', 1, '4B'), "
                                  "(44, 15, '2013-01-05', 1, '2147483648')"));
        const auto largest = [c](int kind) {
            return c->Execute(db::largestNumberSql(*c, QStringLiteral("tblTransHeaders"), QStringLiteral("Trans_Code"),
                                                   QStringLiteral("Trans_Type=%1").arg(kind)))
                .Fields(0)
                .Value();
        };
        EXPECT_EQ(largest(9).toString(), QStringLiteral("12"));
        EXPECT_TRUE(largest(12).isNull());
        EXPECT_THROW(largest(14), ado::Error);
        EXPECT_THROW(largest(15), ado::Error);
        // A number given again, now a plain one: the kind reads again.
        c->Execute(QStringLiteral("update tblTransHeaders set Trans_Code='5' where Trans_Head_ID=43"));
        EXPECT_EQ(largest(14).toString(), QStringLiteral("5"));
    }

    server.Execute(QStringLiteral("set enable_seqscan = off"));
    const QString statement =
        db::largestNumberSql(server, QStringLiteral("tblTransHeaders"), QStringLiteral("Trans_Code"), QStringLiteral("Trans_Type=9"));
    QString plan;
    for (auto rs = server.Execute(QStringLiteral("explain ") + statement); !rs.Eof(); rs.MoveNext())
        plan += rs.Fields(0).Value().toString() + u'\n';
    EXPECT_TRUE(plan.contains(QLatin1String("ix_tbltransheaders_typenumberrefused"))) << plan.toStdString();
    EXPECT_TRUE(plan.contains(QLatin1String("ix_tbltransheaders_typenumbervalue"))) << plan.toStdString();
    EXPECT_FALSE(plan.contains(QLatin1String("Seq Scan"))) << plan.toStdString();
}

// A statement of a period starts where the account's whole history leaves it: the figures
// before From (the months before From's from the sums, the days of its month before it line
// by line) and each line's balance are those the statement of every line gives.
TEST_F(BothEngines, AStatementOfAPeriodCarriesOnFromTheAccountsHistory)
{
    // The fiscal year runs from July: the period's opening is that year's opening entries and
    // the year's other lines before the period; its lines are the rest, each balance carrying on.
    for (ado::Connection* c : {&embedded, &server}) {
        SCOPED_TRACE(c == &server ? "the server" : "the embedded engine");
        ASSERT_EQ(c->Execute(QStringLiteral("select min(YearStart) from TblYearAccount")).Fields(0).Value().toDate(), QDate(2010, 7, 1));
        const QString year = QStringLiteral("Trans_Date >= '2010-07-01' and Trans_Date < '2011-07-01'");
        for (const QString from : {QStringLiteral("2011-01-01"), QStringLiteral("2011-03-01"), QStringLiteral("2011-03-06")}) {
            SCOPED_TRACE(from.toStdString());
            c->Execute(QStringLiteral("exec ColectAccountStatement '0101'"));
            const auto lines = sortedRows(*c, QStringLiteral("select Trans_Details_ID, Balance from RptOstazAccount3 where Trans_Date >= '%1' "
                                                             "and Trans_Date < '2011-05-01' and not (MoneyType = 2 and %2)")
                                                  .arg(from, year));
            auto before = c->Execute(QStringLiteral("select sum(coalesce(DNValue, 0) - coalesce(DDNValue, 0)) from RptOstazAccount3 "
                                                    "where %2 and (MoneyType = 2 or Trans_Date < '%1')")
                                         .arg(from, year));
            const vb::Currency net = before.Fields(0).Value().isNull() ? vb::Currency() : before.Fields(0).Value().toCurrency();
            before.Close();
            auto opening = c->Execute(QStringLiteral("exec ColectAccountStatement '0101', '%1', '2011-04-30'").arg(from));
            ASSERT_FALSE(opening.Eof());
            EXPECT_EQ(opening.Fields(0).Value().toCurrency(), net > vb::Currency() ? net : vb::Currency());
            EXPECT_EQ(opening.Fields(1).Value().toCurrency(), net < vb::Currency() ? -net : vb::Currency());
            opening.Close();
            EXPECT_FALSE(lines.empty());
            EXPECT_EQ(sortedRows(*c, QStringLiteral("select Trans_Details_ID, Balance from RptOstazAccount3")), lines);
        }
    }
}

// The books offered for linking: numbers that differ in letter case only are one book, a
// linked book is left out whichever way its number was typed, a blank number is no book, and
// a sponsorship receipt counts its header's amount while a donation receipt counts its lines.
TEST_F(BothEngines, BooksAlikeUnderTheCollationAreOneBookOffered)
{
    for (ado::Connection* c : {&embedded, &server}) {
        c->Execute(QStringLiteral(
            "insert into tblTransHeaders (Trans_Head_ID, Trans_Type, Trans_Date, Dest_ID, Trans_Code, BookNo, Currency_Type_ID, "
            "Donation_Money) values "
            "(20, 0, '2013-02-01', 4, '20', 'b7', 1, NULL), (21, 0, '2013-02-02', 4, '21', 'B7', 1, NULL), "
            "(22, 20, '2013-02-03', 4, '22', 'B7', 1, 30), (23, 0, '2013-02-04', 4, '23', 'B7', NULL, NULL), "
            "(24, 20, '2013-02-05', 4, '24', 'ك1', 1, 45.5), (25, 0, '2013-02-06', 4, '25', 'ك1', 1, NULL), "
            "(26, 0, '2013-03-01', 4, '26', 'l1', 1, NULL), (27, 20, '2013-03-02', 4, '27', 'L1', 1, 10), "
            "(28, 0, '2013-03-03', 4, '28', '  ', 1, NULL), (29, 20, '2013-03-04', 4, '29', 'b7', 2, 99), "
            "(30, 0, '2014-01-01', 4, '30', 'L1', 1, NULL)"));
        c->Execute(QStringLiteral("insert into tblTransDetailsMoney (Trans_Header_ID, Donation_Money, Currency_Type_ID) values "
                                  "(20, 5, 1), (20, 7.25, 1), (21, 3, 1), (23, 1, 1), (25, 2, 1), (26, 8, 1), (28, 4, 1), "
                                  "(30, 6, 1)"));
        c->Execute(QStringLiteral("insert into tblJunkBooksNo (Code_NO, Dep_ID, Book_NO, Book_Value, Junk_Date) values "
                                  "('1', 4, 'L1', 18, '2013-05-01')"));
    }
    const QString sql = QStringLiteral("select upper(Book_NO), SumDonation_Money from VwGetKafala_DonationBookNo_Sum "
                                       "where dep_ID=4 and transyear=%1");
    const std::vector<std::string> year2013 = {"B7|46.2500", "ك1|47.5000"};
    EXPECT_EQ(sortedRows(embedded, sql.arg(2013)), year2013);
    EXPECT_EQ(sortedRows(server, sql.arg(2013)), year2013);
    // The link is of 2013: the same book is offered in another year.
    const std::vector<std::string> year2014 = {"L1|6.0000"};
    EXPECT_EQ(sortedRows(embedded, sql.arg(2014)), year2014);
    EXPECT_EQ(sortedRows(server, sql.arg(2014)), year2014);
}

// A home's spending permissions with their totals (out of the cheques it received in 2011):
// one of several lines, one without a line (no total), one of another home.
TEST_F(BothEngines, SpendingPermissionsAreListedWithTheirTotals)
{
    for (ado::Connection* c : {&embedded, &server}) {
        c->Execute(QStringLiteral("insert into tblTransHeaders (Trans_Head_ID, Trans_Type, Trans_Date, Dep_ID, Trans_Code, IsSk) values "
                                  "(40, 10, '2011-04-01', 3, '1', 0), (41, 10, '2011-04-02', 3, '2', 1), "
                                  "(42, 10, '2011-04-03', 4, '1', 0)"));
        c->Execute(QStringLiteral("insert into tblTransDetailsMoney (Trans_Header_ID, Donation_Money, Currency_Type_ID) values "
                                  "(40, 10.5, 1), (40, 4.25, 1)"));
    }
    const QString sql = QStringLiteral("select Trans_Head_ID, Trans_Code, Trans_Date, sumDonation_Money, IsSk, Dep_ID "
                                       "from vwDap_MsrofatSum where Dep_ID=3");
    const std::vector<std::string> home3 = {"40.0000|1.0000|2011-04-01|14.7500|False|3.0000",
                                            "41.0000|2.0000|2011-04-02|NULL|True|3.0000"};
    EXPECT_EQ(sortedRows(embedded, sql), home3);
    EXPECT_EQ(sortedRows(server, sql), home3);
    expectTheSameRows(QStringLiteral("select * from vwDap_MsrofatSum"));
}

// The visits report counts a donor's visits of a day once, whatever his name's letter case
// or trailing blanks (the collation does not count them): "Ahmed" and "AHMED " on one day are
// one visit, two donors of one name on one day too; a day's pounds and dollars are a visit
// each; a delegate's receipt and another home's visit are not this home's visits.
TEST_F(BothEngines, AVisitIsCountedOnceWhateverTheCaseAndTrailingBlanksOfTheDonorsName)
{
    for (ado::Connection* c : {&embedded, &server}) {
        c->Execute(QStringLiteral("insert into tblSuppClientDonator (Person_ID, Person_Code, Person_Name) values "
                                  "(50, '50', 'Ahmed'), (51, '51', 'AHMED '), (52, '52', 'سمير'), (53, '53', 'سمير  ')"));
        c->Execute(QStringLiteral(
            "insert into tblTransHeaders (Trans_Head_ID, Trans_Type, Trans_Date, Dest_ID, Person_ID, Trans_Code, IsVisit, "
            "Currency_Type_ID) values "
            "(60, 0, '2013-05-01', 3, 50, '60', 1, NULL), (61, 0, '2013-05-01', 3, 51, '61', 1, NULL), "
            "(62, 0, '2013-05-02', 3, 51, '62', 1, 2), (63, 0, '2013-05-02', 3, 50, '63', 1, NULL), "
            "(64, 0, '2013-05-03', 3, 52, '64', 1, 1), (65, 0, '2013-05-03', 3, 53, '65', 1, 1), "
            "(66, 0, '2013-05-03', 3, 50, '66', 0, 1), (67, 0, '2013-05-03', 4, 50, '67', 1, 1)"));
        c->Execute(QStringLiteral("insert into tblTransDetailsMoney (Trans_Header_ID, Donation_Money, Currency_Type_ID) values "
                                  "(60, 10, 1), (61, 5, 1), (62, 7, 2), (63, 3, 1), (64, 4, 1), (65, 6, 1), (66, 100, 1), "
                                  "(67, 8, 1)"));
    }
    // What the visits report asks for: the visits counted per home and currency.
    const QString visits = QStringLiteral(
        "select min(isvisit) as isvisit,sum(donationmoney) as donationmoney,count(*) as Visits,'' as trans_date,Dep_ID,"
        "min(Dep_Name) as Dep_Name,Cur_Name from (select min(isvisit) as isvisit,sum(SumDonationMoney)as donationmoney,"
        "Dep_ID,Dep_Name,Cur_Name  from VwSumDonationManyVisit  Where Dep_ID>0 and isvisit=1 %1 "
        "group by Dep_ID,Trans_Date,Cur_Name,person_Name,Dep_Name ) v group by Dep_ID,Cur_Name");
    // The home's visit of 2011 (kDocuments) and four of May 2013 in pounds, one in dollars.
    const std::vector<std::string> home = {"1.0000|128.0000|4.0000||3.0000|دار الأمل|جنيه مصرى",
                                           "1.0000|7.0000|1.0000||3.0000|دار الأمل|دولار أمريكى"};
    for (const QString& filter : {QStringLiteral(" and Dep_Name = N'دار الأمل'"), QStringLiteral(" and Dep_Name = N'دار الأمل '")}) {
        EXPECT_EQ(sortedRows(embedded, visits.arg(filter)), home) << filter.toStdString();
        EXPECT_EQ(sortedRows(server, visits.arg(filter)), home) << filter.toStdString();
    }
    const std::vector<std::string> may = {"1.0000|13.0000|2.0000||3.0000|دار الأمل|جنيه مصرى",
                                          "1.0000|7.0000|1.0000||3.0000|دار الأمل|دولار أمريكى",
                                          "1.0000|8.0000|1.0000||4.0000|دار الرحمة|جنيه مصرى"};
    const QString period = QStringLiteral(" and convert(varchar,Trans_Date,111) >= '2013/05/02' and "
                                          "convert(varchar,Trans_Date,111) <='2013/05/31'");
    EXPECT_EQ(sortedRows(embedded, visits.arg(period)), may);
    EXPECT_EQ(sortedRows(server, visits.arg(period)), may);
    // In detail, a line per donor and day on both engines (the name shown is one of the names
    // alike), the delegate's receipt among them.
    const QString details = QStringLiteral(
        "select count(*), sum(donationmoney), sum(isvisit) from (select isvisit,sum(SumDonationMoney)as donationmoney,trans_date,"
        "Dep_ID,Dep_Name,person_Name,Cur_Name  from VwSumDonationManyVisit  Where Dep_ID>0  and Dep_Name = N'دار الأمل' "
        "group by Dep_ID,Dep_Name,person_Name,isvisit,trans_date,Cur_Name ) d");
    const std::vector<std::string> detailed = {"8.0000|505.5500|5.0000"};
    EXPECT_EQ(sortedRows(embedded, details), detailed);
    EXPECT_EQ(sortedRows(server, details), detailed);
}

// The views that give a document's number or an account's code as a number read a number
// typed with letters ("A12" is 0, "7B" is 7) and a code too long for a 32-bit number as the
// embedded engine does, and the journal reports open on the server as they do there.
TEST_F(BothEngines, NumbersTypedWithLettersReadAlikeInTheViews)
{
    const char* const entries[] = {
        "insert into tblAccounts (Acc_Code, Parent_ID, Acc_Name, Acc_Level, Sec_Level) values "
        "('0101A', '01', 'حساب برمز بحرف', 2, 3), ('050100000000123', '0501', 'حساب برمز طويل', 3, 3)",
        // Two journal entries numbered with letters, neither balanced, on the new accounts.
        "insert into tblTransHeaders (Trans_Head_ID, Trans_Type, Trans_Date, MoneyType, DailyCode, Trans_Code, Dep_ID) values "
        "(21, 13, '2011-07-01', 0, 'A12', 'A12', 1), (22, 13, '2011-07-02', 1, '7B', '7B', 1)",
        "insert into tblTransDetailsMoney (Trans_Header_ID, Acc_ID, Acc_Type, Donation_Money, Currency_Type_ID) "
        "select 21, Acc_ID, 1, 10, 1 from tblAccounts where Acc_Code = '0101A' union all "
        "select 22, Acc_ID, 0, 20, 1 from tblAccounts where Acc_Code = '050100000000123'",
        // A home's receipts numbered with letters.
        "insert into tblTransHeaders (Trans_Head_ID, Trans_Type, Trans_Date, Dest_ID, Person_ID, Trans_Code, BookNo, Currency_Type_ID) "
        "values (23, 0, '2011-07-03', 3, 1, 'A12', '7', 1), (24, 0, '2011-07-04', 3, 2, '7B', '7', 1)",
    };
    for (ado::Connection* c : {&embedded, &server})
        for (const char* sql : entries)
            c->Execute(QString::fromUtf8(sql));
    const QString views[] = {QStringLiteral("VWFreeDaily"), QStringLiteral("RptVwUnBalanceAcount"), QStringLiteral("RptDailyJournal"),
                             QStringLiteral("RptDailyMoney"), QStringLiteral("vwTransDep"), QStringLiteral("VIEWTarvo")};
    for (const QString& view : views) {
        try {
            expectTheSameRows(QStringLiteral("select * from ") + view);
        } catch (const ado::Error& e) {
            ADD_FAILURE() << view.toStdString() << ": " << e.description().toStdString();
        }
    }
    // The numbers are read, not left out: "7B" is 7, "A12" 0, the long code whole.
    EXPECT_EQ(countOf(server, QStringLiteral("select count(*) from RptDailyJournal where dailycode = 7 and Daily_Code = '7B'")), 1);
    EXPECT_EQ(countOf(server, QStringLiteral("select count(*) from VWFreeDaily where Trans_Code = 0")), 1);
    EXPECT_EQ(countOf(server, QStringLiteral("select count(*) from RptVwUnBalanceAcount where AccCode = 50100000000123")), 1);
    // The sponsorship payment numbered "7" and the receipt "7B".
    EXPECT_EQ(countOf(server, QStringLiteral("select count(*) from vwTransDep where transcode = 7")), 2);
    EXPECT_EQ(countOf(server, QStringLiteral("select count(*) from vwTransDep where transcode = 0")), 1);
}

TEST_F(BothEngines, TheStoredProceduresLeaveTheSameRows)
{
    for (ado::Connection* c : {&embedded, &server}) {
        c->Execute(QStringLiteral("exec ColectAccountStatement '0101'"));
        c->Execute(QStringLiteral("exec ColectBalanceReviewData '2011-01-01', '2011-03-06', '2011-12-31'"));
        c->Execute(QStringLiteral("insert into tblUsers (User_ID, User_Name, Sec_Level) values (7, 'موظف', 3)"));
        c->Execute(QStringLiteral("exec AddPermision 7"));
    }
    expectTheSameRows(QStringLiteral("select * from RptOstazAccount3"));
    expectTheSameRows(QStringLiteral("select * from RptVWAccountBalance1"));
    expectTheSameRows(QStringLiteral("select * from tblJunkUsersScreens where User_ID = 7"));
    EXPECT_FALSE(sortedRows(server, QStringLiteral("select * from RptOstazAccount3")).empty());
    EXPECT_FALSE(sortedRows(server, QStringLiteral("select * from RptVWAccountBalance1")).empty());
    // A receipt closes the calls its home's office has waiting for the donor's phone.
    for (ado::Connection* c : {&embedded, &server}) {
        c->Execute(QStringLiteral("insert into offices (officeid, officename, dovekid) values (1, 'مكتب الأمل', 3)"));
        c->Execute(QStringLiteral("insert into oldcalls (officeid, Phone, isCanceled, comempname) values "
                                  "(1, '0100', 0, NULL), (1, '0100', NULL, 'سابق'), (1, '0200', 0, NULL), (1, '0300', 1, NULL)"));
        c->Execute(QStringLiteral("exec updateTicketsNew 1, 'أحمد علي', '0100 ', ''"));
    }
    expectTheSameRows(QStringLiteral("select officeid, Phone, isCanceled, comempname from oldcalls"));
    EXPECT_EQ(countOf(server, QStringLiteral("select count(*) from oldcalls where isCanceled = 1")), 3);
    // An office the call centre does not know fails the call alike.
    for (ado::Connection* c : {&embedded, &server}) {
        try {
            c->Execute(QStringLiteral("exec updateTicketsNew 9, 'x', '0100', ''"));
            ADD_FAILURE() << "an unknown office was taken";
        } catch (const ado::Error& e) {
            EXPECT_EQ(e.number(), ado::hr::ErrorsInCommand);
        }
    }
    // A second call reads its own period afresh.
    for (ado::Connection* c : {&embedded, &server})
        c->Execute(QStringLiteral("exec ColectBalanceReviewData '2011-01-01', '2011-01-01', '2011-03-31'"));
    expectTheSameRows(QStringLiteral("select * from RptVWAccountBalance1"));
}

} // namespace
