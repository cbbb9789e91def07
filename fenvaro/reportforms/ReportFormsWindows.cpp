#include "ReportFormsWindows.h"

#include "ModUserPermsion.h"
#include "frmRepAccountRased.h"
#include "frmRepBalanceReviewAccount.h"
#include "frmRepJournal.h"

namespace fenvaro::reportforms {

void RegisterReportFormsWindows() {
  core::RegisterWindow<frmRepDaily>(QStringLiteral("frmRepDaily"));
  core::RegisterWindow<frmRepDailyEradat>(QStringLiteral("frmRepDailyEradat"));
  core::RegisterWindow<frmRepDailyMsrofat>(QStringLiteral("frmRepDailyMsrofat"));
  core::RegisterWindow<frmRepDailyBank>(QStringLiteral("frmRepDailyBank"));
  core::RegisterWindow<frmRepUnBalance>(QStringLiteral("frmRepUnBalance"));
  core::RegisterWindow<frmRepAccountCenter>(QStringLiteral("frmRepAccountCenter"));
  core::RegisterWindow<frmRepErdatMsrofat>(QStringLiteral("frmRepErdatMsrofat"));
  core::RegisterWindow<frmRepOstazAccount>(QStringLiteral("frmRepOstazAccount"));
  core::RegisterWindow<frmRepBalanceReviewAccount>(QStringLiteral("frmRepBalanceReviewAccount"));
  core::RegisterWindow<frmRepAccountRased>(QStringLiteral("frmRepAccountRased"));
}

}  // namespace fenvaro::reportforms
