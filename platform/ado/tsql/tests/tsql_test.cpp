// The statements the program sends, run through the rewriter against a small database:
// T-SQL in, rows out.

#include "postgres_cases.h"
#include "tsql.h"

#include <QCollator>
#include <QLocale>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <memory>
#include <string>

using namespace ado::tsql;

namespace {

// Expected values in the tests are counted from these rows, so adding or changing one can break
// cases far from it. Some rows are chosen for their edges: Dep_Code '007' and 'abc' for number
// comparison, the two trailing blanks of 'Main Office  ' for equality, issk holding null, 1 and 0,
// and two documents on 2009-03-01 of which one carries a time. Head 1 of tblLines gives 1000.10 -
// 999.90 and head 2 gives 0.1 + 0.2, sums that binary floating point does not hit exactly.
const char* kFixture = R"sql(
create table tblDepartment(Dep_ID integer primary key, Dep_Code text collate ARABIC_CI,
    Dep_Name text collate ARABIC_CI, Dep_Type integer);
insert into tblDepartment values
    (1, '780105', 'الإدارة العامة', 1), (2, '007', 'دار البنات', 2),
    (3, '12', 'Main Office  ', 1), (5, 'abc', 'دار الأيتام', 2), (6, '60', 'O''Brien', 1);

create table tblTransHeaders(Trans_Head_ID integer primary key, Trans_Code text collate ARABIC_CI,
    Trans_Type integer, Trans_Date text, Dep_ID integer, Dest_ID integer, issk integer);
insert into tblTransHeaders values
    (1, '5', 5, '2009-03-01', 1, 3, null),
    (2, '12', 5, '2009-03-01 10:30:00', 1, 3, 1),
    (3, '007', 7, '2009-05-17', 2, null, 0),
    (4, '9', 14, '2010-09-30 15:00:00', 1, null, 0),
    (5, '10', 14, '2010-10-01', 1, null, 0);

create table tblSuppClientDonator(Person_ID integer primary key, Person_Name text collate ARABIC_CI,
    DepID integer, IsDonator integer, KfalaValue real, isDeleted integer,
    Address text collate ARABIC_CI, Email text collate ARABIC_CI, comempname text collate ARABIC_CI,
    Phone text collate ARABIC_CI);
insert into tblSuppClientDonator values
    (1, 'أحمد علي', 5, 1, 100, null, 'Cairo', 'a@x', 'Comp A', '0100'),
    (2, 'محمد أحمد', 5, 1, 50, 1, null, null, 'Comp B', '0200'),
    (3, 'Ahmed Ali', 6, 0, 0, 0, 'Giza', 'b@x', null, '0300'),
    (4, 'Élise', 6, 1, 10, 0, null, null, null, null),
    (5, '100% sure', 6, 1, 10, 0, null, null, null, null);

create table tblPlaces(Place_ID integer primary key, Place_Name text collate ARABIC_CI,
    parentPlace_ID integer);
insert into tblPlaces values (1, 'القاهرة', null), (2, 'الجيزة', null), (3, 'المعادي', 1);

create table tblJunkBooksNo(rec_ID integer primary key, Book_NO text collate ARABIC_CI);
create table tblJunkUsersScreens(User_ID integer, ScreenID integer);
insert into tblJunkUsersScreens values (7, 3), (7, 4), (8, 1);

create table tblAccounts(Acc_ID integer primary key, Acc_Code text collate ARABIC_CI,
    Parent_ID text collate ARABIC_CI, Acc_Name text collate ARABIC_CI);
insert into tblAccounts values (1, '1202', '12', 'ودائع'), (2, '120201', '1202', 'وديعة 1'),
    (3, '120202', '1202', 'وديعة 2'), (4, '12', '1', 'البنوك');

create table RptDailyJournal(AccCode integer, Trans_Date text, DNValue real);
insert into RptDailyJournal values (130101, '2010-07-01', 10), (130105, '2010-07-02', 20),
    (1401, '2010-07-03', 30);

create table tblLines(ID integer primary key, Head integer, Debit real, Credit real, Rate real);
insert into tblLines values (1, 1, 1000.10, 0, 0.333333), (2, 1, 0, 999.90, 0.5), (3, 2, 0.1, 0, 1),
    (4, 2, 0.2, 0, 1);
)sql";

// Names are kept in lower case because the lookup lowers what it is asked for; an entry with a
// capital would never match. The lookup knows the column name alone, not its table, so a name
// shared by two tables has one answer for both.
const QSet<QString> kTextColumns = {
    "dep_code", "dep_name", "trans_code", "person_name", "address", "email", "comempname",
    "phone", "place_name", "book_no", "acc_code", "parent_id", "acc_name"};
// The fixture declares Trans_Date as text, so this set is what marks it as a date for the
// rewriter. Both tblTransHeaders and RptDailyJournal have a column of this name.
const QSet<QString> kDateColumns = {"trans_date"};

// Gives the rewriter the column knowledge it cannot read from the statement. A column in neither
// set, such as Dep_Type, answers false to both questions.
Schema fixtureSchema()
{
    Schema s;
    // Statements spell one column several ways (trans_code, Trans_Code), and lowering the name
    // gives them the same answer.
    s.isTextColumn = [](const QString& c) { return kTextColumns.contains(c.toLower()); };
    s.isDateColumn = [](const QString& c) { return kDateColumns.contains(c.toLower()); };
    return s;
}

// Owns one SQLite connection from construction to destruction. Pass it by reference: a copy would
// close the same handle a second time.
struct Db {
    sqlite3* db = nullptr;
    Db()
    {
        // A ":memory:" database is private to its connection, so what one Db changes is invisible
        // to the next.
        sqlite3_open(":memory:", &db);
        // Has to run before the fixture, whose tables name the collation ARABIC_CI: SQLite refuses
        // a column with a collation the connection does not know. The registration belongs to this
        // connection and must be repeated for a new one.
        registerFunctions(db);
        char* err = nullptr;
        // sqlite3_exec runs the whole script and stops at the first statement that fails.
        // ADD_FAILURE marks the test failed without leaving the constructor, and the message is
        // SQLite's own allocation, hence sqlite3_free.
        if (sqlite3_exec(db, kFixture, nullptr, nullptr, &err) != SQLITE_OK) {
            ADD_FAILURE() << "fixture: " << err;
            sqlite3_free(err);
        }
    }
    // sqlite3_close refuses a connection that still has unfinalized statements, so code that
    // prepares one on this handle must finalize it first.
    ~Db() { sqlite3_close(db); }

