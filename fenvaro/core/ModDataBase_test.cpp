/*
 * Runs the shared data routines against a database of each test's own and checks their answers,
 * the rows they leave and the messages they show. The routines work on the global Conn, ConnStr
 * and AppFolder, so each fixture points these at a temporary folder before a test and closes Conn
 * after it. The first fixture covers opening, reconnecting, numbering and guarded saves, on the
 * database file or on a test server. The second goes from settings through ChooseDatabase to
 * ConnStr, and in one test on to OpenConnection. Message boxes are caught by a test answerer, so a
 * test can also require that none was shown.
 */
#include "ModDataBase.h"
#include "ColumnLengths.h"
#include "db/columns.h"
#include "tests/TestDatabase.h"
#include "tests/CopiesAtOnce.h"

#include <ado/ado.h>
#include <ado/provider.h>
#include <ado/quote.h>
#include <forms/Application.h>
#include <forms/Controls.h>
#include <forms/Form.h>
#include <forms/TestAnswerer.h>

#include <algorithm>
#include <stdexcept>
#include <tuple>

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QSettings>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace fenvaro::core;

namespace {

// SetUp sets ConnStr but opens nothing. A test then calls OpenConnection or ReConnect when it
// wants the program's own opening, or openBare when a few plain tables are enough.
class DataRoutines : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // On the server, a new database of the test cluster standing for the file.
        if (fenvaro::testing::OnServer()) {
            QDir().mkpath(dir.filePath(QStringLiteral("data")));
            ConnStr = fenvaro::testing::ConnectionStringOf(dir.filePath(QStringLiteral("data/Fenvaro.db")));
        } else {
            // The folder "data" does not exist yet at this point, so an opening has to make it.
            // The test of the first use relies on this when it checks the folder's permissions.
            ConnStr = QStringLiteral("Provider=SQLNCLI.1;Initial Catalog=x;Data Source=") + dir.filePath(QStringLiteral("data/Fenvaro.db"));
        }
    }

    void TearDown() override
    {
        // The switch belongs to no single connection, so it would outlast the test that set it and
        // make the openings of later tests fail.
        ado::setUnreachableForTests(false);
        if (Conn.State() == ado::adStateOpen) {
            // A test that stops at a failed assertion can leave its transaction open. It is ended
            // here before Conn is closed for the next test.
            if (Conn.InTransaction())
                Conn.RollbackTrans();
            Conn.Close();
        }
    }

    // A database of the routines' own tables, without the program's schema. The stand-in
    // chart of accounts is made only where asked: a reconnect brings the program's own.
    void openBare(bool accounts = false)
    {
        // Opened directly and not through OpenConnection, which would also create the program's
        // schema. Inserts into tItems name no Item_ID and leave the numbering to the engine.
        Conn.Open(ConnStr);
        Conn.ExecuteScript(QStringLiteral(
            "CREATE TABLE tAccounts (Acc_ID INTEGER PRIMARY KEY, Acc_Code NVARCHAR(20));"
            "CREATE TABLE tItems (Item_ID INTEGER PRIMARY KEY, Code NVARCHAR(20), Kind INT, Name NVARCHAR(50));"));
        if (accounts)
            Conn.ExecuteScript(QStringLiteral("CREATE VIEW tblAccounts AS SELECT * FROM tAccounts;"));
    }

    void items(std::initializer_list<std::pair<const char*, int>> rows)
    {
        // The code is quoted as text, so a test can store codes that are not numbers, such as
        // "A7". Name stays null.
        for (const auto& [code, kind] : rows)
            Conn.Execute(QStringLiteral("insert into tItems (Code, Kind) values (%1, %2)").arg(ado::sqlText(QString::fromUtf8(code))).arg(kind));
    }

    // Removed with its files when the fixture is destroyed, which is after TearDown has closed
    // Conn.
    QTemporaryDir dir;
    // Answers message boxes in place of a user and keeps them, so a routine that shows one does
    // not wait, and Empty() tells that none was shown.
    forms::TestAnswerer answerer;
};

