/*
 * Each case pairs a T-SQL statement with the PostgreSQL text it must become and the rows it must
 * then return, packed into one string. The expected rows come from the values in kFixture, and the
 * expected text depends on the column kinds that schema() reports, so a change to either can alter
 * many cases. To run a case against a server, the prelude and the mapped fixture go in first; the
 * statement is then translated with schema() and its result compared with the stored rows. The
 * statements are all selects, so they leave the fixture unchanged and do not depend on their order
 * in the table.
 */
#pragma once
// Statements the screens send, the text the rewriter writes for the server engine, and the
// rows the server gives for it over a small fixture. The text is checked without a server;
// the rows where a test cluster is at hand.

#include "tsql.h"

#include <QSet>
#include <QString>

namespace postgres_cases {

// The fixture, in the portable form the database scripts use.
inline const char* const kFixture = R"sql(
CREATE TABLE tblDepartment (Dep_ID INTEGER PRIMARY KEY, Dep_Code NVARCHAR(20) COLLATE ARABIC_CI,
    Dep_Name NVARCHAR(100) COLLATE ARABIC_CI, Dep_Type SMALLINT);
INSERT INTO tblDepartment VALUES (1, '780105', 'الإدارة العامة', 1), (2, '007', 'دار البنات', 2),
    (3, '12', 'Main Office', 1), (5, '0100', 'دار الأيتام', 2), (6, '60', 'O''Brien', 1);

CREATE TABLE tblTransHeaders (Trans_Head_ID INTEGER PRIMARY KEY, Trans_Code NVARCHAR(50) COLLATE ARABIC_CI,
    Trans_Type SMALLINT, Trans_Date DATETIME, Dep_ID INTEGER, IsSk BIT);
INSERT INTO tblTransHeaders VALUES (1, '5', 5, '2009-03-01', 1, NULL), (2, '12', 5, '2009-03-01 10:30:00', 1, 1),
    (3, '007', 7, '2009-05-17', 2, 0), (4, '9', 14, '2010-09-30 15:00:00', 1, 0), (5, '10', 14, '2010-10-01', 1, 0);

CREATE TABLE tblSuppClientDonator (Person_ID INTEGER PRIMARY KEY, Person_Name NVARCHAR(200) COLLATE ARABIC_CI,
    KfalaValue MONEY, isDeleted BIT);
INSERT INTO tblSuppClientDonator VALUES (1, 'أحمد علي', 100, NULL), (2, 'محمد أحمد', 50, 1),
    (3, 'Ahmed Ali', 0, 0), (4, 'Élise', 10, 0), (5, '100% sure', 10, 0);

CREATE TABLE tblLines (ID INTEGER PRIMARY KEY, Head INTEGER, Debit MONEY, Credit MONEY);
INSERT INTO tblLines VALUES (1, 1, 1000.10, 0), (2, 1, 0, 999.90), (3, 2, 0.1, 0), (4, 2, 0.2, 0);

CREATE TABLE RptDailyJournal (AccCode INTEGER, Trans_Date DATETIME, DNValue MONEY);
INSERT INTO RptDailyJournal VALUES (130101, '2010-07-01', 10), (130105, '2010-07-02', 20), (1401, '2010-07-03', 30);
)sql";