    // Rows as "a|b;c|d", NULL as "NULL"; a failure as "ERROR: <engine message>".
    std::string rows(const std::string& sql)
    {
        sqlite3_stmt* st = nullptr;
        // Compiles the first statement of the text and ignores what follows it. On failure st
        // stays null, so there is nothing to finalize on this path.
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK)
            return std::string("ERROR: ") + sqlite3_errmsg(db);
        std::string out;
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            if (!out.empty())
                out += ';';
            for (int c = 0; c < sqlite3_column_count(st); ++c) {
                if (c)
                    out += '|';
                // SQLite turns numbers into text here, which is why expected values are written as
                // text. The pointer is good only until the next step, so the bytes are copied at
                // once. It is null for SQL NULL but not for an empty string, which keeps the two
                // apart in the output.
                const auto* v = sqlite3_column_text(st, c);
                out += v ? reinterpret_cast<const char*>(v) : "NULL";
            }
        }
        // Errors raised while rows are computed, such as converting 'abc' to int, surface here and
        // not at prepare. The message replaces the rows gathered so far, so a failing case expects
        // the message alone.
        if (rc != SQLITE_DONE)
            out = std::string("ERROR: ") + sqlite3_errmsg(db);
        sqlite3_finalize(st);
        return out;
    }

    // Rewrites the statement with the fixture's schema, then executes the result. The prefix tells
    // who refused: "TRANSLATE ERROR: " is the rewriter, "ERROR: " is the engine. An exception of
    // another type is not caught and fails the test.
    std::string run(const char* tsql)
    {
        try {
            return rows(translate(QString::fromUtf8(tsql), fixtureSchema()).sql);
        } catch (const TranslateError& e) {
            return std::string("TRANSLATE ERROR: ") + e.what();
        }
    }
};

// One row of a test table. An update returns no rows of its own, so such a case gives `check`, and
// `expected` then describes what that query reads back.
struct Case {
    const char* tsql;
    const char* expected;     // rows of the statement, or of `check` when given
    const char* check = nullptr; // engine SQL read after the statement ran
};

// Runs each case on a new Db, so an update in one case cannot alter the rows another counts and
// the order of cases does not matter.
void runTable(const std::vector<Case>& cases)
{
    for (const Case& c : cases) {
        Db db;
        std::string got = db.run(c.tsql);
        // rfind with position 0 tests whether the result starts with "ERROR". An engine failure is
        // kept in `got`, so the report shows its message and not the rows of the check query. The
        // check goes straight to the engine without rewriting.
        if (c.check && got.rfind("ERROR", 0) != 0)
            got = db.rows(c.check);
        // The streamed text is built only when the comparison fails, so the second translation
        // costs nothing on success. It has its own try because the failing case may be one the
        // rewriter refuses, and the exception would otherwise hide the mismatch.
        EXPECT_EQ(got, c.expected) << "T-SQL: " << c.tsql << "\nengine: " << [&] {
            try {
                return translate(QString::fromUtf8(c.tsql), fixtureSchema()).sql;
            } catch (const std::exception& e) {
                return std::string(e.what());
            }
        }();
    }
}

} // namespace

// Arithmetic on amounts gives the amount it means, wherever the statement compares it.
TEST(TsqlTable, ArithmeticOnAmountsComparesExactly)
{
    // In doubles 1000.10 - 999.90 is slightly more than 0.2, so a plain comparison would return no
    // row for Head 1. The update case reads back through the engine alone, so the stored result of
    // 1000.10 - 999.8 must itself equal 0.3. Rate shows the opposite limit: 0.333333 * 3 is
    // 0.999999 and below 1, while rounding it to four decimals would give 1 and count 0.
    runTable({
        {"select Head from tblLines group by Head having sum(Debit) - sum(Credit) = 0.2", "1"},
        {"select Head from tblLines group by Head having sum(Debit)-sum(Credit)>=0.3 order by Head", "2"},
        {"select Head from tblLines group by Head having case when Head = 1 then sum(Debit) else 0 end - sum(Credit) = 0.2",
         "1"},
        {"select Head from tblLines group by Head having sum(Debit) - case Head when 1 then sum(Credit) end = 0.2", "1"},
        {"select count(*) from tblLines a, tblLines b where a.ID = 1 and b.ID = 2 and a.Debit - b.Credit = 0.2", "1"},
        {"select count(*) from tblLines where Debit + 0.2 = 0.3", "1"},
        {"select count(*) from tblLines where 0.3 = Debit + 0.2", "1"},
        {"select count(*) from (select Head, sum(Debit) - sum(Credit) as Diff from tblLines group by Head) x "
         "where Diff = 0.2", "1"},
        {"select count(*) from tblLines where -(Debit - 1000) * 10 = -1", "1"},
        {"update tblLines set Debit = Debit - 999.8 where ID = 1", "1", "select count(*) from tblLines where Debit = 0.3"},
        // Numbers that are no amounts keep every digit; signs, stars and concatenation are no arithmetic.
        {"select count(*) from tblLines where Rate * 3 < 1", "1"},
        {"select count(*) from tblLines where ID = -1 or ID in (-2, 3) or ID between -5 and 0", "1"},
        {"select count(*) from tblLines where ID * 2 = 4", "1"},
        {"select top 1 * from tblJunkUsersScreens order by User_ID", "7|3"},
        {"select Dep_Name + N'!' from tblDepartment where Dep_ID = 2", "دار البنات!"},
    });
}

