/*
 * Checks that a value reaches the database as one value, whether it is written into the SQL as a
 * literal or bound as a command parameter. Awkward texts go in through the quoting helpers and are
 * read back, while a one-row table stands by to show that none of them ran as SQL. The last test
 * listens to statement compilation while one command text runs three times, then compares the
 * stored rows with the values given.
 */
#include "fixture.h"

#include <vb/functions.h>

using vb::Variant;

namespace {

class Quoting : public AdoTest {
protected:
    void SetUp() override
    {
        ADO_TEST_SETUP(AdoTest);
        script("create table tblPersons (Person_ID integer primary key, Person_Name nvarchar(100))");
        // This row must survive the texts that try to drop or empty the table; its count is
        // checked at the end of the tests that use them.
        script("create table tblKeep (x int)");
        exec("insert into tblKeep values (1)");
    }
};

TEST_F(Quoting, TypedTextStaysOneValue)
{
    const char* texts[] = {
        "O'Brien",
        "'; drop table tblKeep; --",
        "a--b",
        "x;y",
        "' or '1'='1",
        "N'x'",
        "عبد الله's -- ;",
        "back\\slash",
        "''",
    };
    // Each text makes a round trip: insert, find by equality, then find by two LIKE patterns that
    // must return it unchanged.
    for (const char* t : texts) {
        const QString text = QString::fromUtf8(t);
        exec(QStringLiteral("insert into tblPersons (Person_Name) values (") + ado::sqlText(text) + ")");
        EXPECT_EQ(scalar(QStringLiteral("select count(*) from tblPersons where Person_Name = ") + ado::sqlText(text)), Variant(1)) << t;
        // sqlTextBody gives only the inside of a literal, so the N'% and %' around it are written
        // here; sqlContains, used below, supplies the whole pattern literal itself.
        EXPECT_EQ(scalar(QStringLiteral("select Person_Name from tblPersons where Person_Name like N'%")
                         + ado::sqlTextBody(text) + "%'"),
                  Variant(text))
            << t;
        EXPECT_EQ(scalar(QStringLiteral("select Person_Name from tblPersons where Person_Name like ") + ado::sqlContains(text)),
                  Variant(text))
            << t;
        // With the table emptied, the next text's LIKE queries can match no row but its own.
        exec("delete from tblPersons");
    }
    EXPECT_EQ(scalar("select count(*) from tblKeep"), Variant(1));
}

TEST_F(Quoting, ValuesBecomeLiteralsOfTheirKind)
{
    EXPECT_EQ(ado::sqlValue(Variant(vb::Null)), QStringLiteral("null"));
    EXPECT_EQ(ado::sqlValue(Variant(42)), QStringLiteral("42"));
    // Currency is scaled by 10,000, so 15025 is written as 1.5025.
    EXPECT_EQ(ado::sqlValue(Variant(vb::Currency::fromScaled(15025))), QStringLiteral("1.5025"));
    EXPECT_EQ(ado::sqlValue(Variant(true)), QStringLiteral("1"));
    // A plain date gets no time part, while a date with a time is written down to the second.
    EXPECT_EQ(ado::sqlValue(Variant(QDate(2009, 3, 1))), QStringLiteral("'2009-03-01'"));
    EXPECT_EQ(ado::sqlValue(Variant(QDateTime(QDate(2009, 3, 1), QTime(8, 5, 0)))), QStringLiteral("'2009-03-01 08:05:00'"));
    // The N prefix marks Unicode text, and the inner quote is doubled.
    EXPECT_EQ(ado::sqlValue(Variant("it's")), QStringLiteral("N'it''s'"));
}

TEST_F(Quoting, CommandParametersAreValuesToo)
{
    ado::Command cmd;
    cmd.ActiveConnection = conn;
    cmd.CommandText = QStringLiteral("insert into tblPersons (Person_Name) values (?)");
    cmd.Parameters().push_back(ado::Command::CreateParameter("name", ado::adVarWChar, ado::adParamInput, 100,
                                                             Variant("x'); delete from tblKeep; --")));
    cmd.Execute();
    EXPECT_EQ(scalar("select Person_Name from tblPersons"), Variant("x'); delete from tblKeep; --"));
    EXPECT_EQ(scalar("select count(*) from tblKeep"), Variant(1));
    ado::Command count;
    count.ActiveConnection = conn;
    // The ? stands inside quotes, so it is plain text and the command runs with no parameters. The
    // one stored name differs from '?', hence the count of 1.
    count.CommandText = QStringLiteral("Select count(*) from tblPersons where Person_Name <> '?'");
    EXPECT_EQ(count.Execute().Fields(0).Value(), Variant(1));
}

// A command's values are bound where the engine keeps its statements compiled: the same text
// run again with other values (a save writing its lines one by one) is compiled once, and each
// value is stored as its literal would have been, on either engine.
TEST_F(Quoting, ACommandRunAgainWithOtherValuesIsCompiledOnce)
{
    script("create table tblLines (Line_ID integer primary key, Amount money, Notes nvarchar(50), Day datetime, Kind int)");
    // On the embedded engine a trigger's program is compiled with the statement that fires it.
    if (!onPostgres()) {
        script("create table tblLinesSeen (n int)");
        script("create trigger trLines after insert on tblLines begin insert into tblLinesSeen values (1); end");
    }
    QStringList compiled;
    // The listener holds a reference to the local list, so it has to be replaced before the list
    // goes out of scope.
    ado::onCompileForTests([&](const QString& sql) { compiled << sql; });
    const auto line = [&](const Variant& amount, const Variant& notes, const Variant& day, const Variant& kind) {
        // A new Command is built on each call, so a statement can be reused only if it is kept
        // somewhere that outlives the Command.
        ado::Command cmd;
        cmd.ActiveConnection = conn;
        cmd.CommandText = QStringLiteral("insert into tblLines (Amount, Notes, Day, Kind) values (?, ?, ?, ?)");
        for (const Variant& v : {amount, notes, day, kind})
            cmd.Parameters().push_back(ado::Command::CreateParameter(QString(), ado::adVariant, ado::adParamInput, 0, v));
        long long affected = 0;
        cmd.Execute(&affected);
        EXPECT_EQ(affected, 1);
    };
    line(Variant(vb::Currency::fromScaled(123400)), Variant("it's"), Variant(QStringLiteral("2026-05-14")), Variant(3));
    // The first run may compile the insert and its trigger; on the embedded engine the two runs
    // after it must add nothing to the list.
    const qsizetype afterFirst = compiled.size();
    line(Variant(vb::Currency::fromScaled(55)), Variant(vb::Null), Variant(QDate(2026, 6, 1)), Variant(vb::Null));
    line(Variant(vb::Currency::fromScaled(10000)), Variant(QStringLiteral("? not a mark")), Variant(QStringLiteral("2026-07-01")),
         Variant(-1));
    ado::onCompileForTests({});
    if (!onPostgres())
        EXPECT_EQ(compiled.size(), afterFirst) << compiled.mid(afterFirst).join(u'\n').toStdString();
    auto rs = conn.Execute(QStringLiteral("select Amount, Notes, Day, Kind from tblLines order by Line_ID"));
    const struct {
        // Amounts are the scaled values divided by 10,000: 123400 is 12.34, 55 is 0.0055 and 10000
        // is 1.
        double amount;
        Variant notes;
        QDate day;
        Variant kind;
    } stored[] = {{12.34, Variant("it's"), QDate(2026, 5, 14), Variant(3)},
                  {0.0055, Variant(vb::Null), QDate(2026, 6, 1), Variant(vb::Null)},
                  {1, Variant("? not a mark"), QDate(2026, 7, 1), Variant(-1)}};
    for (const auto& row : stored) {
        ASSERT_FALSE(rs.Eof());
        EXPECT_DOUBLE_EQ(rs.Fields(0).Value().toDouble(), row.amount);
        EXPECT_EQ(rs.Fields(1).Value(), row.notes);
        // Days were given both as text and as QDate, so CDate brings what is read back to one form
        // before comparing.
        EXPECT_EQ(vb::CDate(rs.Fields(2).Value()).date(), row.day);
        EXPECT_EQ(rs.Fields(3).Value().isNull(), row.kind.isNull());
        if (!row.kind.isNull())
            EXPECT_EQ(rs.Fields(3).Value().toLongLong(), row.kind.toLongLong());
        rs.MoveNext();
    }
    EXPECT_TRUE(rs.Eof());
    // Three inserts must have fired the trigger three times, reused statement or not.
    if (!onPostgres())
        EXPECT_EQ(scalar("select count(*) from tblLinesSeen"), Variant(3));
}

} // namespace