TEST_F(DataRoutines, OpenConnectionCreatesTheDatabaseOnFirstUse)
{
    if (fenvaro::testing::OnServer())
        GTEST_SKIP() << "the database file beside the program";
    ASSERT_TRUE(OpenConnection());
    EXPECT_TRUE(answerer.Empty());
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral("data/Fenvaro.db"))));
    EXPECT_EQ(Conn.State(), ado::adStateOpen);
    EXPECT_EQ(Conn.CursorLocation(), ado::adUseClient);
    EXPECT_EQ(Conn.CommandTimeout(), 0);
    // Reading a table of the program shows that the schema was created too, not just an empty
    // file.
    EXPECT_NO_THROW(Conn.Execute(QStringLiteral("select * from tblUsers")));
    // The society's rows are its user's alone, the journals (which hold the users' password
    // hashes too) and the folder made for them included, also a file made before.
    const auto ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    // Qt also reports what the current user may do, in flags of their own. Masking down to the
    // nine owner, group and other bits lets the result be compared for equality.
    const auto mode = [&](const QString& name) {
        return QFile::permissions(dir.filePath(name)) &
               (QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther);
    };
    // Has to run while Conn is open, because the two journal files normally go away when the last
    // connection closes. A failed ASSERT leaves this lambda, not the whole test.
    const auto ownersAlone = [&] {
        for (const char* name : {"data/Fenvaro.db", "data/Fenvaro.db-wal", "data/Fenvaro.db-shm"}) {
            ASSERT_TRUE(QFileInfo::exists(dir.filePath(QString::fromLatin1(name)))) << name;
            EXPECT_EQ(mode(QString::fromLatin1(name)), ownerOnly) << name;
        }
        // The folder carries the owner's execute bit besides read and write, since without it the
        // owner could not reach the files inside.
        EXPECT_EQ(mode(QStringLiteral("data")), ownerOnly | QFileDevice::ExeOwner);
    };
    ownersAlone();
    // The next start finds it made.
    Conn.Close();
    // Opens the file to group and others, as a file made earlier might be. The second opening has
    // to narrow the permissions again, not just set them on a file it creates.
    QFile::setPermissions(dir.filePath(QStringLiteral("data/Fenvaro.db")), ownerOnly | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    ASSERT_TRUE(OpenConnection());
    ownersAlone();
}

// Every box the windows write to a column names a text column this engine declares with a
// length, and a window that loads on the program's connection has its boxes bound by them,
// whatever the window sets later.
TEST_F(DataRoutines, StoredBoxesTakeTheirColumnsDeclaredLengths)
{
    ASSERT_TRUE(OpenConnection());
    QStringList unknown;
    for (const StoredBox& stored : StoredBoxes()) {
        // Table and column are looked up in the open database itself, so a misspelt name in the
        // list shows up here, as does a column declared without a length.
        const auto lengths = ::db::textColumnLengths(Conn, QString::fromLatin1(stored.table));
        if (lengths.value(::db::columnKey(QString::fromLatin1(stored.column))) <= 0)
            unknown << QStringLiteral("%1.%2 (%3.%4)").arg(QLatin1String(stored.window), QLatin1String(stored.box),
                                                          QLatin1String(stored.table), QLatin1String(stored.column));
    }
    // The names are gathered first and tested once, so one failing run lists every box that has no
    // match.
    EXPECT_TRUE(unknown.isEmpty()) << unknown.join(QLatin1Char('\n')).toStdString();

    forms::EnsureApplication();
    // The form is built here but carries the name of a window in the list. The limits are found by
    // window and box name, so two boxes get their column's length on Load and txtOther keeps 0.
    struct Window : forms::Form {
        Window() : forms::Form(QStringLiteral("FrmTwreedOrder")) {}
        forms::TextBox txtNotes{*this, QStringLiteral("txtNotes"), true};
        forms::TextBox txtSurrnderCondition{*this, QStringLiteral("txtSurrnderCondition")};
        forms::TextBox txtOther{*this, QStringLiteral("txtOther")};
    } window;
    window.Load();
    EXPECT_EQ(window.txtNotes.MaxLength(), 500);
    EXPECT_EQ(window.txtSurrnderCondition.MaxLength(), 500);
    EXPECT_EQ(window.txtOther.MaxLength(), 0) << "a box the list does not name";
    // Zero means no limit, so this is a window trying to lift the bound after loading. The text
    // set next has 300 + 2 + 300 = 602 characters, and 500 of them must remain.
    window.txtNotes.SetMaxLength(0);
    window.txtNotes.SetText(QString(300, QLatin1Char('a')) + QStringLiteral("\r\n") + QString(300, QLatin1Char('b')));
    EXPECT_EQ(window.txtNotes.Text().size(), 500);
    // What the box holds, the column keeps, on this engine too.
    Conn.Execute(QStringLiteral("insert into tblTransHeaders (Trans_Type, Trans_Code, Trans_Date, HeadNotes) values (1, '1', ")
                 + ado::sqlDate(QDate(2026, 1, 2)) + QStringLiteral(", ") + ado::sqlText(window.txtNotes.Text()) + QStringLiteral(")"));
    window.Unload();
}

TEST_F(DataRoutines, OpenConnectionFailureShowsTheProviderTextBetweenTheFixedLines)
{
    // Makes the opening fail on purpose, whichever engine the tests run on.
    ado::setUnreachableForTests(true);
    EXPECT_FALSE(OpenConnection());
    ASSERT_EQ(answerer.Messages().size(), 1u);
    const auto& m = answerer.Last();
    // The message is joined with carriage returns. Exactly three parts means that the provider's
    // text in the middle brings no carriage return of its own.
    const QStringList lines = m.text.split(u'\r');
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0], QStringLiteral("عفواُ حدث مشكلة اثناء الأتصال بقاعدة البيانات"));
    // The words of the middle line come from the provider and may differ by engine, so it is
    // enough that there are some.
    EXPECT_FALSE(lines[1].isEmpty());
    EXPECT_EQ(lines[2], QStringLiteral("يرجى التحقق من عمل خادم قاعدة البيانات"));
    EXPECT_EQ(m.icon, forms::vbCritical);
    EXPECT_TRUE(m.rightToLeft());
    EXPECT_TRUE(m.rightAligned());
    // A failed opening must leave Conn closed, so that a later attempt starts from a known state.
    EXPECT_EQ(Conn.State(), ado::adStateClosed);
}

