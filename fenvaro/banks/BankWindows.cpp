#include "BankWindows.h"

#include "FrmBankMoneyRep.h"
#include "FrmBanks.h"
#include "FrmBanksAccountNo.h"
#include "ModUserPermsion.h"
#include "frmOutCheqBook.h"

namespace fenvaro::banks {

void RegisterBankWindows() {
  core::RegisterWindow<FrmBanks>(QStringLiteral("FrmBanks"));
  core::RegisterWindow<FrmBanksAccountNo>(QStringLiteral("FrmBanksAccountNo"));
  core::RegisterWindow<FrmBankMoneyRep>(QStringLiteral("FrmBankMoneyRep"));
  core::RegisterWindow<frmOutCheqBook>(QStringLiteral("frmOutCheqBook"));
}

}  // namespace fenvaro::banks
