/*
 * Ties each income window class to a text name in the core registry, which has to be done before a
 * window is asked for by that name. The strings must match to the letter: frmDeptIncome opens its
 * search window and its print preview through them.
 */
#include "IncomeWindows.h"

#include "FrmBankIncome.h"
#include "FrmOtherIncome.h"
#include "ModUserPermsion.h"
#include "frmDeptIncome.h"
#include "frmDeptIncomeSearch.h"
#include "frmMoneyGathering.h"
#include "frmMoneyLicense.h"
#include "frmPrintDeptIncome.h"

namespace fenvaro::incomes {

void RegisterIncomeWindows() {
  core::RegisterWindow<frmMoneyLicense>(QStringLiteral("frmMoneyLicense"));
  core::RegisterWindow<frmMoneyGathering>(QStringLiteral("frmMoneyGathering"));
  core::RegisterWindow<FrmBankIncome>(QStringLiteral("FrmBankIncome"));
  core::RegisterWindow<FrmOtherIncome>(QStringLiteral("FrmOtherIncome"));
  core::RegisterWindow<frmDeptIncome>(QStringLiteral("frmDeptIncome"));
  core::RegisterWindow<frmDeptIncomeSearch>(QStringLiteral("frmDeptIncomeSearch"));
  core::RegisterWindow<frmPrintDeptIncome>(QStringLiteral("frmPrintDeptIncome"));
}

}  // namespace fenvaro::incomes