TEST_F(DataRoutines, IsRecordExistAnswersTheFixedTexts)
{
    openBare();
    Conn.Execute(QStringLiteral("insert into tItems (Code, Kind, Name) values ('5', 1, N'O''Brien')"));
    // The capital in "True" and the small letter in "false" are both part of the answer, as the
    // comparison of the strings is case-sensitive.
    EXPECT_EQ(IsRecordExist("tItems", "Name", "O'Brien"), QStringLiteral("True"));
    EXPECT_EQ(IsRecordExist("tItems", "Name", "Smith"), QStringLiteral("false"));
    EXPECT_EQ(IsRecordExist("tItems", "Name", "O'Brien", "Kind=1"), QStringLiteral("True"));
    // The name is there, but its row has Kind 1, so the extra condition leaves no row.
    EXPECT_EQ(IsRecordExist("tItems", "Name", "O'Brien", "Kind=2"), QStringLiteral("false"));
    // Typed text cannot change the statement.
    EXPECT_EQ(IsRecordExist("tItems", "Name", "x' or '1'='1"), QStringLiteral("false"));
    EXPECT_EQ(IsRecordExist("tItems", "Name", "x'; delete from tItems; --"), QStringLiteral("false"));
    // The one row is still there, so the delete typed into the value above was compared as text
    // and not run.
    EXPECT_EQ(Conn.Execute(QStringLiteral("select count(*) from tItems")).Fields(0).Value(), vb::Variant(1));
}

TEST_F(DataRoutines, IsRecordExistComparesWithTheColumnsCollation)
{
    openBare();
    Conn.ExecuteScript(QStringLiteral("CREATE TABLE tNames (ID INTEGER PRIMARY KEY, Name NVARCHAR(50) COLLATE ARABIC_CI);"
                                      "INSERT INTO tNames (Name) VALUES ('Ahmed');"));
    EXPECT_EQ(IsRecordExist("tNames", "Name", "AHMED"), QStringLiteral("True"));
    // Both the case and the trailing spaces differ from the stored "Ahmed" and still match, as the
    // column compares them. A different letter, in the next line, does not.
    EXPECT_EQ(IsRecordExist("tNames", "Name", "ahmed  "), QStringLiteral("True"));
    EXPECT_EQ(IsRecordExist("tNames", "Name", "Ahmad"), QStringLiteral("false"));
}

TEST_F(DataRoutines, IsRecordExistThatCannotRunStopsTheCaller)
{
    openBare();
    try {
        // Caught by hand and not with EXPECT_THROW, because the error's number is checked as well:
        // it must be the missing table that stopped the query.
        IsRecordExist("NoSuchTable", "Name", "x");
        FAIL() << "a failing duplicate test answered as if there were no duplicate";
    } catch (const ado::Error& e) {
        EXPECT_EQ(e.number(), ado::hr::NoSuchObject);
    }
}

TEST_F(DataRoutines, GetNewIdIsTheLargestNumberPlusOne)
{
    openBare();
    // An empty table has no largest value, and the numbering starts at 1.
    EXPECT_EQ(GetNewID("tItems", "Code"), QStringLiteral("1"));
    items({{"9", 1}, {"41", 1}, {"100000", 2}});
    // Within kind 1 the codes are 9 and 41. Compared as text "9" would be the larger and give 10,
    // so 42 shows that they are compared as numbers.
    EXPECT_EQ(GetNewID("tItems", "Code", "Kind=1"), QStringLiteral("42"));
    EXPECT_EQ(GetNewID("tItems", "Code"), QStringLiteral("100001"));
    EXPECT_EQ(GetNewID("tItems", "Code", "Kind=9"), QStringLiteral("1"));
    // A failing query answers an empty string, which a caller can tell from the "1" of a filter
    // that matches no row.
    EXPECT_EQ(GetNewID("NoSuchTable", "Code"), QString());
}

TEST_F(DataRoutines, GetNewIdOnATextThatIsNoNumberFails)
{
    openBare();
    // The 12 alone would give 13. The "A7" beside it makes the whole query fail instead of being
    // passed over.
    items({{"12", 1}, {"A7", 1}});
    EXPECT_EQ(GetNewID("tItems", "Code"), QString());
}

