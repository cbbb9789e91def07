#include <ado/ado.h>
#include <db/database.h>
#include <db/passwords.h>

#include <QHash>
#include <QTemporaryDir>
#include <QVariant>

#include <algorithm>
#include <functional>
#include <cstdio>
#include <sys/wait.h>
#include <unistd.h>
#include <gtest/gtest.h>

#include "prepared_file.h"

namespace {

class Database : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    ado::Connection open()
    {
        ado::Connection c;
        c.Open(QStringLiteral("Provider=SQLite;Data Source=") + dir.filePath(QStringLiteral("fenvaro.db")));
        return c;
    }

    // The same file as the scripts make it on a new file, laid down once per test program.
    ado::Connection openPrepared()
    {
        ado::Connection c;
        db::testing::openPreparedFile(c, dir.filePath(QStringLiteral("fenvaro.db")));
        return c;
    }

    using Readings = QHash<QString, QStringList>;

    // The documents of `older`, a database made before a script and read as it was (`before`),
    // read again once it is brought up to date, and on a new database given the same
    // documents: both read as before.
    void expectTheSameOnceUpToDateAndOnANewDatabase(ado::Connection& older, const QString& documents,
                                                    const std::function<Readings(ado::Connection&)>& read,
                                                    const Readings& before)
    {
        db::prepare(older);
        const Readings upgraded = read(older);
        ado::Connection fresh;
        fresh.Open(QStringLiteral("Provider=SQLite;Data Source=") + dir.filePath(QStringLiteral("new.db")));
        db::prepare(fresh);
        fresh.ExecuteScript(documents);
        const Readings made = read(fresh);
        auto text = [](const QStringList& rows) { return rows.join(u'\n').toStdString(); };
        for (auto it = before.begin(); it != before.end(); ++it) {
            EXPECT_EQ(text(upgraded[it.key()]), text(it.value())) << it.key().toStdString();
            EXPECT_EQ(text(made[it.key()]), text(it.value())) << it.key().toStdString();
        }
    }

    QTemporaryDir dir;
};

TEST_F(Database, NewFileGetsEveryScriptOnceAndKeepsItsVersion)
{
    auto conn = open();
    db::prepare(conn);
    EXPECT_EQ(db::appliedVersion(conn), db::schemaVersion());
    const auto screens = conn.Execute(QStringLiteral("select count(*) from tblAppScreen")).Fields(0).Value().toLongLong();
    EXPECT_GT(screens, 0);
    // A second start changes nothing (and does not apply the seed rows twice).
    db::prepare(conn);
    EXPECT_EQ(conn.Execute(QStringLiteral("select count(*) from tblAppScreen")).Fields(0).Value().toLongLong(), screens);
}

// Eight copies started at once on a database file that none has opened yet, several times
// over: each copy opens it and brings it up to date, and each script is applied once. The
// copies wait for a write lock at most a second at a time, far less than laying the schema
// down takes: one that waits longer for the copy doing it still does not give up.
TEST_F(Database, EightCopiesStartingAtOnceOnANewFileAllPrepareIt)
{
    constexpr int kCopies = 8;
    constexpr int kRounds = 6;
    for (int round = 0; round < kRounds; ++round) {
        const QString file = dir.filePath(QStringLiteral("round%1.db").arg(round));
        int go[2];
        ASSERT_EQ(pipe(go), 0);
        std::vector<pid_t> copies;
        for (int i = 0; i < kCopies; ++i) {
            const pid_t pid = fork();
            if (pid == 0) {
                close(go[1]);
                char none;
                (void)!read(go[0], &none, 1); // all copies start together
                int status = 0;
                try {
                    ado::Connection c;
                    c.setCommandTimeout(1);
                    c.Open(QStringLiteral("Provider=SQLite;Data Source=") + file);
                    db::prepare(c);
                    status = db::appliedVersion(c) == db::schemaVersion() ? 0 : 2;
                } catch (const ado::Error& e) {
                    std::fprintf(stderr, "copy %d: %s\n", i, qPrintable(e.description()));
                    status = 1;
                } catch (...) {
                    status = 3;
                }
                _exit(status);
            }
            copies.push_back(pid);
        }
        close(go[0]);
        close(go[1]);
        for (pid_t pid : copies) {
            int status = 0;
            waitpid(pid, &status, 0);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "round " << round;
        }
        ado::Connection c;
        c.Open(QStringLiteral("Provider=SQLite;Data Source=") + file);
        EXPECT_EQ(c.Execute(QStringLiteral("select count(*) from SchemaScripts")).Fields(0).Value().toLongLong(),
                  db::schemaVersion());
    }
}