// Covers the reading of tokens: doubled quotes, bracketed names, database and owner prefixes, and
// comments.
TEST(TsqlTable, LiteralsNamesAndPrefixes)
{
    // The prefixes vary in form: database.table, database.dbo.table, and Other..tblPlaces with the
    // owner left out; all reach the same table. The two injection-like texts expect 0 because they
    // are compared as names, quotes and semicolon included. In the comment case the newline ends
    // the "--" comment, so the filter still applies and 4 of 5 departments remain; were the rest
    // swallowed, the count would be 5.
    runTable({
        {"select Dep_ID from tblDepartment where Dep_Name = N'O''Brien'", "6"},
        {"select Dep_ID from tblDepartment where Dep_Name=N'دار البنات'", "2"},
        {"select [Dep_ID] from [tblDepartment] where [Dep_Type]=2 order by [Dep_ID]", "2;5"},
        {"select Place_ID,Place_Name from Dresmil_zembrol2010.tblPlaces where parentPlace_ID Is null "
         "order by Place_ID",
         "1|القاهرة;2|الجيزة"},
        {"select count(*) from Dresmil_dbzembrol2010.dbo.tblPlaces", "3"},
        {"select dbo.tblPlaces.Place_ID from dbo.tblPlaces where dbo.tblPlaces.Place_ID=3", "3"},
        {"select count(*) from Other..tblPlaces where not(Place_ID = 1)", "2"},
        // Typed text stays inside its literal, whatever it holds.
        {"select count(*) from tblSuppClientDonator where Person_Name like N'%x'' or ''1''=''1%'", "0"},
        {"select count(*) from tblSuppClientDonator where Person_Name = N'a; drop table tblPlaces --'",
         "0"},
        {"select count(*) from tblDepartment -- a comment\n where /* and another */ Dep_ID != 1", "4"},
    });
}

// SQLite has no TOP and takes LIMIT after ORDER BY, so the count has to move from the head of its
// select to the end of that same select.
TEST(TsqlTable, TopBecomesLimit)
{
    // "top(1)*" and "top(1)comempname" have no blank after the parenthesis, so the count must be
    // split from what follows. In the nested case the limit belongs inside the parentheses, ahead
    // of the outer "and Dep_Type=1". With no matching row the result is an empty string, not
    // "NULL".
    runTable({
        {"select top(1)* from tblJunkUsersScreens where User_ID=7", "7|3"},
        {"select top (1) * from tblJunkUsersScreens where User_ID=8", "8|1"},
        {"select top(1)comempname from dbo.tblSuppClientDonator where (Phone='0100' or phone='x') "
         "and DepID=5",
         "Comp A"},
        {"select top 2 Dep_ID from tblDepartment order by Dep_ID desc", "6;5"},
        {"select distinct top 1 Dep_Type from tblDepartment order by Dep_Type", "1"},
        {"select Dep_ID from tblDepartment where Dep_ID = (select top 1 Dep_ID from tblDepartment "
         "order by Dep_ID desc) and Dep_Type=1",
         "6"},
        {"select top(1)* from tblJunkUsersScreens where User_ID=9", ""},
    });
}

// Conversion is checked when the statement runs, value by value, so the failures carry the
// engine's prefix. The unknown type foo is the exception: the rewriter refuses it before anything
// runs.
TEST(TsqlTable, ConvertToIntFailsOnTextThatIsNoNumber)
{
    // Text and numbers follow different rules: the text '12.5' is refused as an int, the number
    // 12.7 is cut to 12, and empty text gives 0. Cutting comes before the range check, so
    // 2147483647.9 fits an int and 2147483648.0 does not. max over Dep_Code fails because it
    // visits 'abc'. Filtered to Trans_Type 14 the codes are '9' and '10' and the answer is 10,
    // where a text maximum would be '9'.
    runTable({
        {"select convert(int,'abc')",
         "ERROR: Conversion failed when converting the varchar value 'abc' to data type int."},
        {"select max(convert(int,Dep_Code) ) from tblDepartment",
         "ERROR: Conversion failed when converting the varchar value 'abc' to data type int."},
        {"select convert(int, '12.5')",
         "ERROR: Conversion failed when converting the varchar value '12.5' to data type int."},
        {"select convert(int,'99999999999')",
         "ERROR: The conversion of the varchar value '99999999999' overflowed an int column."},
        {"select max(convert(int,Book_NO) ) from tblJunkBooksNo", "NULL"},
        {"select convert(int, 2147483647.9), convert(bigint, -9.2e18)", "2147483647|-9200000000000000000"},
        {"select convert(bigint, 9.3e18)",
         "ERROR: Arithmetic overflow error converting expression to data type bigint."},
        {"select convert(int, 2147483648.0)",
         "ERROR: Arithmetic overflow error converting expression to data type int."},
        {"select max(convert(int,Trans_Code) ) from tblTransHeaders where Trans_Type=14", "10"},
        {"select convert(int, ' -42 '), convert(int, ''), convert(int, 12.7), convert(int, null)",
         "-42|0|12|NULL"},
        {"select Trans_Head_ID from tblTransHeaders where convert(int,trans_code) >=9 order by "
         "convert(int,trans_code)",
         "4;5;2"},
        {"select count(*) from tblTransHeaders where Trans_Type >= CONVERT(int,'7')", "3"},
        {"select AccCode from RptDailyJournal where convert(varchar,AccCode) = '1401'", "1401"},
        {"select convert(money, '12.5'), convert(decimal(18,2), 3), convert(bit, 'true')", "12.5|3|1"},
        {"select convert(float, 'x')", "ERROR: Error converting data type varchar to numeric."},
        {"select convert(foo, 1)", "TRANSLATE ERROR: Type foo is not a defined system type."},
    });
}

