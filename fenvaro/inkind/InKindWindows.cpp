/*
 * Ties each in-kind form class to the text of its own class name in core's window registry; the
 * call has to come before any of these windows is asked for by name.
 */
#include "InKindWindows.h"

#include "ModUserPermsion.h"
#include "frmDonationItems.h"
#include "frmMainItems.h"
#include "frmStuffIncome.h"
#include "frmStuffIncomeSearch.h"
#include "frmcheckItems.h"

namespace fenvaro::inkind {

void RegisterInKindWindows() {
  core::RegisterWindow<frmMainItems>(QStringLiteral("frmMainItems"));
  core::RegisterWindow<frmDonationItems>(QStringLiteral("frmDonationItems"));
  core::RegisterWindow<frmStuffIncome>(QStringLiteral("frmStuffIncome"));
  core::RegisterWindow<frmStuffIncomeSearch>(QStringLiteral("frmStuffIncomeSearch"));
  core::RegisterWindow<frmcheckItems>(QStringLiteral("frmcheckItems"));
}

}  // namespace fenvaro::inkind
