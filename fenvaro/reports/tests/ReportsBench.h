// The report benchmarks' shared set-up (ReportBench.h) under the names the operations
// reports' benchmark uses.
#pragma once

#include "ReportBench.h"

namespace fenvaro::reports::bench {

using Database = fenvaro::bench::ReportDatabase;
using fenvaro::bench::CloseReports;
inline FrmShowReport* Shown() { return fenvaro::bench::ShownReport(); }

}  // namespace fenvaro::reports::bench
