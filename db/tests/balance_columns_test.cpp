// Every column a balance's rule reads, for every kind of document that moves the balance, as
// the database lists them itself (VWBalanceColumns): written empty, of another type and out of
// range, into a copy of a document (insert) and over a stored one (update), on each engine.
// The documents of the fixture leave every balance they move at nothing, so that a write
// letting a document escape its balance is seen: whatever the list refuses empty is refused
// at once, a value of another type too, and every other attack on a stored document is
// refused by the time the transaction ends or is counted as the rule reads it (an empty
// amount as nothing, anything else leaving every balance where it stood); a copy of a column the list refuses empty is never kept; whatever is kept
// leaves the running sums equal to those made anew from the documents. A kind or a column that joins the list
// is attacked here without a new line of test (a kind needs its document in the fixture).

#include <ado/ado.h>
#include <ado/pgtest.h>
#include <db/database.h>

#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

bool onPostgres()
{
    return qgetenv("ADO_TEST_ENGINE") == "postgres";
}

QString databaseOfTheRun()
{
    static QTemporaryDir dir;
    static const QString database = onPostgres() ? ado::pgtest::newDatabase()
                                                 : QStringLiteral("Provider=SQLite;Data Source=") + dir.filePath(QStringLiteral("fenvaro.db"));
    return database;
}

