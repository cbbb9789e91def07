// The statements the screens send find their rows through an index, not by reading a whole
// table: each is shown with the plan the engine makes for it on a new database.

#include <ado/ado.h>
#include <db/database.h>

#include "prepared_file.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(Indexes, TheScreensStatementsSearchByIndex)
{
    QTemporaryDir dir;
    ado::Connection conn;
    db::testing::openPreparedFile(conn, dir.filePath(QStringLiteral("fenvaro.db")));
    struct Case { const char* statement; const char* index; };
    const Case cases[] = {
        // The journal's next number of a month.
        {"select max(Trans_Code) as Trans_Code from VWFreeDaily where  Acc_Name like N'%x%' and month(trans_date)='5' and year(trans_date)='2010'",
         "IX_tblTransHeaders_TypeDate (Trans_Type=? AND Trans_Date>? AND Trans_Date<?)"},
        // The test of a journal number against the entries of its month: every condition is
        // in the journal search's index.
        {"select * from VWFindDailyGornal where DailyCode='7' and Trans_Head_ID<>0  and  Month(trans_date)=5 and  YEAR(trans_date)=2010 and MoneyType=0",
         "IX_tblTransHeaders_TypeDaily (Trans_Type=? AND DailyCode=? AND MoneyType=? AND Trans_Date>? AND Trans_Date<?)"},
        {"select * from tblTransHeaders where Trans_Type=3 and year(Trans_Date)=2010",
         "IX_tblTransHeaders_TypeDate (Trans_Type=? AND Trans_Date>? AND Trans_Date<?)"},
        {"select * from tblTransHeaders where Trans_Type=3 and convert(varchar,Trans_Date,111)='2010/05/03'",
         "IX_tblTransHeaders_TypeDate (Trans_Type=? AND Trans_Date>? AND Trans_Date<?)"},
        {"select * from tblTransHeaders where Trans_Type=12 and Trans_Code='15'", "IX_tblTransHeaders_TypeCode (Trans_Type=? AND Trans_Code=?)"},
        {"select * from tblSuppClientDonator where Person_Code='1001'", "IX_tblSuppClientDonator_Code (Person_Code=?)"},
        // The journal search by a contained number reads the journal kinds' part of an index
        // that holds all it shows.
        {"select distinct * from VWTransHeaderDaily where  Trans_Head_ID<>0  and Daily_Code like N'%12%'",
         "COVERING INDEX IX_tblTransHeaders_TypeDaily (Trans_Type=?)"},
        {"select distinct * from VWTransHeaderDaily where  Trans_Head_ID<>0  and Daily_Code like N'%12%' and MoneyType=1",
         "COVERING INDEX IX_tblTransHeaders_TypeDaily (Trans_Type=?)"},
        // The home incomes report of every home and year reads the receipts in the order it
        // lists them (no sort of every receipt before the first page); one home's year
        // through that home's receipts in the same order, the period tested in the index,
        // whether the home is named by its name alone (a name is one home's) or by its key too.
        {"select * from RptVWEradDar  Where  Trans_Head_ID <>0  and cur_id=1 order by CAST(trans_code AS INTEGER)",
         "SCAN h USING INDEX IX_tblTransHeaders_TypeNumber"},
        {"select * from RptVWEradDar  Where  Trans_Head_ID <>0  and Dep_Name = N'دار 3' and convert(varchar,Trans_Date,111) >= "
         "'2020/01/01' and convert(varchar,Trans_Date,111) <='2020/12/31' and cur_id=1 order by CAST(trans_code AS INTEGER)",
         "SEARCH h USING INDEX IX_tblTransHeaders_DestNumber (Dest_ID=?)"},
        {"select * from RptVWEradDar  Where  Trans_Head_ID <>0  and Dep_Name = N'دار 3' and dep_ID=3 and convert(varchar,Trans_Date,111) >= "
         "'2020/01/01' and convert(varchar,Trans_Date,111) <='2020/12/31' and cur_id=1 order by CAST(trans_code AS INTEGER)",
         "SEARCH h USING INDEX IX_tblTransHeaders_DestNumber (Dest_ID=?)"},
        // The visits of a home, in a period or over every year, are read from the visits kept
        // per home, mark, date, currency and donor: that home's visits (of the period) are one
        // range of them, not its receipts and their lines and donors.
        {"select v.isvisit,v.donationmoney,1 as Visits,'' as trans_date,v.Dep_ID,v.Dep_Name,v.person_Name,c.Cur_Name from "
         "(select min(isvisit) as isvisit,sum(Donation_Money) as donationmoney,Dep_ID,min(Dep_Name) as Dep_Name,"
         "person_Name,Trans_Date,Cur_ID  from VwVisitSums  Where Dep_ID>0 and "
         "isvisit=1  and Dep_Name = N'دار 3' and convert(varchar,Trans_Date,111) >= '2020/03/01' and "
         "convert(varchar,Trans_Date,111) <='2020/03/31' group by Dep_ID,person_Name,Trans_Date,Cur_ID ) v left join tblCurrencies c on "
         "c.Cur_ID = v.Cur_ID order by v.Dep_ID,v.Trans_Date,v.person_Name,v.Cur_ID",
         "SEARCH s USING PRIMARY KEY (Dest_ID=? AND IsVisit=? AND Dated=? AND Trans_Date>? AND Trans_Date<?)"},
        {"select v.isvisit,v.donationmoney,1 as Visits,'' as trans_date,v.Dep_ID,v.Dep_Name,v.person_Name,c.Cur_Name from "
         "(select min(isvisit) as isvisit,sum(Donation_Money) as donationmoney,Dep_ID,min(Dep_Name) as Dep_Name,"
         "person_Name,Trans_Date,Cur_ID  from VwVisitSums  Where Dep_ID>0 and "
         "isvisit=1  and Dep_Name = N'دار 3' group by Dep_ID,person_Name,Trans_Date,Cur_ID ) v left join tblCurrencies c on "
         "c.Cur_ID = v.Cur_ID order by v.Dep_ID,v.Trans_Date,v.person_Name,v.Cur_ID",
         "SEARCH s USING PRIMARY KEY (Dest_ID=? AND IsVisit=? AND Dated=?)"},
        // The visits in detail read that home's receipts taken on visits (of the period) from
        // one index that holds all the view reads of them, in day order, not every receipt.
        {"select isvisit,sum(SumDonationMoney)as donationmoney,trans_date,Dep_ID,Dep_Name,person_Name,Cur_Name  from "
         "VwSumDonationManyVisit  Where Dep_ID>0  and IsVisit=1 and Dep_Name = N'دار 3' and "
         "convert(varchar,Trans_Date,111) >= '2020/03/01' and convert(varchar,Trans_Date,111) <='2020/03/31' "
         "group by Dep_ID,Dep_Name,person_Name,isvisit,trans_date,Cur_Name ",
         "COVERING INDEX IX_tblTransHeaders_HomeVisitDays (Dest_ID=? AND <expr>=? AND Trans_Date>? AND Trans_Date<?)"},
        // The yearly comparison reads the sums kept per home and month, not the receipts.
        {"select * from VWMonthComp  Where  Dep_Name LIKE N'دار 3%' AND MonthNum = 3 And RecYear >= 2005 And RecYear <= 2008",
         "SCAN s USING INDEX sqlite_autoindex_tblMonthSums_1"},
    };
    for (const auto& c : cases) {
        auto plan = conn.Execute(QStringLiteral("explain query plan ") + QString::fromUtf8(c.statement));
        QStringList steps;
        for (; !plan.Eof(); plan.MoveNext())
            steps << plan.Fields(3).Value().toString();
        EXPECT_TRUE(steps.join(u'\n').contains(QString::fromUtf8(c.index))) << c.statement << "\n" << steps.join(u'\n').toStdString();
    }
}

