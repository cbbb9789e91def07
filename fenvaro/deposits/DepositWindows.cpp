/*
 * Registers three window classes under fixed names; each string is the key its window is looked up
 * by, so it must stay as written.
 */
#include "DepositWindows.h"

#include "FrmCurrencyExchange.h"
#include "FrmMoneyExchange.h"
#include "ModUserPermsion.h"
#include "frmDeposits.h"

namespace fenvaro::deposits {

void RegisterDepositWindows() {
  core::RegisterWindow<frmDeposits>(QStringLiteral("frmDeposits"));
  core::RegisterWindow<FrmMoneyExchange>(QStringLiteral("FrmMoneyExchange"));
  core::RegisterWindow<FrmCurrencyExchange>(QStringLiteral("FrmCurrencyExchange"));
}

}  // namespace fenvaro::deposits