// The type of the other operand decides: a text column against a bare number compares as numbers,
// against a quoted literal as text. So '007' equals 7 but not '7'.
TEST(TsqlTable, TextColumnAgainstNumberComparesAsNumbers)
{
    // Unlike convert, a comparison does not fail on 'abc'; the row drops out of the test and of
    // its negation, as NULL would. Dep_Code = 0 therefore finds nothing, between 1 and 100 finds
    // '007', '12' and '60', and not between finds only '780105'. In the same way not in (7,12)
    // returns departments 1 and 6, without 5. left(AccCode,4) yields text and still matches the
    // number 1301 for accounts 130101 and 130105.
    runTable({
        {"select Dep_ID from tblDepartment where Dep_Code=7", "2"},
        {"select Dep_ID from tblDepartment where Dep_Code=780105", "1"},
        {"select count(*) from tblDepartment where Dep_Code=0", "0"},
        {"select Dep_ID from tblDepartment where 12 = Dep_Code", "3"},
        // Text comparison would put '10' before '9'.
        {"select Trans_Head_ID from tblTransHeaders where trans_code >=9 and Trans_Type=14 "
         "order by Trans_Head_ID",
         "4;5"},
        {"select Trans_Head_ID from tblTransHeaders where Trans_Code=12 And NOT (Trans_Head_ID=0) "
         "AND Trans_Type=5",
         "2"},
        {"select count(*) from tblDepartment where Dep_Code between 1 and 100", "3"},
        {"select Dep_ID from tblDepartment where Dep_Code not between 1 and 100", "1"},
        {"select Dep_ID from tblDepartment where Dep_Code in (7, 12) order by 1", "2;3"},
        {"select Dep_ID from tblDepartment where Dep_Code not in (7,12) order by 1", "1;6"},
        {"select Trans_Head_ID from tblTransHeaders where month(Trans_Date) in ('5', '9') order by 1",
         "3;4"},
        // Text compared with quoted text stays text.
        {"select Dep_ID from tblDepartment where Dep_Code='007'", "2"},
        {"select Dep_ID from tblDepartment where Dep_Code='7'", ""},
        {"select Trans_Head_ID from tblTransHeaders where Trans_Code in('5','12') order by 1", "1;2"},
        // A number column compared with a quoted number.
        {"select Dep_ID from tblDepartment where Dep_Type='2' order by Dep_ID", "2;5"},
        {"select count(*) from RptDailyJournal where left (AccCode,4) =1301", "2"},
        {"select max(Acc_Code) as  maxcode from tblAccounts GROUP BY Parent_ID HAVING Parent_ID ='1202'",
         "120202"},
    });
}

// Dates are stored as text with dashes, with or without a time, while statements write them with
// slashes, unpadded or month first. Both sides need one form before they are compared: as plain
// text '-' sorts before '/', and '2010-09-30 15:00:00' would fall below '2010/09/30'.
TEST(TsqlTable, DateFunctionsAndDateTexts)
{
    // Style 111 drops the time, so the document of 2010-09-30 15:00 passes a range ending that
    // day, while the same range over datetime values ends at midnight and misses it. Style 103 is
    // day first: 25/03/2010 is the 25th of March. Numbers count days from 1900-01-01, so 40267.5
    // is noon on 2010-04-01. One overflowing column, year(1e300), fails the whole row even though
    // the other two are valid.
    runTable({
        {"select Trans_Head_ID from tblTransHeaders where month(trans_date)='5'", "3"},
        {"select Trans_Head_ID from tblTransHeaders where Month(trans_date)=5", "3"},
        {"select count(Trans_Head_ID) from tblTransHeaders where trans_Type=5 and year(trans_date)=2009 "
         "and dep_id=1",
         "2"},
        {"select count(*) from tblTransHeaders where YEAR(trans_date)='2009'", "3"},
        {"select day(Trans_Date), month(Trans_Date), year(Trans_Date) from tblTransHeaders where "
         "Trans_Head_ID=3",
         "17|5|2009"},
        {"select Trans_Head_ID from tblTransHeaders where convert(varchar,Trans_Date,111) = '2009/03/01' "
         "order by 1",
         "1;2"},
        {"select Trans_Head_ID from tblTransHeaders where convert(varchar,Trans_Date,111) >='2010/09/30' "
         "and convert(varchar,Trans_Date,111) <='2010/09/30'",
         "4"},
        {"select convert(varchar(7), Trans_Date, 111), convert(varchar, Trans_Date, 103) from "
         "tblTransHeaders where Trans_Head_ID=3",
         "2009/05|17/05/2009"},
        {"select Trans_Head_ID from tblTransHeaders where Trans_Date between convert(datetime,'1/1/2009') "
         "AND convert(datetime,'12/31/2009') order by 1",
         "1;2;3"},
        // A date without a time is midnight: the day's later documents are after it.
        {"select Trans_Head_ID from tblTransHeaders where Trans_Date >= CONVERT(DATETIME,'2010-09-01') "
         "AND  Trans_Date <= CONVERT(DATETIME,'2010-09-30')",
         ""},
        {"select Trans_Head_ID from tblTransHeaders where convert(datetime,trans_Date) >='2010/09/30' "
         "order by 1",
         "4;5"},
        {"select Trans_Head_ID from tblTransHeaders where Trans_Date < '2009/03/02' order by 1", "1;2"},
        {"select Trans_Head_ID from tblTransHeaders where Trans_Date between '2009/3/1' and '5/17/2009' "
         "order by 1",
         "1;2;3"},
        {"select convert(datetime,'2/30/2010')",
         "ERROR: The conversion of a varchar data type to a datetime data type resulted in an "
         "out-of-range value."},
        {"select convert(datetime,'yesterday')",
         "ERROR: Conversion failed when converting date and/or time from character string."},
        {"select convert(datetime, '25/03/2010', 103), convert(datetime, '20100325 14:05')",
         "2010-03-25|2010-03-25 14:05:00"},
        {"select convert(datetime, 0), convert(datetime, 40267.5), year(1e300)",
         "ERROR: Arithmetic overflow error converting expression to data type datetime."},
        {"select convert(datetime, 0), convert(datetime, 40267.5)", "1900-01-01|2010-04-01 12:00:00"},
    });
}

