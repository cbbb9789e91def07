// The statements the screens send, in SQL Server's dialect, give SQL Server's rows on every
// engine: text compared with a number compares as numbers, names match without regard to
// letter case or trailing blanks, money differences are exact, the date styles, top, isnull,
// year()/month(), + on text, [names], dbo. and catalog prefixes, and exec.

#include "fixture.h"

#include <ado/procedures.h>

#include <QStringList>

using vb::Variant;

namespace {

class Dialect : public AdoTest {
protected:
    void SetUp() override
    {
        ADO_TEST_SETUP(AdoTest);
        script("CREATE TABLE tblPeople (Person_ID INTEGER PRIMARY KEY, Person_Name NVARCHAR(50) COLLATE ARABIC_CI, "
               "  Code NVARCHAR(10), Birth DATETIME, Kfala MONEY, IsDeleted BIT);"
               "INSERT INTO tblPeople VALUES (1, 'Ahmed', '007', '2010-03-05', 1000.10, 0);"
               "INSERT INTO tblPeople VALUES (2, 'محمد علي', '12', '2010-12-31 18:30:00', 999.90, NULL);"
               "INSERT INTO tblPeople VALUES (3, 'ahmad', '0100', NULL, NULL, 1);"
               "INSERT INTO tblPeople VALUES (4, 'أحمد', '5', '2011-01-01', 0.1, 0);"
               "INSERT INTO tblPeople VALUES (5, 'ياسر', '70', '2009-06-15 08:05:09', 250, 0);");
    }

    // The rows of a statement, a row's values joined by '|', a number as its shortest text
    // (an amount reads the same whether the engine answers it as money or as a double).
    QStringList rowsOf(const QString& sql)
    {
        ado::Recordset rs = conn.Execute(sql);
        QStringList out;
        for (; !rs.Eof(); rs.MoveNext()) {
            QStringList r;
            for (int i = 0; i < rs.Fields().Count(); ++i)
                r << text(rs.Fields(i).Value());
            out << r.join(u'|');
        }
        return out;
    }