// The largest number is read by the strict conversion on either engine: a number of the kind
// it refuses leaves the kind without a next number, one of another kind does not. The
// documents' numbers are read through indexes on the server; any other column as it stands.
TEST_F(DataRoutines, GetNewIdReadsTheKindsNumbersStrictly)
{
    openBare();
    Conn.ExecuteScript(QStringLiteral("CREATE TABLE tblTransHeaders (Trans_Head_ID INTEGER PRIMARY KEY, Trans_Code NVARCHAR(20), "
                                      "Trans_Type INT);"));
    const auto store = [](const QString& table, const QString& column, const QString& kindColumn, const char* code, int kind) {
        Conn.Execute(QStringLiteral("insert into %1 (%2, %3) values (%4, %5)")
                         .arg(table, column, kindColumn, ado::sqlText(QString::fromUtf8(code)))
                         .arg(kind));
    };
    // A 9 stays stored beside each of these. "10" therefore means the stored text was read as a
    // number below 9: blank text counts as 0, and negatives are allowed. An empty result means it
    // was refused. The accepted range is that of a signed 32-bit number, yet 2147483647 gives
    // 2147483648, so the one is added in a wider type. Spaces, tabs and line ends around the
    // digits are ignored, a vertical tab is not.
    const struct {
        const char* stored;
        const char* next;
    } cases[] = {
        {" 12 ", "13"}, {"\t+13\r\n", "14"}, {"0014", "15"}, {"", "10"}, {"   ", "10"}, {"-20", "10"},
        {"00000000000000000021", "22"}, {"2147483647", "2147483648"}, {"-2147483648", "10"},
        {"2147483648", ""}, {"-2147483649", ""}, {"12A", ""}, {"A12", ""}, {"1.5", ""}, {"1 2", ""}, {"+", ""},
        {"\v16", ""}, {"\xd9\xa1\xd9\xa2", ""},
    };
    // The same cases run on a plain table and on the documents' table, so that both ways of
    // reading the largest number must agree.
    for (const auto& [table, code, kind] : {std::tuple{"tItems", "Code", "Kind"}, std::tuple{"tblTransHeaders", "Trans_Code", "Trans_Type"}}) {
        SCOPED_TRACE(table);
        const QString t = QString::fromUtf8(table), c = QString::fromUtf8(code), k = QString::fromUtf8(kind);
        store(t, c, k, "9", 1);
        // Kind 2 gets a text that is no number and one beyond the 32-bit range. They must spoil
        // the numbering of kind 2 but not that of the other kinds.
        store(t, c, k, "A7", 2);
        store(t, c, k, "99999999999", 2);
        for (const auto& cs : cases) {
            SCOPED_TRACE(cs.stored);
            // Removes the previous case and keeps the 9, so each case is judged against the same
            // neighbour.
            Conn.Execute(QStringLiteral("delete from %1 where %2=1 and %3<>'9'").arg(t, k, c));
            store(t, c, k, cs.stored, 1);
            EXPECT_EQ(GetNewID(t, c, k + QStringLiteral("=1")), QString::fromUtf8(cs.next));
            // With parent 0, GetNewCode is a plain running number and has to give the same answer
            // as GetNewID, refusals included.
            EXPECT_EQ(GetNewCode(t, c, k + QStringLiteral("=1"), 0), QString::fromUtf8(cs.next));
            // Kind 3 has no rows, so it starts at 1 although kind 2 in the same table holds texts
            // that cannot be converted.
            EXPECT_EQ(GetNewID(t, c, k + QStringLiteral("=3")), QStringLiteral("1"));
        }
        EXPECT_EQ(GetNewID(t, c, k + QStringLiteral("=2")), QString());
    }
}

TEST_F(DataRoutines, GetNewCodeFollowsTheCodePlan)
{
    openBare(true);
    Conn.Execute(QStringLiteral("insert into tAccounts (Acc_ID, Acc_Code) values (7, '0102')"));
    // No code under the parent yet: the parent's code and 01.
    EXPECT_EQ(GetNewCode("tItems", "Code", "Kind=1", 7), QStringLiteral("010201"));
    struct Case { const char* largest; const char* next; };
    // The last two digits are raised and keep their leading zero: 03 gives 04 and 09 gives 10.
    // After 99 a new pair is appended, so 010299 gives 01029901, and from there the new last pair
    // counts on.
    const Case cases[] = {
        {"010203", "010204"}, {"010209", "010210"}, {"010299", "01029901"}, {"01029901", "01029902"},
    };
    for (const auto& c : cases) {
        Conn.Execute(QStringLiteral("delete from tItems"));
        // The parent's own code 0102 is stored in the same kind, so the next code must be built
        // from the larger code and not from the parent's.
        items({{c.largest, 1}, {"0102", 1}});
        EXPECT_EQ(GetNewCode("tItems", "Code", "Kind=1", 7), QString::fromUtf8(c.next)) << c.largest;
    }
    // Plain running numbers without a parent.
    Conn.Execute(QStringLiteral("delete from tItems"));
    items({{"41", 3}, {"7", 3}});
    // Parent 0 drops the code plan: 41 and 7 are read as plain numbers, giving 42.
    EXPECT_EQ(GetNewCode("tItems", "Code", "Kind=3", 0), QStringLiteral("42"));
    EXPECT_EQ(GetNewCode("tItems", "Code", "Kind=4", 0), QStringLiteral("1"));
    // A parent that is no account, and a query that fails.
    EXPECT_EQ(GetNewCode("tItems", "Code", "", 999), QString());
    // The parent exists here, so the empty answer comes from the missing column and not from the
    // lookup of the account.
    EXPECT_EQ(GetNewCode("tItems", "NoSuchColumn", "", 7), QString());
}

