/*
 * Ties five window classes to the text names the dispatch finds them by. The compiler does not
 * compare a name with its class, so a renamed class must keep the text the menu asks for.
 */
#include "HomeCustodyWindows.h"

#include "FrmPermisionSafeSpendHome.h"
#include "FrmPermisionSafeSpendHomeSearch.h"
#include "ModUserPermsion.h"
#include "frmDarDebitSearch.h"
#include "frmDarDebits.h"
#include "frmMsrofatFollow.h"

namespace fenvaro::custody {

void RegisterHomeCustodyWindows() {
  core::RegisterWindow<FrmPermisionSafeSpendHome>(QStringLiteral("FrmPermisionSafeSpendHome"));
  core::RegisterWindow<FrmPermisionSafeSpendHomeSearch>(QStringLiteral("FrmPermisionSafeSpendHomeSearch"));
  core::RegisterWindow<frmDarDebits>(QStringLiteral("frmDarDebits"));
  core::RegisterWindow<frmDarDebitSearch>(QStringLiteral("frmDarDebitSearch"));
  core::RegisterWindow<frmMsrofatFollow>(QStringLiteral("frmMsrofatFollow"));
}

}  // namespace fenvaro::custody