// The plus sign is the hard part: depending on its operands it means addition or concatenation,
// and the rewriter has to choose.
TEST(TsqlTable, TextFunctionsAndConcatenation)
{
    // '1' + 2 is 3 because one operand is a number, while Dep_Code + '-' + Dep_Name joins text and
    // keeps the trailing blanks of the name. Joining to NULL gives NULL, so person 2 still has no
    // Address after the update. len counts characters, not bytes, and ignores trailing blanks: 'ab
    // ' gives 2 and أحمد gives 4. A length beyond the text returns the whole text, 0 returns an
    // empty one, and a negative length is an error.
    runTable({
        {"select len('ab  '), len(N'أحمد'), len(null), len(12.5)", "2|4|NULL|4"},
        {"select left(N'أحمد علي', 4), right('abcdef', 2), right('ab', 5), left('ab', 0)", "أحمد|ef|ab|"},
        {"select left('ab', -1)", "ERROR: Invalid length parameter passed to the left function."},
        {"select Acc_Code from tblAccounts where len(Acc_Code)<=4 order by Acc_Code", "12;1202"},
        {"select isnull(issk,0) from tblTransHeaders where Trans_Head_ID=1", "0"},
        {"select count(*) from tblTransHeaders where left(Trans_Code,1)<>'1'", "3"},
        {"select Trans_Head_ID from tblTransHeaders where Trans_Code=N'12' and Trans_Head_ID<>4 and "
         "Dest_ID=3 and Trans_Code='12' and year(Trans_Date)=2009 and isnull(issk,0)=1",
         "2"},
        {"select count(*) from tblSuppClientDonator where isnull(kfalaValue,0)>0 and IsDonator = 1 "
         "and DepID=5",
         "2"},
        {"select count(*) from tblTransHeaders where isnull(issk,0)=0", "4"},
        {"update tblSuppClientDonator set Address=Address +'#'+ N'Giza', Email=Email + 'y' "
         "Where Person_ID =1",
         "Cairo#Giza|a@xy", "select Address, Email from tblSuppClientDonator where Person_ID=1"},
        {"update tblSuppClientDonator set Address=Address +N'Giza' Where Person_ID =2", "NULL",
         "select Address from tblSuppClientDonator where Person_ID=2"},
        {"select 1 + 2, '1' + 2, 'a' + 'b', Dep_Code + '-' + Dep_Name from tblDepartment where Dep_ID=3",
         "3|3|ab|12-Main Office  "},
    });
}

// A number ends where a keyword starts, even with no blank between them. SQLite itself rejects
// "5and" as one bad token, so the rewriter has to part them.
TEST(TsqlTable, NumberRunIntoKeyword)
{
    // Persons 1 and 2 both match the name, the department and the amount; isDeleted = 1 removes
    // person 2. That result shows that the conditions after and before "5and" are still applied.
    runTable({
        {"Select Person_ID,Person_Name from tblSuppClientDonator where  KfalaValue >0 and IsDonator = 1 "
         "and isnull(isDeleted,0)=0 and DepID=5and Person_Name like N'%أحمد%'",
         "1|أحمد علي"},
        {"select Dep_Type, count(*) from tblDepartment where Dep_Type=2GROUP BY Dep_Type", "2|2"},
        {"select count(*) from tblDepartment where Dep_ID=1OR Dep_ID=2", "2"},
    });
}

// The stored name 'Main Office  ' ends in two blanks, so it has to equal a literal with none as
// well as one with three.
TEST(TsqlTable, EqualityIgnoresCaseAndTrailingBlanks)
{
    // 'main offic' finds nothing: blanks at the end are forgiven, a missing letter is not. The
    // last case shows that a list in "in" follows the same rule as "=".
    runTable({
        {"select Dep_ID from tblDepartment where Dep_Name = 'main office'", "3"},
        {"select Dep_ID from tblDepartment where Dep_Name = N'MAIN OFFICE   '", "3"},
        {"select Dep_ID from tblDepartment where Dep_Name = 'main offic'", ""},
        {"select Person_ID from tblSuppClientDonator where Person_Name = N'أحمد علي  '", "1"},
        {"select count(*) from tblDepartment where Dep_Name in ('MAIN OFFICE', 'o''brien')", "2"},
    });
}

// SQLite's built-in LIKE folds case for ASCII letters alone and knows no [ ] sets, so 'élise'
// against 'Élise' and the set patterns need more than passing the operator through.
TEST(TsqlTable, LikeIgnoresCaseAndKeepsWildcards)
{
    // In '%[%]%' the bracketed percent is a literal, and '%!%%' escape '!' says the same in
    // another way; both find '100% sure'. The set [a-b] ignores case too, so it matches the A of
    // 'Ahmed Ali'. The stored trailing blanks do not stop 'main office' from matching, but text
    // after the blanks in a pattern does. A null pattern matches no row.
    runTable({
        {"select Person_ID from tblSuppClientDonator where Person_Name like 'ahmed%'", "3"},
        {"select Person_ID from tblSuppClientDonator where Person_Name like N'%أحمد%' order by 1", "1;2"},
        {"select Person_ID from tblSuppClientDonator where Person_Name like N'أحمد%'", "1"},
        {"select Person_ID from tblSuppClientDonator where Person_Name like 'élise'", "4"},
        {"select Person_ID from tblSuppClientDonator where Person_Name like 'A_med Al_'", "3"},
        {"select Person_ID from tblSuppClientDonator where Person_Name like '%[%]%'", "5"},
        {"select Person_ID from tblSuppClientDonator where Person_Name like '[a-b]%' order by 1", "3"},
        {"select Person_ID from tblSuppClientDonator where Person_Name like '%!%%' escape '!'", "5"},
        {"select Acc_Code from tblAccounts where Parent_ID like'12%' order by 1", "1202;120201;120202"},
        {"select count(*) from tblSuppClientDonator where Phone like null", "0"},
        {"select Dep_ID from tblDepartment where Dep_Name like 'main office'", "3"},
        {"select Dep_ID from tblDepartment where Dep_Name like 'main office   x'", ""},
    });
}

TEST(TsqlArabicOrder, SortsInAlphabetOrderNotCodePoints)
{
    Db db;
    // Setup goes through rows() and so reaches the engine unrewritten; these statements return no
    // rows, and the returned string is not looked at. The column carries the collation, so the
    // plain "order by n" below picks it up.
    db.rows("create table names(n text collate ARABIC_CI)");
    // Alef with hamza (U+0623) is before plain alef (U+0627) in code points, and teh marbuta
    // (U+0629) before teh (U+062A); the alphabet puts them with their letters.
    db.rows("insert into names values ('بسمة'), ('أحمد'), ('ياسر'), ('ابراهيم'), ('ثروت'), ('تامر')");
    // With hamza set aside, ابراهيم and أحمد both begin with alef, so the second letter decides,
    // and beh comes before hah. By code point the hamza form comes first and the pair is reversed.
    EXPECT_EQ(db.run("select n from names order by n"), "ابراهيم;أحمد;بسمة;تامر;ثروت;ياسر");
    // The engine's own order is the code-point order this replaces.
    EXPECT_EQ(db.rows("select n from names order by n collate binary"),
              "أحمد;ابراهيم;بسمة;تامر;ثروت;ياسر");
}

