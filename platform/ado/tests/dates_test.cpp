// Tests of a date's year, month or day become a range of the date column, which an index on
// it serves; the rows are the same as those of the test itself.

#include "fixture.h"

using vb::Variant;

namespace {

// The rows stand on or right beside the ends of years, months and days, so a range that is off by
// a moment at either end gives a different list of IDs. The tests compare such lists, or look at
// the plan the engine chose.
class DateRanges : public AdoTest {
protected:
    void SetUp() override
    {
        ADO_TEST_SETUP(AdoTest);
        script("create table tblDocs (ID integer primary key, Kind int, Trans_Date datetime, Note nvarchar(20))");
        script("create index IX_tblDocs_Date on tblDocs (Trans_Date)");
        // IDs count from 1 in this order, and the expected lists depend on it: a new date belongs
        // at the end. IDs 5 and 6 are the first moment and the last half second of one day, and ID
        // 7 is the midnight after it.
        const char* const dates[] = {"2009-12-31 23:59:59", "2010-01-01", "2010-01-31 12:00:00", "2010-02-01", "2010-05-03",
                                     "2010-05-03 23:59:59.500", "2010-05-04", "2010-12-31 23:59:59", "2011-01-01", "2012-02-29",
                                     "2012-03-01"};
        int id = 0;
        for (const char* d : dates)
            exec(QStringLiteral("insert into tblDocs values (%1, %2, '%3', 'n')").arg(++id).arg(id % 2).arg(QString::fromLatin1(d)));
        // A null date fits no condition on the date, and not even its negation: "not
        // year(Trans_Date)=2010" leaves 99 out, while "Kind=1 or ..." lets it in through Kind.
        exec("insert into tblDocs values (99, 1, null, 'no date')");
    }

    QString ids(const QString& where)
    {
        // The order makes the joined text comparable. The condition goes in without parentheses,
        // so it has to be a whole where clause of its own.
        auto rs = conn.Execute(QStringLiteral("select ID from tblDocs where ") + where + QStringLiteral(" order by ID"));
        QStringList out;
        for (; !rs.Eof(); rs.MoveNext())
            out << rs.Fields(0).Value().toString();
        return out.join(u',');
    }
};

TEST_F(DateRanges, RangesGiveTheSameRowsAsTheTestsTheyReplace)
{
    // Each condition is rewritten; "0+" before the function keeps the same test as it was.
    struct Case { const char* rewritten; const char* kept; const char* expected; };
    // For the day 2010/05/03 the range must run from its midnight up to, but without, the next
    // one: 5 and 6 are in, 7 is out. December 2009 has to end at the first of January 2010, which
    // keeps 2 out, and February 2012 has to include the 29th, ID 10.
    const Case cases[] = {
        {"year(Trans_Date)=2010", "0+year(Trans_Date)=2010", "2,3,4,5,6,7,8"},
        {"month(Trans_Date)=1 and year(Trans_Date)=2010", "0+month(Trans_Date)=1 and 0+year(Trans_Date)=2010", "2,3"},
        {"YEAR(trans_date)='2009' and MONTH(trans_date)='12'", "0+year(trans_date)=2009 and 0+month(trans_date)=12", "1"},
        {"month(tblDocs.Trans_Date)=2 and year(tblDocs.Trans_Date)=2012", "0+month(Trans_Date)=2 and 0+year(Trans_Date)=2012", "10"},
        {"convert(varchar,Trans_Date,111)='2010/05/03'", "0+0=0 and convert(varchar,Trans_Date,111)+''='2010/05/03'", "5,6"},
        {"convert(varchar(10), [Trans_Date], 111) = '2010/12/31'", "convert(varchar,Trans_Date,111)+''='2010/12/31'", "8"},
        {"Kind=1 or year(Trans_Date)=2011", "Kind=1 or 0+year(Trans_Date)=2011", "1,3,5,7,9,11,99"},
        {"not year(Trans_Date)=2010", "not 0+year(Trans_Date)=2010", "1,9,10,11"},
        {"(year(Trans_Date)=2012) and Kind=0", "(0+year(Trans_Date)=2012) and Kind=0", "10"},
        // A day or a year compared: one end of its range, the day's later hours inside it.
        {"convert(varchar,Trans_Date,111) >= '2010/05/03' and convert(varchar,Trans_Date,111) <='2010/05/03'",
         "convert(varchar,Trans_Date,111)+'' >= '2010/05/03' and convert(varchar,Trans_Date,111)+'' <='2010/05/03'", "5,6"},
        {"convert(varchar,Trans_Date,111) > '2010/12/31'", "convert(varchar,Trans_Date,111)+'' > '2010/12/31'", "9,10,11"},
        {"convert(varchar,Trans_Date,111) < '2010/01/01'", "convert(varchar,Trans_Date,111)+'' < '2010/01/01'", "1"},
        {"year(Trans_Date) >= 2011", "0+year(Trans_Date) >= 2011", "9,10,11"},
        {"year(Trans_Date) > 2010 or year(Trans_Date) < 2010", "0+year(Trans_Date) > 2010 or 0+year(Trans_Date) < 2010", "1,9,10,11"},
        {"year(Trans_Date) <= 2009", "0+year(Trans_Date) <= 2009", "1"},
    };
    for (const auto& c : cases) {
        // Both forms are held against a fixed list rather than against each other, so a mistake
        // they share still shows.
        EXPECT_EQ(ids(QString::fromUtf8(c.rewritten)), QString::fromLatin1(c.expected)) << c.rewritten;
        EXPECT_EQ(ids(QString::fromUtf8(c.kept)), QString::fromLatin1(c.expected)) << c.kept;
    }
}

TEST_F(DateRanges, TheRangeIsServedByTheIndexOnTheDate)
{
    ADO_SQLITE_ONLY(); // reads the embedded engine's own plan
    // These conditions bound the date on both sides, which is why one expected text with a lower
    // and an upper bound fits them.
    const char* const conditions[] = {"year(Trans_Date)=2010", "month(Trans_Date)=5 and year(Trans_Date)=2010",
                                      "convert(varchar,Trans_Date,111)='2010/05/03'",
                                      "convert(varchar,Trans_Date,111) >= '2010/05/03' and convert(varchar,Trans_Date,111) <= '2010/05/30'"};
    for (const char* c : conditions) {
        auto plan = conn.Execute(QStringLiteral("explain query plan select * from tblDocs where ") + QString::fromUtf8(c));
        // Column 3 of SQLite's query plan is its readable detail. SQLite prints >? and <? there
        // for inclusive bounds as well, so this text proves the index and both bounds, but not
        // whether the ends are included.
        EXPECT_TRUE(plan.Fields(3).Value().toString().contains(QLatin1String("USING INDEX IX_tblDocs_Date (Trans_Date>? AND Trans_Date<?)")))
            << c << ": " << plan.Fields(3).Value().toString().toStdString();
    }
    // A column that is not a date everywhere keeps its test as written.
    script("create table tblOther (ID integer primary key, Trans_Date nvarchar(10))");
    // This is the first condition of the loop again, and it names only tblDocs. The text column of
    // the same name in tblOther is what changes its plan, so that table must be created after the
    // loop.
    auto plan = conn.Execute(QStringLiteral("explain query plan select * from tblDocs where year(Trans_Date)=2010"));
    EXPECT_FALSE(plan.Fields(3).Value().toString().contains(QLatin1String("Trans_Date>?")));
}

} // namespace
