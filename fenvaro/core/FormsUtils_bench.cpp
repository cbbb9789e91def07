// KeyFilter runs on every key typed into a filtered box; the type-ahead scans a combo's
// rows on every accepted key. Both must keep up with typing on the largest lists.
#include <benchmark/benchmark.h>

#include <ado/ado.h>

#include <QTemporaryDir>

#include "AutoComplete.h"
#include "BenchEngine.h"
#include "LookupCombo.h"
#include "ModFormUtils.h"
#include "forms/Application.h"
#include "forms/DataCombo.h"
#include "forms/Form.h"
#include "forms/Keyboard.h"
#include "forms/TestAnswerer.h"

using namespace fenvaro::core;

static void BM_KeyFilter(benchmark::State& state) {
  int passed = 0;
  for (auto _ : state) {
    for (short kind = 1; kind <= 8; ++kind)
      for (int key = 32; key < 0x0700; ++key) passed += KeyFilter(kind, key) != 0;
    benchmark::DoNotOptimize(passed);
  }
  state.SetItemsProcessed(state.iterations() * 8 * (0x0700 - 32));
}
BENCHMARK(BM_KeyFilter);

namespace {
class frmBench : public forms::Form {
 public:
  frmBench() : Form("frmBench") { Arrange("DCName"); }
  forms::DataCombo DCName{*this, "DCName"};
};
}  // namespace

// One typed key on a combo of N names, the match near the end of the list.
static void BM_TypeAheadKey(benchmark::State& state) {
  forms::TestAnswerer answerer;
  QTemporaryDir dir;
  ado::Connection conn;
  conn.Open(fenvaro::bench::EmptyDatabase(dir.filePath("b.db")));
  // A script, so that the server gets the table in its own types.
  conn.ExecuteScript("create table tblNames (ID int, Name nvarchar(50));");
  conn.BeginTrans();
  for (int i = 0; i < state.range(0); ++i)
    conn.Execute(QStringLiteral("insert into tblNames values (%1, N'اسم %2')").arg(i).arg(i, 6, 10, QLatin1Char('0')));
  conn.Execute("insert into tblNames values (-1, N'ياسر')");
  conn.CommitTrans();
  frmBench f;
  FillDataCombo(f.DCName, "select ID,Name from tblNames", false, conn);
  AutoComplete ac;
  ac.SetClient(f.DCName);
  f.DCName.GotFocus();
  for (auto _ : state) {
    forms::keyboard::Type(f.DCName, QStringLiteral("ي"));
    state.PauseTiming();
    f.DCName.GotFocus();  // start afresh
    state.ResumeTiming();
  }
}
BENCHMARK(BM_TypeAheadKey)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