// The journal search finds the same entries whether the engine reads them through the index
// or from the headers: every kind of filter the search builds, on entries of both journal
// kinds beside documents of other kinds with the same numbers.
TEST(Indexes, TheJournalSearchFindsTheSameEntriesWithAndWithoutItsIndex)
{
    QTemporaryDir dir;
    ado::Connection conn;
    db::testing::openPreparedFile(conn, dir.filePath(QStringLiteral("fenvaro.db")));
    conn.ExecuteScript(QStringLiteral(
        "INSERT INTO tblTransHeaders (Trans_Type, Trans_Code, Trans_Date, DailyCode, MoneyType) VALUES "
        "(13, '1', '2010-01-05', '112', 0), (16, '2', '2010-01-06', '1120', 1), (13, '3', '2009-12-31', '7', 0),"
        "(3, '4', '2010-01-07', '112', 0), (0, '5', '2010-01-08', '1121', 1), (13, '6', '2010-02-01', NULL, 0),"
        "(16, '7', '2010-02-02', '٣١٢', 2), (13, '8', '2010-02-03', '2112', NULL), (12, '9', '2010-02-04', '12', 0);"));
    const char* filters[] = {
        "", " and Daily_Code like N'%12%'", " and Daily_Code like N'%112%' and MoneyType=1", " and Daily_Code  ='112'",
        " and Daily_Code like N'%٣١%'", " and MoneyType=0", " and Daily_Code like N'%[1]%'", " and Daily_Code like N'%999%'",
    };
    auto found = [&](const char* filter) {
        ado::Recordset rs;
        rs.Open(QStringLiteral("select distinct * from VWTransHeaderDaily where  Trans_Head_ID<>0 ") + QString::fromUtf8(filter), conn,
                ado::adOpenKeyset, ado::adLockReadOnly);
        QStringList rows;
        for (; !rs.Eof(); rs.MoveNext())
            rows << rs("Trans_Head_ID").Value().toString() + u'|' + rs("Daily_Code").Value().toString() + u'|'
                        + rs("MoneyType").Value().toString() + u'|' + rs("Trans_Date").Value().toString();
        rows.sort(); // the search's statement asks for no order
        return rows;
    };
    std::vector<QStringList> withIndex;
    for (const char* f : filters)
        withIndex.push_back(found(f));
    EXPECT_EQ(withIndex[1].size(), 3) << withIndex[1].join(u' ').toStdString();
    conn.Execute(QStringLiteral("drop index IX_tblTransHeaders_TypeDaily"));
    for (size_t i = 0; i < std::size(filters); ++i)
        EXPECT_EQ(found(filters[i]), withIndex[i]) << filters[i];
}

} // namespace
