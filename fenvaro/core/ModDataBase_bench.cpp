// GetNewID on a table of 100,000 rows.

#include "BenchEngine.h"
#include "ModDataBase.h"

#include <ado/ado.h>

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace fenvaro::core;

namespace {

void GetNewID_100000(benchmark::State& state)
{
    QTemporaryDir dir;
    // The database is filled before the timed loop, so none of this set-up counts in the measured
    // time.
    Conn.Open(fenvaro::bench::EmptyDatabase(dir.filePath(QStringLiteral("bench.db"))));
    Conn.ExecuteScript(QStringLiteral("CREATE TABLE tblTransHeaders (Trans_Head_ID INTEGER PRIMARY KEY, Trans_Code NVARCHAR(20), Trans_Type INT);"));
    Conn.BeginTrans();
    Conn.ExecuteScript(QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100000) "
        "INSERT INTO tblTransHeaders SELECT i, CAST(i AS TEXT), i % 20 FROM n;"));
    Conn.CommitTrans();
    for (auto _ : state) {
        // Kind 13 holds 5,000 of the 100,000 rows, and its largest code is 99993, so each pass
        // should answer "99994". An empty answer is how GetNewID reports a query that failed,
        // which would make the timing meaningless.
        const QString id = GetNewID(QStringLiteral("tblTransHeaders"), QStringLiteral("Trans_Code"), QStringLiteral("Trans_Type=13"));
        if (id.isEmpty())
            state.SkipWithError("GetNewID failed");
        benchmark::DoNotOptimize(id);
    }
    Conn.Close();
}
BENCHMARK(GetNewID_100000)->Unit(benchmark::kMillisecond);

}  // namespace