// A user's name and password compare as the other texts do: letter case and trailing blanks
// do not count. A database made before keeps its users, and a copy that had it open already
// compares so too once the database is brought up to date.
TEST_F(Database, UserNamesCompareWithoutLetterCaseOrTrailingBlanks)
{
    auto older = open();
    const auto collation = std::find_if(db::scripts().begin(), db::scripts().end(), [](const db::Script& s) {
        return QString::fromLatin1(s.name) == QLatin1String("core/user_collation.sql");
    });
    ASSERT_NE(collation, db::scripts().end());
    db::prepareUpTo(older, static_cast<std::size_t>(collation - db::scripts().begin()));
    older.Execute(QStringLiteral("insert into tblUsers (User_ID, User_Name, User_Password, Sec_Level) values "
                                 "(1, N'Ahmed', N'Secret', 1), (2, N'سعاد', N'1234', 3)"));
    auto count = [](ado::Connection& c, const char* where) {
        return c.Execute(QStringLiteral("select count(*) from tblUsers where ") + QString::fromUtf8(where))
            .Fields(0).Value().toLongLong();
    };
    auto other = open();
    ASSERT_EQ(count(other, "User_Name=N'ahmed '"), 0);

    db::prepare(older);
    for (ado::Connection* c : {&older, &other}) {
        EXPECT_EQ(count(*c, "User_Name=N'ahmed '"), 1);
        EXPECT_EQ(count(*c, "User_Name=N'AHMED'"), 1);
        EXPECT_EQ(count(*c, "User_Name=N'سعاد  '"), 1);
        EXPECT_EQ(count(*c, "User_Name=N'ahme'"), 0);
    }
    EXPECT_EQ(older.Execute(QStringLiteral("select User_Name from tblUsers where User_ID=1")).Fields(0).Value().toString(),
              QStringLiteral("Ahmed"));
    EXPECT_EQ(older.Execute(QStringLiteral("pragma integrity_check")).Fields(0).Value().toString(), QStringLiteral("ok"));
    // The rights of the users are still theirs.
    older.Execute(QStringLiteral("insert into tblJunkUsersScreens (User_ID, ScreenID, Log_IN) "
                                 "select 2, min(ScreenID), 1 from tblAppScreen"));
    EXPECT_EQ(count(older, "User_ID in (select User_ID from tblJunkUsersScreens)"), 1);
}

// A file made before passwords were hashed has them hashed on its first open, in the same
// transaction as the rest of its upgrade: plain rows become hashes of their text, rows hashed
// already and rows with no password stay as they are, and a failure leaves every row as it
// was, to be tried again at the next open.
TEST_F(Database, PasswordsKeptAsTypedAreHashedOnceWhenTheFileIsUpgraded)
{
    auto older = open();
    const auto hashes = std::find_if(db::scripts().begin(), db::scripts().end(), [](const db::Script& s) {
        return QString::fromLatin1(s.name) == QLatin1String("core/password_hashes.sql");
    });
    ASSERT_NE(hashes, db::scripts().end());
    db::prepareUpTo(older, static_cast<std::size_t>(hashes - db::scripts().begin()));
    const QString hashed = db::hashPassword(QStringLiteral("made before"));
    older.Execute(QStringLiteral("insert into tblUsers (User_ID, User_Name, User_Password, Sec_Level) values "
                                 "(1, N'a', N'Secret', 1), (2, N'b', null, 3), (3, N'c', '%1', 3), (4, N'd', N'', 3), "
                                 "(5, N'e', N'كلمة سر طويلة جدا جدا جدا جدا جدا جدا جدا جدا جدا', 3)").arg(hashed));
    auto stored = [&](int user) {
        return older.Execute(QStringLiteral("select User_Password from tblUsers where User_ID=%1").arg(user)).Fields(0).Value();
    };
    older.ExecuteScript(QStringLiteral("create trigger refuse_d before update on tblUsers when new.User_ID = 4 "
                                       "begin select raise(abort, 'refused'); end;"));
    EXPECT_THROW(db::prepare(older), ado::Error);
    EXPECT_EQ(stored(1).toString(), QStringLiteral("Secret"));
    EXPECT_EQ(db::appliedVersion(older), static_cast<int>(hashes - db::scripts().begin()));

    older.ExecuteScript(QStringLiteral("drop trigger refuse_d"));
    db::prepare(older);
    EXPECT_EQ(db::appliedVersion(older), db::schemaVersion());
    struct Case {
        int user;
        QString typed;
        bool matches;
    };
    for (const Case& c : {Case{1, QStringLiteral("Secret"), true}, Case{1, QStringLiteral("secret"), false},
                          Case{3, QStringLiteral("made before"), true}, Case{4, QString(), true},
                          Case{4, QStringLiteral(" "), false},
                          Case{5, QStringLiteral("كلمة سر طويلة جدا جدا جدا جدا جدا جدا جدا جدا جدا"), true}}) {
        EXPECT_TRUE(db::isPasswordHash(stored(c.user).toString())) << c.user;
        EXPECT_EQ(db::passwordMatches(stored(c.user).toString(), c.typed), c.matches) << c.user << c.typed.toStdString();
    }
    EXPECT_EQ(stored(3).toString(), hashed);
    EXPECT_TRUE(stored(2).isNull());
    EXPECT_NE(stored(1).toString(), stored(4).toString());
    EXPECT_EQ(db::hashStoredPasswords(older), 0);
}

