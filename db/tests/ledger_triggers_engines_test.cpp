// The documents' triggers on both engines (tests/ledger_trigger_cases.sql): the running money
// and stock sums, the stock rules, the destinations by kind, the item guards and the links of
// detail rows. The same writes are made on a newly prepared database of each engine; every
// statement passes on both or is refused on both with the same error number (and, for a
// trigger's own refusal, the same message), and the rows read afterwards are the same.

#include <ado/ado.h>
#include <ado/pgtest.h>
#include <db/database.h>

#include "prepared_file.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

namespace {

// The run on the shared test cluster (registered again for it) serves the server's cases and
// the comparisons; the plain run serves the embedded engine's own.
bool ledgerServerRun()
{
    return qEnvironmentVariableIsSet("ADO_PGTEST_CLUSTER") || qgetenv("ADO_TEST_ENGINE") == "postgres";
}

struct LedgerCase {
    std::string name; // letters and digits only, as a test's name
    QString title;
    QStringList statements;
};

struct LedgerCasesFile {
    QStringList fixture;
    std::vector<LedgerCase> cases;
    std::vector<std::pair<QString, QString>> readings; // name, query
};

LedgerCasesFile readLedgerCases()
{
    QFile file(QStringLiteral(FENVARO_LEDGER_TRIGGER_CASES));
    LedgerCasesFile out;
    if (!file.open(QIODevice::ReadOnly))
        return out;
    enum { None, Fixture, Case, Reading } part = None;
    QString statement, readingName;
    for (const QString& raw : QString::fromUtf8(file.readAll()).split(u'\n')) {
        const QString line = raw.trimmed();
        if (statement.isEmpty() && line.startsWith(QStringLiteral("--"))) {
            const QString note = line.mid(2).trimmed();
            if (note == u"fixture") {
                part = Fixture;
            } else if (note.startsWith(QStringLiteral("case:"))) {
                part = Case;
                LedgerCase c;
                c.title = note.mid(5).trimmed();
                for (const QString& word : c.title.split(QRegularExpression(QStringLiteral("[^A-Za-z0-9]+")), Qt::SkipEmptyParts))
                    if (c.name.size() < 48)
                        c.name += word.left(1).toUpper().toStdString() + word.mid(1).toStdString();
                out.cases.push_back(std::move(c));
            } else if (note.startsWith(QStringLiteral("reading:"))) {
                part = Reading;
                readingName = note.mid(8).trimmed();
            }
            continue;
        }
        if (part == None || (statement.isEmpty() && line.isEmpty()))
            continue;
        statement += raw + u'\n';
        if (!line.endsWith(u';'))
            continue;
        const QString sql = statement.trimmed().chopped(1);
        statement.clear();
        if (part == Fixture)
            out.fixture << sql;
        else if (part == Case)
            out.cases.back().statements << sql;
        else
            out.readings.emplace_back(readingName, sql);
    }
    return out;
}

const LedgerCasesFile& ledgerCases()
{
    static const LedgerCasesFile all = readLedgerCases();
    return all;
}

// The texts the triggers refuse with, as the scripts write them.
const QStringList& triggerRefusals()
{
    static const QStringList all = [] {
        QStringList out;
        static const QRegularExpression raise(QStringLiteral("RAISE\\s*\\(\\s*ABORT\\s*,\\s*'((?:[^']|'')*)'"));
        for (const db::Script& s : db::scripts())
            for (const auto& m : raise.globalMatch(QString::fromUtf8(s.sql)))
                out << m.captured(1).replace(QStringLiteral("''"), QStringLiteral("'"));
        return out;
    }();
    return all;
}

// One written form of a value on both engines: numbers by their value to four decimals.
QString ledgerValue(const ado::Field& f)
{
    if (f.isNull())
        return QStringLiteral("-");
    const vb::Variant v = f.Value();
    if (v.isNumber()) {
        QString s = QString::number(std::round(v.toDouble() * 10000.0) / 10000.0, 'f', 4);
        while (s.endsWith(u'0'))
            s.chop(1);
        if (s.endsWith(u'.'))
            s.chop(1);
        return s == u"-0" ? QStringLiteral("0") : s;
    }
    return v.toString();
}

struct Outcome {
    QStringList answers;                 // per statement: "ok", or the error number and a trigger's text
    std::vector<QStringList> readings;   // per reading: its rows, sorted
};

QString answerOf(const ado::Error& e)
{
    QString answer = QString::number(e.number(), 16);
    for (const QString& text : triggerRefusals())
        if (e.description().contains(text))
            return answer + u' ' + text;
    return answer;
}

Outcome runLedgerCase(const QString& connectionString, const LedgerCase& c)
{
    ado::Connection conn;
    conn.Open(connectionString);
    db::prepare(conn);
    Outcome out;
    conn.BeginTrans();
    for (const QString& sql : ledgerCases().fixture)
        conn.Execute(sql);
    for (const QString& sql : c.statements) {
        try {
            conn.Execute(sql);
            out.answers << QStringLiteral("ok");
        } catch (const ado::Error& e) {
            out.answers << answerOf(e);
        }
    }
    for (const auto& [name, sql] : ledgerCases().readings) {
        QStringList rows;
        for (ado::Recordset rs = conn.Execute(sql); !rs.Eof(); rs.MoveNext()) {
            QStringList fields;
            for (int i = 0; i < rs.Fields().Count(); ++i)
                fields << ledgerValue(rs.Fields(i));
            rows << fields.join(u'|');
        }
        // The engines order Null differently; the rows, not their order, are compared.
        std::sort(rows.begin(), rows.end());
        out.readings.push_back(rows);
    }
    conn.RollbackTrans();
    return out;
}

class LedgerTriggersOnBothEngines : public ::testing::TestWithParam<std::size_t> {
protected:
    void SetUp() override
    {
        if (!ledgerServerRun())
            GTEST_SKIP() << "the server's run compares the engines";
        if (!ado::pgtest::available())
            GTEST_SKIP() << "PostgreSQL is not installed";
        ASSERT_TRUE(dir.isValid());
    }
    QTemporaryDir dir;
};

TEST_P(LedgerTriggersOnBothEngines, AnswerAlike)
{
    const LedgerCase& c = ledgerCases().cases.at(GetParam());
    const Outcome embedded =
        runLedgerCase(db::testing::newPreparedDatabase(false, dir.filePath(QStringLiteral("fenvaro.db"))), c);
    const Outcome server = runLedgerCase(db::testing::newPreparedDatabase(true, QString()), c);

    ASSERT_EQ(embedded.answers.size(), c.statements.size());
    ASSERT_EQ(server.answers.size(), c.statements.size());
    for (qsizetype i = 0; i < c.statements.size(); ++i)
        EXPECT_EQ(server.answers[i].toStdString(), embedded.answers[i].toStdString()) << c.statements[i].toStdString();
    for (std::size_t i = 0; i < ledgerCases().readings.size(); ++i)
        EXPECT_EQ(server.readings[i].join(QStringLiteral(" / ")).toStdString(),
                  embedded.readings[i].join(QStringLiteral(" / ")).toStdString())
            << ledgerCases().readings[i].first.toStdString();
}

std::vector<std::size_t> ledgerCaseIndexes()
{
    std::vector<std::size_t> out;
    for (std::size_t i = 0; i < ledgerCases().cases.size(); ++i)
        out.push_back(i);
    return out;
}

INSTANTIATE_TEST_SUITE_P(Cases, LedgerTriggersOnBothEngines, ::testing::ValuesIn(ledgerCaseIndexes()),
                         [](const ::testing::TestParamInfo<std::size_t>& info) { return ledgerCases().cases.at(info.param).name; });

// Two workstations issue the last of a stock at the same moment: one is inside its save's
// transaction, the other writes one statement on its own. The second waits for the first and
// is refused, on both engines; the store keeps what the first left.
class StockTakenTwice : public ::testing::TestWithParam<const char*> {};

TEST_P(StockTakenTwice, OnlyOnceAtTheSameMoment)
{
    const bool server = QLatin1String(GetParam()) == QLatin1String("PostgreSQL");
    if (server != ledgerServerRun())
        GTEST_SKIP() << "this run serves the other engine";
    if (server && !ado::pgtest::available())
        GTEST_SKIP() << "PostgreSQL is not installed";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString database = db::testing::newPreparedDatabase(server, dir.filePath(QStringLiteral("fenvaro.db")));
    ado::Connection first;
    first.Open(database);
    db::prepare(first);
    // One transaction, as a save writes: the permit takes in its receipt when it ends.
    first.BeginTrans();
    for (const char* sql :
         {"INSERT INTO tblDepartment (Dep_ID, Dep_Code, Dep_Name, Dep_Type) VALUES (951, '951', 'مخزن', 1)",
          "INSERT INTO tblTransHeaders (Trans_Head_ID, Trans_Code, Trans_Date, Trans_Type, Dest_ID, TreatType) VALUES (9500, '1', '2031-01-04', 5, 951, 0)",
          "INSERT INTO tblTransDetailsItems (Trans_Header_ID, Item_ID, Item_Quantity, Item_Value) VALUES (9500, 77, 10, 25)",
          "INSERT INTO tblTransHeaders (Trans_Head_ID, Trans_Code, Trans_Date, Trans_Type, Dest_ID, TreatType, Trans_Head_ID_Child) VALUES (9501, '1', '2031-01-05', 7, 951, 0, 9500)",
          "INSERT INTO tblTransHeaders (Trans_Head_ID, Trans_Code, Trans_Date, Trans_Type, Dep_ID, TreatType) VALUES (9502, '2', '2031-01-06', 6, 951, 1)",
          "INSERT INTO tblTransDetailsItems (Trans_Header_ID, Item_ID, Item_Quantity) VALUES (9501, 77, 10)"})
        first.Execute(QString::fromUtf8(sql));
    first.CommitTrans();
    const QString issue = QStringLiteral("INSERT INTO tblTransDetailsItems (Trans_Header_ID, Item_ID, Item_Quantity) VALUES (9502, 77, 6)");

    first.BeginTrans();
    first.Execute(issue);
    std::int32_t secondError = 0;
    QString secondMessage;
    std::thread second([&] {
        ado::Connection other;
        other.Open(database);
        try {
            other.Execute(issue);
        } catch (const ado::Error& e) {
            secondError = e.number();
            secondMessage = e.description();
        }
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    first.CommitTrans();
    second.join();

    EXPECT_EQ(secondError, ado::hr::IntegrityViolation) << secondMessage.toStdString();
    EXPECT_TRUE(secondMessage.contains(QStringLiteral("a store cannot give more of a sub-item than it holds")))
        << secondMessage.toStdString();
    ado::Recordset rs = first.Execute(QStringLiteral("SELECT Item_Total FROM VWStoreItems WHERE Dest_ID = 951 AND Item_ID = 77"));
    ASSERT_FALSE(rs.Eof());
    EXPECT_EQ(rs.Fields(0).Value().toDouble(), 4.0);
}

INSTANTIATE_TEST_SUITE_P(Engines, StockTakenTwice, ::testing::Values("SQLite", "PostgreSQL"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

// The cases refuse what they mean to: a case whose writes all pass on the embedded engine
// tests nothing of the rules, and a trigger's text that no case meets is untried.
TEST(LedgerTriggerCasesFile, MeetsEveryRefusalOfTheDocumentsTriggers)
{
    if (ledgerServerRun())
        GTEST_SKIP() << "the embedded engine's run reads the cases";
    ASSERT_GE(ledgerCases().cases.size(), 8u) << FENVARO_LEDGER_TRIGGER_CASES;
    ASSERT_FALSE(ledgerCases().readings.empty());
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QSet<QString> met;
    for (const LedgerCase& c : ledgerCases().cases) {
        const Outcome o = runLedgerCase(QStringLiteral("Provider=SQLite;Data Source=") + dir.filePath(QStringLiteral("fenvaro.db")), c);
        for (const QString& a : o.answers)
            met.insert(a.section(u' ', 1));
    }
    for (const char* text : {"CHECK constraint failed: a store cannot give more of a sub-item than it holds",
                             "CHECK constraint failed: the items of this permit have left the store",
                             "FOREIGN KEY constraint failed: the document's destination does not exist",
                             "FOREIGN KEY constraint failed: a document is destined to this department",
                             "FOREIGN KEY constraint failed: a store issue is destined to this person",
                             "FOREIGN KEY constraint failed: an item line names this main item",
                             "FOREIGN KEY constraint failed: an item line names this sub-item"})
        EXPECT_TRUE(met.contains(QString::fromUtf8(text))) << text;
}

} // namespace