TEST_F(DataRoutines, ReConnectOpensAClosedConnection)
{
    // Conn has not been opened in this test. ReConnect needs nothing but ConnStr and must not fail
    // on finding the connection closed.
    EXPECT_TRUE(ReConnect());
    EXPECT_EQ(Conn.State(), ado::adStateOpen);
    EXPECT_TRUE(answerer.Empty());
}

TEST_F(DataRoutines, ReConnectRollsBackAnOpenTransaction)
{
    openBare();
    // The tables were made before the transaction, so they outlive the rollback and can be counted
    // afterwards. The inserted row must be gone.
    Conn.BeginTrans();
    Conn.Execute(QStringLiteral("insert into tItems (Code) values ('1')"));
    EXPECT_TRUE(ReConnect());
    EXPECT_FALSE(Conn.InTransaction());
    EXPECT_EQ(Conn.Execute(QStringLiteral("select count(*) from tItems")).Fields(0).Value(), vb::Variant(0));
}

TEST_F(DataRoutines, ReConnectAfterALostConnection)
{
    openBare();
    Conn.BeginTrans();
    Conn.Execute(QStringLiteral("insert into tItems (Code) values ('1')"));
    // The loss is met by the next statement, which has to fail with the lost connection's own
    // number.
    Conn.simulateLostConnection();
    try {
        Conn.Execute(QStringLiteral("insert into tItems (Code) values ('2')"));
        FAIL();
    } catch (const ado::Error& e) {
        EXPECT_EQ(e.number(), ado::hr::LostConnection);
    }
    // Conn still counts as being in a transaction after the loss. Ending it here must not throw,
    // or the test would fail before it reaches ReConnect.
    Conn.RollbackTrans();
    ASSERT_TRUE(ReConnect());
    EXPECT_EQ(Conn.Execute(QStringLiteral("select count(*) from tItems")).Fields(0).Value(), vb::Variant(0));
}

TEST_F(DataRoutines, ReConnectFailureShowsItsMessage)
{
    ado::setUnreachableForTests(true);
    EXPECT_FALSE(ReConnect());
    // However many times ReConnect tries, the user gets one message.
    ASSERT_EQ(answerer.Messages().size(), 1u);
    EXPECT_TRUE(answerer.Last().text.startsWith(QStringLiteral("عفواُ لقد انقطع الاتصال بالسيرفر يرجى إعادة المحاولة \r")));
    EXPECT_EQ(answerer.Last().icon, forms::vbCritical);
}

// The guarded save: whichever test refuses, nothing of the save stays and the refusal comes
// back unshown; a write that fails rolls back and is thrown on, before whatever failed in the
// writing after it (on the server the writes go out without waiting for each answer).
TEST_F(DataRoutines, SaveGuardedKeepsAllOrNothing)
{
    // An empty before or after stands for a test that passes, any other text for its refusal.
    // rowsLeft counts what the database holds once the transaction has ended.
    struct Case {
        const char* name;
        QString before, after;
        bool writeThrows;
        bool throwsAfterIt = false;
        bool saved;
        QString refusal;
        int rowsLeft;
    };
    const QString no = QStringLiteral("عفوا");
    const Case cases[] = {
        {"both pass", {}, {}, false, false, true, {}, 1},
        {"before refuses", no, {}, false, false, false, no, 0},
        {"after refuses", {}, no, false, false, false, no, 0},
        {"write throws", {}, {}, true, false, false, {}, 0},
        {"write throws, then the writing", {}, {}, true, true, false, {}, 0},
    };
    openBare();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Conn.Execute(QStringLiteral("delete from tItems"));
        // Set as soon as the insert has been issued. It shows that a refusal by the first test
        // stops the save before anything is written, while a refusal by the last test comes after
        // the writing and has to undo it.
        bool wrote = false;
        auto write = [&] {
            Conn.Execute(QStringLiteral("insert into tItems (Code) values ('1')"));
            wrote = true;
            // The insert above has gone through by itself, so the failure of this second statement
            // checks that the earlier one is undone with it.
            if (c.writeThrows)
                Conn.Execute(QStringLiteral("insert into NoSuchTable values (1)"));
            // Where the failed statement throws at once, this line is not reached. Where its
            // failure is learned later, this exception comes first, and SaveGuarded must still
            // throw on the database's error.
            if (c.throwsAfterIt)
                throw std::runtime_error("after the failed write");
        };
        GuardedSave result;
        try {
            result = SaveGuarded([&] { return c.before; }, write, [&] { return c.after; });
            EXPECT_FALSE(c.writeThrows);
        } catch (const ado::Error&) {
            EXPECT_TRUE(c.writeThrows);
        } catch (const std::exception& e) {
            // Arriving here means that the later exception hid the error of the failed write.
            ADD_FAILURE() << e.what();
        }
        // When SaveGuarded throws, result keeps its initial values, not saved and no refusal, so
        // these checks serve the throwing cases as well.
        EXPECT_EQ(result.saved, c.saved);
        EXPECT_EQ(result.refusal, c.refusal);
        EXPECT_EQ(wrote, c.before.isEmpty());
        EXPECT_FALSE(Conn.InTransaction());
        EXPECT_EQ(Conn.Execute(QStringLiteral("select count(*) from tItems")).Fields(0).Value(), vb::Variant(c.rowsLeft));
        EXPECT_TRUE(answerer.Empty());
    }
}

