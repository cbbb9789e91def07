// Fenvaro: the splash, the connection, then the login and the main window.
#include "BankWindows.h"
#include "FrmSplach.h"
#include "IncomeWindows.h"
#include "LedgerWindows.h"
#include "MasterDataWindows.h"
#include "ClsReport.h"
#include "PersonsWindows.h"
#include "SponsorWindows.h"
#include "SponsorshipWindows.h"
#include "forms/Application.h"

int main(int argc, char** argv) {
  forms::Application app(argc, argv);
  fenvaro::core::RegisterCoreWindows();
  fenvaro::ledger::RegisterLedgerWindows();
  fenvaro::masterdata::RegisterMasterDataWindows();
  fenvaro::banks::RegisterBankWindows();
  fenvaro::reports::RegisterReports();
  fenvaro::persons::RegisterPersonsWindows();
  fenvaro::sponsorship::RegisterSponsorshipWindows();
  fenvaro::incomes::RegisterIncomeWindows();
  fenvaro::sponsorship::RegisterSponsorWindows();
  if (!fenvaro::core::Main()) return 0;
  return app.Exec();
}
