#include "CustodyWindows.h"

#include "FrmMoneyTransfair.h"
#include "FrmPermisionSafeSpendDep.h"
#include "ModUserPermsion.h"

namespace fenvaro::custody {

void RegisterCustodyWindows() {
  core::RegisterWindow<FrmPermisionSafeSpendDep>(QStringLiteral("FrmPermisionSafeSpendDep"));
  core::RegisterWindow<FrmMoneyTransfair>(QStringLiteral("FrmMoneyTransfair"));
}

}  // namespace fenvaro::custody