// One document of each kind the list names, each balance it moves left at nothing: custody
// 9001 opened with 1,000, 300 returned to the bank, 100 spent and 600 given to custody 9002,
// which spent them; home 9003's committee of 2026 given a cheque of 980 and a permission of
// 980; bank account 9201 with 500 of income, 300 deposited, 100 dollars turned into 5,000
// pounds and a voucher of 5,800; store 9701 given 10 of a sub-item by a permit of a receipt
// and issuing them.
const char* const kFixture[] = {
    "INSERT INTO tblDepartment (Dep_ID, Dep_Code, Dep_Name, Dep_Type) VALUES (9001, '069001', 'إدارة العهدة', 1), "
    "(9002, '069002', 'إدارة أخرى', 1), (9003, '069003', 'دار اللجنة', 2), (9701, '9701', 'مخزن أ', 1), (9702, '9702', 'مخزن ب', 1)",
    "INSERT INTO tblBank (Bank_ID, Bank_Code, Bank_Name) VALUES (9001, '91', 'بنك التجربة')",
    "INSERT INTO tblBankBranch (BankBranch_ID, Bank_ID, BankBranch_Code, BankBranch_Name) VALUES (9101, 9001, '9101', 'فرع')",
    "INSERT INTO tblBankAccountNo (BankBranchAccNoID, BankBranch_ID, BankBranchAccNo) VALUES (9201, 9101, '111')",
    "INSERT INTO tblItems (Item_ID, Item_Code, Item_Name) VALUES (9701, '9701', 'ملابس')",
    "INSERT INTO tblItemsBranched (Item_Branched_ID, Item_Branched_Code, Item_Branched_Name, Item_Main_ID) VALUES (9701, '970001', 'قمصان', 9701)",
    "INSERT INTO tblTransHeaders (Trans_Head_ID, Trans_Code, Trans_Type, Trans_Date, MoneyType, Dep_ID, Dest_ID, Place_ID, TreatType) VALUES "
    "(9616, '9616', 16, '2025-07-01', 2, NULL, NULL, NULL, NULL), (9613, '9613', 13, '2026-07-02', 1, NULL, NULL, NULL, NULL), "
    "(9609, '9609', 9, '2026-07-05', NULL, 9001, NULL, NULL, NULL), (9614, '9614', 14, '2026-07-06', NULL, 9001, 9002, NULL, NULL), "
    "(9619, '9619', 9, '2026-07-07', NULL, 9002, NULL, NULL, NULL), "
    "(9610, '9610', 10, '2026-06-01', 1, 9003, NULL, (SELECT MIN(Place_ID) FROM tblPlaces), NULL), "
    "(9602, '9602', 2, '2026-03-01', NULL, NULL, NULL, NULL, NULL), (9611, '9611', 11, '2026-03-02', NULL, NULL, NULL, NULL, NULL), "
    "(9622, '9622', 2, '2026-03-03', NULL, NULL, NULL, NULL, NULL), (9615, '9615', 15, '2026-03-04', NULL, NULL, NULL, NULL, NULL), "
    "(9608, '9608', 8, '2026-03-05', NULL, NULL, NULL, NULL, NULL), "
    "(9605, '9605', 5, '2026-02-01', NULL, NULL, 9701, NULL, 0)",
    "INSERT INTO tblTransDetailsItems (Trans_Header_ID, Main_Item_ID, Item_ID, Item_Quantity, Item_Value) VALUES (9605, 9701, 9701, 10, 25)",
    "INSERT INTO tblTransHeaders (Trans_Head_ID, Trans_Code, Trans_Type, Trans_Date, Dest_ID, TreatType, Trans_Head_ID_Child) VALUES "
    "(9607, '9607', 7, '2026-02-02', 9701, 0, 9605)",
    "INSERT INTO tblTransHeaders (Trans_Head_ID, Trans_Code, Trans_Type, Trans_Date, Dep_ID, Dest_ID, TreatType) VALUES "
    "(9606, '9606', 6, '2026-02-03', 9701, 9702, 3)",
    "INSERT INTO tblTransDetailsMoney (Trans_Header_ID, Acc_ID, Acc_Type, Currency_Type_ID, Donation_Money) "
    "SELECT t.Head, a.Acc_ID, t.Side, 1, t.Amount FROM tblAccounts a CROSS JOIN (SELECT 9616 AS Head, 1 AS Side, 1000 AS Amount "
    "UNION ALL SELECT 9613, 0, 300) t WHERE a.Parent_ID = '010204' AND a.RltedTblID = 'tblDepartment/9001'",
    "INSERT INTO tblTransDetailsMoney (Trans_Header_ID, Acc_ID, Acc_Type, Currency_Type_ID, Donation_Money) VALUES (9616, 2, 0, 1, 1000), (9613, 2, 1, 1, 300)",
    "INSERT INTO tblTransDetailsMoney (Trans_Header_ID, Donation_Money) VALUES (9609, 100), (9614, 600), (9619, 600), (9610, 980)",
    "INSERT INTO tblDep_Debits (Dep_ID, Check_Value, Check_Date, Place_ID) SELECT 9003, 980, '2026-03-01', MIN(Place_ID) FROM tblPlaces",
    "INSERT INTO tblTransDetailsMoney (Trans_Header_ID, Donation_Money, Currency_Type_ID, Bank_Account_ID) VALUES "
    "(9602, 500, 1, 9201), (9611, 300, 1, 9201), (9622, 100, 2, 9201)",
    "INSERT INTO tblTransDetailsMoney (Trans_Header_ID, Donation_Money, Currency_Type_ID, Bank_Account_ID, ExchangeType, ExchangeValue) VALUES "
    "(9615, 100, 2, 9201, 2, 50)",
    "INSERT INTO tblTransDetailsMoney (Trans_Header_ID, Donation_Money, Currency_Type_ID, Bank_Account_ID, ExchangeType) VALUES (9615, 5000, 1, 9201, 1)",
    "INSERT INTO tblTransDetailsMoney (Trans_Header_ID, Donation_Money, Currency_Type_ID, Bank_Account_ID) VALUES (9608, 5800, 1, 9201)",
    "INSERT INTO tblTransDetailsItems (Trans_Header_ID, Main_Item_ID, Item_ID, Item_Quantity) VALUES (9607, 9701, 9701, 10), (9606, 9701, 9701, 10)",
};

const std::map<int, int> kDocumentOfKind = {{2, 9602}, {6, 9606}, {7, 9607}, {8, 9608}, {9, 9609}, {10, 9610},
                                            {11, 9611}, {13, 9613}, {14, 9614}, {15, 9615}, {16, 9616}};

// A listed column of a kind, as the database lists it.
struct Listed {
    int kind = 0;
    int exchange = 0;
    QString table, column, type;
    bool refused = false;
    QVariant lowest, highest;
};

