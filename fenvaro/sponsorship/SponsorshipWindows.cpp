/*
 * Enters the receipt screen, its search, its donor picker, its donor edit dialog and its print
 * form in the screen dispatch, each under a text equal to its class name. Callers that open a
 * window by name depend on these exact texts.
 */
#include "SponsorshipWindows.h"

#include "FrmKfalaHomeIncomSearch.h"
#include "ModUserPermsion.h"
#include "frmKfalaHomeIncome.h"
#include "frmKfalaHomeIncomeGetPersonID.h"
#include "frmKfalaHomeIncomePersonEdit.h"
#include "frmKfalaHomeIncomePrint.h"

namespace fenvaro::sponsorship {

void RegisterSponsorshipWindows() {
  core::RegisterWindow<frmKfalaHomeIncome>(QStringLiteral("frmKfalaHomeIncome"));
  core::RegisterWindow<FrmKfalaHomeIncomSearch>(QStringLiteral("FrmKfalaHomeIncomSearch"));
  core::RegisterWindow<frmKfalaHomeIncomeGetPersonID>(QStringLiteral("frmKfalaHomeIncomeGetPersonID"));
  core::RegisterWindow<frmKfalaHomeIncomePersonEdit>(QStringLiteral("frmKfalaHomeIncomePersonEdit"));
  core::RegisterWindow<frmKfalaHomeIncomePrint>(QStringLiteral("frmKfalaHomeIncomePrint"));
}

}  // namespace fenvaro::sponsorship
