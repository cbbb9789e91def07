#include "CustodyWindows.h"

#include "FrmPermisionSafeSpendDep.h"
#include "ModUserPermsion.h"

namespace fenvaro::custody {

void RegisterCustodyWindows() {
  core::RegisterWindow<FrmPermisionSafeSpendDep>(QStringLiteral("FrmPermisionSafeSpendDep"));
}

}  // namespace fenvaro::custody