// A value written into a listed column: empty, of another type (on the embedded engine; the
// server's typed column refuses it itself) or out of range, and what the rule must answer.
struct Attack {
    QString literal;
    bool atOnce; // refused by the statement itself, never left to the transaction's end
};

std::vector<Attack> attacksOn(const Listed& l)
{
    std::vector<Attack> out{{QStringLiteral("NULL"), l.refused}};
    if (!onPostgres()) {
        out.push_back({QStringLiteral("x'3230323630363031'"), true});
        if (l.type == u"date")
            out.insert(out.end(), {{QStringLiteral("'not a date'"), true}, {QStringLiteral("'2026-02-30'"), true}, {QStringLiteral("20260601"), true}});
        else if (l.type == u"amount")
            out.push_back({QStringLiteral("'1,500'"), true});
        else
            out.insert(out.end(), {{QStringLiteral("'x1'"), true}, {QStringLiteral("1.5"), true}});
    }
    if (l.type == u"date")
        out.push_back({QStringLiteral("'0999-06-01'"), true});
    if (l.type == u"key")
        out.push_back({QStringLiteral("987654321"), false});
    if (!l.lowest.isNull())
        out.push_back({QString::number(l.lowest.toInt() - 1), false});
    if (!l.highest.isNull())
        out.push_back({QString::number(l.highest.toInt() + 1), false});
    return out;
}

class BalanceColumns : public ::testing::Test {
 protected:
    static void SetUpTestSuite()
    {
        if (onPostgres() && !ado::pgtest::available())
            return;
        conn_ = new ado::Connection;
        conn_->Open(databaseOfTheRun());
        db::prepare(*conn_);
        conn_->BeginTrans();
        for (const char* statement : kFixture)
            conn_->Execute(QString::fromUtf8(statement));
        conn_->CommitTrans();
    }
    static void TearDownTestSuite()
    {
        delete conn_;
        conn_ = nullptr;
    }
    void SetUp() override
    {
        if (!conn_)
            GTEST_SKIP() << "PostgreSQL is not installed";
    }

    static QString first(const QString& sql)
    {
        ado::Recordset rs = conn_->Execute(sql);
        return rs.Eof() || rs.Fields(0).isNull() ? QString() : rs.Fields(0).Value().toString();
    }

    static std::vector<std::string> rows(const QString& sql)
    {
        std::vector<std::string> out;
        for (ado::Recordset rs = conn_->Execute(sql); !rs.Eof(); rs.MoveNext()) {
            QStringList fields;
            for (int i = 0; i < rs.Fields().Count(); ++i)
                fields << (rs.Fields(i).isNull() ? QStringLiteral("-") : rs.Fields(i).Value().toString());
            out.push_back(fields.join(u'|').toStdString());
        }
        return out;
    }

    // Whether the open transaction would be refused when it ends (a deferred rule).
    static bool refusedAtTheEnd()
    {
        if (onPostgres()) {
            try {
                conn_->Execute(QStringLiteral("SET CONSTRAINTS ALL IMMEDIATE"));
            } catch (const ado::Error&) {
                return true;
            }
            conn_->Execute(QStringLiteral("SET CONSTRAINTS ALL DEFERRED"));
            return false;
        }
        return !conn_->Execute(QStringLiteral("PRAGMA foreign_key_check")).Eof();
    }

    // The running sums as kept, and as made anew from the documents, in the open transaction.
    static void expectTheSumsOfTheDocuments(const std::string& what)
    {
        const QString money = QStringLiteral("select * from tblMoneySums where Lines <> 0 order by Trans_Type, YearMonth, MoneyType, "
                                             "Acc_ID, Currency_Type_ID, Dep_ID, Dest_ID, Place_ID, Bank_Account_ID, ExchangeType");
        const QString stock = QStringLiteral("select * from tblStockSums where Lines <> 0 order by Store_ID, Item_ID");
        const std::vector<std::string> keptMoney = rows(money), keptStock = rows(stock);
        conn_->ExecuteScript(QString::fromUtf8(db::runningSumsFromDocuments()));
        EXPECT_EQ(keptMoney, rows(money)) << what;
        EXPECT_EQ(keptStock, rows(stock)) << what;
    }

