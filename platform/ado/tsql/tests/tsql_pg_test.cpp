// The statements written for the server engine run on a real server: the prelude and the
// fixture go in through the script mapping, each statement then gives SQL Server's rows.

#include "postgres_cases.h"
#include "tsql.h"

#include <ado/pgtest.h>

#include <QStringList>
#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <sqlite3.h>

#include <memory>
#include <string>

using namespace ado::tsql;

namespace {

// libpq's "key=value" form of the data layer's connection string.
std::string connInfo(const QString& connectionString)
{
    // "Host=localhost;User Id=app" becomes "host='localhost' user='app' ". Keys are compared
    // trimmed and in lower case, and a part without an equals sign is skipped.
    std::string out;
    for (const QString& part : connectionString.split(u';', Qt::SkipEmptyParts)) {
        const qsizetype eq = part.indexOf(u'=');
        if (eq < 0)
            continue;
        const QString key = part.left(eq).trimmed().toLower();
        QString value = part.mid(eq + 1).trimmed();
        const char* name = key == u"host"          ? "host"
                           : key == u"port"        ? "port"
                           : key == u"database"    ? "dbname"
                           : key == u"user id"     ? "user"
                           : key == u"password"    ? "password"
                                                   : nullptr;
        // Other settings of the data layer are dropped, because libpq rejects a whole connection
        // string over one keyword it does not know.
        if (!name)
            continue;
        // Backslashes are doubled before quotes are escaped. The other way round, the backslash
        // added in front of a quote would itself be doubled and the quote would end the value
        // early.
        value.replace(u'\\', QStringLiteral("\\\\")).replace(u'\'', QStringLiteral("\\'"));
        out += std::string(name) + "='" + value.toStdString() + "' ";
    }
    return out;
}

// Owns one connection to a database requested for this object alone, so the tests do not see each
// other's tables. Check ready() before calling rows(): without server programs the connection
// stays null, and after a failed connect it exists but is unusable. A failed connect is also
// recorded as a test failure, so it is not mistaken for a plain skip.
class Server {
public:
    Server()
    {
        if (!ado::pgtest::available())
            return;
        conn_.reset(PQconnectdb(connInfo(ado::pgtest::newDatabase()).c_str()));
        if (PQstatus(conn_.get()) != CONNECTION_OK)
            ADD_FAILURE() << PQerrorMessage(conn_.get());
    }
    bool ready() const { return conn_ && PQstatus(conn_.get()) == CONNECTION_OK; }

    // Rows as "a|b;c|d", NULL as "NULL"; a failure as "ERROR: <message>".
    std::string rows(const std::string& sql)
    {
        // Text with several statements goes to the server in one call, and PQexec hands back only
        // the last result, or the error that stopped the run. That is how a whole script can be
        // checked with a single comparison.
        std::unique_ptr<PGresult, decltype(&PQclear)> r(PQexec(conn_.get(), sql.c_str()), &PQclear);
        const ExecStatusType st = PQresultStatus(r.get());
        if (st != PGRES_TUPLES_OK && st != PGRES_COMMAND_OK) {
            // Takes the primary message alone, without severity or position, so it can be compared
            // with the stored text. If there is no result at all, the status reads as a fatal
            // error and this field is null, hence the fallback to the connection's own message.
            const char* m = PQresultErrorField(r.get(), PG_DIAG_MESSAGE_PRIMARY);
            return std::string("ERROR: ") + (m ? m : PQerrorMessage(conn_.get()));
        }
        std::string out;
        for (int i = 0; i < PQntuples(r.get()); ++i) {
            if (i)
                out += ';';
            for (int c = 0; c < PQnfields(r.get()); ++c) {
                if (c)
                    out += '|';
                out += PQgetisnull(r.get(), i, c) ? "NULL" : PQgetvalue(r.get(), i, c);
            }
        }
        // A command that returns no rows leaves this empty, so a script that ran well compares
        // equal to "".
        return out;
    }

private:
    std::unique_ptr<PGconn, decltype(&PQfinish)> conn_{nullptr, &PQfinish};
};

// Numbers as the shortest text of their value: NUMERIC(19,4) answers 12.5000.
std::string shortNumbers(const std::string& rows)
{
    QStringList out;
    for (const QString& row : QString::fromStdString(rows).split(u';')) {
        QStringList values = row.split(u'|');
        for (QString& v : values) {
            bool ok = false;
            v.toDouble(&ok);
            // The point is required, or 100 would be cut down to 1. With it, 12.5000 becomes 12.5
            // and 2.0000 becomes 2, losing the bare point in the second step. Dates and names do
            // not parse as numbers and pass through unchanged.
            if (ok && v.contains(u'.')) {
                while (v.endsWith(u'0'))
                    v.chop(1);
                if (v.endsWith(u'.'))
                    v.chop(1);
            }
        }
        out << values.join(u'|');
    }
    return out.join(u';').toStdString();
}

} // namespace