// A balance worked out in a statement is the amount it means: a journal entry of 1000.10
// debit and 999.90 credit is 0.20 out, in the report of unbalanced entries, in the
// statements the screens build and in the yearly balances.
TEST_F(Database, BalancesComparedInStatementsAreExactAmounts)
{
    auto conn = openPrepared();
    conn.Execute(QStringLiteral("insert into tblTransHeaders (Trans_Code, DailyCode, Trans_Date, Trans_Type, MoneyType) "
                                "values ('1', '1', '2026-01-05', 13, 0)"));
    conn.Execute(QStringLiteral(
        "insert into tblTransDetailsMoney (Trans_Header_ID, Acc_ID, Acc_Type, Donation_Money) "
        "select (select max(Trans_Head_ID) from tblTransHeaders), (select min(Acc_ID) from tblAccounts), v.kind, v.amount "
        "from (select 1 as kind, 1000.10 as amount union all select 0, 999.90) v"));
    auto count = [&](const QString& sql) {
        return conn.Execute(QStringLiteral("select count(*) from ") + sql).Fields(0).Value().toLongLong();
    };
    EXPECT_EQ(count(QStringLiteral("RptVwUnBalanceAcount where Difference = 0.2")), 2);
    EXPECT_EQ(count(QStringLiteral("RptVwUnBalanceAcount where Difference > 0.19 and Difference < 0.21")), 2);
    EXPECT_EQ(count(QStringLiteral("(select Trans_Header_ID from tblTransDetailsMoney group by Trans_Header_ID "
                                   "having sum(case when Acc_Type = 1 then Donation_Money else 0 end) - "
                                   "sum(case when Acc_Type = 0 then Donation_Money else 0 end) = 0.2) x")),
              1);
    EXPECT_EQ(count(QStringLiteral("tblTransDetailsMoney a, tblTransDetailsMoney b where a.Acc_Type = 1 and "
                                   "b.Acc_Type = 0 and a.Donation_Money - b.Donation_Money = 0.2")),
              1);
    EXPECT_EQ(count(QStringLiteral("VIEWTarvo where Balance = 0.2")), 1);
    EXPECT_EQ(count(QStringLiteral("VWRevBalance2 where DebitBalance = 0.2")), 1);
    EXPECT_EQ(conn.Execute(QStringLiteral("select sum(Difference) from RptVwUnBalanceAcount")).Fields(0).Value().toString(),
              QStringLiteral("0.4"));
}

TEST_F(Database, OlderDatabaseGetsOnlyTheScriptsItLacks)
{
    auto conn = open();
    // What an older build left: every script but the last.
    db::prepareUpTo(conn, db::scripts().size() - 1);
    ASSERT_EQ(db::appliedVersion(conn), db::schemaVersion() - 1);
    db::prepare(conn); // would fail if an earlier script ran again: its tables exist
    EXPECT_EQ(db::appliedVersion(conn), db::schemaVersion());
}

TEST_F(Database, AFailingScriptLeavesTheDatabaseAsItWas)
{
    auto conn = open();
    // A table in the way of the first script makes the upgrade fail half-way.
    conn.ExecuteScript(QStringLiteral("CREATE TABLE tblAppScreen (x)"));
    EXPECT_THROW(db::prepare(conn), ado::Error);
    EXPECT_FALSE(conn.InTransaction());
    EXPECT_THROW(conn.Execute(QStringLiteral("select * from SchemaScripts")), ado::Error);
    EXPECT_THROW(conn.Execute(QStringLiteral("select * from tblUsers")), ado::Error);
}

// Every row of every table, as text, in key order; `leaveOut` names columns not compared.
QStringList rowsOf(ado::Connection& conn, const QString& table, const QStringList& leaveOut = {})
{
    QStringList columns;
    for (auto rs = conn.Execute(QStringLiteral("pragma table_info(%1)").arg(table)); !rs.Eof(); rs.MoveNext())
        if (!leaveOut.contains(rs("name").toString()))
            columns << rs("name").toString();
    QStringList out;
    auto rs = conn.Execute(QStringLiteral("select %1 from %2 order by rowid").arg(columns.join(u','), table));
    for (; !rs.Eof(); rs.MoveNext()) {
        QStringList row;
        for (int i = 0; i < columns.size(); ++i)
            row << (rs.Fields(i).Value().isNull() ? QStringLiteral("<null>") : rs.Fields(i).toString());
        out << row.join(u'|');
    }
    return out;
}

QVariant scalarOf(ado::Connection& conn, const QString& sql)
{
    auto rs = conn.Execute(sql);
    return rs.Eof() || rs.Fields(0).Value().isNull() ? QVariant() : QVariant(rs.Fields(0).toString());
}