// Uses QCollator as the reference and compares it with what ARABIC_CI answers inside SQLite, over
// 3000 random ASCII pairs.
TEST(TsqlArabicOrder, AsciiShortcutAgreesWithTheCollator)
{
    Db db;
    // The reference must use the rules the collation is meant to follow, Arabic as in Egypt with
    // case ignored. A change of locale or case rule on one side alone would make this test fail.
    QCollator collator{QLocale(QLocale::Arabic, QLocale::Egypt)};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    QRandomGenerator generator(20100930); // a fixed seed: a failure repeats
    auto* rng = &generator;
    // ASCII only. Besides blanks, digits and punctuation it has letters from both ends of the
    // alphabet in both cases, and the neighbours of the letter ranges such as @, [, ` and {, where
    // folding by byte ranges easily slips.
    const QString alphabet = QStringLiteral(" !\"#%&'()*+,-./0123456789:;<=>?@AZaz[]^_`{|}~bBcCyY");
    sqlite3_stmt* st = nullptr;
    // COLLATE binds to ?2, and SQLite applies an explicit collation on either operand to the whole
    // comparison. Bound values have no collation of their own, so without it the comparison would
    // be bytewise. The statement is prepared once and reused for every pair.
    ASSERT_EQ(sqlite3_prepare_v2(db.db, "select ?1 = ?2 collate ARABIC_CI, ?1 < ?2 collate ARABIC_CI",
                                 -1, &st, nullptr),
              SQLITE_OK);
    // The upper limit of bounded is exclusive: a has 0 to 5 characters, and b gets 0 to 3 of its
    // own below.
    for (int i = 0; i < 3000; ++i) {
        QString a, b;
        for (int k = rng->bounded(0, 6); k > 0; --k)
            a += alphabet[rng->bounded(alphabet.size())];
        // b starts as a prefix of a, possibly empty or all of it, hence the + 1. Independent
        // strings would mostly differ at the first character and seldom test equality, prefixes or
        // trailing blanks.
        b = a.left(rng->bounded(a.size() + 1));
        for (int k = rng->bounded(0, 4); k > 0; --k)
            b += alphabet[rng->bounded(alphabet.size())];
        // Without the swap the string built from the other's prefix would always be the right
        // operand, and one direction of the comparison would go untested.
        if (rng->bounded(2))
            std::swap(a, b);
        const QByteArray ua = a.toUtf8(), ub = b.toUtf8();
        // SQLITE_TRANSIENT makes SQLite take its own copy of the bytes, so the binding does not
        // depend on how long the QByteArray lives.
        sqlite3_bind_text(st, 1, ua.constData(), ua.size(), SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 2, ub.constData(), ub.size(), SQLITE_TRANSIENT);
        ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
        QString ta = a, tb = b;
        // The collation ignores trailing blanks and the collator does not promise to, so they are
        // cut from the reference's copies: "ab" and "ab  " have to count as equal.
        while (ta.endsWith(u' '))
            ta.chop(1);
        while (tb.endsWith(u' '))
            tb.chop(1);
        const int expected = collator.compare(ta, tb);
        // Column 0 answers equality and column 1 less-than. A greater left side shows as 0 in
        // both, so the two checks together cover the three outcomes.
        EXPECT_EQ(sqlite3_column_int(st, 0), expected == 0 ? 1 : 0) << "'" << ua.constData() << "' '"
                                                                     << ub.constData() << "'";
        EXPECT_EQ(sqlite3_column_int(st, 1), expected < 0 ? 1 : 0) << "'" << ua.constData() << "' '"
                                                                    << ub.constData() << "'";
        // Stopping at the row leaves the statement active, and SQLite refuses new bindings until
        // it is reset.
        sqlite3_reset(st);
    }
    // Must happen before db goes out of scope, since its destructor cannot close a connection with
    // a live statement.
    sqlite3_finalize(st);
}

TEST(TsqlGetDate, AnswersTheLocalTimeInTheStoredForm)
{
    Db db;
    const QString now = QString::fromStdString(db.run("select getdate()"));
    // The time part is optional because a stored value at midnight is written as the date alone,
    // as convert(datetime, 0) gives 1900-01-01.
    EXPECT_TRUE(QRegularExpression("^\\d{4}-\\d{2}-\\d{2}( \\d{2}:\\d{2}:\\d{2})?$").match(now).hasMatch())
        << now.toStdString();
    EXPECT_EQ(db.run("select year(getdate()) = year(CURRENT_TIMESTAMP)"), "1");
    // The latest document is dated 2010-10-01, so all five lie before the current time. This also
    // shows that the returned form can be compared with stored dates.
    EXPECT_EQ(db.run("select count(*) from tblTransHeaders where Trans_Date < getdate()"), "5");
}

