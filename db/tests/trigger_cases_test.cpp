// The rules the database's triggers keep (tests/trigger_cases.sql), on a newly prepared
// database of each engine (the program is registered once per engine): every write passes or is refused as the case says, with the
// message it says, and the rows read back are the rows it lists.

#include <ado/ado.h>
#include <ado/pgtest.h>
#include <db/database.h>

#include "prepared_file.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

// One SQL statement of a case with the outcome it must have. A default-made step expects to pass,
// which is how a statement with no note above it is read.
struct CaseStep {
    enum Expect { Passes, Refused, RefusedAtEnd, Rows } expect = Passes;
    QString sql;
    QString answer; // the refusal's message (may be empty), or the rows
    // Counted from 1; it is the line where the statement starts, and goes into the trace of a
    // failing step.
    int line = 0;
};

// The name and the title both come from the same "case:" note. The steps run in order inside one
// transaction, so a later step sees the writes of the earlier ones.
struct TriggerCase {
    std::string name; // letters and digits only, as a test's name
    QString title;
    std::vector<CaseStep> steps;
};

// Goes through the file line by line. Notes set what `next` expects, other lines gather in
// `statement`, and a line ending in ';' closes the step and adds it to the latest case. A file
// that cannot be opened gives an empty list, which the HoldsCases test at the end turns into a
// failure.
std::vector<TriggerCase> readTriggerCases()
{
    // The macro has to expand to a string literal, since QStringLiteral takes nothing else.
    QFile file(QStringLiteral(FENVARO_TRIGGER_CASES));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    std::vector<TriggerCase> out;
    // Carries the expectation from a note down to the statement that follows it.
    CaseStep next;
    QString statement;
    int lineNo = 0;
    for (const QString& raw : QString::fromUtf8(file.readAll()).split(u'\n')) {
        ++lineNo;
        const QString line = raw.trimmed();
        // A "--" line counts as a note only between statements. Once a statement has begun, such a
        // line is kept as part of its SQL.
        if (statement.isEmpty() && line.startsWith(QStringLiteral("--"))) {
            const QString note = line.mid(2).trimmed();
            if (note.startsWith(QStringLiteral("case:"))) {
                // The length is tested before a word is added, so a name may run past 48: at 45
                // characters a word of ten still goes in and gives 55, and the words after it are
                // dropped.
                TriggerCase c;
                c.title = note.mid(5).trimmed();
                // "a bank, branch ..." -> "ABankBranch..."
                for (const QString& word : c.title.split(QRegularExpression(QStringLiteral("[^A-Za-z0-9]+")), Qt::SkipEmptyParts))
                    if (c.name.size() < 48)
                        c.name += word.left(1).toUpper().toStdString() + word.mid(1).toStdString();
                out.push_back(std::move(c));
            } else if (note.startsWith(QStringLiteral("refused at the end")) && !out.empty()) {
                // Tested before the plain "refused", which is a prefix of it. In the other order
                // this note would be read as an immediate refusal with the message "at the end".
                next.expect = CaseStep::RefusedAtEnd;
            } else if (note.startsWith(QStringLiteral("refused")) && !out.empty()) {
                next.expect = CaseStep::Refused;
                // "refused: no such row" leaves ": no such row" after the first seven characters;
                // the colon is dropped and the rest trimmed to "no such row". A bare "refused"
                // leaves an empty answer, which any message satisfies.
                next.answer = note.mid(7).remove(0, note.mid(7).startsWith(u':') ? 1 : 0).trimmed();
            } else if (note.startsWith(QStringLiteral("rows:")) && !out.empty()) {
                next.expect = CaseStep::Rows;
                // Written in the form rowsOf gives. Nothing after the colon means that no rows are
                // expected.
                next.answer = note.mid(5).trimmed();
            }
            // Other comments change nothing, so an expectation already noted survives them and
            // still applies to the next statement.
            continue;
        }
        // Text before the first case is ignored, as are blank lines between statements. A blank
        // line inside a statement is kept.
        if (out.empty() || (statement.isEmpty() && line.isEmpty()))
            continue;
        if (statement.isEmpty())
            next.line = lineNo;
        // The raw line is added, not the trimmed one, so that a string literal running over
        // several lines keeps its spaces.
        statement += raw + u'\n';
        // Only a ';' at the end of a line closes a statement. A statement that needs an inner ';'
        // must therefore not have it at a line's end, and nothing may follow the closing one on
        // its line.
        if (line.endsWith(u';')) {
            // Trimming first takes off the newline added above, so that the one character chopped
            // is the ';'.
            next.sql = statement.trimmed().chopped(1);
            out.back().steps.push_back(next);
            // Resets the expectation, so a note covers one statement and the next one passes by
            // default.
            next = CaseStep();
            statement.clear();
        }
    }
    // Each statement needs its closing ';': text still gathered when the file ends adds no step.
    return out;
}