TEST_F(Database, DocumentsOfAnOlderDatabaseKeepEveryRowThroughTheReferenceUpgrade)
{
    auto conn = open();
    const auto& all = db::scripts();
    const auto upgrade = std::find_if(all.begin(), all.end(), [](const db::Script& s) {
        return qstrcmp(s.name, "ledger/document_references.sql") == 0;
    });
    ASSERT_NE(upgrade, all.end());
    conn.BeginTrans();
    for (auto s = all.begin(); s != upgrade; ++s)
        conn.ExecuteScript(QString::fromUtf8(s->sql));
    conn.CommitTrans();

    // Documents of several kinds with every kind of detail row; a deleted last header
    // leaves its key used.
    conn.ExecuteScript(QStringLiteral(
        "insert into tblDepartment (Dep_ID, Dep_Code, Dep_Name, Dep_Type, DarType) values (1, '060101', 'الإدارة', 1, -1);"
        "insert into tblEmployees (Emp_ID, Emp_Code, Emp_Name, Dep_ID) values (1, '060201', 'أحمد', 1);"
        "insert into tblUsers (User_ID, User_Name, Sec_Level) values (1, 'مدير', 1);"
        "insert into tblDonations (Don_ID, Don_Name) values (30, 'كفالة');"
        "insert into tblMsroofatType (Msroof_ID, MsroofName, MsroofType) values (40, 'أغذية', 0);"
        "insert into tblSuppClientDonator (Person_ID, Person_Name) values (7, 'متبرع');"
        "insert into tblTransHeaders (Trans_Head_ID, Trans_Code, Trans_Date, Trans_Type, User_ID, Person_ID, Dest_ID, MoneyType,"
        "  Donation_Aim_ID, Donation_Money, Notes_Money) values (1, '1', '2026-01-05', 20, 1, 7, 1, 0, 30, 150.25, 'يناير');"
        "insert into tblTransHeaders (Trans_Head_ID, Trans_Code, Trans_Date, Trans_Type, Dep_ID, DailyCode, MoneyType, TreatType)"
        "  values (2, '1', '2026-01-06', 13, 1, '1', 0, 0);"
        "insert into tblTransHeaders (Trans_Head_ID, Trans_Code, Trans_Type, Trans_Head_ID_Child, TreatType, HeadNotes)"
        "  values (3, '2', 7, 2, 2, 'إضافة');"
        "insert into tblTransHeaders (Trans_Head_ID, Trans_Code, Trans_Type) values (9, '9', 13);"
        "delete from tblTransHeaders where Trans_Head_ID = 9;"
        "insert into tblTransDetailsMoney (Trans_Details_ID, Trans_Header_ID, Acc_ID, Acc_Type, Donation_Money, Notes)"
        "  values (1, 2, 4, 1, 10.5, 'مدين'), (2, 2, 5, 0, 10.5, 'دائن');"
        "insert into tblTransDetailsMoney (Trans_Details_ID, Trans_Header_ID, Donation_Money, Msroof_ID, Donation_Aim_ID)"
        "  values (5, 1, 150.25, 40, 30);"
        "insert into tblTransDetailsItems (Trans_Details_ID, Trans_Header_ID, Item_ID, Item_Quantity, Item_Value)"
        "  values (1, 3, 11, 2.5, 40);"
        "insert into tblDetailsDep (Details_Dep_ID, Trans_Header_ID, Dep_Employee_ID) values (1, 3, 1);"
        "insert into tblDetailsDest (Details_Dest_ID, Trans_Header_ID, Dest_Employee_ID) values (1, 1, 1), (2, 3, 1);"));
    const QStringList tables = {QStringLiteral("tblTransDetailsMoney"), QStringLiteral("tblTransDetailsItems"),
                                QStringLiteral("tblDetailsDep"), QStringLiteral("tblDetailsDest"),
                                QStringLiteral("tblDonations"), QStringLiteral("tblMsroofatType")};
    QHash<QString, QStringList> before;
    for (const QString& t : tables)
        before[t] = rowsOf(conn, t);
    const QStringList headersBefore = rowsOf(conn, QStringLiteral("tblTransHeaders"), {QStringLiteral("Donation_Aim_ID")});
    const auto keysGiven = [&] {
        QStringList out;
        auto rs = conn.Execute(QStringLiteral("select name, seq from sqlite_sequence where name in "
                                              "('tblTransHeaders', 'tblTransDetailsMoney') order by name"));
        for (; !rs.Eof(); rs.MoveNext())
            out << rs.Fields(0).toString() + u'=' + rs.Fields(1).toString();
        return out;
    };
    const QStringList keysBefore = keysGiven();
    const int viewRows = scalarOf(conn, QStringLiteral("select count(*) from VWTransactions")).toInt();

    conn.BeginTrans();
    for (auto s = upgrade; s != all.end(); ++s)
        conn.ExecuteScript(QString::fromUtf8(s->sql));
    conn.CommitTrans();

    for (const QString& t : tables)
        EXPECT_EQ(rowsOf(conn, t), before[t]) << t.toStdString();
    EXPECT_EQ(rowsOf(conn, QStringLiteral("tblTransHeaders"), {QStringLiteral("Donation_Aim_ID")}), headersBefore);
    EXPECT_EQ(keysGiven(), keysBefore);
    EXPECT_FALSE(scalarOf(conn, QStringLiteral("select Donation_Aim_ID from tblTransHeaders where Trans_Head_ID = 1")).isValid())
        << "an aim of tblDonations names no donation status";
    EXPECT_EQ(scalarOf(conn, QStringLiteral("select count(*) from VWTransactions")).toInt(), viewRows);
    EXPECT_TRUE(conn.Execute(QStringLiteral("pragma foreign_key_check")).Eof());

    // The new rules: a donation status in the header, any key in Msroof_ID, TreatType -1.
    conn.Execute(QStringLiteral("insert into tblDonatStatus (DonStatus_ID, DonStatusName) values (2, 'منتظم')"));
    conn.Execute(QStringLiteral("update tblTransHeaders set Donation_Aim_ID = 2, TreatType = -1 where Trans_Head_ID = 1"));
    EXPECT_THROW(conn.Execute(QStringLiteral("update tblTransHeaders set Donation_Aim_ID = 30 where Trans_Head_ID = 1")), ado::Error);
    conn.Execute(QStringLiteral("update tblTransDetailsMoney set Msroof_ID = 999 where Trans_Details_ID = 5"));
    EXPECT_THROW(conn.Execute(QStringLiteral("update tblTransHeaders set TreatType = -2 where Trans_Head_ID = 1")), ado::Error);
    // The next header gets a key never given before; a line still goes with its header.
    conn.Execute(QStringLiteral("insert into tblTransHeaders (Trans_Code, Trans_Type, Trans_Date) values ('10', 13, '2026-01-07')"));
    EXPECT_EQ(scalarOf(conn, QStringLiteral("select max(Trans_Head_ID) from tblTransHeaders")).toInt(), 10);
    conn.Execute(QStringLiteral("insert into tblTransDetailsMoney (Acc_ID, Acc_Type, Donation_Money, Notes) values (4, 1, 1, 'x')"));
    EXPECT_EQ(scalarOf(conn, QStringLiteral("select Trans_Header_ID from tblTransDetailsMoney where Notes = 'x'")).toInt(), 10);
    conn.Execute(QStringLiteral("delete from tblTransHeaders where Trans_Head_ID = 10"));
    EXPECT_EQ(scalarOf(conn, QStringLiteral("select count(*) from tblTransDetailsMoney where Trans_Header_ID = 10")).toInt(), 0);
    EXPECT_THROW(conn.Execute(QStringLiteral("delete from tblTransHeaders where Trans_Head_ID = 2")), ado::Error)
        << "a document that another takes its goods from stays";
}