    static std::vector<Listed> listed()
    {
        std::vector<Listed> out;
        for (ado::Recordset rs = conn_->Execute(QStringLiteral(
                 "SELECT Trans_Type, ExchangeType, TableName, ColumnName, MIN(ValueType), MAX(Refused), MAX(Lowest), MIN(Highest) "
                 "FROM VWBalanceColumns GROUP BY Trans_Type, ExchangeType, TableName, ColumnName "
                 "ORDER BY Trans_Type, ExchangeType, TableName, ColumnName"));
             !rs.Eof(); rs.MoveNext()) {
            Listed l;
            l.kind = rs.Fields(0).Value().toInt();
            l.exchange = rs.Fields(1).Value().toInt();
            l.table = rs.Fields(2).Value().toString();
            l.column = rs.Fields(3).Value().toString();
            l.type = rs.Fields(4).Value().toString();
            l.refused = rs.Fields(5).Value().toInt() == 1;
            l.lowest = rs.Fields(6).isNull() ? QVariant() : QVariant(rs.Fields(6).Value().toInt());
            l.highest = rs.Fields(7).isNull() ? QVariant() : QVariant(rs.Fields(7).Value().toInt());
            out.push_back(l);
        }
        return out;
    }

    // The figures of the balances the fixture moves: the custodies, the committee, the bank
    // account in both currencies and the store's stock.
    static QString figures()
    {
        QStringList out;
        for (const std::string& r : rows(QStringLiteral(
                 "SELECT Balance, Key1, Key2, Units FROM VWMoneyBalanceUnits WHERE (Balance = 1 AND Key1 IN (9001, 9002)) "
                 "OR (Balance = 2 AND Key1 = 9003 AND Key2 = 2026) OR (Balance = 3 AND Key1 = 9201 AND Key2 IN (1, 2)) "
                 "ORDER BY Balance, Key1, Key2")))
            out << QString::fromStdString(r);
        out << first(QStringLiteral("SELECT QuantityUnits FROM tblStockSums WHERE Store_ID = 9701 AND Item_ID = 9701"));
        return out.join(QStringLiteral(" / "));
    }

    // Runs `writes` in a transaction of its own and says how it ended: "at once" when a
    // statement was refused, "at the end" when the transaction would be, else "kept": the
    // balances' figures are then `figuresKept` (when given: the write is counted as the rule
    // reads it) and the sums those made anew from the documents. Rolled back whatever it
    // answers.
    static std::string attack(const QStringList& writes, const std::string& what, const QString* figuresKept = nullptr,
                              QString* why = nullptr)
    {
        conn_->BeginTrans();
        std::string answer = "kept";
        try {
            for (const QString& w : writes)
                conn_->Execute(w);
            if (refusedAtTheEnd())
                answer = "at the end";
            else if (figuresKept)
                EXPECT_EQ(figures().toStdString(), figuresKept->toStdString()) << what << ": kept, but not counted as the rule reads it";
            if (answer == "kept")
                expectTheSumsOfTheDocuments(what);
        } catch (const ado::Error& e) {
            answer = "at once";
            if (why)
                *why = e.description();
            // A rule's refusal, or a value's that is no number (the server's type, or this
            // engine's rule of typed values).
            EXPECT_TRUE(e.number() == ado::hr::IntegrityViolation || e.number() == ado::hr::CantConvertValue)
                << what << ": " << e.description().toStdString();
        }
        conn_->RollbackTrans();
        return answer;
    }

    // Whether a refusal is the list's own rule's.
    static bool listsRefusal(const QString& why)
    {
        return why.contains(QStringLiteral("a document names the balance it lowers")) || why.contains(QStringLiteral("يرجى استكمال بيانات الصنف"));
    }

    static ado::Connection* conn_;
};

ado::Connection* BalanceColumns::conn_ = nullptr;