// Eight copies each take 2 from a stock of 10 at once, the stock read back after the write:
// five are stored, three refused, and the stock never goes below nothing.
TEST_F(DataRoutines, SaveGuardedHoldsAStockAcrossCopiesAtOnce)
{
    openBare();
    Conn.Execute(QStringLiteral("insert into tItems (Code, Kind) values ('in', 10)"));
    // Each copy opens a connection of its own in the first function, so the test's is closed
    // before they start and opened again to read the outcome.
    Conn.Close();
    const std::vector<int> statuses = fenvaro::testing::RunCopiesAtOnce(
        8, [&](int) { Conn.Open(ConnStr); },
        [&](int) {
            // The empty first function passes, and the stock is tested after the write. The sum
            // then includes the copy's own -2: the fifth save leaves 10 - 10 = 0 and passes, a
            // sixth would leave -2 and is rolled back.
            const GuardedSave result = SaveGuarded(
                {}, [] { Conn.Execute(QStringLiteral("insert into tItems (Code, Kind) values ('out', -2)")); },
                [] {
                    const vb::Variant left = Conn.Execute(QStringLiteral("select sum(Kind) from tItems")).Fields(0).Value();
                    return left.toLongLong() < 0 ? QStringLiteral("لا يكفي") : QString();
                });
            // 3 stands for a save refused with some other text. It is not counted below, so it
            // would make the totals of five and three fall short.
            return result.saved ? 1 : (result.refusal == QStringLiteral("لا يكفي") ? 2 : 3);
        });
    Conn.Open(ConnStr);
    EXPECT_EQ(std::count(statuses.begin(), statuses.end(), 1), 5);
    EXPECT_EQ(std::count(statuses.begin(), statuses.end(), 2), 3);
    EXPECT_EQ(Conn.Execute(QStringLiteral("select sum(Kind) from tItems")).Fields(0).Value(), vb::Variant(0));
}

TEST(AppFolder, EndsWithOneSeparatorAlsoAtARoot)
{
    // The separator added follows the kind of path given, a backslash for a drive path and a slash
    // for the others.
    EXPECT_EQ(MakeAppFolder(QStringLiteral("C:\\Prog")), QStringLiteral("C:\\Prog\\"));
    EXPECT_EQ(MakeAppFolder(QStringLiteral("C:\\")), QStringLiteral("C:\\"));
    EXPECT_EQ(MakeAppFolder(QStringLiteral("/opt/fenvaro")), QStringLiteral("/opt/fenvaro/"));
    // As short as "C:\" but not ending in a separator, so it must get one: the ending decides, not
    // the length.
    EXPECT_EQ(MakeAppFolder(QStringLiteral("/ab")), QStringLiteral("/ab/"));
    EXPECT_EQ(MakeAppFolder(QStringLiteral("/")), QStringLiteral("/"));
}

TEST(ConnStr, BuiltInStringNamesTheDatabaseFile)
{
    const QString s = BuiltInConnectionString();
    EXPECT_TRUE(s.startsWith(QStringLiteral("Provider=SQLNCLI.1;PWD=KvelPiq_tazu;Persist Security Info=False;User ID=WchmeDiejotfDyk;"
                                            "Initial Catalog=Dresmil_dbzembrol2010;Data Source=")));
    // The folder in front of the file name depends on the machine, so the string is compared at
    // its two ends and not as a whole.
    EXPECT_TRUE(s.endsWith(QStringLiteral("Fenvaro.db")));
    EXPECT_EQ(AppVersion, QStringLiteral("7.06"));
}