// The current row of a recordset as text, its fields joined by '|'.
QString rowText(ado::Recordset& rs)
{
    QStringList row;
    for (int i = 0; i < rs.Fields().Count(); ++i)
        row << (rs.Fields(i).Value().isNull() ? QStringLiteral("<null>") : rs.Fields(i).toString());
    return row.join(u'|');
}

// How many scripts come before the one named: applied alone, they make a database as it was
// before that script.
std::size_t scriptsBefore(const char* name)
{
    const auto& all = db::scripts();
    const auto it = std::find_if(all.begin(), all.end(), [&](const db::Script& s) { return qstrcmp(s.name, name) == 0; });
    EXPECT_NE(it, all.end()) << name;
    return static_cast<std::size_t>(it - all.begin());
}

// A view's columns (name and type) and every row it gives, as text, in the order of all its
// columns. The types are read with the rows in that order too: the embedded engine gives a
// computed column the type of its first value, which must not follow the order the engine
// happens to give the rows in.
QStringList viewOf(ado::Connection& conn, const QString& view)
{
    const int n = conn.Execute(QStringLiteral("select * from %1").arg(view)).Fields().Count();
    QStringList order;
    for (int i = 0; i < n; ++i)
        order << QString::number(i + 1);
    auto rs = conn.Execute(QStringLiteral("select * from %1 order by %2").arg(view, order.join(u',')));
    QStringList out, head;
    for (int i = 0; i < n; ++i)
        head << rs.Fields(i).Name() + u':' + QString::number(rs.Fields(i).Type());
    out << head.join(u'|');
    for (; !rs.Eof(); rs.MoveNext())
        out << rowText(rs);
    return out;
}