TEST_F(BalanceColumns, TheFixtureLeavesEveryBalanceItMovesAtNothing)
{
    EXPECT_EQ(figures(), QStringLiteral("1|9001|0|0 / 1|9002|0|0 / 2|9003|2026|0 / 3|9201|1|0 / 3|9201|2|0 / 0"));
    EXPECT_EQ(first(QStringLiteral("SELECT COUNT(*) FROM VWMoneyBalanceUnits WHERE Units = 0 AND Below IS NULL AND "
                                   "((Balance = 1 AND Key1 IN (9001, 9002)) OR (Balance = 2 AND Key1 = 9003 AND Key2 = 2026) "
                                   "OR (Balance = 3 AND Key1 = 9201 AND Key2 IN (1, 2)))")),
              QStringLiteral("5"));
    EXPECT_EQ(first(QStringLiteral("SELECT COUNT(*) FROM tblStockSums WHERE Store_ID = 9701 AND Item_ID = 9701 AND QuantityUnits = 0 AND Lines = 2")),
              QStringLiteral("1"));
    conn_->BeginTrans();
    expectTheSumsOfTheDocuments("the fixture");
    conn_->RollbackTrans();
}

TEST_F(BalanceColumns, EveryListedColumnOfEveryKindHoldsItsBalance)
{
    const std::vector<Listed> list = listed();
    ASSERT_FALSE(list.empty());
    const QString atNothing = figures();
    for (const Listed& l : list) {
        ASSERT_TRUE(kDocumentOfKind.count(l.kind)) << "kind " << l.kind << " is listed but has no document in the fixture";
        const int head = kDocumentOfKind.at(l.kind);
        const bool header = l.table == u"tblTransHeaders";
        const bool items = l.table == u"tblTransDetailsItems";
        const QString lineTable = items ? QStringLiteral("tblTransDetailsItems") : QStringLiteral("tblTransDetailsMoney");
        const QString line = first(QStringLiteral("SELECT MIN(Trans_Details_ID) FROM %1 WHERE Trans_Header_ID = %2%3")
                                       .arg(lineTable)
                                       .arg(head)
                                       .arg(l.exchange ? QStringLiteral(" AND ExchangeType = %1").arg(l.exchange) : QString()));
        ASSERT_TRUE(header || !line.isEmpty()) << "no line of document " << head << " in " << lineTable.toStdString();
        for (const Attack& a : attacksOn(l)) {
            const std::string what = QStringLiteral("kind %1 (exchange %2) %3.%4 = %5")
                                         .arg(l.kind).arg(l.exchange).arg(l.table, l.column, a.literal).toStdString();
            // Over the stored document: refused, at once where the list says, or counted.
            const QString update = header ? QStringLiteral("UPDATE tblTransHeaders SET %1 = %2 WHERE Trans_Head_ID = %3").arg(l.column, a.literal).arg(head)
                                          : QStringLiteral("UPDATE %1 SET %2 = %3 WHERE Trans_Details_ID = %4").arg(l.table, l.column, a.literal, line);
            // Kept, it is read as the rule reads an empty value: an empty amount as nothing,
            // anything else as leaving every balance where it stood.
            QString kept = atNothing;
            if (a.literal == u"NULL" && l.type == u"amount" && !l.refused) {
                conn_->BeginTrans();
                try {
                    conn_->Execute(QString(update).replace(QStringLiteral("= NULL"), QStringLiteral("= 0")));
                    kept = figures();
                } catch (const ado::Error&) {
                    // No amount of nothing is kept in this document (a conversion's).
                }
                conn_->RollbackTrans();
            }
            QString why;
            const std::string updated = attack({update}, what + " (update)", &kept, &why);
            if (a.atOnce)
                EXPECT_EQ(updated, "at once") << what << " (update)";
            // An empty column the list refuses is refused by the list's rule, in its words.
            if (a.literal == u"NULL" && l.refused)
                EXPECT_TRUE(listsRefusal(why)) << what << " (update): " << why.toStdString();

            // A copy: of the header with its lines, or of the line in its document.
            auto copied = [&](const QString& column) { return column == l.column ? a.literal : column; };
            QStringList writes;
            if (header) {
                writes << QStringLiteral("INSERT INTO tblTransHeaders (Trans_Head_ID, Trans_Code, Trans_Type, Trans_Date, MoneyType, Dep_ID, Dest_ID, "
                                         "Place_ID, TreatType, Trans_Head_ID_Child) SELECT 9900, '9900', Trans_Type, %1, MoneyType, %2, %3, %4, "
                                         "TreatType, %5 FROM tblTransHeaders WHERE Trans_Head_ID = %6")
                              .arg(copied(QStringLiteral("Trans_Date")), copied(QStringLiteral("Dep_ID")), copied(QStringLiteral("Dest_ID")),
                                   copied(QStringLiteral("Place_ID")), copied(QStringLiteral("Trans_Head_ID_Child")))
                              .arg(head);
            }
            const QString into = header ? QStringLiteral("9900") : QStringLiteral("Trans_Header_ID");
            const QString which = header ? QStringLiteral("Trans_Header_ID = %1").arg(head) : QStringLiteral("Trans_Details_ID = %1").arg(line);
            if (!items || header)
                writes << QStringLiteral("INSERT INTO tblTransDetailsMoney (Trans_Header_ID, Acc_ID, Acc_Type, Currency_Type_ID, Bank_Account_ID, "
                                         "ExchangeType, ExchangeValue, Donation_Money) SELECT %1, %2, %3, %4, %5, %6, ExchangeValue, %7 "
                                         "FROM tblTransDetailsMoney WHERE %8")
                              .arg(into, copied(QStringLiteral("Acc_ID")), copied(QStringLiteral("Acc_Type")), copied(QStringLiteral("Currency_Type_ID")),
                                   copied(QStringLiteral("Bank_Account_ID")), copied(QStringLiteral("ExchangeType")),
                                   copied(QStringLiteral("Donation_Money")), which);
            if (items || header)
                writes << QStringLiteral("INSERT INTO tblTransDetailsItems (Trans_Header_ID, Main_Item_ID, Item_ID, Item_Quantity, Item_Value) "
                                         "SELECT %1, Main_Item_ID, %2, %3, Item_Value FROM tblTransDetailsItems WHERE %4")
                              .arg(into, copied(QStringLiteral("Item_ID")), copied(QStringLiteral("Item_Quantity")), which);
            why.clear();
            const std::string inserted = attack(writes, what + " (copy)", nullptr, &why);
            if (a.atOnce)
                EXPECT_EQ(inserted, "at once") << what << " (copy)";
            if (a.literal == u"NULL" && l.refused)
                EXPECT_TRUE(listsRefusal(why)) << what << " (copy): " << why.toStdString();
            else if (l.refused)
                EXPECT_NE(inserted, "kept") << what << " (copy)";
        }
    }
}

