#include "InKindWindows.h"

#include "ModUserPermsion.h"
#include "frmDonationItems.h"
#include "frmMainItems.h"

namespace fenvaro::inkind {

void RegisterInKindWindows() {
  core::RegisterWindow<frmMainItems>(QStringLiteral("frmMainItems"));
  core::RegisterWindow<frmDonationItems>(QStringLiteral("frmDonationItems"));
}

}  // namespace fenvaro::inkind