// The income views that sum per currency read one list of receipt amounts, and the sponsors'
// yearly collection reads their paid months: a database made before, brought up to date,
// gives the same columns and rows as before and as a new database with the same documents.
TEST_F(Database, IncomeViewsGiveTheSameRowsOnAnUpgradedAndANewDatabase)
{
    // Receipts of every kind the views read, in three currencies: a cash receipt of two lines
    // in two currencies, one in its header's currency, one with no line, a visit's; department,
    // other and money-gathering receipts; sponsorship payments over one and three months, one
    // of them in dollars; and a voucher no income view reads.
    const QString documents = QStringLiteral(
        "insert into tblDepartment (Dep_ID, Dep_Code, Dep_Name, Dep_Type) values (2, '060102', 'دار الأمل', 2), "
        "  (3, '060103', 'دار الرحمة', 2);"
        "insert into tblSuppClientDonator (Person_ID, Person_Code, Person_Name, KfalaValue) values (7, '7', 'كافل', 100), "
        "  (8, '8', 'متبرع', NULL);"
        "insert into tblTransHeaders (Trans_Head_ID, Trans_Code, Trans_Date, Trans_Type, Person_ID, Dest_ID, IsVisit, "
        "  Currency_Type_ID, Donation_Money) values "
        "  (1, '1', '2026-01-05', 0, 8, 2, 1, NULL, NULL), (2, '2', '2026-01-05', 0, 8, 2, 1, 2, NULL), "
        "  (3, '3', '2026-01-05', 0, 8, 2, 0, NULL, NULL), (4, '4', '2026-02-10', 1, 8, 3, NULL, NULL, NULL), "
        "  (5, '5', '2026-02-11', 3, 8, 3, NULL, NULL, NULL), (6, '6', '2025-12-31', 4, 7, 2, NULL, NULL, NULL), "
        "  (7, '000101', '2026-01-07', 20, 7, 2, 0, NULL, 300), (8, '000102', '2026-02-07', 20, 7, 2, 1, 2, 50.5), "
        "  (9, '9', '2026-01-08', 13, NULL, NULL, NULL, NULL, NULL);"
        "insert into tblTransDetailsMoney (Trans_Header_ID, Donation_Money, Currency_Type_ID) values "
        "  (1, 100.25, NULL), (1, 20, 3), (2, 75, 3), (4, 40, 2), (5, 12.5, NULL), (6, 1000, NULL), (6, 5, 2);"
        "insert into tblTransDetailsMoney (Trans_Header_ID, Acc_ID, Acc_Type, Donation_Money) values (9, 4, 1, 7);"
        "insert into tblTransKfalaMonthDetails (TransHead_ID, KfalaMonth) values (7, '2025-12-01'), (7, '2026-01-01'), "
        "  (7, '2026-02-01'), (8, '2026-03-01');");
    const QStringList views = {QStringLiteral("VwSumDonationManyVisit"), QStringLiteral("VWMonthComp"),
                               QStringLiteral("QryKfalaMonthYearly")};
    auto rowsOfViews = [&](ado::Connection& c) {
        QHash<QString, QStringList> out;
        for (const QString& v : views)
            out[v] = viewOf(c, v);
        return out;
    };

    auto older = open();
    db::prepareUpTo(older, scriptsBefore("reports/receipt_amounts.sql"));
    older.ExecuteScript(documents);
    const auto before = rowsOfViews(older);
    ASSERT_EQ(before[QStringLiteral("VwSumDonationManyVisit")].size(), 1 + 7);
    ASSERT_EQ(before[QStringLiteral("VWMonthComp")].size(), 1 + 8);
    ASSERT_EQ(before[QStringLiteral("QryKfalaMonthYearly")].size(), 1 + 3);
    expectTheSameOnceUpToDateAndOnANewDatabase(older, documents, rowsOfViews, before);
}

// The rows a statement gives, each as text, sorted: the statements are compared for what
// they give, not for the order the engine happens to give it in.
QStringList sortedRowsOf(ado::Connection& conn, const QString& statement)
{
    QStringList out;
    for (auto rs = conn.Execute(statement); !rs.Eof(); rs.MoveNext())
        out << rowText(rs);
    out.sort();
    return out;
}

