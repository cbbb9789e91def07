// The statements the screens send find their rows through an index, not by reading a whole
// table: each is shown with the plan the engine makes for it on a new database.

#include <ado/ado.h>
#include <db/database.h>

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(Indexes, TheScreensStatementsSearchByIndex)
{
    QTemporaryDir dir;
    ado::Connection conn;
    conn.Open(QStringLiteral("Provider=SQLite;Data Source=") + dir.filePath(QStringLiteral("fenvaro.db")));
    db::prepare(conn);
    struct Case { const char* statement; const char* index; };
    const Case cases[] = {
        // The journal's next number of a month.
        {"select max(Trans_Code) as Trans_Code from VWFreeDaily where  Acc_Name like N'%x%' and month(trans_date)='5' and year(trans_date)='2010'",
         "IX_tblTransHeaders_TypeDate (Trans_Type=? AND Trans_Date>? AND Trans_Date<?)"},
        // The test of a journal number against the entries of its month.
        {"select * from VWFindDailyGornal where DailyCode='7' and Trans_Head_ID<>0  and  Month(trans_date)=5 and  YEAR(trans_date)=2010 and MoneyType=0",
         "IX_tblTransHeaders_TypeDate (Trans_Type=? AND Trans_Date>? AND Trans_Date<?)"},
        {"select * from tblTransHeaders where Trans_Type=3 and year(Trans_Date)=2010",
         "IX_tblTransHeaders_TypeDate (Trans_Type=? AND Trans_Date>? AND Trans_Date<?)"},
        {"select * from tblTransHeaders where Trans_Type=3 and convert(varchar,Trans_Date,111)='2010/05/03'",
         "IX_tblTransHeaders_TypeDate (Trans_Type=? AND Trans_Date>? AND Trans_Date<?)"},
        {"select * from tblTransHeaders where Trans_Type=12 and Trans_Code='15'", "IX_tblTransHeaders_TypeCode (Trans_Type=? AND Trans_Code=?)"},
        {"select * from tblSuppClientDonator where Person_Code='1001'", "IX_tblSuppClientDonator_Code (Person_Code=?)"},
    };
    for (const auto& c : cases) {
        auto plan = conn.Execute(QStringLiteral("explain query plan ") + QString::fromUtf8(c.statement));
        QStringList steps;
        for (; !plan.Eof(); plan.MoveNext())
            steps << plan.Fields(3).Value().toString();
        EXPECT_TRUE(steps.join(u'\n').contains(QString::fromUtf8(c.index))) << c.statement << "\n" << steps.join(u'\n').toStdString();
    }
}

} // namespace