// An exec statement is not turned into SQL for the engine; it comes back as a procedure name and
// typed arguments.
TEST(TsqlExec, ReadsProcedureAndArguments)
{
    struct ExecCase {
        const char* tsql;
        const char* procedure;
        std::vector<std::pair<ExecArg::Type, const char*>> args;
    };
    using T = ExecArg::Type;
    // The name is expected without brackets, owner or database. Text arguments arrive without
    // quotes and with doubled quotes made single, a minus sign stays with its number, NULL has its
    // own type and empty text, and a bare word counts as text. No arguments and a closing
    // semicolon are both accepted.
    const std::vector<ExecCase> cases = {
        {"exec AddPermision 7", "AddPermision", {{T::Number, "7"}}},
        {" exec [updateTicketsNew] 12,N'أحمد O''Neil','0100','Cairo'",
         "updateTicketsNew",
         {{T::Number, "12"}, {T::Text, "أحمد O'Neil"}, {T::Text, "0100"}, {T::Text, "Cairo"}}},
        {"exec ColectBalanceReviewData '2010-07-01','2010-08-01','2010-09-30'",
         "ColectBalanceReviewData",
         {{T::Text, "2010-07-01"}, {T::Text, "2010-08-01"}, {T::Text, "2010-09-30"}}},
        {"EXECUTE dbo.Proc1 -5, NULL, word, 2.5;", "Proc1",
         {{T::Number, "-5"}, {T::Null, ""}, {T::Text, "word"}, {T::Number, "2.5"}}},
        {"exec Dresmil_zembrol2010.dbo.NoArgs", "NoArgs", {}},
    };
    for (const ExecCase& c : cases) {
        const Statement s = translate(QString::fromUtf8(c.tsql));
        EXPECT_EQ(s.kind, Statement::Kind::Exec) << c.tsql;
        EXPECT_EQ(s.procedure, QString::fromUtf8(c.procedure)) << c.tsql;
        // ASSERT and not EXPECT, because the loop below indexes s.args by the length of the
        // expected list and would run past a shorter one.
        ASSERT_EQ(s.args.size(), c.args.size()) << c.tsql;
        for (size_t i = 0; i < c.args.size(); ++i) {
            EXPECT_EQ(s.args[i].type, c.args[i].first) << c.tsql << " argument " << i;
            EXPECT_EQ(s.args[i].text, QString::fromUtf8(c.args[i].second)) << c.tsql << " argument " << i;
        }
    }
    // Arguments need a comma between them and a value after each comma; otherwise the statement is
    // refused and not read as a shorter call.
    EXPECT_THROW(translate("exec AddPermision 7 8"), TranslateError);
    EXPECT_THROW(translate("exec AddPermision 7,"), TranslateError);
    EXPECT_EQ(translate("select 1").kind, Statement::Kind::Sql);
}

TEST(TsqlErrors, UnreadableTextIsRefusedWithTheProviderText)
{
    // Written as try and catch because the wording matters here and EXPECT_THROW checks only the
    // type. The message quotes what was read after the opening quote, abc in this case.
    try {
        translate("select * from tblDepartment where Dep_Name = N'abc");
        FAIL() << "no error";
    } catch (const TranslateError& e) {
        EXPECT_STREQ(e.what(), "Unclosed quotation mark after the character string 'abc'.");
    }
    // For these two the refusal alone is checked: a bracket that never closes, and TOP with
    // percent, which is not to be taken for a plain row count of 10.
    EXPECT_THROW(translate("select * from [tblDepartment"), TranslateError);
    EXPECT_THROW(translate("select top 10 percent * from tblDepartment"), TranslateError);
}

TEST(TsqlRobustness, AnyTokenSoupIsTranslatedOrRefusedNeverMisread)
{
    // Fragments of the constructs the rewriter takes apart, in random order: it must answer
    // or refuse, never read past its tokens.
    const QStringList pieces = {
        "select", "top", "(", ")", "1", "*", "from", "dbo", ".", "..", "Dresmil_zembrol2010.", "[t]",
        "where", "Dep_Code", "=", "<>", "'5'", "N'x''y'", "5and", "convert", "int", "varchar",
        "(7)", ",", "111", "isnull", "year", "month", "left", "len", "+", "-", "in", "not",
        "between", "and", "set", "update", "exec", "[p]", ";", "getdate()", "Trans_Date", "'2010/01/01'",
        "like", "'%[a-c]%'", "'[^'", "escape", "'!'", "case", "when", "then", "end", "replace"};
    // The pieces are picked from this one sequence, so changing the list or adding a draw changes
    // every statement after it.
    QRandomGenerator generator(20100930); // a fixed seed: a failure repeats
    auto* rng = &generator;
    const Schema schema = fixtureSchema();
    for (int i = 0; i < 20000; ++i) {
        QString sql;
        // Joins 1 to 13 pieces. About one in three is followed by no blank, which makes tokens run
        // into each other in the manner of "5and".
        for (int k = rng->bounded(1, 14); k > 0; --k)
            sql += pieces[rng->bounded(pieces.size())] + (rng->bounded(3) ? " " : "");
        for (const Dialect dialect : {Dialect::Sqlite, Dialect::Postgres}) {
            try {
                // The result is dropped on purpose: returning and throwing TranslateError are both
                // accepted. A crash, a hang or another exception type is what this loop can
                // reveal.
                translate(sql, schema, dialect);
            } catch (const TranslateError&) {
            }
        }
    }
}

// Compares the produced text and not rows, so even a changed blank or letter case fails. No schema
// is given, so nothing is known about the columns.
TEST(TsqlPassThrough, UnknownConstructsReachTheEngineUnchanged)
{
    EXPECT_EQ(translate("select a from t where b is not null order by a").sql,
              "select a from t where b is not null order by a");
    EXPECT_EQ(translate("select distinct(Bank_Name) as BankName,Bank_ID from VWBankBranchDetails").sql,
              "select distinct(Bank_Name) as BankName,Bank_ID from VWBankBranchDetails");
}

