/*
 * Binds two window classes to the name strings by which the screen dispatch finds them.
 */
#include "LedgerWindows.h"

#include "FrmDaily.h"
#include "ModUserPermsion.h"
#include "frmAccountsDir.h"

namespace fenvaro::ledger {

void RegisterLedgerWindows() {
  core::RegisterWindow<FrmDaily>(QStringLiteral("FrmDaily"));
  core::RegisterWindow<frmAccountsDir>(QStringLiteral("frmAccountsDir"));
}

}  // namespace fenvaro::ledger
