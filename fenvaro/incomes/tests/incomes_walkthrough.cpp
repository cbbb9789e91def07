// A session at the bank income screen as a new user has it, under a real display: a voucher
// of two lines of different kinds and currencies entered, saved, and browsed back to.
// Screenshots of each step are written to the folder given as the first argument; messages
// are answered as a user would and printed.
#include <QDate>
#include <cstdio>

#include "BankWindows.h"
#include "FrmBankIncome.h"
#include "IncomeWindows.h"
#include "MasterDataWindows.h"
#include "ModUserPermsion.h"
#include "Walkthrough.h"
#include "forms/Keyboard.h"

using namespace fenvaro;
using namespace fenvaro::walkthrough;

int main(int argc, char** argv) {
  forms::Application app(argc, argv);
  Start(argc, argv);
  masterdata::RegisterMasterDataWindows();
  banks::RegisterBankWindows();
  incomes::RegisterIncomeWindows();

  forms::TestAnswerer answer;
  core::mdiMain* mdi = Login(answer, QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("admin"));
  if (!mdi) return 1;

  auto* f = Open<incomes::FrmBankIncome>(*mdi, "mnuBankDon");
  if (!f) return 1;
  PrintMessages(answer);
  Shot(QStringLiteral("1-bank-income-opened"));

  // The voucher: typed codes choose the bank and the branch, the account from its list.
  Type(f->TxtCode, QStringLiteral("2"));
  Type(f->txtBankCode, QStringLiteral("130101"));
  Type(f->txtBankBranchCode, QStringLiteral("13010101"));
  f->DCBankAccount.SetBoundText(QStringLiteral("1"));
  forms::keyboard::Type(f->txtNotes, QStringLiteral("حافظة يونيو"));
  // A donation in pounds and the returns of a deposit in dollars, each line added with "+".
  f->CmdAddBranch.Press();
  SetCell(f->FlexGrid, 1, "Income_Type", QStringLiteral("1"));
  SetCell(f->FlexGrid, 1, "DocCode", QStringLiteral("7051"));
  SetCell(f->FlexGrid, 1, "Value", QStringLiteral("2,500"));
  SetCell(f->FlexGrid, 1, "CurrencyType", QStringLiteral("1"));
  SetCell(f->FlexGrid, 1, "DonatorCode", QStringLiteral("1001"));
  f->FlexGrid.Select(1, f->FlexGrid.ColIndex(QStringLiteral("IncomeDate")));
  Settle();
  f->DTPickEarn.SetValue(QDate(2026, 6, 3));
  f->CmdAddBranch.Press();
  SetCell(f->FlexGrid, 2, "Income_Type", QStringLiteral("0"));
  SetCell(f->FlexGrid, 2, "DocCode", QStringLiteral("44"));
  SetCell(f->FlexGrid, 2, "Value", QStringLiteral("300"));
  SetCell(f->FlexGrid, 2, "CurrencyType", QStringLiteral("2"));
  SetCell(f->FlexGrid, 2, "DonatorCode", QStringLiteral("1002"));
  SetCell(f->FlexGrid, 2, "Notes", QStringLiteral("عائد وديعة"));
  f->FlexGrid.Select(2, f->FlexGrid.ColIndex(QStringLiteral("IncomeDate")));
  Settle();
  f->DTPickEarn.SetValue(QDate(2026, 6, 5));
  Shot(QStringLiteral("2-voucher-entered"));
  f->cmdSave.Press();
  PrintMessages(answer);
  Shot(QStringLiteral("3-voucher-saved"));

  // Browsing: the demo voucher first, then back to the new one.
  f->CmdFrist.Press();
  std::printf("first voucher %s with %d lines\n", qPrintable(f->TxtCode.Text()), f->FlexGrid.Rows() - 1);
  Shot(QStringLiteral("4-first-voucher"));
  f->CmdLast.Press();
  std::printf("last voucher %s with %d lines\n", qPrintable(f->TxtCode.Text()), f->FlexGrid.Rows() - 1);
  Shot(QStringLiteral("5-browsed-back"));
  f->cmdExit.Press();

  // The other income screens as they open, each fitting the screen.
  const std::pair<const char*, const char*> screens[] = {
      {"mnuMoneyGathering", "6-money-gathering"}, {"mnuOtherIncomings", "7-other-incomes"}, {"mnuMoneyLicense", "8-licences"}};
  for (const auto& [entry, shot] : screens) {
    mdi->Menu(QString::fromLatin1(entry))->Choose();
    Settle();
    PrintMessages(answer);
    Shot(QString::fromLatin1(shot));
    for (forms::Form* open : forms::Form::OpenForms())
      if (open != mdi) open->Unload();
    Settle();
  }
  core::ShowWindow(QStringLiteral("frmDeptIncome"));
  Settle();
  Shot(QStringLiteral("9-department-income"));
  core::CloseAllForms();
  return 0;
}