// Reads the file on first use and keeps the list for the whole run. The indexes, the test names
// and the test bodies all go through this one list, so an index means the same case in each.
const std::vector<TriggerCase>& triggerCases()
{
    static const std::vector<TriggerCase> all = readTriggerCases();
    return all;
}

// Reads the recordset to its end and writes it as one line: fields joined by '|', rows by " / ", a
// null as "-". The rows (1, null) and (2, x) give "1|- / 2|x"; no rows give an empty string. The
// recordset is used up afterwards, so a second reading needs a new query.
QString rowsOf(ado::Recordset& rs)
{
    QStringList rows;
    for (; !rs.Eof(); rs.MoveNext()) {
        QStringList fields;
        for (int i = 0; i < rs.Fields().Count(); ++i)
            fields << (rs.Fields(i).isNull() ? QStringLiteral("-") : rs.Fields(i).Value().toString());
        rows << fields.join(u'|');
    }
    return rows.join(QStringLiteral(" / "));
}

// The database of the run: a file of the embedded engine, or, in the run registered with
// ADO_TEST_ENGINE=postgres, a new database on the test cluster; prepared once for every case
// a test program runs, each case rolled back after it.
bool casesOnPostgres()
{
    // Only the exact value "postgres" chooses the server; unset or anything else means the
    // embedded engine.
    return qgetenv("ADO_TEST_ENGINE") == "postgres";
}

QString casesDatabase()
{
    // Static so that the folder outlives every case and is removed when the program ends. It has
    // to come before `database`, whose file lies in it.
    static QTemporaryDir dir;
    static const QString database = db::testing::newPreparedDatabase(casesOnPostgres(), dir.filePath(QStringLiteral("fenvaro.db")));
    return database;
}

// Whether the transaction open on `conn` would be refused when it ends by a rule checked
// then (a deferred foreign key), asked of the engine itself.
bool deferredRulesRefuse(ado::Connection& conn)
{
    if (casesOnPostgres()) {
        try {
            // Making the constraints immediate has the server check at once what the transaction
            // has written so far, and a broken rule comes back as an error here instead of at the
            // commit.
            conn.Execute(QStringLiteral("SET CONSTRAINTS ALL IMMEDIATE"));
        } catch (const ado::Error&) {
            // The faulty write is still part of the transaction, so the caller has to roll back.
            return true;
        }
        // Puts the checks back to the end of the transaction, so that writes after this call may
        // again be faulty for a while.
        conn.Execute(QStringLiteral("SET CONSTRAINTS ALL DEFERRED"));
        return false;
    }
    // Gives one row for each broken key, so a single row is enough for a refusal. It looks through
    // all tables, not just the rows of this transaction, so the prepared database must hold no
    // broken key of its own.
    ado::Recordset rs = conn.Execute(QStringLiteral("PRAGMA foreign_key_check"));
    return !rs.Eof();
}

// The parameter is an index into triggerCases().
class TriggerCases : public ::testing::TestWithParam<std::size_t> {};