// The visits views and the yearly comparison read the receipts through their indexes: on
// receipts of every kind they read, in the header's, the line's and the local currency, of
// two homes, a department and none, over the turn of two years and the ends
// of months (a time of day as well), with amounts of 0.0001 and a sponsorship payment that
// has a stray money line, they give the rows and figures the views they replace gave, on a
// database brought up to date and on a new one, whole and as each report screen asks.
TEST_F(Database, VisitAndYearlyComparisonViewsGiveTheSameRowsAsBefore)
{
    const QString documents = QStringLiteral(
        "insert into tblDepartment (Dep_ID, Dep_Code, Dep_Name, Dep_Type) values (2, '060102', 'دار الأمل', 2), "
        "  (3, '060103', 'دار الرحمة', 2), (5, '0605', 'الإدارة', 1);"
        "insert into tblSuppClientDonator (Person_ID, Person_Code, Person_Name, KfalaValue, isDeleted, CancelDate) values "
        "  (7, '7', 'كافل', 100, NULL, NULL), (8, '8', 'متبرع', NULL, NULL, NULL), (9, '9', 'متبرع', NULL, NULL, NULL), "
        "  (10, '10', 'كافل ملغى', 50, 1, '2026-02-15');"
        // Kinds 0, 1, 3, 4 and 20, and a journal entry (13) that no income view reads. 2: a
        // cash receipt of two lines in two currencies; 3: dollars on its header; 4: no line;
        // 6 and 7: two donors of one name on one day; 11: a receipt written off as a cheque
        // (IsSk); 12: two years before; 13: no home; 15: the cancelled sponsor's
        // payment; 16: a payment with a stray line, which counts its header alone.
        "insert into tblTransHeaders (Trans_Head_ID, Trans_Code, Trans_Date, Trans_Type, Person_ID, Dest_ID, IsVisit, "
        "  Currency_Type_ID, Donation_Money, IsSk) values "
        "  (1, '1', '2025-12-31', 0, 8, 2, 1, NULL, NULL, 0), (2, '2', '2026-01-01', 0, 8, 2, 1, NULL, NULL, 0), "
        "  (3, '3', '2026-01-01', 0, 8, 2, 1, 2, NULL, 0), (4, '4', '2026-01-01', 0, 8, 2, 0, NULL, NULL, 0), "
        "  (5, '5', '2026-03-31 15:30:00', 0, 9, 3, NULL, NULL, NULL, 0), (6, '6', '2026-03-01', 0, 8, 3, 1, NULL, NULL, 0), "
        "  (7, '7', '2026-03-01', 0, 9, 3, 1, NULL, NULL, 0), (8, '8', '2026-04-01', 1, 8, 5, 0, NULL, NULL, 0), "
        "  (9, '9', '2026-03-15', 3, 8, 3, NULL, NULL, NULL, 0), (10, '10', '2025-03-15', 4, 7, 2, NULL, NULL, NULL, 0), "
        "  (11, '11', '2026-03-02', 0, 8, 3, 1, NULL, NULL, 1), (12, '12', '2024-03-02', 0, 8, 2, 1, NULL, NULL, 0), "
        "  (13, '13', '2026-03-02', 0, 8, NULL, 1, NULL, NULL, 0), (14, '000101', '2026-03-07', 20, 7, 3, 1, NULL, 300, 0), "
        "  (15, '000102', '2026-01-07', 20, 10, 2, 0, 2, 50.5, 0), (16, '000103', '2026-03-08', 20, 7, 3, 1, NULL, 0.0001, 0), "
        "  (17, '17', '2026-03-09', 13, NULL, 3, NULL, NULL, NULL, 0);"
        "insert into tblTransDetailsMoney (Trans_Header_ID, Donation_Money, Currency_Type_ID) values "
        "  (1, 100.25, NULL), (2, 0.0001, NULL), (2, 0.0001, NULL), (2, 20, 3), (3, 75, 3), (5, 0.0001, 1), "
        "  (6, 10, NULL), (7, 15, NULL), (8, 40, 2), (9, 12.5, NULL), (10, 1000, NULL), (10, 5, 2), (11, 0.0001, NULL), "
        "  (12, 60, NULL), (13, 70, NULL), (16, 999, 3);"
        "insert into tblTransDetailsMoney (Trans_Header_ID, Acc_ID, Acc_Type, Donation_Money) values (17, 4, 1, 7);");
    const QString visits = QStringLiteral(
        "select min(isvisit) as isvisit,sum(SumDonationMoney)as donationmoney,'' as trans_date,Dep_ID,Dep_Name,Cur_Name  "
        "from VwSumDonationManyVisit  Where Dep_ID>0 and isvisit=1 %1 group by Dep_ID,Dep_Name,person_Name,Trans_Date,Cur_Name ");
    const QString details = QStringLiteral(
        "select isvisit,sum(SumDonationMoney)as donationmoney,trans_date,Dep_ID,Dep_Name,person_Name,Cur_Name  from "
        "VwSumDonationManyVisit  Where Dep_ID>0 %1 group by Dep_ID,Dep_Name,person_Name,isvisit,trans_date,Cur_Name ");
    const QString march = QStringLiteral(
        " and convert(varchar,Trans_Date,111) >= '2026/03/01' and convert(varchar,Trans_Date,111) <='2026/03/31'");
    const QString comparison = QStringLiteral("select * from VWMonthComp  Where %1");
    const QStringList statements = {
        QStringLiteral("select * from VwSumDonationManyVisit"),
        QStringLiteral("select * from VWMonthComp"),
        visits.arg(QString()),
        visits.arg(QStringLiteral(" and Dep_Name = N'دار الرحمة'") + march),
        // The name compares as its column does: trailing blanks do not count.
        visits.arg(QStringLiteral(" and Dep_Name = N'دار الأمل  '")),
        visits.arg(QStringLiteral(" and convert(varchar,Trans_Date,111) >= '2025/12/31' and convert(varchar,Trans_Date,111) "
                                  "<='2026/01/01'")),
        details.arg(QStringLiteral(" and IsVisit=1") + march),
        details.arg(QStringLiteral(" and IsVisit<>1 and Dep_Name = N'دار الأمل'")),
        comparison.arg(QStringLiteral(" MonthNum = 3 And RecYear >= 2025 And RecYear <= 2026")),
        comparison.arg(QStringLiteral(" MonthNum = 1 And RecYear >= 2026 And RecYear <= 2026")),
        comparison.arg(QStringLiteral(" Dep_Code LIKE '060103%' AND MonthNum = 3 And RecYear >= 2021 And RecYear <= 2026")),
        comparison.arg(QStringLiteral(" Dep_Name LIKE N'دار الأمل%' AND MonthNum = 12 And RecYear >= 2025 And RecYear <= 2025")),
    };
    auto rowsOf = [&](ado::Connection& c) {
        QHash<QString, QStringList> out;
        out[QStringLiteral("VwSumDonationManyVisit")] = viewOf(c, QStringLiteral("VwSumDonationManyVisit"));
        out[QStringLiteral("VWMonthComp")] = viewOf(c, QStringLiteral("VWMonthComp"));
        for (const QString& s : statements)
            out[s] = sortedRowsOf(c, s);
        return out;
    };

    auto older = open();
    db::prepareUpTo(older, scriptsBefore("reports/receipt_sums_by_index.sql"));
    older.ExecuteScript(documents);
    const auto before = rowsOf(older);
    // The fixture reaches what it is meant to: the four-decimal sums, the two currencies of
    // one receipt, the written-off receipt, the cancelled sponsor and the payment's stray line.
    const QString& comparedMarch = statements[8];
    EXPECT_TRUE(before[comparedMarch].contains(QStringLiteral("3|060103|دار الرحمة|2026|3|1|جنيه مصرى|25.0002|300.0001|12.5|337.5003")))
        << before[comparedMarch].join(u'\n').toStdString();
    const QStringList& whole = before[QStringLiteral("VwSumDonationManyVisit")];
    EXPECT_TRUE(whole.contains(QStringLiteral("2|دار الأمل|متبرع|01/01/2026|1|1|جنيه مصرى|0.0002|2")));
    EXPECT_TRUE(whole.contains(QStringLiteral("2|دار الأمل|متبرع|01/01/2026|1|3|يورو|20|1")));
    EXPECT_TRUE(whole.contains(QStringLiteral("3|دار الرحمة|متبرع|01/03/2026|1|1|جنيه مصرى|25|2")));
    EXPECT_TRUE(whole.contains(QStringLiteral("2|دار الأمل|كافل ملغى|07/01/2026|0|2|دولار أمريكى|50.5|1")));
    EXPECT_TRUE(whole.contains(QStringLiteral("3|دار الرحمة|كافل|08/03/2026|1|1|جنيه مصرى|0.0001|1")));
    EXPECT_EQ(whole.size(), 1 + 14);
    EXPECT_EQ(before[QStringLiteral("VWMonthComp")].size(), 1 + 10);
    for (const QString& s : statements)
        EXPECT_FALSE(before[s].isEmpty()) << s.toStdString();

    expectTheSameOnceUpToDateAndOnANewDatabase(older, documents, rowsOf, before);
}