    static QString text(const Variant& v)
    {
        switch (v.type()) {
        case Variant::Type::Null:
        case Variant::Type::Empty:
            return QStringLiteral("NULL");
        case Variant::Type::Currency:
        case Variant::Type::Double:
            return QString::number(v.toDouble(), 'g', 15);
        case Variant::Type::Boolean:
            return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
        case Variant::Type::Date: {
            const QDateTime d = v.toDateTime();
            return d.time() == QTime(0, 0) ? d.toString(QStringLiteral("yyyy-MM-dd")) : d.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        }
        default:
            return v.toString();
        }
    }
};

TEST_F(Dialect, TheScreensStatementsGiveSqlServersRows)
{
    ado::registerProcedure("TestPeopleNamed", [](ado::Connection& c, const std::vector<Variant>& args) {
        return c.Execute(QStringLiteral("select Person_ID from tblPeople where Person_Name = ") + ado::sqlValue(args.at(0)) +
                         QStringLiteral(" order by Person_ID"));
    });
    struct Case {
        const char* sql;
        QStringList rows;
    };
    const Case cases[] = {
        // A text column compared with a number compares as numbers.
        {"select Person_ID from tblPeople where Code = 7", {"1"}},
        {"select Person_ID from tblPeople where Code = '7'", {}},
        {"select Person_ID from tblPeople where Code > 10 order by Person_ID", {"2", "3", "5"}},
        {"select max(convert(int, Code)) from tblPeople", {"100"}},
        // Names equal without regard to letter case and trailing blanks; LIKE ignores case too.
        {"select Person_ID from tblPeople where Person_Name = N'ahmed '", {"1"}},
        {"select Person_ID from tblPeople where Person_Name in (N'AHMAD', N'x') ", {"3"}},
        {"select Person_ID from tblPeople where Person_Name <> N'AHMED' and Person_ID < 3", {"2"}},
        {"select Person_ID from tblPeople where Person_Name like N'AHM%' order by Person_ID", {"1", "3"}},
        {"select Person_ID from tblPeople where Person_Name like N'محم%'", {"2"}},
        {"select Person_ID from tblPeople where Person_Name like N'_hm[ae]d'  order by Person_ID", {"1", "3"}},
        // Text sorts in Arabic order.
        {"select Person_ID from tblPeople where Person_ID in (2, 4, 5) order by Person_Name", {"4", "2", "5"}},
        // Money differences and sums compared in a WHERE are exact.
        {"select Person_ID from tblPeople where Kfala - 999.90 = 0.2", {"1"}},
        {"select a.Person_ID from tblPeople a, tblPeople b where b.Person_ID = 2 and a.Kfala - b.Kfala = 0.2", {"1"}},
        {"select count(*) from (select sum(Kfala) as s from tblPeople where Person_ID = 1) a, "
         "(select sum(Kfala) as s from tblPeople where Person_ID = 2) b where a.s - b.s = 0.2",
         {"1"}},
        {"select sum(Kfala) from tblPeople where Person_ID in (1, 2, 4)", {"2000.1"}},
        // isnull, top, [names], dbo. and catalog prefixes.
        {"select isnull(Kfala, 0) from tblPeople where Person_ID = 3", {"0"}},
        {"select Person_ID from tblPeople where isnull(IsDeleted,0)=0 order by Person_ID", {"1", "2", "4", "5"}},
        {"select top (2) Person_ID from tblPeople order by Person_ID desc", {"5", "4"}},
        {"select top(1)* from tblPeople where Person_ID=4", {"4|أحمد|5|2011-01-01|0.1|0"}},
        {"select [Person_ID] from [tblPeople] where [Code] = '12'", {"2"}},
        {"select count(*) from dbo.tblPeople", {"5"}},
        {"select count(*) from [dbo].[tblPeople]", {"5"}},
        {"select count(*) from Dresmil_zembrol2010.dbo.tblPeople", {"5"}},
        // Dates: the styles the screens convert with, year() and month(), getdate().
        {"select convert(varchar, Birth, 111) from tblPeople where Person_ID = 2", {"2010/12/31"}},
        {"select convert(varchar, Birth, 103) from tblPeople where Person_ID = 2", {"31/12/2010"}},
        {"select convert(varchar, Birth, 112) from tblPeople where Person_ID = 2", {"20101231"}},
        {"select Person_ID from tblPeople where convert(varchar,Birth,111) >= '2010/03/05' and "
         "convert(varchar,Birth,111) <='2010/12/31' order by Person_ID",
         {"1", "2"}},
        {"select Person_ID from tblPeople where year(Birth)=2010 and month(Birth)=12", {"2"}},
        {"select Person_ID from tblPeople where Birth >= CONVERT(DATETIME,'2010-12-31') order by Person_ID", {"2", "4"}},
        {"select Person_ID from tblPeople where Birth < '2010-03-05 00:00:01' order by Person_ID", {"1", "5"}},
        {"select count(*) from tblPeople where Birth <= getdate() and year(getdate()) >= 2024", {"4"}},
        // + joins text.
        {"select Person_Name + N' - ' + Code from tblPeople where Person_ID = 1", {"Ahmed - 007"}},
        {"select N'رقم ' + Code from tblPeople where Person_ID = 2", {"رقم 12"}},
        // exec runs a registered procedure, by any of its spellings.
        {"exec TestPeopleNamed N'AHMAD'", {"3"}},
        {"exec [dbo].[TestPeopleNamed] N'ahmed '", {"1"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(rowsOf(QString::fromUtf8(c.sql)), c.rows) << c.sql;
}

// SQL Server fails a statement that converts text that is no number (callers rely on the
// failure); so does every engine, and the statement then changes nothing.
// "+" joins text and adds numbers by the columns as the database itself declares them: what a
// connection learned of one file's columns serves no file declaring them otherwise, however
// alike the two were built, nor the same file once another connection changed its columns.
TEST_F(Dialect, PlusReadsTheColumnsAsTheirOwnDatabaseDeclaresThemNow)
{
    ADO_SQLITE_ONLY();
    const QString textFile = dir.filePath(QStringLiteral("text.db"));
    const QString numberFile = dir.filePath(QStringLiteral("number.db"));
    const auto make = [](const QString& file, const char* type) {
        ado::Connection c;
        c.Open(QStringLiteral("Provider=SQLite;Data Source=") + file);
        c.ExecuteScript(QStringLiteral("CREATE TABLE tblValues (V %1); INSERT INTO tblValues VALUES ('2');").arg(QLatin1String(type)));
        c.Close();
    };
    make(textFile, "NVARCHAR(10)");
    make(numberFile, "INTEGER");
    const auto plusOne = [](ado::Connection& c) {
        ado::Recordset rs = c.Execute(QStringLiteral("select V + '1' from tblValues"));
        return rs.Fields(0).Value().toString();
    };
    // Each file again after the other: nothing read of one answers for the other.
    for (int round = 0; round < 2; ++round) {
        for (const auto& [file, sum] : {std::pair{textFile, "21"}, std::pair{numberFile, "3"}}) {
            ado::Connection c;
            c.Open(QStringLiteral("Provider=SQLite;Data Source=") + file);
            EXPECT_EQ(plusOne(c), QLatin1String(sum)) << file.toStdString() << ", round " << round;
        }
    }
    // Another connection turns the text column into a number under an open one.
    ado::Connection open;
    open.Open(QStringLiteral("Provider=SQLite;Data Source=") + textFile);
    EXPECT_EQ(plusOne(open), QStringLiteral("21"));
    {
        ado::Connection other;
        other.Open(QStringLiteral("Provider=SQLite;Data Source=") + textFile);
        other.ExecuteScript(QStringLiteral("DROP TABLE tblValues; CREATE TABLE tblValues (V INTEGER); INSERT INTO tblValues VALUES (2);"));
    }
    EXPECT_EQ(plusOne(open), QStringLiteral("3"));
}

TEST_F(Dialect, ConvertingTextThatIsNoNumberFailsTheStatement)
{
    exec("insert into tblPeople (Person_ID, Person_Name, Code) values (6, N'x', N'7a')");
    EXPECT_EQ(errorOf([&] { rowsOf(QStringLiteral("select max(convert(int, Code)) from tblPeople")); }), ado::hr::CantConvertValue);
    EXPECT_EQ(errorOf([&] { exec("update tblPeople set Kfala = convert(int, Code)"); }), ado::hr::CantConvertValue);
    EXPECT_EQ(rowsOf(QStringLiteral("select count(*) from tblPeople where Kfala = 7")), QStringList{"0"});
}

} // namespace