// Runs one case on a connection of its own, in one transaction that is rolled back at the end.
// Since nothing is committed, the cases can share a database and run in any order.
TEST_P(TriggerCases, AnswersAsWritten)
{
    // Comes before casesDatabase(), which would otherwise ask for a database on a server that is
    // not there.
    if (casesOnPostgres() && !ado::pgtest::available())
        GTEST_SKIP() << "PostgreSQL is not installed";
    const TriggerCase& c = triggerCases().at(GetParam());
    SCOPED_TRACE(c.title.toStdString());
    ado::Connection conn;
    conn.Open(casesDatabase());
    db::prepare(conn);
    conn.BeginTrans();
    // Needed because a step refused at the end can only be undone by rolling back the whole
    // transaction, earlier writes included. With writes A and B kept and C refused at the end, A
    // and B are run again and the next step finds just those two. Reading steps are left out, as
    // they have nothing to restore.
    std::vector<QString> kept; // the writes that stand so far
    for (const CaseStep& step : c.steps) {
        SCOPED_TRACE("trigger_cases.sql:" + std::to_string(step.line) + ": " + step.sql.toStdString());
        if (step.expect == CaseStep::RefusedAtEnd) {
            // The write passes; the transaction, ended here, would be refused by a deferred
            // rule. The case then goes on from the writes before it.
            conn.Execute(step.sql);
            // The write itself stands outside the try block below: if it is refused at once, the
            // error leaves the test body and fails the case.
            EXPECT_TRUE(deferredRulesRefuse(conn)) << "the transaction would be kept";
            // Done whatever the check answered, so the steps that follow do not build on the
            // faulty write.
            conn.RollbackTrans();
            conn.BeginTrans();
            for (const QString& write : kept)
                conn.Execute(write);
            continue;
        }
        try {
            ado::Recordset rs = conn.Execute(step.sql);
            // Reaching this line means that nothing was thrown, which is wrong for a step marked
            // as refused.
            EXPECT_NE(step.expect, CaseStep::Refused) << "passed";
            if (step.expect == CaseStep::Rows)
                EXPECT_EQ(rowsOf(rs).toStdString(), step.answer.toStdString());
            else
                kept.push_back(step.sql);
        } catch (const ado::Error& e) {
            // An error on a step that should pass or give rows fails here, with the engine's own
            // message in the report.
            EXPECT_EQ(step.expect, CaseStep::Refused) << e.description().toStdString();
            if (step.expect == CaseStep::Refused) {
                // The kind of error is checked as well as its text, so a mistyped statement cannot
                // count as a refusal even where the case gives no message. There is no rollback
                // after a refusal: the next step goes on in the same transaction with the earlier
                // writes.
                EXPECT_EQ(e.number(), ado::hr::IntegrityViolation) << e.description().toStdString();
                EXPECT_TRUE(e.description().contains(step.answer)) << e.description().toStdString();
            }
        }
    }
    // Leaves the shared database as it was prepared for the next case.
    conn.RollbackTrans();
}

// GoogleTest wants each parameter name to be unique, so two case titles must differ within the
// words that make up the name.
std::string triggerCaseName(const ::testing::TestParamInfo<std::size_t>& info)
{
    return triggerCases().at(info.param).name;
}

// One index for each case. If the file gave no cases this is empty and the suite runs no tests,
// which is why HoldsCases checks the list separately.
std::vector<std::size_t> triggerCaseIndexes()
{
    std::vector<std::size_t> out;
    for (std::size_t i = 0; i < triggerCases().size(); ++i)
        out.push_back(i);
    return out;
}

INSTANTIATE_TEST_SUITE_P(Cases, TriggerCases, ::testing::ValuesIn(triggerCaseIndexes()), triggerCaseName);