// Tells the translator what kind of value a column holds, going by the column name alone. No table
// is passed, so a name must mean the same kind wherever the fixture uses it: Trans_Date, for one,
// is DATETIME in both tblTransHeaders and RptDailyJournal. A new fixture column that holds text or
// dates has to be entered in the matching set before a case can expect the text or date treatment
// for it.
inline ado::tsql::Schema schema()
{
    // Against a number, a column listed here is wrapped in a numeric cast: Dep_Code=7 becomes
    // CAST(Dep_Code AS NUMERIC)=7 and finds '007', row 2. Against quoted text it is left alone, so
    // Dep_Code='7' finds nothing. The list also decides how + is read: Dep_Code + '-' + Dep_Name
    // turns into ||, while '1' + 2 stays a sum and gives 3. AccCode is an INTEGER and not listed,
    // which is why LIKE on it expects CAST(AccCode AS TEXT) first. Entries must be lower case,
    // because the lookup lowers the name it is given.
    static const QSet<QString> text = {"dep_code", "dep_name", "trans_code", "person_name"};
    // Conditions on this column become half-open ranges where the period is known.
    // year(trans_date)=2009 and month(trans_date)=3 gives >= '2009-03-01' and < '2009-04-01',
    // which takes in row 2 at 10:30 as well as row 1 at midnight. The day form works the same way:
    // style 111 equal to '2010/09/30' finds row 4 at 15:00 and leaves out row 5, which falls
    // exactly on the upper bound '2010-10-01'.
    static const QSet<QString> dates = {"trans_date"};
    ado::tsql::Schema s;
    // The set is static, so the lambda needs no capture and stays valid after schema() has
    // returned; a reference to an ordinary local would dangle. Lowering the name makes the lookup
    // blind to case, as the statements spell one column in several ways, such as Trans_Code and
    // trans_code.
    s.isTextColumn = [](const QString& c) { return text.contains(c.toLower()); };
    // The cases write this column as Trans_Date, trans_date and [TRANS_DATE], and expect date
    // treatment for each spelling, so the case of the name must not matter here either.
    s.isDateColumn = [](const QString& c) { return dates.contains(c.toLower()); };
    // Has to follow the assignment above, since it takes the value isDateColumn has at this
    // moment. Both questions then get the same answer for a column; a fixture that needs them to
    // differ would need a second predicate here.
    s.holdsDates = s.isDateColumn;
    return s;
}

// The three fields are plain pointers to string literals, so the table needs no cleanup and lives
// as long as the program. Their order matters, because the entries below fill them by position,
// and swapping two would still compile as all three have the same type.
struct Case {
    // Written as the screens would send it, with its odd spacing and mixed case kept. C++ escapes
    // apply before the translator sees the text: 'a\\%' in the source is a single backslash
    // followed by a percent sign in the statement.
    const char* tsql;
    // The wording is exact, blanks and letter case included: what the translation does not touch
    // comes through as it was, so "left (AccCode,4) =1301" keeps both of its blanks inside the
    // cast. Bracketed names come out quoted and in lower case, [DEP_ID] as "dep_id", because
    // PostgreSQL folds unquoted names to lower case when a table is created but takes quoted ones
    // literally. Parentheses around a LIKE range matter too: without them, a leading NOT would
    // negate the ILIKE part alone and not the whole condition.
    const char* postgres; // the text written for the server
    // An empty string means that no row came back, though one row with a single empty value would
    // read the same. Decimals are stored without trailing zeros, since the test trims the server's
    // answer before comparing: 12.2500 is written here as 12.25. An error holds the server's
    // primary message in full, including the final full stop. A case that expects several rows
    // needs an ORDER BY, as the server otherwise promises no order and the comparison is of the
    // whole string.
    const char* rows;     // "a|b;c|d", NULL as "NULL"; a failure as "ERROR: <message>"
};

