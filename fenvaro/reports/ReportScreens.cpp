#include "ReportScreens.h"

#include "ModUserPermsion.h"
#include "frmRepDarIncome.h"
#include "frmTransCodeIN.h"

namespace fenvaro::reports {

void RegisterReportScreens() {
  core::RegisterWindow<frmRepDarIncome>(QStringLiteral("frmRepDarIncome"));
  core::RegisterWindow<frmTransCodeIN>(QStringLiteral("frmTransCodeIN"));
}

}  // namespace fenvaro::reports
