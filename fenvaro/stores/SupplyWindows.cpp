/*
 * Pairs one window class with a name equal to its own.
 */
#include "SupplyWindows.h"

#include "FrmTwreedOrder.h"
#include "ModUserPermsion.h"

namespace fenvaro::stores {

void RegisterSupplyWindows() { core::RegisterWindow<FrmTwreedOrder>(QStringLiteral("FrmTwreedOrder")); }

}  // namespace fenvaro::stores
