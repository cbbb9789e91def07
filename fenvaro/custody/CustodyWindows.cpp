/*
 * Binds each of the four custody windows to its text name, so that a window can be opened by name
 * once this function has run.
 */
#include "CustodyWindows.h"

#include "BalanceWindows.h"
#include "FrmMoneyTransfair.h"
#include "FrmPermisionSafeSpendDep.h"
#include "ModUserPermsion.h"

namespace fenvaro::custody {

void RegisterCustodyWindows() {
  core::RegisterWindow<FrmPermisionSafeSpendDep>(QStringLiteral("FrmPermisionSafeSpendDep"));
  core::RegisterWindow<FrmMoneyTransfair>(QStringLiteral("FrmMoneyTransfair"));
  core::RegisterWindow<FrmMoneySafe>(QStringLiteral("FrmMoneySafe"));
  core::RegisterWindow<FrmDonationMoneyDep>(QStringLiteral("FrmDonationMoneyDep"));
}

}  // namespace fenvaro::custody
