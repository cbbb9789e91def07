#include "../src/script_forms.h"

#include <db/database.h>

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

using db::detail::postgresScript;
using db::detail::splitScript;

QStringList statementTexts(const QString& script)
{
    QStringList out;
    for (const auto& s : splitScript(script))
        out << s.text.trimmed();
    return out;
}

TEST(ScriptForms, StatementsEndOnlyAtSemicolonsOutsideQuotesCommentsBodiesAndTriggers)
{
    struct Case {
        const char* script;
        QStringList statements;
    };
    const Case cases[] = {
        {"SELECT 'a;b'; SELECT \"x;y\" FROM t;", {"SELECT 'a;b';", "SELECT \"x;y\" FROM t;"}},
        {"SELECT 1; -- no; cut\nSELECT 2 /* nor; here */;", {"SELECT 1;", "-- no; cut\nSELECT 2 /* nor; here */;"}},
        {"SELECT 'it''s;'; SELECT 2;", {"SELECT 'it''s;';", "SELECT 2;"}},
        {"CREATE FUNCTION f() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN x; END $$; SELECT 1;",
         {"CREATE FUNCTION f() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN x; END $$;", "SELECT 1;"}},
        {"CREATE FUNCTION g() RETURNS int AS $body$ SELECT 1; $body$ LANGUAGE sql; SELECT 2;",
         {"CREATE FUNCTION g() RETURNS int AS $body$ SELECT 1; $body$ LANGUAGE sql;", "SELECT 2;"}},
        // A trigger's body holds statements, and CASE ... END inside them.
        {"CREATE TRIGGER t AFTER INSERT ON a BEGIN\n"
         "  UPDATE b SET x = CASE WHEN NEW.y = 1 THEN 2 ELSE 3 END;\n"
         "  SELECT RAISE(ABORT, 'no; never') WHERE 1;\nEND;\nSELECT 1;",
         {"CREATE TRIGGER t AFTER INSERT ON a BEGIN\n"
          "  UPDATE b SET x = CASE WHEN NEW.y = 1 THEN 2 ELSE 3 END;\n"
          "  SELECT RAISE(ABORT, 'no; never') WHERE 1;\nEND;",
          "SELECT 1;"}},
        // Blanks and comments after the last statement are no statement.
        {"SELECT 1;\n-- the end\n", {"SELECT 1;"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(statementTexts(QString::fromUtf8(c.script)), c.statements) << c.script;
}

TEST(ScriptForms, PostgresLeavesOutTheEmbeddedEnginesTriggersAndPragmas)
{
    const QString shared = QStringLiteral(
        "PRAGMA defer_foreign_keys = ON;\n"
        "CREATE TABLE a (x INTEGER);\n"
        "CREATE TRIGGER ta AFTER INSERT ON a BEGIN SELECT CASE WHEN 1 THEN 2 END; END;\n"
        "DROP TRIGGER told;\n"
        "DROP TRIGGER tpg ON a;\n"
        "INSERT INTO a VALUES (1);\n");
    EXPECT_EQ(postgresScript(shared, nullptr).simplified(),
              QStringLiteral("CREATE TABLE a (x INTEGER); DROP TRIGGER tpg ON a; INSERT INTO a VALUES (1);"));
}

TEST(ScriptForms, CounterpartsRelationsStandWhereTheSharedOnesStoodAndTheRestFollows)
{
    const QString shared = QStringLiteral(
        "CREATE TABLE a (x INTEGER);\n"
        "CREATE VIEW v AS SELECT printf('%d', x) AS y FROM a;\n"
        "CREATE VIEW w AS SELECT y FROM v;\n"
        "CREATE TRIGGER ta AFTER INSERT ON a BEGIN SELECT 1; END;\n");
    const char* counterpart =
        "-- The text the same as the embedded engine makes it.\n"
        "CREATE VIEW \"V\" AS SELECT x::text AS y FROM a;\n"
        "CREATE FUNCTION ta() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN RETURN NEW; END $$;\n"
        "CREATE TRIGGER ta AFTER INSERT ON a FOR EACH ROW EXECUTE FUNCTION ta();\n";
    const QStringList got = statementTexts(postgresScript(shared, counterpart));
    ASSERT_EQ(got.size(), 5) << got.join(u'\n').toStdString();
    EXPECT_EQ(got[0], QStringLiteral("CREATE TABLE a (x INTEGER);"));
    EXPECT_TRUE(got[1].endsWith(QStringLiteral("CREATE VIEW \"V\" AS SELECT x::text AS y FROM a;")));
    EXPECT_EQ(got[2], QStringLiteral("CREATE VIEW w AS SELECT y FROM v;"));
    EXPECT_TRUE(got[3].startsWith(QStringLiteral("CREATE FUNCTION ta()")));
    EXPECT_TRUE(got[4].startsWith(QStringLiteral("CREATE TRIGGER ta AFTER INSERT ON a FOR EACH ROW")));

    // A counterpart may stand instead of the whole shared script (an upgrade the server does
    // its own way).
    const char* whole = "-- replaces the shared script: the server alters the table in place.\n"
                        "ALTER TABLE a ADD COLUMN z INTEGER;\n";
    EXPECT_EQ(postgresScript(shared, whole), QString::fromUtf8(whole));
}

// A view made anew on the server takes the views that read it along, and they come back from
// their own statements once it is there again: a view over "v.*" then has the new columns, as
// on the embedded engine, which reads a view's statement at each use.
TEST(ScriptForms, AViewMadeAnewBringsBackTheViewsThatReadIt)
{
    db::detail::ViewHistory views;
    views.postgresScript(QStringLiteral("CREATE TABLE a (x INTEGER, y INTEGER);\n"
                                        "CREATE VIEW v AS SELECT x FROM a;\n"
                                        "CREATE VIEW w AS SELECT v.* FROM v;\n"
                                        "CREATE VIEW z AS SELECT * FROM w;\n"
                                        "CREATE VIEW other AS SELECT y FROM a;\n"),
                         nullptr);
    const QStringList got = statementTexts(views.postgresScript(
        QStringLiteral("DROP VIEW IF EXISTS v;\nCREATE VIEW v AS SELECT x, y FROM a;\nCREATE INDEX i ON a (y);\n"), nullptr));
    const QStringList expected = {QStringLiteral("DROP VIEW IF EXISTS v CASCADE;"), QStringLiteral("CREATE VIEW v AS SELECT x, y FROM a;"),
                                  QStringLiteral("CREATE VIEW w AS SELECT v.* FROM v;"), QStringLiteral("CREATE VIEW z AS SELECT * FROM w;"),
                                  QStringLiteral("CREATE INDEX i ON a (y);")};
    EXPECT_EQ(got, expected);
    // A view the later script makes anew itself is not made twice.
    const QStringList again = statementTexts(views.postgresScript(
        QStringLiteral("DROP VIEW w;\nCREATE VIEW w AS SELECT x FROM v;\nDROP VIEW IF EXISTS z;\nCREATE VIEW z AS SELECT x FROM w;\n"),
        nullptr));
    EXPECT_EQ(again, (QStringList{QStringLiteral("DROP VIEW IF EXISTS w CASCADE;"), QStringLiteral("CREATE VIEW w AS SELECT x FROM v;"),
                                  QStringLiteral("DROP VIEW IF EXISTS z CASCADE;"), QStringLiteral("CREATE VIEW z AS SELECT x FROM w;")}));
}

// Every script of the program cuts into statements that together are the script again, and
// each of its triggers is one statement the server leaves out.
TEST(ScriptForms, EveryScriptCutsIntoItsStatementsWhole)
{
    static const QRegularExpression trigger(QStringLiteral("^CREATE\\s+TRIGGER\\b"),
                                            QRegularExpression::CaseInsensitiveOption |
                                                QRegularExpression::MultilineOption);
    for (const db::Script& s : db::scripts()) {
        const QString sql = QString::fromUtf8(s.sql);
        QString joined;
        int triggers = 0;
        for (const auto& st : splitScript(sql)) {
            joined += st.text;
            triggers += st.triggerBody ? 1 : 0;
        }
        EXPECT_TRUE(sql.startsWith(joined)) << s.name;
        const QString rest = sql.mid(joined.size());
        EXPECT_TRUE(splitScript(rest).empty()) << s.name;
        EXPECT_EQ(triggers, sql.count(trigger)) << s.name;
    }
}

} // namespace
