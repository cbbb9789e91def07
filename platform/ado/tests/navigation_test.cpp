/*
 * Checks how a recordset moves, searches, filters, sorts and clones, using one small table of four
 * rows from which the expected values follow. SetUp creates and fills that table before each test;
 * the test then runs its own query and steps the cursor, so expectations inside a test depend on
 * the calls before them. Calls meant to fail run as lambdas inside errorOf, and the resulting code
 * is compared with an ado::hr constant.
 */
#include "fixture.h"

using ado::Recordset;
using vb::Variant;

namespace {

class Navigation : public AdoTest {
protected:
    void SetUp() override
    {
        ADO_TEST_SETUP(AdoTest);
        script("create table tblDepartment (Dep_ID integer primary key, Dep_Name nvarchar(50), Dep_Code nvarchar(20), "
             "Dep_Type int, Opened datetime, Budget money)");
        // The tests below count on these exact values: codes with leading zeros, one name in lower
        // case, one row of Dep_Type 1 against three of type 2, and nulls in Opened and Budget.
        // Changing a row means checking the counts, sums and orders expected further down.
        exec("insert into tblDepartment values (1, 'Main', '01', 1, '2009-03-01', 1500.25)");
        exec("insert into tblDepartment values (2, 'Beta', '0102', 2, '2010-01-05 10:30:00', 10)");
        exec("insert into tblDepartment values (3, 'alpha', '0103', 2, null, null)");
        exec("insert into tblDepartment values (4, 'Gamma', '0104', 2, null, 0.1)");
    }
};

TEST_F(Navigation, RecordCountIsExactAtOpenAndMovesWalkTheRows)
{
    Recordset rs = open("select * from tblDepartment order by Dep_ID");
    EXPECT_EQ(rs.RecordCount(), 4);
    EXPECT_FALSE(rs.BOF());
    EXPECT_FALSE(rs.Eof());
    EXPECT_EQ(rs["Dep_ID"].Value(), Variant(1));
    rs.MoveNext();
    EXPECT_EQ(rs.AbsolutePosition(), 2);
    rs.MoveLast();
    EXPECT_EQ(rs["dep_name"].Value(), Variant("Gamma"));
    // Stepping off the last row is allowed and lands on Eof; the next MoveNext, or reading a field
    // there, fails with BofOrEof.
    rs.MoveNext();
    EXPECT_TRUE(rs.Eof());
    EXPECT_EQ(errorOf([&] { rs.MoveNext(); }), ado::hr::BofOrEof);
    EXPECT_EQ(errorOf([&] { (void)rs["Dep_ID"].Value(); }), ado::hr::BofOrEof);
    // From Eof, one step back returns to the last row.
    rs.MovePrevious();
    EXPECT_EQ(rs["Dep_ID"].Value(), Variant(4));
    rs.MoveFirst();
    rs.MovePrevious();
    EXPECT_TRUE(rs.BOF());
    // Positions count from 1, so 3 is the row with Dep_ID 3, and the bookmark taken there must
    // bring the cursor back after MoveFirst.
    rs.setAbsolutePosition(3);
    const auto mark = rs.Bookmark();
    rs.MoveFirst();
    rs.setBookmark(mark);
    EXPECT_EQ(rs["Dep_ID"].Value(), Variant(3));
}

TEST_F(Navigation, EmptyResultIsBofAndEofAtOnce)
{
    Recordset rs = open("select * from tblDepartment where Dep_ID = 0");
    EXPECT_TRUE(rs.BOF());
    EXPECT_TRUE(rs.Eof());
    EXPECT_EQ(rs.RecordCount(), 0);
    // The column list is available even when no row is.
    EXPECT_EQ(rs.Fields().Count(), 6);
}

TEST_F(Navigation, FieldsByNameIgnoreCaseAndByPositionAndTypes)
{
    Recordset rs = open("select * from tblDepartment where Dep_ID = 1");
    EXPECT_EQ(rs.Fields("DEP_NAME").Value(), Variant("Main"));
    EXPECT_EQ(rs.Fields("Dep_ID").Type(), ado::adInteger);
    EXPECT_EQ(rs.Fields("Budget").Type(), ado::adCurrency);
    // Currency is scaled by 10,000, so 1500.25 is 15002500.
    EXPECT_EQ(rs.Fields("Budget").Value(), Variant(vb::Currency::fromScaled(15002500)));
    EXPECT_EQ(rs.Fields("Opened").Value(), Variant(QDate(2009, 3, 1)));
    EXPECT_EQ(rs.Fields("Dep_Code").Value(), Variant("01"));
    // An unknown column raises an error when asked for by name, while indexOf answers -1.
    EXPECT_EQ(errorOf([&] { (void)rs.Fields("NoSuchColumn"); }), ado::hr::ItemNotFound);
    EXPECT_EQ(rs.Fields().indexOf("no such"), -1);
}

// A grid or a report shows a column under the name its table declared.
TEST_F(Navigation, AColumnIsNamedAsItsTableDeclaresIt)
{
    Recordset rs = open("select * from tblDepartment where Dep_ID = 1");
    EXPECT_EQ(rs.Fields(1).Name(), QStringLiteral("Dep_Name"));
    Recordset named = open("select Dep_Code as [Code] from tblDepartment where Dep_ID = 1");
    EXPECT_EQ(named.Fields(0).Name(), QStringLiteral("Code"));
}

TEST_F(Navigation, NullsReadAsNullAndJoinToEmptyText)
{
    Recordset rs = open("select Opened, Budget from tblDepartment where Dep_ID = 3");
    EXPECT_TRUE(rs["Opened"].isNull());
    EXPECT_EQ(rs["Budget"].toString(), QString());
}

TEST_F(Navigation, FindUsesTheCriteriaSyntax)
{
    Recordset rs = open("select * from tblDepartment order by Dep_ID");
    // `found` is the Dep_ID of the row where the search must stop; 0 stands for no match.
    struct Case { const char* criteria; int found; };
    // Both * and % work as wildcards, letter case is ignored ('AL*' finds alpha), and trailing
    // blanks do not count ('beta  ' finds Beta).
    const Case cases[] = {
        {"Dep_ID=3", 3},
        {"Dep_ID = 4", 4},
        {"Dep_Name like 'AL*'", 3},
        {"Dep_Name like '%amm%'", 4},
        {"dep_name = 'beta  '", 2},
        {"Dep_Code = 102", 2}, // a text column compared with a number compares as numbers
        {"Budget > 1000", 1},
        {"Opened = #2009-03-01#", 1},
        {"Dep_ID = 99", 0},
    };
    for (const auto& c : cases) {
        // Find starts from the current row and a miss leaves the cursor at Eof, so each case
        // rewinds first.
        rs.MoveFirst();
        rs.Find(QString::fromUtf8(c.criteria));
        if (c.found == 0) {
            EXPECT_TRUE(rs.Eof()) << c.criteria;
        } else {
            ASSERT_FALSE(rs.Eof()) << c.criteria;
            EXPECT_EQ(rs["Dep_ID"].Value(), Variant(c.found)) << c.criteria;
        }
    }
    rs.MoveFirst();
    rs.Find("Dep_Type = 2", 1); // skips the current row
    EXPECT_EQ(rs["Dep_ID"].Value(), Variant(2));
    rs.MoveLast();
    // Rows 4, 3 and 2 have type 2, so the backward search passes them and stops on row 1.
    rs.Find("Dep_Type = 1", 0, ado::adSearchBackward);
    EXPECT_EQ(rs["Dep_ID"].Value(), Variant(1));
    EXPECT_EQ(errorOf([&] { rs.Find("Dep_ID =="); }), ado::hr::ArgumentsWrong);
}

TEST_F(Navigation, FilterAndSortWorkOnTheRowsInHand)
{
    Recordset rs = open("select * from tblDepartment");
    rs.setFilter("Dep_Type = 2 and (Dep_Name like 'a*' or Dep_Name like 'G*')");
    EXPECT_EQ(rs.RecordCount(), 2);
    rs.setSort("Dep_Name DESC");
    // Read without a MoveFirst: sorting must leave the cursor on the first row of the new order.
    EXPECT_EQ(rs["Dep_Name"].Value(), Variant("Gamma"));
    rs.setFilter(ado::adFilterNone);
    EXPECT_EQ(rs.RecordCount(), 4);
    rs.setSort("Dep_Name");
    QStringList names;
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext())
        names << rs["Dep_Name"].toString();
    // Letter case does not count in the order; by code point, alpha would come last.
    EXPECT_EQ(names, (QStringList{"alpha", "Beta", "Gamma", "Main"}));
    // Budgets run 1500.25, 10, 0.1, null, which puts the Dep_IDs in the order 1, 2, 4, 3.
    rs.setSort("Budget desc, Dep_ID");
    EXPECT_EQ(rs["Dep_ID"].Value(), Variant(1));
    rs.MoveLast();
    EXPECT_EQ(rs["Dep_ID"].Value(), Variant(3)); // Null last when descending
}