TEST_F(Database, AddPermisionGivesANewUserClearedRightsOnNamedScreens)
{
    auto conn = openPrepared();
    // The tables a user refers to, when their own scripts are not there yet.
    conn.ExecuteScript(QStringLiteral("CREATE TABLE IF NOT EXISTS tblDepartment (Dep_ID INTEGER PRIMARY KEY);"
                                      "CREATE TABLE IF NOT EXISTS tblEmployees (Emp_ID INTEGER PRIMARY KEY);"));
    conn.Execute(QStringLiteral("insert into tblAppScreen (ScreenID, Screen_VBName) values (900, null)"));
    conn.Execute(QStringLiteral("insert into tblUsers (User_ID, User_Name, Sec_Level) values (7, 'x', 3)"));
    conn.Execute(QStringLiteral("exec AddPermision 7"));
    const auto named = conn.Execute(QStringLiteral("select count(*) from tblAppScreen where Screen_VBName is not null")).Fields(0).Value();
    EXPECT_EQ(conn.Execute(QStringLiteral("select count(*) from tblJunkUsersScreens where User_ID = 7")).Fields(0).Value(), named);
    EXPECT_EQ(conn.Execute(QStringLiteral("select count(*) from tblJunkUsersScreens where User_ID = 7 and ScreenID = 900")).Fields(0).Value(),
              vb::Variant(0));
    EXPECT_EQ(conn.Execute(QStringLiteral("select count(*) from VWJunkUsersScreens where user_Id = 7 and Log_IN <> 0")).Fields(0).Value(),
              vb::Variant(0));
    // Run again (or as a Command): nothing doubles.
    ado::Command cmd;
    cmd.ActiveConnection = conn;
    cmd.CommandText = QStringLiteral("AddPermision");
    cmd.CommandType = ado::adCmdStoredProc;
    cmd.Parameters().push_back(ado::Command::CreateParameter(QStringLiteral("@UserID"), ado::adInteger, ado::adParamInput, 0, 7));
    cmd.Execute();
    EXPECT_EQ(conn.Execute(QStringLiteral("select count(*) from tblJunkUsersScreens where User_ID = 7")).Fields(0).Value(), named);
}

TEST_F(Database, AddPermisionForAnUnknownUserIsRefusedAndWritesNothing)
{
    auto conn = openPrepared();
    try {
        conn.Execute(QStringLiteral("exec AddPermision 99"));
        FAIL() << "no error";
    } catch (const ado::Error& e) {
        EXPECT_EQ(e.number(), ado::hr::IntegrityViolation);
    }
    EXPECT_EQ(conn.Execute(QStringLiteral("select count(*) from tblJunkUsersScreens")).Fields(0).Value(), vb::Variant(0));
}

} // namespace