// The scripts are written in one dialect and adapted for PostgreSQL as text, so the expected
// values pin spacing and line breaks too.
TEST(PostgresScript, MapsTheTypesKeysAndCollationsOfTheSharedScripts)
{
    struct ScriptCase {
        const char* script;
        const char* expected;
    };
    // Position decides what is a type: in "Money MONEY" the first word is a column and stays. The
    // conflict clause goes to the end of its own statement, before the semicolon, and the one
    // inside 'a;b' does not end it. COLLATE is dropped after a cast to INTEGER because PostgreSQL
    // allows no collation on numbers. Bracketed names become quoted and lower case, since
    // PostgreSQL folds unquoted names to lower case and a quoted capital would no longer match
    // them.
    const ScriptCase cases[] = {
        {"CREATE TABLE t (\n  ID INTEGER PRIMARY KEY AUTOINCREMENT CHECK (ID > 0),\n  Name NVARCHAR(50) COLLATE "
         "ARABIC_CI,\n  Notes NTEXT, Code NCHAR(4), Memo NVARCHAR(MAX), Amount MONEY, Rate REAL, Ratio FLOAT(24),\n"
         "  Done BIT, Kind TINYINT, Day DATETIME, Money MONEY, x DOUBLE PRECISION\n);",
         "CREATE TABLE t (\n  ID INTEGER GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY CHECK (ID > 0),\n  Name "
         "VARCHAR(50) COLLATE arabic_ci,\n  Notes TEXT, Code VARCHAR(4), Memo TEXT, Amount NUMERIC(19,4), Rate "
         "DOUBLE PRECISION, Ratio DOUBLE PRECISION,\n  Done flag, Kind SMALLINT, Day DATETIME, Money NUMERIC(19,4), "
         "x DOUBLE PRECISION\n);"},
        // A word that names a type elsewhere is left alone: a column, an alias, a table.
        {"SELECT r.Money, SUM(x) AS Money, CAST(a AS MONEY), CAST(b AS NVARCHAR(10)) FROM Bit b;",
         "SELECT r.Money, SUM(x) AS Money, CAST(a AS NUMERIC(19,4)), CAST(b AS VARCHAR(10)) FROM Bit b;"},
        {"ALTER TABLE t ADD COLUMN KfalaValue MONEY;", "ALTER TABLE t ADD COLUMN KfalaValue NUMERIC(19,4);"},
        {"CREATE TABLE k (A INTEGER NOT NULL REFERENCES t (ID), B INTEGER, PRIMARY KEY (A, B));",
         "CREATE TABLE k (A INTEGER NOT NULL REFERENCES t (ID), B INTEGER, PRIMARY KEY (A, B));"},
        {"INSERT OR IGNORE INTO t (ID, Name) VALUES (1, 'a;b');\nINSERT INTO t VALUES (2, 'c')",
         "INSERT INTO t (ID, Name) VALUES (1, 'a;b') ON CONFLICT DO NOTHING;\nINSERT INTO t VALUES (2, 'c')"},
        {"insert or ignore into t values (3, 'x')", "insert into t values (3, 'x') ON CONFLICT DO NOTHING"},
        {"CREATE INDEX i ON t (Name COLLATE BINARY, CAST(Code AS INTEGER) COLLATE ARABIC_CI, trim(Notes) COLLATE NOCASE);",
         "CREATE INDEX i ON t (Name COLLATE \"C\", CAST(Code AS INTEGER), trim(Notes) COLLATE arabic_ci);"},
        {"CREATE VIEW IF NOT EXISTS v AS SELECT [Name], [Order Total] FROM t WHERE Name LIKE 'a%' AND Code NOT LIKE '1%';",
         "CREATE OR REPLACE VIEW v AS SELECT \"name\", \"order total\" FROM t WHERE Name COLLATE \"und-x-icu\" ILIKE "
         "'a%' AND Code COLLATE \"und-x-icu\" NOT ILIKE '1%';"},
        // Quoted text, quoted names, comments and $$ bodies are never touched.
        {"-- MONEY BIT INSERT OR IGNORE\nSELECT 'MONEY LIKE', \"Bit\" /* NTEXT */;",
         "-- MONEY BIT INSERT OR IGNORE\nSELECT 'MONEY LIKE', \"Bit\" /* NTEXT */;"},
        {"CREATE FUNCTION f() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN IF NEW.a LIKE 'x' THEN "
         "RAISE EXCEPTION 'MONEY'; END IF; RETURN NEW; END $$;\nCREATE TABLE z (m MONEY);",
         "CREATE FUNCTION f() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN IF NEW.a LIKE 'x' THEN "
         "RAISE EXCEPTION 'MONEY'; END IF; RETURN NEW; END $$;\nCREATE TABLE z (m NUMERIC(19,4));"},
        {"CREATE FUNCTION g(a integer) RETURNS integer LANGUAGE sql AS $body$ SELECT $1 $body$;",
         "CREATE FUNCTION g(a integer) RETURNS integer LANGUAGE sql AS $body$ SELECT $1 $body$;"},
    };
    for (const ScriptCase& c : cases)
        EXPECT_EQ(scriptForPostgres(QString::fromUtf8(c.script)).toStdString(), c.expected) << c.script;
}

// Guards the link between the two halves: rewritten scripts use arabic_ci, datetime and flag,
// which the server knows only once the prelude has created them.
TEST(PostgresScript, PreludeIsVersionedAndNamesWhatTheStatementsCall)
{
    const QString prelude = postgresPrelude();
    EXPECT_GT(postgresPreludeVersion(), 0);
    // The version number has to appear inside the prelude's own text, so raising the number
    // without its showing there fails here.
    EXPECT_TRUE(prelude.contains(QStringLiteral("'SELECT %1'").arg(postgresPreludeVersion())));
    // A plain substring search. The opening parenthesis is part of the function names so that
    // "tsql_left(" cannot be satisfied by a longer name with the same start.
    for (const char* name : {"arabic_ci", "DOMAIN public.datetime", "DOMAIN public.flag", "tsql_int(", "tsql_datetime(",
                             "tsql_varchar(", "tsql_getdate(", "tsql_len(", "tsql_left(", "tsql_right(",
                             "tsql_charindex(", "ifnull(", "strftime(", "printf("})
        EXPECT_TRUE(prelude.contains(QLatin1StringView(name))) << name;
}

// Compares generated text with the expected PostgreSQL text and needs no server; it does not show
// that the statements run.
TEST(PostgresStatements, TheScreensStatementsAreWrittenForTheServer)
{
    const Schema schema = postgres_cases::schema();
    for (const postgres_cases::Case& c : postgres_cases::kCases) {
        std::string got;
        // A refusal is turned into text, so a case can expect one, and an unexpected refusal is
        // reported for its own statement while the loop goes on to the next.
        try {
            got = translate(QString::fromUtf8(c.tsql), schema, Dialect::Postgres).sql;
        } catch (const TranslateError& e) {
            got = std::string("TRANSLATE ERROR: ") + e.what();
        }
        EXPECT_EQ(got, c.postgres) << c.tsql;
    }
    // exec reads the same on both engines.
    const Statement s = translate("exec [dbo].[AddPermision] 7, N'x'", {}, Dialect::Postgres);
    EXPECT_EQ(s.kind, Statement::Kind::Exec);
    EXPECT_EQ(s.procedure, QStringLiteral("AddPermision"));
    // Stops here on a wrong count, because the next line reads the second argument by index.
    ASSERT_EQ(s.args.size(), 2u);
    EXPECT_EQ(s.args[1].text, QStringLiteral("x"));
}