// The settings an administrator writes on a workstation, and the database the program then opens.
class WorkstationDatabase : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // Settings written by the tests go to the temporary folder, so those of the person running
        // them are neither read nor changed.
        forms::App::SetSettingsFolder(dir.filePath(QStringLiteral("settings")));
        // DefaultDataSource looks for "Fenvaro.ini" in AppFolder, so this has to name the folder
        // in which the file is written below.
        AppFolder = MakeAppFolder(dir.path());
        ConnStr.clear();
        // The database file of the built-in string, in the test's folder.
        QSettings deployment(dir.filePath(QStringLiteral("Fenvaro.ini")), QSettings::IniFormat);
        // QSettings writes its file at the latest when it is destroyed at the end of SetUp, so the
        // file is there before the test begins.
        deployment.setValue(QStringLiteral("Database/DataSource"), dir.filePath(QStringLiteral("data/Fenvaro.db")));
    }
    void TearDown() override
    {
        // Cleared so that later tests do not look for a deployment file in a folder that is about
        // to be removed.
        AppFolder.clear();
        if (Conn.State() == ado::adStateOpen)
            Conn.Close();
    }
    static void Set(const char* key, const QString& value) { forms::SaveSetting(QStringLiteral("Database"), QString::fromLatin1(key), value); }
    static QString Value(const char* key) { return ado::provider::connectionStringValue(ConnStr, QString::fromLatin1(key)); }

    QTemporaryDir dir;
    forms::TestAnswerer answerer;
};

TEST_F(WorkstationDatabase, NoServerSetKeepsTheDatabaseFileAndMakesItsFolder)
{
    Set("Port", QStringLiteral("5432"));  // a port alone names no server
    ASSERT_TRUE(ChooseDatabase());
    EXPECT_EQ(ConnStr, BuiltInConnectionString());
    EXPECT_TRUE(ConnStr.endsWith(dir.filePath(QStringLiteral("data/Fenvaro.db"))));
    // ChooseDatabase makes the folder by itself: nothing has been opened at this point.
    EXPECT_TRUE(QFileInfo(dir.filePath(QStringLiteral("data"))).isDir());
    EXPECT_TRUE(answerer.Empty());
}

TEST_F(WorkstationDatabase, ServerSettingsMakeTheServersConnectionString)
{
    // A password or login left in the settings by an older set-up is no part of the string:
    // the session opens as the database's list role, the user's password is typed at the login.
    Set("Login", QStringLiteral("clerk"));
    Set("Password", QStringLiteral("kept;by mistake"));
    Set("Name", QStringLiteral("fenvaro"));
    // The trailing space must not reach the connection string, where Port=5433 is expected. The
    // first case has spaces around the server and authority for the same reason.
    Set("Port", QStringLiteral("5433 "));
    struct Case {
        const char* server;
        const char* authority;
        const char* expected;
    };
    // The order matters: the socket case comes last, and the checks after the loop build on the
    // ConnStr it leaves. That case also sets an authority, which must not appear, as no TLS is
    // used on a socket.
    const Case cases[] = {
        {" db.society.example ", " /home/clerk/.config/Fenvaro/server-ca.crt",
         "Provider=PostgreSQL;Host=db.society.example;Port=5433;Database=fenvaro;User ID=fenvaro_login;Password=fenvaro_login;"
         "SSL Mode=verify-full;Root Certificate=/home/clerk/.config/Fenvaro/server-ca.crt"},
        // No authority named: the client library's own file, still checked in full.
        {"192.168.1.5", "",
         "Provider=PostgreSQL;Host=192.168.1.5;Port=5433;Database=fenvaro;User ID=fenvaro_login;Password=fenvaro_login;"
         "SSL Mode=verify-full"},
        // The server's socket on this machine: no network to cross.
        {"/var/lib/fenvaro-server", "/x/ca.crt",
         "Provider=PostgreSQL;Host=/var/lib/fenvaro-server;Port=5433;Database=fenvaro;User ID=fenvaro_login;Password=fenvaro_login"},
    };
    for (const Case& c : cases) {
        Set("Server", QString::fromUtf8(c.server));
        Set("Authority", QString::fromUtf8(c.authority));
        ASSERT_TRUE(ChooseDatabase()) << c.server;
        EXPECT_TRUE(answerer.Empty());
        EXPECT_EQ(ConnStr, QString::fromUtf8(c.expected)) << c.server;
        // The list role's login asks no password; a user's over the network is bound to the
        // channel.
        EXPECT_EQ(ado::provider::connectionStringValue(WithServerLogin(ConnStr, ServerRoleOfUser(ConnStr, 7), QStringLiteral("pw")),
                                                       QStringLiteral("Channel Binding")),
                  c.server[0] == '/' ? QString() : QStringLiteral("require"))
            << c.server;
    }
    // A user's login: his own role and the password as typed, in place of the list role's.
    const QString mine = WithServerLogin(ConnStr, ServerRoleOfUser(ConnStr, 7), QStringLiteral(" p=w 1 "));
    // The role is made of the database's name and the user's number: "fenvaro" and 7 give
    // "fenvaro_user7".
    EXPECT_EQ(ado::provider::connectionStringValue(mine, QStringLiteral("User ID")), QStringLiteral("fenvaro_user7"));
    // The equals sign and the inner space belong to the password and do not end its value. The
    // outer spaces are gone when it is read back.
    EXPECT_EQ(ado::provider::connectionStringValue(mine, QStringLiteral("Password")), QStringLiteral("p=w 1"));
    EXPECT_EQ(ado::provider::connectionStringValue(mine, QStringLiteral("Host")), QStringLiteral("/var/lib/fenvaro-server"));
    // The server checks the password of a workstation's session; a string naming another role
    // (the set-up's, a test's) does not make one.
    const std::pair<QString, bool> sessions[] = {{ConnStr, true},
                                                 {mine, true},
                                                 {WithServerLogin(ConnStr, QStringLiteral("postgres"), {}), false},
                                                 {WithServerLogin(ConnStr, QStringLiteral("fenvaro_owner"), {}), false},
                                                 {WithServerLogin(ConnStr, QStringLiteral("fenvaro_userx"), {}), false},
                                                 {BuiltInConnectionString(), false}};
    // OnServer judges the global ConnStr, so each string is put there in turn. The array holds its
    // own copies, made before the loop overwrites ConnStr. "fenvaro_userx" has the form of a
    // user's role but no number, so it does not count as one.
    for (const auto& [cs, server] : sessions) {
        ConnStr = cs;
        EXPECT_EQ(OnServer(), server) << cs.toStdString();
    }
}

