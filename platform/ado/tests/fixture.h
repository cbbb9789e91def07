#pragma once
// A fresh database file per test, opened through the data layer.

#include <ado/ado.h>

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
        conn.Open(connectionString());
    }

    QString path() const { return dir.filePath(QStringLiteral("test.db")); }
    QString connectionString() const { return QStringLiteral("Provider=SQLite;Data Source=") + path(); }

    void exec(const QString& sql) { conn.Execute(sql); }

    ado::Recordset open(const QString& sql, int lock = ado::adLockReadOnly)
    {
        ado::Recordset rs;
        rs.Open(sql, conn, lock == ado::adLockReadOnly ? ado::adOpenForwardOnly : ado::adOpenKeyset, lock, ado::adCmdText);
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
        try {
            f();
        } catch (const ado::Error& e) {
            return e.number();
        }
        return 0;
    }

    QTemporaryDir dir;
    ado::Connection conn;
};