// A rule's reading and the write it lets through cannot interleave with another
// workstation's save: while one copy's save has written a row and not yet committed, another
// copy's same write, sent outside any transaction, waits for it (and gives up at its time-out)
// instead of passing the rule on what it read before; once the save is committed, the rule
// refuses it.
struct Overtaking {
    // Also gives the test its name, from its ASCII letters and digits.
    const char* title;
    // Several statements separated by ';', run before either write.
    const char* setup;
    const char* saved;  // the first copy's write, in its transaction
    // Must be acceptable after `setup` alone and break the rule only once `saved` is stored;
    // otherwise the wait would prove nothing.
    const char* second; // the other copy's write
};

// In the last entry 100 is put in and each write takes 60: either fits alone, both together come
// to 120. Its money line is selected from the account tied to department 9001, which the setup
// does not insert itself. The department therefore comes first, and without such an account the
// 100 would not be stored at all.
const Overtaking kOvertakings[] = {
    {"an account number",
     "INSERT INTO tblBank (Bank_ID, Bank_Code, Bank_Name) VALUES (9001, '91', 'بنك');"
     "INSERT INTO tblBankBranch (BankBranch_ID, Bank_ID, BankBranch_Code, BankBranch_Name) VALUES (9101, 9001, '9101', 'فرع')",
     "INSERT INTO tblBankAccountNo (BankBranch_ID, BankBranchAccNo) VALUES (9101, '555')",
     "INSERT INTO tblBankAccountNo (BankBranch_ID, BankBranchAccNo) VALUES (9101, '555')"},
    {"a sponsor's month",
     "INSERT INTO tblSuppClientDonator (Person_ID, Person_Name) VALUES (9501, 'كافل');"
     "INSERT INTO tblTransHeaders (Trans_Head_ID, Trans_Type, Trans_Date, Person_ID) VALUES (9601, 20, '2024-01-05', 9501), (9602, 20, '2024-01-06', 9501)",
     "INSERT INTO tblTransKfalaMonthDetails (TransHead_ID, KfalaMonth) VALUES (9601, '2024-01-01')",
     "INSERT INTO tblTransKfalaMonthDetails (TransHead_ID, KfalaMonth) VALUES (9602, '2024-01-01')"},
    {"a custody's money",
     "INSERT INTO tblDepartment (Dep_ID, Dep_Code, Dep_Name, Dep_Type) VALUES (9001, '069001', 'إدارة', 1);"
     "INSERT INTO tblTransHeaders (Trans_Head_ID, Trans_Type, Trans_Date, MoneyType) VALUES (9600, 13, '2024-01-05', 2);"
     "INSERT INTO tblTransDetailsMoney (Trans_Header_ID, Acc_ID, Acc_Type, Currency_Type_ID, Donation_Money) "
     "SELECT 9600, Acc_ID, 1, 1, 100 FROM tblAccounts WHERE Parent_ID = '010204' AND RltedTblID = 'tblDepartment/9001';"
     "INSERT INTO tblTransHeaders (Trans_Head_ID, Trans_Type, Trans_Date, Dep_ID) VALUES (9601, 9, '2024-02-05', 9001), (9602, 9, '2024-02-06', 9001)",
     "INSERT INTO tblTransDetailsMoney (Trans_Header_ID, Donation_Money) VALUES (9601, 60)",
     "INSERT INTO tblTransDetailsMoney (Trans_Header_ID, Donation_Money) VALUES (9602, 60)"},
};

class OvertakingSave : public ::testing::TestWithParam<std::size_t> {};