TEST_F(WorkstationDatabase, ASettingNoConnectionStringCanCarryIsRefusedWithTheConnectionMessage)
{
    Set("Server", QStringLiteral("db.society.example"));
    Set("Name", QStringLiteral("fenvaro"));
    // Carried over as it stands, the value would end at the semicolon and the rest would be read
    // as a second Host.
    Set("Authority", QStringLiteral("ab;Host=elsewhere"));
    EXPECT_FALSE(ChooseDatabase());
    // SetUp cleared ConnStr, so a refused setting leaves it empty and no half-built string behind.
    EXPECT_TRUE(ConnStr.isEmpty());
    ASSERT_EQ(answerer.Messages().size(), 1u);
    const QStringList lines = answerer.Last().text.split(u'\r');
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0], QStringLiteral("عفواُ حدث مشكلة اثناء الأتصال بقاعدة البيانات"));
    // The message names the setting at fault by section and key, so that it can be found and
    // corrected.
    EXPECT_TRUE(lines[1].contains(QStringLiteral("Database/Authority")));
    EXPECT_EQ(lines[2], QStringLiteral("يرجى التحقق من عمل خادم قاعدة البيانات"));
    EXPECT_EQ(answerer.Last().icon, forms::vbCritical);
}

// A server that is not there: nothing listens on the port, or no server's socket is in the folder.
TEST_F(WorkstationDatabase, AnUnreachableServerShowsTheConnectionMessageBetweenTheFixedLines)
{
    // A port of the loopback that was free a moment ago.
    const int probe = socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(probe, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // The port in the address is still 0, which lets the system pick a free one; getsockname then
    // tells which. The socket never listens, and it is closed before the port is used, so a
    // connection to it finds no server.
    ASSERT_EQ(bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length), 0);
    close(probe);
    const QString freePort = QString::number(ntohs(address.sin_port));
    const std::pair<QString, QString> servers[] = {{QStringLiteral("127.0.0.1"), freePort},
                                                   {dir.filePath(QStringLiteral("no-server")), QStringLiteral("5432")}};
    for (const auto& [server, port] : servers) {
        // One message is expected for each server, so those of the previous round are dropped
        // first.
        answerer.Clear();
        Set("Server", server);
        Set("Port", port);
        Set("Name", QStringLiteral("fenvaro"));
        Set("Login", QStringLiteral("clerk"));
        // Succeeds although no server is there: ChooseDatabase builds the string and contacts
        // nothing. The failure belongs to OpenConnection.
        ASSERT_TRUE(ChooseDatabase());
        EXPECT_FALSE(OpenConnection()) << server.toStdString();
        ASSERT_EQ(answerer.Messages().size(), 1u) << server.toStdString();
        const QStringList lines = answerer.Last().text.split(u'\r');
        ASSERT_EQ(lines.size(), 3) << answerer.Last().text.toStdString();
        EXPECT_EQ(lines[0], QStringLiteral("عفواُ حدث مشكلة اثناء الأتصال بقاعدة البيانات"));
        // The middle line must name the server that was tried, be it an address or the folder of a
        // socket.
        EXPECT_TRUE(lines[1].contains(server)) << lines[1].toStdString();
        EXPECT_EQ(lines[2], QStringLiteral("يرجى التحقق من عمل خادم قاعدة البيانات"));
        EXPECT_EQ(Conn.State(), ado::adStateClosed);
        // No database file was made in its stead.
        EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("data"))));
    }
}

}  // namespace