// Every kind the list holds reaches the sums its balances are read from, and a kind that
// joins the list is counted and guarded by that row alone: a kind that lowers a bank account,
// or moves goods between stores, spends what its balance holds and not a unit more.
TEST_F(BalanceColumns, EveryKindOfTheListReachesTheSums)
{
    for (const std::string& k : rows(QStringLiteral("SELECT DISTINCT Trans_Type FROM tblBalanceKinds WHERE Balance IN (1, 2, 3) ORDER BY 1"))) {
        const QString kind = QString::fromStdString(k);
        EXPECT_EQ(first(QStringLiteral("SELECT COALESCE(SUM(Lines), 0) FROM tblMoneySums WHERE Trans_Type = %1").arg(kind)),
                  first(QStringLiteral("SELECT COUNT(*) FROM tblTransDetailsMoney m INNER JOIN tblTransHeaders h ON h.Trans_Head_ID = m.Trans_Header_ID "
                                       "WHERE h.Trans_Type = %1").arg(kind)))
            << "kind " << k;
    }
    EXPECT_EQ(first(QStringLiteral("SELECT COALESCE(SUM(Lines), 0) FROM tblStockSums")),
              first(QStringLiteral("SELECT COUNT(*) FROM tblTransDetailsItems i INNER JOIN tblTransHeaders h ON h.Trans_Head_ID = i.Trans_Header_ID "
                                   "INNER JOIN tblBalanceKinds k ON k.Trans_Type = h.Trans_Type AND k.Balance = 4 "
                                   "WHERE (k.Way = 'Dep_ID' AND h.Dep_ID IS NOT NULL) OR (k.Way = 'Dest_ID' AND h.Dest_ID IS NOT NULL)")));

    // Kind 17 lowering a bank account; account 9201 stands at nothing in pounds.
    const QString lowersABank = QStringLiteral("INSERT INTO tblBalanceKinds (Trans_Type, Balance, Way, Sign, ExchangeType, Opens) "
                                               "VALUES (17, 3, 'Bank_Account_ID', -1, 0, 0)");
    auto spent = [](const char* amount) {
        return QStringList{QStringLiteral("INSERT INTO tblTransHeaders (Trans_Head_ID, Trans_Code, Trans_Type, Trans_Date) VALUES (9917, '9917', 17, '2026-03-06')"),
                           QStringLiteral("INSERT INTO tblTransDetailsMoney (Trans_Header_ID, Donation_Money, Currency_Type_ID, Bank_Account_ID) "
                                          "VALUES (9917, %1, 1, 9201)").arg(QString::fromLatin1(amount))};
    };
    const QString income = QStringLiteral("INSERT INTO tblTransDetailsMoney (Trans_Header_ID, Donation_Money, Currency_Type_ID, Bank_Account_ID) "
                                          "VALUES (9602, 300, 1, 9201)");
    EXPECT_NE(attack(QStringList{lowersABank} + spent("1000000"), "1,000,000 of kind 17 from an account at nothing"), "kept");
    EXPECT_NE(attack(QStringList{lowersABank, income} + spent("300.0001"), "kind 17 spending 300.0001 of 300"), "kept");
    QString kept = figures();
    EXPECT_EQ(attack(QStringList{lowersABank, income} + spent("300"), "kind 17 spending 300 of 300", &kept), "kept");
    conn_->BeginTrans();
    for (const QString& w : QStringList{lowersABank, income} + spent("300"))
        conn_->Execute(w);
    EXPECT_EQ(first(QStringLiteral("SELECT AmountUnits FROM tblMoneySums WHERE Trans_Type = 17 AND Bank_Account_ID = 9201 AND Currency_Type_ID = 1")),
              QStringLiteral("3000000"));
    conn_->RollbackTrans();

    // Kind 12 bringing goods into a store, then moving them from one store to another: store
    // 9702 is given 5 of the sub-item, and gives store 9701 (at nothing) those 5, not 6.
    const QStringList broughtIn = {
        QStringLiteral("INSERT INTO tblBalanceKinds (Trans_Type, Balance, Way, Sign, ExchangeType, Opens) VALUES (12, 4, 'Dest_ID', 1, 0, 0)"),
        QStringLiteral("INSERT INTO tblTransHeaders (Trans_Head_ID, Trans_Code, Trans_Type, Trans_Date, Dest_ID) VALUES (9912, '9912', 12, '2026-02-04', 9702)"),
        QStringLiteral("INSERT INTO tblTransDetailsItems (Trans_Header_ID, Main_Item_ID, Item_ID, Item_Quantity) VALUES (9912, 9701, 9701, 5)"),
        QStringLiteral("INSERT INTO tblBalanceKinds (Trans_Type, Balance, Way, Sign, ExchangeType, Opens) VALUES (12, 4, 'Dep_ID', -1, 0, 0)"),
        QStringLiteral("INSERT INTO tblTransHeaders (Trans_Head_ID, Trans_Code, Trans_Type, Trans_Date, Dep_ID, Dest_ID) VALUES (9913, '9913', 12, '2026-02-05', 9702, 9701)")};
    auto moved = [&](const char* quantity) {
        return broughtIn + QStringList{QStringLiteral("INSERT INTO tblTransDetailsItems (Trans_Header_ID, Main_Item_ID, Item_ID, Item_Quantity) "
                                                      "VALUES (9913, 9701, 9701, %1)").arg(QString::fromLatin1(quantity))};
    };
    EXPECT_EQ(attack(moved("6"), "kind 12 moving 6 of the 5 a store holds"), "at once");
    kept = figures();
    kept.replace(kept.lastIndexOf(QStringLiteral(" / 0")), 4, QStringLiteral(" / 50000"));
    EXPECT_EQ(attack(moved("5"), "kind 12 moving the 5 a store holds", &kept), "kept");
}

} // namespace