// Setup uses ASSERT, since no case means anything without the prelude and the fixture. The cases
// use EXPECT, so one mismatch does not hide the others, and the message shows both the original
// statement and the text sent to the server.
TEST(PostgresServer, TheScreensStatementsGiveSqlServersRows)
{
    Server server;
    if (!server.ready())
        GTEST_SKIP() << "no PostgreSQL server programs on this machine";
    // The prelude may run again on a database that has it.
    ASSERT_EQ(server.rows(postgresPreludeVersionQuery().toStdString()), "0");
    ASSERT_EQ(server.rows(postgresPrelude().toStdString()), "");
    ASSERT_EQ(server.rows(postgresPrelude().toStdString()), "");
    // The version query gave 0 on the new database and must now give the number built into the
    // program, even though the prelude has been run twice.
    ASSERT_EQ(server.rows(postgresPreludeVersionQuery().toStdString()), std::to_string(postgresPreludeVersion()));
    ASSERT_EQ(server.rows(scriptForPostgres(QString::fromUtf8(postgres_cases::kFixture)).toStdString()), "");

    const Schema schema = postgres_cases::schema();
    for (const postgres_cases::Case& c : postgres_cases::kCases) {
        const std::string sql = translate(QString::fromUtf8(c.tsql), schema, Dialect::Postgres).sql;
        EXPECT_EQ(shortNumbers(server.rows(sql)), c.rows) << c.tsql << "\nserver: " << sql;
    }
}

TEST(PostgresServer, SharedScriptsMapToTheServersTypes)
{
    Server server;
    if (!server.ready())
        GTEST_SKIP() << "no PostgreSQL server programs on this machine";
    ASSERT_EQ(server.rows(postgresPrelude().toStdString()), "");
    // The script is in SQLite's dialect, with AUTOINCREMENT, INSERT OR IGNORE, strftime, ifnull
    // and printf to be mapped. The second insert is meant to be dropped: 'CAIRO ' trimmed and
    // compared without case equals 'Cairo' under the unique index. Its key is still used up on the
    // server, which is why the next row is expected as 3 and not 2.
    const char* script = R"sql(
CREATE TABLE tblPlaces (Place_ID INTEGER PRIMARY KEY AUTOINCREMENT, Place_Name NVARCHAR(50) COLLATE ARABIC_CI,
    Code NVARCHAR(10) COLLATE BINARY, Amount MONEY, Rate REAL, Active BIT, Made DATETIME, Notes NTEXT);
CREATE UNIQUE INDEX UX_tblPlaces_Name ON tblPlaces (trim(Place_Name) COLLATE NOCASE);
CREATE INDEX IX_tblPlaces_Year ON tblPlaces (strftime('%Y', Made), ifnull(Active, 0));
INSERT OR IGNORE INTO tblPlaces (Place_Name, Code, Amount, Active, Made) VALUES ('Cairo', 'a', 1000.10, 1, '2010-05-01');
INSERT OR IGNORE INTO tblPlaces (Place_Name, Code, Amount, Active, Made) VALUES ('CAIRO ', 'b', 1, 0, '2011-01-01');
INSERT OR IGNORE INTO tblPlaces (Place_Name, Code, Amount, Active, Made) VALUES ('الجيزة', 'A', 999.90, 0, '2011-01-01');
CREATE VIEW IF NOT EXISTS VWPlaces AS SELECT Place_ID, printf('%s%02d', Code, Place_ID) AS Tag FROM tblPlaces
    WHERE Place_Name LIKE 'c%' OR Code LIKE 'A%';
)sql";
    ASSERT_EQ(server.rows(scriptForPostgres(QString::fromUtf8(script)).toStdString()), "");
    // The name taken whatever its case and blanks; the key numbered by the server; money exact.
    EXPECT_EQ(server.rows("select Place_ID, Place_Name from tblPlaces order by Place_ID"), "1|Cairo;3|الجيزة");
    EXPECT_EQ(server.rows("select count(*) from tblPlaces a, tblPlaces b where a.Amount - b.Amount = 0.2"), "1");
    // Row 1 qualifies by name, as 'c%' matches Cairo whatever the case, and row 3 by its code 'A'.
    // The %02d pads the key to two digits, giving a01 and A03.
    EXPECT_EQ(server.rows("select Tag from VWPlaces order by Place_ID"), "a01;A03");
    // Code is declared with the BINARY collation, so 'a' in row 1 must not count as equal to 'A'.
    EXPECT_EQ(server.rows("select count(*) from tblPlaces where Code = 'A'"), "1");
    EXPECT_EQ(server.rows("select pg_typeof(Rate), pg_typeof(Active), pg_typeof(Made), pg_typeof(Notes) "
                          "from tblPlaces limit 1"),
              "double precision|flag|datetime|text");
}

