/*
 * Ties four store window classes, two of them the permits and two the stock windows, to text names
 * equal to their class names.
 */
#include "StoresWindows.h"

#include "ModUserPermsion.h"
#include "StockWindows.h"
#include "frmAddToStore.h"
#include "frmSpendPermission.h"

namespace fenvaro::stores {

void RegisterStoresWindows() {
  core::RegisterWindow<frmAddToStore>(QStringLiteral("frmAddToStore"));
  core::RegisterWindow<frmSpendPermission>(QStringLiteral("frmSpendPermission"));
  core::RegisterWindow<FrmItemsNotAdded>(QStringLiteral("FrmItemsNotAdded"));
  core::RegisterWindow<FrmStoreItems>(QStringLiteral("FrmStoreItems"));
}

}  // namespace fenvaro::stores
