// Translation cost of typical statements, and a sort through the Arabic collation.

#include "tsql.h"

#include <QSet>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

using namespace ado::tsql;

namespace {

// Names the text columns alone, so comparing trans_code or dep_code with a literal takes the
// translator's text path. Names are matched in lower case, whatever the statement's spelling.
Schema schema()
{
    static const QSet<QString> text = {"trans_code", "person_name", "dep_code", "acc_code"};
    Schema s;
    s.isTextColumn = [](const QString& c) { return text.contains(c.toLower()); };
    return s;
}

void translateStatement(benchmark::State& state, const char* sql)
{
    // The text and the schema are built once, ahead of the loop, so the timing covers translate()
    // and not the UTF-8 decoding. DoNotOptimize keeps the unused result from being optimised away.
    const QString text = QString::fromUtf8(sql);
    const Schema sc = schema();
    for (auto _ : state)
        benchmark::DoNotOptimize(translate(text, sc));
}

BENCHMARK_CAPTURE(translateStatement, plain_select, "select * from tblDepartment where Dep_ID=5");
BENCHMARK_CAPTURE(translateStatement, duplicate_check,
                  "select * from tblTransHeaders where Trans_Code=N'12' and Trans_Head_ID<>4 and "
                  "Dest_ID=3 and Trans_Code='12' and year(Trans_Date)=2009 and isnull(issk,0)=0");
BENCHMARK_CAPTURE(translateStatement, sponsor_list,
                  "Select Person_ID,Person_Name from tblSuppClientDonator where  KfalaValue >0 and "
                  "IsDonator = 1 and isnull(isDeleted,0)=0 and DepID=5and Person_Name like N'%أحمد%'");
BENCHMARK_CAPTURE(translateStatement, report_filter,
                  "select * from RptCheqDetails where convert(int, Cheq_No) >= 10 and convert(int, "
                  "Cheq_No) <= 200 and convert(varchar,Trans_Date,111) >= '2010/03/01' and "
                  "Trans_Date <= CONVERT(DATETIME,'2010-09-30') and left (AccCode,4) =1301");
BENCHMARK_CAPTURE(translateStatement, top_one, "select top(1)* from tblTransHeaders where Trans_Type=11");

sqlite3* namesDatabase()
{
    sqlite3* db = nullptr;
    sqlite3_open(":memory:", &db);
    // Comes before the table is created, because the column names ARABIC_CI, a collation SQLite
    // does not have built in.
    registerFunctions(db);
    sqlite3_exec(db, "create table n(name text collate ARABIC_CI)", nullptr, nullptr, nullptr);
    // One transaction around the 10,000 inserts spares a commit for each row.
    sqlite3_exec(db, "begin", nullptr, nullptr, nullptr);
    const char* words[] = {"أحمد", "محمد", "ابراهيم", "سعيد", "Ahmed", "يوسف", "زينب", "12345"};
    sqlite3_stmt* ins = nullptr;
    sqlite3_prepare_v2(db, "insert into n values (?1)", -1, &ins, nullptr);
    for (int i = 0; i < 10000; ++i) {
        // The appended number keeps the names distinct: i = 4 gives "Ahmed Ahmed4" and i = 12
        // gives "Ahmed Ahmed12".
        const std::string v = std::string(words[i % 8]) + " " + words[(i * 7) % 8] + std::to_string(i);
        sqlite3_bind_text(ins, 1, v.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_step(ins);
        sqlite3_reset(ins);
    }
    sqlite3_finalize(ins);
    sqlite3_exec(db, "commit", nullptr, nullptr, nullptr);
    return db;
}

// Filling the table and preparing the statement stay outside the timed loop; an iteration steps
// through the whole result and resets the statement for the next. The statement is finalized
// first, since sqlite3_close refuses to close a database with one still open.
void scan(benchmark::State& state, const char* sql)
{
    sqlite3* db = namesDatabase();
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    for (auto _ : state) {
        while (sqlite3_step(st) == SQLITE_ROW) {
        }
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
}

// 10,000 names of Arabic and Latin words.
BENCHMARK_CAPTURE(scan, order_by_arabic_10k, "select name from n order by name")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(scan, like_contains_10k, "select name from n where name like '%أحمد%'")
    ->Unit(benchmark::kMillisecond);
// No stored name is equal, as each ends in its number, so this times the comparisons and not the
// returning of rows.
BENCHMARK_CAPTURE(scan, equal_ignoring_case_10k, "select name from n where name = 'ahmed yusuf'")
    ->Unit(benchmark::kMillisecond);

} // namespace