TEST_F(Navigation, CloneHasItsOwnPositionOverTheSameRows)
{
    Recordset rs = open("select * from tblDepartment order by Dep_ID", ado::adLockOptimistic);
    rs.MoveLast();
    Recordset copy = rs.Clone();
    // The clone starts on its first row although the original stands on its last.
    EXPECT_EQ(copy["Dep_ID"].Value(), Variant(1));
    EXPECT_EQ(rs["Dep_ID"].Value(), Variant(4));
    copy.Find("Dep_ID = 2");
    copy["Dep_Name"] = Variant("Beta2");
    copy.Update();
    rs.MoveFirst();
    rs.MoveNext();
    // The edit saved through the clone is seen by the original without running the query again.
    EXPECT_EQ(rs["Dep_Name"].Value(), Variant("Beta2"));
}

TEST_F(Navigation, ExpressionColumnsTakeTheTypeOfTheirValues)
{
    auto rs = conn.Execute("select count(*) as n, max(Dep_Code) as m, sum(Budget) as s from tblDepartment");
    EXPECT_EQ(rs["n"].Value(), Variant(4));
    EXPECT_EQ(rs["m"].Value(), Variant("0104"));
    // 1500.25 + 10 + 0.1 = 1510.35, scaled to 15103500; the null budget is left out of the sum.
    EXPECT_EQ(rs["s"].Value().toCurrency(), vb::Currency::fromScaled(15103500));
}

TEST_F(Navigation, StatementsWithoutRowsLeaveTheRecordsetClosed)
{
    long long affected = 0;
    auto rs = conn.Execute("update tblDepartment set Dep_Type = 3 where Dep_Type = 2", &affected);
    EXPECT_EQ(affected, 3);
    EXPECT_EQ(rs.State(), ado::adStateClosed);
    EXPECT_EQ(errorOf([&] { rs.MoveFirst(); }), ado::hr::ObjectClosed);
}

} // namespace

namespace {

TEST_F(Navigation, ARecordsetHeldUntilTheProgramEndsIsFreedSafely)
{
    // A list kept in a static object (a combo's rows) is freed after the thread's buffers.
    static Recordset kept;
    // The expectation covers only the read. The release happens at program exit, after this test
    // has been reported, so a fault there would show as a crash of the test program.
    kept = open("select * from tblDepartment");
    EXPECT_EQ(kept.RecordCount(), 4);
}

} // namespace
