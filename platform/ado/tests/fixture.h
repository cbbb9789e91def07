#pragma once
// A fresh database per test, opened through the data layer: a file of the embedded engine, or,
// in the run registered with ADO_TEST_ENGINE=postgres, a new database on the test cluster. The
// tests are the same for both engines; a test that reaches into the embedded engine's file
// itself says so with ADO_SQLITE_ONLY().

#include <ado/testing.h>
#include <ado/ado.h>
#include <ado/pgtest.h>

#include <QTemporaryDir>
#include <gtest/gtest.h>

class AdoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // The same tests run once more with every result opened as a keyset.
        if (qEnvironmentVariableIsSet("ADO_TEST_KEYSET"))
            ado::setLargeResultForTests(0);
        if (onPostgres()) {
            if (!ado::pgtest::available())
                GTEST_SKIP() << "PostgreSQL is not installed";
            database = ado::pgtest::newDatabase();
        } else {
            database = QStringLiteral("Provider=SQLite;Data Source=") + path();
        }
        conn.Open(connectionString());
    }

    static bool onPostgres() { return qgetenv("ADO_TEST_ENGINE") == "postgres"; }

    // The embedded engine's file (also the folder's place for other files of a test).
    QString path() const { return dir.filePath(QStringLiteral("test.db")); }
    QString connectionString() const { return database; }

    void exec(const QString& sql) { conn.Execute(sql); }
    // Set-up in the portable form of the database scripts (tables, views, indexes, rows).
    void script(const QString& sql) { conn.ExecuteScript(sql); }

    // A keyed cursor, as a screen opens one (a forward-only, read-only recordset is read
    // whole: see ForwardOnlyRead).
    ado::Recordset open(const QString& sql, int lock = ado::adLockReadOnly)
    {
        ado::Recordset rs;
        rs.Open(sql, conn, ado::adOpenKeyset, lock, ado::adCmdText);
        return rs;
    }

    // The first value of the first row.
    vb::Variant scalar(const QString& sql)
    {
        auto rs = conn.Execute(sql);
        return rs.Eof() ? vb::Variant() : rs.Fields(0).Value();
    }

    // Runs f and answers the error number it raised (0 when none).
    template <class F>
    static std::int32_t errorOf(F&& f)
    {
        return ado::errorNumberOf(std::forward<F>(f));
    }

    QTemporaryDir dir;
    QString database;
    ado::Connection conn;
};

// A derived fixture's SetUp goes on only when the base one neither failed nor skipped.
#define ADO_TEST_SETUP(Base)                          \
    do {                                              \
        Base::SetUp();                                \
        if (IsSkipped() || HasFatalFailure())         \
            return;                                   \
    } while (0)

// For a test of the embedded engine itself (its file, its log, its locks, its plans).
#define ADO_SQLITE_ONLY()                                                           \
    do {                                                                            \
        if (AdoTest::onPostgres())                                                  \
            GTEST_SKIP() << "tests the embedded engine itself";                    \
    } while (0)
