/*
 * Registers the bank windows' classes under their names as text, so that a window can be opened by
 * name without its header being included; this has to run before the first such opening, and a new
 * bank window needs its line here.
 */
#include "BankWindows.h"

#include "FrmBankMoneyRep.h"
#include "FrmBanks.h"
#include "FrmBanksAccountNo.h"
#include "ModUserPermsion.h"
#include "frmCheq.h"
#include "frmInCheqBook.h"
#include "frmInCheqBookSearch.h"
#include "frmOutCheqBook.h"

namespace fenvaro::banks {

void RegisterBankWindows() {
  core::RegisterWindow<FrmBanks>(QStringLiteral("FrmBanks"));
  core::RegisterWindow<FrmBanksAccountNo>(QStringLiteral("FrmBanksAccountNo"));
  core::RegisterWindow<FrmBankMoneyRep>(QStringLiteral("FrmBankMoneyRep"));
  core::RegisterWindow<frmOutCheqBook>(QStringLiteral("frmOutCheqBook"));
  core::RegisterWindow<frmInCheqBook>(QStringLiteral("frmInCheqBook"));
  core::RegisterWindow<frmInCheqBookSearch>(QStringLiteral("frmInCheqBookSearch"));
  core::RegisterWindow<frmCheq>(QStringLiteral("frmCheq"));
}

}  // namespace fenvaro::banks