// Plays two workstations with two connections on one thread: the second write is tried while the
// first save is open, then again after its commit.
TEST_P(OvertakingSave, WaitsAndIsThenRefused)
{
    if (casesOnPostgres() && !ado::pgtest::available())
        GTEST_SKIP() << "PostgreSQL is not installed";
    const Overtaking& o = kOvertakings[GetParam()];
    SCOPED_TRACE(o.title);
    QTemporaryDir dir;
    // A database of its own for each entry, because the setup and the first save are committed and
    // would otherwise stay behind for the shared cases.
    const QString database = db::testing::newPreparedDatabase(casesOnPostgres(), dir.filePath(QStringLiteral("fenvaro.db")));
    ado::Connection first, other;
    first.Open(database);
    db::prepare(first);
    // Run before the transaction opens, so these rows are not part of the save that is held open
    // below.
    first.ExecuteScript(QString::fromUtf8(o.setup));
    other.Open(database);
    // The commit comes later on this same thread, so the other connection's wait can end only by
    // its time-out. A short one keeps the test from hanging.
    other.setCommandTimeout(1);

    first.BeginTrans();
    first.Execute(QString::fromUtf8(o.saved));
    try {
        other.Execute(QString::fromUtf8(o.second));
        ADD_FAILURE() << "the second write passed while the first save was open";
    } catch (const ado::Error& e) {
        // A time-out, not an integrity violation, shows that the write waited for the open save
        // instead of being judged before its outcome was known.
        EXPECT_EQ(e.number(), ado::hr::Timeout) << e.description().toStdString();
    }
    first.CommitTrans();
    try {
        // The same statement again: with the first save committed there is nothing to wait for,
        // and the rule now sees the stored row.
        other.Execute(QString::fromUtf8(o.second));
        ADD_FAILURE() << "the second write passed after the first save";
    } catch (const ado::Error& e) {
        EXPECT_EQ(e.number(), ado::hr::IntegrityViolation) << e.description().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Rules, OvertakingSave, ::testing::Range<std::size_t>(0, std::size(kOvertakings)),
                         [](const ::testing::TestParamInfo<std::size_t>& info) {
                             // "a sponsor's month" becomes "2_a_sponsor_s_month": the apostrophe
                             // splits the word, and the leading number keeps the names apart even
                             // if two titles give the same words.
                             return std::to_string(info.param + 1) + "_" +
                                    QString::fromUtf8(kOvertakings[info.param].title)
                                        .split(QRegularExpression(QStringLiteral("[^A-Za-z0-9]+")), Qt::SkipEmptyParts)
                                        .join(u'_')
                                        .toStdString();
                         });

// Documents whose lines are tested when the transaction ends: a write sent outside a
// transaction that leaves one faulty is refused as a whole, and the document stays as it was.
struct EndsRefused {
    const char* title;
    // Committed as one transaction, so it has to leave a document that the end rules accept.
    const char* setup;
    const char* write;
    const char* reading; // answers the same before and after the refused write
};

// The entries share one database and run in this order, so their keys must not clash, and the last
// one uses bank account 9201 from the setup before it. In the first, permit 9713 takes 2 from a
// source of 2 and the write asks for 100. In the second, 1 at a rate of 50 matches a local line of
// 50, which the write raises to 1000000. In the third, the document has no other line, so its
// count stays 0.
const EndsRefused kEndsRefused[] = {
    {"a permit's line raised above its source",
     "INSERT INTO tblDepartment (Dep_ID, Dep_Code, Dep_Name, Dep_Type) VALUES (9701, '9701', 'دار أ', 1), (9702, '9702', 'دار ب', 1);"
     "INSERT INTO tblItems (Item_ID, Item_Code, Item_Name) VALUES (9701, '9701', 'ملابس');"
     "INSERT INTO tblItemsBranched (Item_Branched_ID, Item_Branched_Code, Item_Branched_Name, Item_Main_ID) VALUES (9701, '970001', 'قمصان', 9701);"
     "INSERT INTO tblTransHeaders (Trans_Head_ID, Trans_Code, Trans_Date, Trans_Type, Dest_ID, TreatType) VALUES (9710, '9710', '2031-01-31', 5, 9701, 0);"
     "INSERT INTO tblTransDetailsItems (Trans_Header_ID, Main_Item_ID, Item_ID, Item_Quantity, Item_Value) VALUES (9710, 9701, 9701, 10, 25);"
     "INSERT INTO tblTransHeaders (Trans_Head_ID, Trans_Code, Trans_Date, Trans_Type, Dest_ID, TreatType, Trans_Head_ID_Child) VALUES (9711, '9711', '2031-02-01', 7, 9701, 0, 9710);"
     "INSERT INTO tblTransDetailsItems (Trans_Header_ID, Main_Item_ID, Item_ID, Item_Quantity) VALUES (9711, 9701, 9701, 10);"
     "INSERT INTO tblTransHeaders (Trans_Head_ID, Trans_Code, Trans_Date, Trans_Type, Dep_ID, Dest_ID, TreatType) VALUES (9712, '9712', '2031-02-02', 6, 9701, 9702, 2);"
     "INSERT INTO tblTransDetailsItems (Trans_Header_ID, Main_Item_ID, Item_ID, Item_Quantity) VALUES (9712, 9701, 9701, 2);"
     "INSERT INTO tblTransHeaders (Trans_Head_ID, Trans_Code, Trans_Date, Trans_Type, Dep_ID, Dest_ID, TreatType, Trans_Head_ID_Child) VALUES (9713, '9713', '2031-02-03', 7, 9701, 9702, 2, 9712);"
     "INSERT INTO tblTransDetailsItems (Trans_Details_ID, Trans_Header_ID, Main_Item_ID, Item_ID, Item_Quantity) VALUES (9721, 9713, 9701, 9701, 2)",
     "UPDATE tblTransDetailsItems SET Item_Quantity = 100 WHERE Trans_Details_ID = 9721",
     "SELECT Item_Total FROM VWStoreItems WHERE Dest_ID = 9702 AND Item_ID = 9701"},
    {"a conversion's pounds above the product",
     "INSERT INTO tblBank (Bank_ID, Bank_Code, Bank_Name) VALUES (9001, '91', 'بنك');"
     "INSERT INTO tblBankBranch (BankBranch_ID, Bank_ID, BankBranch_Code, BankBranch_Name) VALUES (9101, 9001, '9101', 'فرع');"
     "INSERT INTO tblBankAccountNo (BankBranchAccNoID, BankBranch_ID, BankBranchAccNo) VALUES (9201, 9101, '111');"
     "INSERT INTO tblTransHeaders (Trans_Head_ID, Trans_Code, Trans_Type, Trans_Date) VALUES (9601, '9601', 2, '2031-03-01'), (9602, '9602', 15, '2031-03-02');"
     "INSERT INTO tblTransDetailsMoney (Trans_Header_ID, Donation_Money, Currency_Type_ID, Bank_Account_ID) VALUES (9601, 1, 2, 9201);"
     "INSERT INTO tblTransDetailsMoney (Trans_Header_ID, Donation_Money, Currency_Type_ID, Bank_Account_ID, ExchangeType, ExchangeValue) VALUES (9602, 1, 2, 9201, 2, 50);"
     "INSERT INTO tblTransDetailsMoney (Trans_Details_ID, Trans_Header_ID, Donation_Money, Currency_Type_ID, Bank_Account_ID, ExchangeType) VALUES (9702, 9602, 50, 1, 9201, 1)",
     "UPDATE tblTransDetailsMoney SET Donation_Money = 1000000 WHERE Trans_Details_ID = 9702",
     "SELECT CAST(ROUND(SUM(Donation_Money), 0) AS INTEGER) FROM tblTransDetailsMoney WHERE Trans_Header_ID = 9602"},
    {"a conversion's local line alone, in dollars",
     "INSERT INTO tblTransHeaders (Trans_Head_ID, Trans_Code, Trans_Type, Trans_Date) VALUES (9603, '9603', 15, '2031-03-03')",
     "INSERT INTO tblTransDetailsMoney (Trans_Header_ID, Donation_Money, Currency_Type_ID, Bank_Account_ID, ExchangeType) VALUES (9603, 777, 3, 9201, 1)",
     "SELECT COUNT(*) FROM tblTransDetailsMoney WHERE Trans_Header_ID = 9603"},
};

TEST(DocumentsAtTheEnd, AWriteLeavingOneFaultyIsRefusedWhole)
{
    if (casesOnPostgres() && !ado::pgtest::available())
        GTEST_SKIP() << "PostgreSQL is not installed";
    QTemporaryDir dir;
    const QString database = db::testing::newPreparedDatabase(casesOnPostgres(), dir.filePath(QStringLiteral("fenvaro.db")));
    ado::Connection conn;
    conn.Open(database);
    db::prepare(conn);
    for (const EndsRefused& c : kEndsRefused) {
        SCOPED_TRACE(c.title);
        // The setup needs one transaction because its documents are incomplete between statements:
        // the conversion's first line is stored before the line that matches it. The rules look at
        // the result only at the commit.
        conn.BeginTrans();
        conn.ExecuteScript(QString::fromUtf8(c.setup));
        conn.CommitTrans();
        ado::Recordset before = conn.Execute(QString::fromUtf8(c.reading));
        // Kept as text, so the check compares the state before and after the write without fixing
        // a value here.
        const QString was = rowsOf(before);
        try {
            // Sent with no transaction open, so its own end is the transaction's end and the rule
            // has to answer in this call.
            conn.Execute(QString::fromUtf8(c.write));
            ADD_FAILURE() << "stored";
        } catch (const ado::Error& e) {
            EXPECT_EQ(e.number(), ado::hr::IntegrityViolation) << e.description().toStdString();
        }
        // The query is run anew, since rowsOf has already read the first recordset to its end.
        ado::Recordset after = conn.Execute(QString::fromUtf8(c.reading));
        EXPECT_EQ(rowsOf(after).toStdString(), was.toStdString());
    }
}

// The embedded engine's number columns hold numbers, and the rules checked when a
// transaction ends hold on a connection that turned foreign keys off.
TEST(TypedValues, TextInANumberColumnIsRefusedAndTheEndRulesHoldWithoutForeignKeys)
{
    // Everything below belongs to the embedded engine: its loose column types and its foreign-key
    // switch.
    if (casesOnPostgres())
        GTEST_SKIP() << "the server's typed columns refuse such text themselves";
    QTemporaryDir dir;
    ado::Connection conn;
    conn.Open(QStringLiteral("Provider=SQLite;Data Source=") + dir.filePath(QStringLiteral("fenvaro.db")));
    db::prepare(conn);
    conn.ExecuteScript(QStringLiteral(
        "INSERT INTO tblDepartment (Dep_ID, Dep_Code, Dep_Name, Dep_Type) VALUES (9701, '9701', 'دار أ', 1);"
        "INSERT INTO tblItems (Item_ID, Item_Code, Item_Name) VALUES (9701, '9701', 'ملابس');"
        "INSERT INTO tblItemsBranched (Item_Branched_ID, Item_Branched_Code, Item_Branched_Name, Item_Main_ID) VALUES (9701, '970001', 'قمصان', 9701);"
        "INSERT INTO tblTransHeaders (Trans_Head_ID, Trans_Code, Trans_Date, Trans_Type, Dep_ID, Dest_ID, TreatType) VALUES (9712, '9712', '2031-02-02', 6, 9701, 9701, 3);"
        "INSERT INTO tblTransHeaders (Trans_Head_ID, Trans_Code, Trans_Date, Trans_Type, MoneyType) VALUES (9601, '1', '2031-01-05', 13, 2);"
        "INSERT INTO tblTransHeaders (Trans_Head_ID, Trans_Code, Trans_Date, Trans_Type) VALUES (9602, '9602', '2031-03-02', 8);"
        "INSERT INTO tblTransHeaders (Trans_Head_ID, Trans_Code, Trans_Date, Trans_Type) VALUES (9603, '9603', '2031-03-02', 15);"));
    // Each text starts like a number. SQLite stores such a value as text even in a number column,
    // yet counts with its leading digits, so '-5x' would act as -5 in a sum. The first write
    // selects its account by department 9701, so the setup's department is needed for it to insert
    // anything.
    const struct {
        const char* what;
        const char* write;
    } texts[] = {
        {"an amount", "INSERT INTO tblTransDetailsMoney (Trans_Header_ID, Acc_ID, Acc_Type, Currency_Type_ID, Donation_Money) "
                      "SELECT 9601, Acc_ID, 1, 1, '-500000x' FROM tblAccounts WHERE Parent_ID = '010204' AND RltedTblID = 'tblDepartment/9701'"},
        {"a quantity", "INSERT INTO tblTransDetailsItems (Trans_Header_ID, Main_Item_ID, Item_ID, Item_Quantity) VALUES (9712, 9701, 9701, '-5x')"},
        {"a rate", "INSERT INTO tblTransDetailsMoney (Trans_Header_ID, Donation_Money, Currency_Type_ID, ExchangeType, ExchangeValue) VALUES (9603, 1, 2, 2, '30x')"},
        {"a kind", "INSERT INTO tblTransHeaders (Trans_Code, Trans_Date, Trans_Type) VALUES ('9604', '2031-03-02', '11x')"},
    };
    for (const auto& t : texts) {
        SCOPED_TRACE(t.what);
        try {
            conn.Execute(QString::fromUtf8(t.write));
            ADD_FAILURE() << "stored";
        } catch (const ado::Error& e) {
            // Told by the start of the message, which sets a refused text apart from a broken
            // document rule.
            EXPECT_TRUE(e.description().startsWith(QStringLiteral("Conversion failed"))) << e.description().toStdString();
        }
    }
    // Cheques paid from an account that holds nothing, and a permit of more than its source.
    conn.Execute(QStringLiteral("PRAGMA foreign_keys=OFF"));
    // SQLite ignores this switch while a transaction is open, so the setting is read back. If it
    // is still on, the test stops, because the writes below would prove nothing about running
    // without foreign keys.
    ado::Recordset keys = conn.Execute(QStringLiteral("PRAGMA foreign_keys"));
    ASSERT_EQ(keys.Fields(0).Value().toLongLong(), 0);
    // Both are sent outside a transaction, so the end rules must answer within each call.
    for (const char* write :
         {"INSERT INTO tblTransDetailsMoney (Trans_Header_ID, Donation_Money, Currency_Type_ID, Bank_Account_ID) VALUES (9602, 92500, 1, 44)",
          "INSERT INTO tblTransDetailsMoney (Trans_Header_ID, Donation_Money, Currency_Type_ID, Bank_Account_ID, ExchangeType) VALUES (9603, 777, 3, 44, 1)"}) {
        SCOPED_TRACE(write);
        try {
            conn.Execute(QString::fromUtf8(write));
            ADD_FAILURE() << "stored";
        } catch (const ado::Error& e) {
            EXPECT_EQ(e.number(), ado::hr::IntegrityViolation) << e.description().toStdString();
        }
    }
    // Counts the money lines of all three headers, so it covers the refused texts for amount and
    // rate as well as the two writes above.
    ado::Recordset stored = conn.Execute(QStringLiteral("SELECT COUNT(*) FROM tblTransDetailsMoney WHERE Trans_Header_ID IN (9601, 9602, 9603)"));
    EXPECT_EQ(stored.Fields(0).Value().toLongLong(), 0);
}

// Guards the parameterised suite, which would otherwise pass with nothing to run if the case file
// were missing or misread.
TEST(TriggerCasesFile, HoldsCases)
{
    ASSERT_GE(triggerCases().size(), 10u) << FENVARO_TRIGGER_CASES;
    // A case without steps would pass without testing anything, for instance when its statement
    // lacks the closing ';'.
    for (const TriggerCase& c : triggerCases())
        EXPECT_FALSE(c.steps.empty()) << c.title.toStdString();
}

} // namespace