// Several values sit on an edge. Head 1 sums to 1000.10 - 999.90 and must equal 0.2 exactly, which
// binary floating point would miss; Debit 0.1 + 0.2 = 0.3 tests the same. Dep_Code between 10 and
// 100 includes '0100', as the bound is inclusive and the leading zero drops out in the cast.
// Strict and lenient conversions are kept apart: convert(int,'abc') must fail, while cast('abc' as
// int) gives 0 and cast('12a' as integer) gives 12. The ESCAPE '' entry switches off the
// backslash, which PostgreSQL would otherwise treat as the escape character in LIKE.
inline const Case kCases[] = {
    // A text column against a number compares as numbers; quoted text against it stays text.
    {"select Dep_ID from tblDepartment where Dep_Code=7",
     "select Dep_ID from tblDepartment where CAST(Dep_Code AS NUMERIC)=7", "2"},
    {"select Dep_ID from tblDepartment where Dep_Code='7'", "select Dep_ID from tblDepartment where Dep_Code='7'", ""},
    {"select Dep_ID from tblDepartment where Dep_Code in (7, 12) order by 1",
     "select Dep_ID from tblDepartment where CAST(Dep_Code AS NUMERIC) in (7, 12) order by 1", "2;3"},
    {"select Dep_ID from tblDepartment where Dep_Code between 10 and 100 order by Dep_ID",
     "select Dep_ID from tblDepartment where CAST(Dep_Code AS NUMERIC) between 10 and 100 order by Dep_ID", "3;5;6"},
    {"select Dep_Code * 2 from tblDepartment where Dep_ID = 2",
     "select CAST(Dep_Code AS NUMERIC) * 2 from tblDepartment where Dep_ID = 2", "14"},
    {"select Dep_ID from tblDepartment where Dep_Type='2' order by Dep_ID",
     "select Dep_ID from tblDepartment where Dep_Type='2' order by Dep_ID", "2;5"},
    {"select count(*) from RptDailyJournal where left (AccCode,4) =1301",
     "select count(*) from RptDailyJournal where CAST(tsql_left (AccCode,4) AS NUMERIC) =1301", "2"},
    // Equality ignores letter case and the literal's trailing blanks.
    {"select Dep_ID from tblDepartment where Dep_Name = N'MAIN office   '",
     "select Dep_ID from tblDepartment where Dep_Name = 'MAIN office'", "3"},
    {"select count(*) from tblDepartment where Dep_Name in ('MAIN OFFICE ', 'o''brien')",
     "select count(*) from tblDepartment where Dep_Name in ('MAIN OFFICE', 'o''brien')", "2"},
    {"select Dep_ID from tblDepartment where Dep_Name <> 'main office ' and Dep_Type = 1 order by 1",
     "select Dep_ID from tblDepartment where Dep_Name <> 'main office' and Dep_Type = 1 order by 1", "1;6"},
    // ORDER BY sorts in Arabic order: a letter with hamza sorts with its letter, Arabic before Latin.
    {"select Dep_ID from tblDepartment order by Dep_Name", "select Dep_ID from tblDepartment order by Dep_Name",
     "1;5;2;3;6"},
    // LIKE ignores letter case; [..] classes; ESCAPE; a number matched as its text. A column
    // matched from a fixed beginning is also a range of it, which its index serves (U+FFFF,
    // written as UTF-8 here, sorts after every character).
    {"select Person_ID from tblSuppClientDonator where Person_Name like N'ahmed%'",
     "select Person_ID from tblSuppClientDonator where (Person_Name COLLATE \"und-x-icu\" ILIKE 'ahmed%' AND Person_Name >= "
     "'ahmed' COLLATE public.arabic_ci AND Person_Name < 'ahmed\xEF\xBF\xBF' COLLATE public.arabic_ci)", "3"},
    {"select Person_ID from tblSuppClientDonator d where not d.Person_Name like N'AHMED%' or d.Person_ID = 3 order by 1",
     "select Person_ID from tblSuppClientDonator d where not (d.Person_Name COLLATE \"und-x-icu\" ILIKE 'AHMED%' AND d.Person_Name >= "
     "'AHMED' COLLATE public.arabic_ci AND d.Person_Name < 'AHMED\xEF\xBF\xBF' COLLATE public.arabic_ci) or d.Person_ID = 3 order by 1",
     "1;2;3;4;5"},
    {"select Person_ID from tblSuppClientDonator where Person_Name like N'أحمد_%' or Person_ID = 5 order by 1",
     "select Person_ID from tblSuppClientDonator where (Person_Name COLLATE \"und-x-icu\" ILIKE 'أحمد_%' AND Person_Name >= "
     "'أحمد' COLLATE public.arabic_ci AND Person_Name < 'أحمد\xEF\xBF\xBF' COLLATE public.arabic_ci) or Person_ID = 5 order by 1",
     "1;5"},
    {"select Person_ID from tblSuppClientDonator where Person_Name like N'%أحمد%' order by 1",
     "select Person_ID from tblSuppClientDonator where Person_Name COLLATE \"und-x-icu\" ILIKE '%أحمد%' order by 1",
     "1;2"},
    {"select Person_ID from tblSuppClientDonator where Person_Name like 'élise'",
     "select Person_ID from tblSuppClientDonator where (Person_Name COLLATE \"und-x-icu\" ILIKE 'élise' AND Person_Name >= "
     "'élise' COLLATE public.arabic_ci AND Person_Name < 'élise\xEF\xBF\xBF' COLLATE public.arabic_ci)", "4"},
    {"select Person_ID from tblSuppClientDonator where Person_Name like '[a-b]%' order by 1",
     "select Person_ID from tblSuppClientDonator where Person_Name COLLATE \"und-x-icu\" ~* '^[a-b].*$' order by 1",
     "3"},
    {"select Person_ID from tblSuppClientDonator where Person_Name not like '[^a]%' order by 1",
     "select Person_ID from tblSuppClientDonator where Person_Name COLLATE \"und-x-icu\" !~* '^[^a].*$' order by 1",
     "3"},
    {"select Person_ID from tblSuppClientDonator where Person_Name like '%[%]%'",
     "select Person_ID from tblSuppClientDonator where Person_Name COLLATE \"und-x-icu\" ~* '^.*[%].*$'", "5"},
    {"select Person_ID from tblSuppClientDonator where Person_Name like '%!%%' escape '!'",
     "select Person_ID from tblSuppClientDonator where Person_Name COLLATE \"und-x-icu\" ILIKE '%!%%' escape '!'",
     "5"},
    {"select count(*) from tblSuppClientDonator where Person_Name like 'a\\%'",
     "select count(*) from tblSuppClientDonator where Person_Name COLLATE \"und-x-icu\" ILIKE 'a\\%' ESCAPE ''", "0"},
    {"select count(*) from RptDailyJournal where AccCode like '1301%'",
     "select count(*) from RptDailyJournal where CAST(AccCode AS TEXT) COLLATE \"und-x-icu\" ILIKE '1301%'", "2"},
    // Money: differences of sums are exact, with no rounding wrapper.
    {"select Head from tblLines group by Head having sum(Debit) - sum(Credit) = 0.2",
     "select Head from tblLines group by Head having sum(Debit) - sum(Credit) = 0.2", "1"},
    {"select count(*) from tblLines where Debit + 0.2 = 0.3", "select count(*) from tblLines where Debit + 0.2 = 0.3",
     "1"},
    // Division of whole numbers is whole, towards zero.
    {"select 7 / 2, -7 / 2, convert(int, '12') + convert(int, 2.7)",
     "select 7 / 2, -7 / 2, tsql_int('12') + tsql_int(2.7)", "3|-3|14"},
    // top, [names], prefixes.
    {"select top 2 Dep_ID from tblDepartment order by Dep_ID desc",
     "select Dep_ID from tblDepartment order by Dep_ID desc LIMIT 2", "6;5"},
    {"select [Dep_ID] from [dbo].[tblDepartment] where [Dep_Type]=2 order by [DEP_ID]",
     "select \"dep_id\" from \"tbldepartment\" where \"dep_type\"=2 order by \"dep_id\"", "2;5"},
    {"select count(*) from Dresmil_zembrol2010.dbo.tblDepartment", "select count(*) from tblDepartment", "5"},
    // Dates: styles, ranges for year and month, conversions, getdate().
    {"select convert(varchar, Trans_Date, 111), convert(varchar, Trans_Date, 103), convert(varchar(8), Trans_Date, 112) "
     "from tblTransHeaders where Trans_Head_ID=2",
     "select tsql_varchar(30, Trans_Date, 111), tsql_varchar(30, Trans_Date, 103), tsql_varchar(8, Trans_Date, 112) "
     "from tblTransHeaders where Trans_Head_ID=2",
     "2009/03/01|01/03/2009|20090301"},
    {"select Trans_Head_ID from tblTransHeaders where year(trans_date)=2009 and month(trans_date)=3 order by 1",
     "select Trans_Head_ID from tblTransHeaders where (trans_date >= '2009-03-01' AND trans_date < '2009-04-01') "
     "order by 1",
     "1;2"},
    {"select Trans_Head_ID from tblTransHeaders where convert(varchar,Trans_Date,111) = '2010/09/30'",
     "select Trans_Head_ID from tblTransHeaders where (Trans_Date >= '2010-09-30' AND Trans_Date < '2010-10-01')", "4"},
    {"select Trans_Head_ID from tblTransHeaders where convert(varchar(10), [TRANS_DATE], 111) = '2009/05/17'",
     "select Trans_Head_ID from tblTransHeaders where (\"trans_date\" >= '2009-05-17' AND \"trans_date\" < '2009-05-18')",
     "3"},
    {"select day(Trans_Date), month(Trans_Date), year(Trans_Date) from tblTransHeaders where Trans_Head_ID=3",
     "select tsql_day(Trans_Date), tsql_month(Trans_Date), tsql_year(Trans_Date) from tblTransHeaders where "
     "Trans_Head_ID=3",
     "17|5|2009"},
    {"select Trans_Head_ID from tblTransHeaders where Trans_Date between convert(datetime,'1/1/2009') "
     "AND convert(datetime,'17/05/2009', 103) order by 1",
     "select Trans_Head_ID from tblTransHeaders where Trans_Date between tsql_datetime('1/1/2009') "
     "AND tsql_datetime('17/05/2009', 103) order by 1",
     "1;2;3"},
    {"select Trans_Head_ID from tblTransHeaders where Trans_Date < '2009/03/02' order by 1",
     "select Trans_Head_ID from tblTransHeaders where Trans_Date < tsql_datetime('2009/03/02') order by 1", "1;2"},
    {"select count(*) from tblTransHeaders where Trans_Date < getdate()",
     "select count(*) from tblTransHeaders where Trans_Date < tsql_getdate()", "5"},
    {"select convert(datetime, '2009-03-01 00:00:00'), convert(datetime, '2009-03-01 10:30:00'), convert(int, ' -12 '), "
     "convert(bigint, '')",
     "select tsql_datetime('2009-03-01 00:00:00'), tsql_datetime('2009-03-01 10:30:00'), tsql_int(' -12 '), "
     "tsql_bigint('')",
     "2009-03-01|2009-03-01 10:30:00|-12|0"},
    {"select convert(datetime,'2/30/2010')", "select tsql_datetime('2/30/2010')",
     "ERROR: The conversion of a varchar data type to a datetime data type resulted in an out-of-range value."},
    // Conversions fail as SQL Server's do.
    {"select max(convert(int,Trans_Code)) from tblTransHeaders", "select max(tsql_int(Trans_Code)) from tblTransHeaders",
     "12"},
    {"select convert(int,'abc')", "select tsql_int('abc')",
     "ERROR: Conversion failed when converting the varchar value 'abc' to data type int."},
    {"select convert(money, '12.5'), convert(bit, 'true'), cast('7' as int)",
     "select tsql_numeric('12.5'), tsql_bit('true'), tsql_cast_int('7')", "12.5|1|7"},
    // CAST to a whole number reads as the embedded engine the statements are written for: a
    // text's leading number, 0 for a text that is no number (never a failure), a number cut,
    // a number too large held at the largest; a number kept as text orders as a number.
    {"select cast('12a' as integer), cast('abc' as int), cast(' -7 ' AS BIGINT), cast('' as int), cast(12.9 as int), "
     "cast(-2.5e0 as integer), cast(null as int), cast(Dep_Type as integer), cast('99999999999999999999' as bigint) "
     "from tblDepartment where Dep_ID = 3",
     "select tsql_cast_int('12a'), tsql_cast_int('abc'), tsql_cast_int(' -7 '), tsql_cast_int(''), tsql_cast_int(12.9), "
     "tsql_cast_int(-2.5e0), tsql_cast_int(null), tsql_cast_int(Dep_Type), tsql_cast_int('99999999999999999999') "
     "from tblDepartment where Dep_ID = 3",
     "12|0|-7|0|12|-2|NULL|1|9223372036854775807"},
    // The texts a number kept as text is found as: empty, letters before or after, a blank
    // first, a sign, a fraction, a number past 32 bits.
    {"select cast('' as int), cast('A12' as int), cast('12A' as int), cast(' 12' as integer), cast('-3' as int), "
     "cast('1.9' as int), cast('1099511627776' as bigint), cast('1099511627776' as int)",
     "select tsql_cast_int(''), tsql_cast_int('A12'), tsql_cast_int('12A'), tsql_cast_int(' 12'), tsql_cast_int('-3'), "
     "tsql_cast_int('1.9'), tsql_cast_int('1099511627776'), tsql_cast_int('1099511627776')",
     "0|0|12|12|-3|1|1099511627776|1099511627776"},
    {"select Person_ID, CAST(Person_Name AS INTEGER) from tblSuppClientDonator where Person_ID in (1, 5) order by 1",
     "select Person_ID, tsql_cast_int(Person_Name) from tblSuppClientDonator where Person_ID in (1, 5) order by 1",
     "1|0;5|100"},
    {"select Trans_Code from tblTransHeaders where Trans_Type in (5, 14) order by CAST(trans_code AS INTEGER) desc",
     "select Trans_Code from tblTransHeaders where Trans_Type in (5, 14) order by tsql_cast_int(trans_code) desc",
     "12;10;9;5"},
    {"select cast(Dep_Code as money) + 0.25, cast(Dep_Name as nvarchar(4)), cast('1' as bit), cast(Dep_Type as tinyint), "
     "cast('3/1/2009 10:30' as datetime), cast(Dep_Name as nvarchar(max)) from tblDepartment where Dep_ID = 3",
     "select cast(Dep_Code as NUMERIC(19,4)) + 0.25, cast(Dep_Name as VARCHAR(4)), tsql_bit('1'), cast(Dep_Type as SMALLINT), "
     "tsql_datetime('3/1/2009 10:30'), cast(Dep_Name as TEXT) from tblDepartment where Dep_ID = 3",
     "12.25|Main|1|1|2009-03-01 10:30:00|Main Office"},
    {"select Trans_Head_ID from tblTransHeaders where Trans_Date >= cast('3/1/2009 10:30' as datetime) and "
     "Trans_Type = 5",
     "select Trans_Head_ID from tblTransHeaders where Trans_Date >= tsql_datetime('3/1/2009 10:30') and Trans_Type = 5",
     "2"},
    // isnull, + on text, the text functions.
    {"select isnull(IsSk,0) from tblTransHeaders where Trans_Head_ID=1",
     "select coalesce(IsSk,0) from tblTransHeaders where Trans_Head_ID=1", "0"},
    {"select Dep_Code + '-' + Dep_Name, '1' + 2 from tblDepartment where Dep_ID=3",
     "select Dep_Code || '-' || Dep_Name, '1' + 2 from tblDepartment where Dep_ID=3", "12-Main Office|3"},
    {"select len(Dep_Name + '  '), right(Dep_Code, 2), substring(Dep_Name, 1, 4), charindex('OFF', Dep_Name), "
     "replace(Dep_Code, '2', 'x'), ltrim('  a'), rtrim('b  ') + '|' from tblDepartment where Dep_ID = 3",
     "select tsql_len(Dep_Name || '  '), tsql_right(Dep_Code, 2), substr(Dep_Name, 1, 4), tsql_charindex('OFF', "
     "Dep_Name), tsql_replace(Dep_Code, '2', 'x'), ltrim('  a'), rtrim('b  ') || '|' from tblDepartment where Dep_ID = 3",
     "11|12|Main|6|1x|a|b|"},
    {"select left('ab', -1)", "select tsql_left('ab', -1)", "ERROR: Invalid length parameter passed to the left function."},
    {"select replace(Dep_Name, 'OFFICE', N'(\\1)') from tblDepartment where Dep_ID = 3",
     "select tsql_replace(Dep_Name, 'OFFICE', '(\\1)') from tblDepartment where Dep_ID = 3", "Main (\\1)"},
};

} // namespace postgres_cases
