#include <ado/ado.h>
#include <db/database.h>

#include <QTemporaryDir>
#include <gtest/gtest.h>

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

TEST_F(Database, OlderDatabaseGetsOnlyTheScriptsItLacks)
{
    auto conn = open();
    db::prepare(conn);
    // What an older build left: everything but the last script.
    const QString last = QString::fromLatin1(db::scripts().back().name);
    conn.Execute(QStringLiteral("delete from SchemaScripts where Name = ") + ado::sqlText(last));
    conn.Execute(QStringLiteral("delete from tblAppScreen"));
    ASSERT_EQ(db::appliedVersion(conn), db::schemaVersion() - 1);
    db::prepare(conn); // would fail if an earlier script ran again: its tables exist
    EXPECT_EQ(db::appliedVersion(conn), db::schemaVersion());
    if (last == QLatin1String("core/screens.sql"))
        EXPECT_GT(conn.Execute(QStringLiteral("select count(*) from tblAppScreen")).Fields(0).Value().toLongLong(), 0);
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

TEST_F(Database, AddPermisionGivesANewUserClearedRightsOnNamedScreens)
{
    auto conn = open();
    db::prepare(conn);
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
    auto conn = open();
    db::prepare(conn);
    try {
        conn.Execute(QStringLiteral("exec AddPermision 99"));
        FAIL() << "no error";
    } catch (const ado::Error& e) {
        EXPECT_EQ(e.number(), ado::hr::IntegrityViolation);
    }
    EXPECT_EQ(conn.Execute(QStringLiteral("select count(*) from tblJunkUsersScreens")).Fields(0).Value(), vb::Variant(0));
}

} // namespace
