/*
 * Registers the financial report screens, from the daily and account reports to banks, cheques,
 * deposits, the safe and the yearly comparison. It works as the operations registration does: a
 * class is paired with its own name as text, and nothing is opened here. Both functions must have
 * run before screens of both groups can be reached by name.
 */
#include "ReportFormsWindows.h"

#include "BankReportScreens.h"
#include "ChequeReportScreens.h"
#include "DepositReportScreens.h"
#include "ModUserPermsion.h"
#include "SafeReportScreens.h"
#include "YearReportScreens.h"
#include "frmRepAccountRased.h"
#include "frmRepBalanceReviewAccount.h"
#include "frmRepJournal.h"

namespace fenvaro::reportforms {

// Each name appears once and matches its class letter for letter, capitals included. A mistyped
// name still compiles, and the screen would then be registered under the wrong text.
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
  core::RegisterWindow<frmRepBankBalance>(QStringLiteral("frmRepBankBalance"));
  core::RegisterWindow<frmRepBankDeposits>(QStringLiteral("frmRepBankDeposits"));
  core::RegisterWindow<frmRepBankOutcome>(QStringLiteral("frmRepBankOutcome"));
  core::RegisterWindow<frmRepCheqDetails>(QStringLiteral("frmRepCheqDetails"));
  core::RegisterWindow<frmRepCheq>(QStringLiteral("frmRepCheq"));
  // This screen and the next are the two built in DepositReportScreens.cpp.
  core::RegisterWindow<frmRepDeposits>(QStringLiteral("frmRepDeposits"));
  core::RegisterWindow<frmRepCurrencyExchange>(QStringLiteral("frmRepCurrencyExchange"));
  core::RegisterWindow<frmRepMoneyGathering>(QStringLiteral("frmRepMoneyGathering"));
  core::RegisterWindow<frmRepSafe>(QStringLiteral("frmRepSafe"));
  core::RegisterWindow<frmRepYearlyComparison>(QStringLiteral("frmRepYearlyComparison"));
  // No menu entry opens these; they are reached by name.
  core::RegisterWindow<frmRepReviseBalance>(QStringLiteral("frmRepReviseBalance"));
  // Not called from a menu either, so a search of the menu entries does not show that it is
  // unused.
  core::RegisterWindow<frmRepBalance>(QStringLiteral("frmRepBalance"));
  core::RegisterWindow<frmRepIncomesOutcomes>(QStringLiteral("frmRepIncomesOutcomes"));
}

}  // namespace fenvaro::reportforms