// The texts a statement can single out as refused by CONVERT(int, x) are exactly those the
// conversion fails on, on the server and on the embedded engine alike.
TEST(PostgresServer, TheNumbersTheStrictConversionRefusesAreKnownBeforeConverting)
{
    Server server;
    if (!server.ready())
        GTEST_SKIP() << "no PostgreSQL server programs on this machine";
    ASSERT_EQ(server.rows(postgresPrelude().toStdString()), "");
    sqlite3* embedded = nullptr;
    ASSERT_EQ(sqlite3_open(":memory:", &embedded), SQLITE_OK);
    // Closes the database on whichever path leaves the test.
    std::unique_ptr<sqlite3, decltype(&sqlite3_close)> closer(embedded, &sqlite3_close);
    registerFunctions(embedded);
    // A literal counts as refused whether preparing or stepping fails; a conversion that works
    // gives exactly one row, so anything but SQLITE_ROW is a failure.
    const auto failsOnTheEmbeddedEngine = [embedded](const std::string& literal) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(embedded, ("select tsql_int(" + literal + ")").c_str(), -1, &st, nullptr) != SQLITE_OK)
            return true;
        const int rc = sqlite3_step(st);
        sqlite3_finalize(st);
        return rc != SQLITE_ROW;
    };

    // The limits are those of a 32-bit integer: 2147483647 passes and 2147483648 is refused, as is
    // -2147483649. Leading zeros do not count towards the size, so a long run of them before
    // 2147483647 still passes. Empty and blank text is accepted. The no-break space entry is split
    // into two literals because a hex escape takes in every hex digit after it and would swallow
    // the 12.
    const struct {
        const char* text;
        bool refused;
    } cases[] = {
        {"12", false}, {"", false}, {"   ", false}, {" \t12\r\n", false}, {"+7", false}, {"-7", false},
        {"-0", false}, {"0007", false}, {"000000000000000000002147483647", false}, {"2147483647", false},
        {"-2147483648", false}, {"-000002147483648", false}, {"999999999", false},
        {"2147483648", true}, {"-2147483649", true}, {"10000000000", true}, {"99999999999999999999999", true},
        {"A12", true}, {"12A", true}, {"1.5", true}, {"1 2", true}, {"- 4", true}, {"+", true}, {"-", true},
        {"+-3", true}, {"1e3", true}, {"0x1A", true}, {"\v12", true}, {"12\f", true},
        {"\xc2\xa0" "12", true},          // a no-break space before it
        {"\xd9\xa1\xd9\xa2", true},       // Arabic-Indic digits
        {"\xef\xbc\x91\xef\xbc\x92", true}, // full-width digits
    };
    for (const auto& c : cases) {
        // Builds an SQL literal from the raw text, doubling single quotes so that an entry
        // containing one would still be well formed.
        std::string literal = "'";
        for (const char* p = c.text; *p; ++p)
            literal += *p == '\'' ? std::string("''") : std::string(1, *p);
        literal += "'";
        SCOPED_TRACE(literal);
        // The predicate must answer t or f without raising an error, even for text the conversion
        // rejects. The next two checks then hold the server's conversion and the embedded engine's
        // to that same answer.
        EXPECT_EQ(server.rows("select tsql_int_refused(" + literal + ")"), c.refused ? "t" : "f");
        EXPECT_EQ(server.rows("select tsql_int(" + literal + ")").rfind("ERROR: ", 0) == 0, c.refused);
        EXPECT_EQ(failsOnTheEmbeddedEngine(literal), c.refused);
    }
    // NULL is not refused: the answer must be a plain false and not NULL, which rows() would show
    // as "NULL".
    EXPECT_EQ(server.rows("select tsql_int_refused(NULL)"), "f");
}
