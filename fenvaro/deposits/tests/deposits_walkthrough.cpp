// A session at the time deposits and the conversion of bank balances as a new user has it,
// under a real display: a deposit typed with its first period and saved, then renewed;
// dollars paid into the second account and part of them converted into pounds; the bank
// balances looked at.
// The deposits and conversions reports over what was saved close the session.
// Screenshots of each step are written to the folder given as the first argument; messages
// are answered as a user would and printed.
#include <cstdio>

#include "BankWindows.h"
#include "ClsReport.h"
#include "FrmShowReport.h"
#include "DepositWindows.h"
#include "FrmBankMoneyRep.h"
#include "FrmMoneyExchange.h"
#include "frmInCheqBook.h"
#include "MasterDataWindows.h"
#include "Walkthrough.h"
#include "forms/MsgBox.h"
#include "frmDeposits.h"

using namespace fenvaro;
using namespace fenvaro::walkthrough;

int main(int argc, char** argv) {
  forms::Application app(argc, argv);
  Start(argc, argv);
  masterdata::RegisterMasterDataWindows();
  banks::RegisterBankWindows();
  deposits::RegisterDepositWindows();

  forms::TestAnswerer answer;
  core::mdiMain* mdi = Login(answer, QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("admin"));
  if (!mdi) return 1;

  // A deposit with its first period.
  auto* d = Open<deposits::frmDeposits>(*mdi, "mnuDepositsInfo");
  if (!d) return 1;
  PrintMessages(answer);
  Shot(QStringLiteral("1-deposits-opened"));
  Type(d->txtDepositsCode, QStringLiteral("3"));
  Type(d->txtDepositorCode, QStringLiteral("1"));
  Type(d->txtDepositValue, QStringLiteral("250,000"));
  Type(d->txtDepositPercentage, QStringLiteral("13.25"));
  Type(d->txtDepositReturn, QStringLiteral("16,562.50"));
  d->OptRuningAcc.SetValue(true);
  Type(d->txtBankCode, QStringLiteral("130101"));
  Type(d->txtBankBranchCode, QStringLiteral("13010101"));
  d->DCBankAccount.SetBoundText(QStringLiteral("1"));
  d->DTStart.SetValue(QDate::currentDate().addMonths(-6));
  d->DTEnd.SetValue(QDate::currentDate().addDays(-1));
  d->cmdApply.Press();
  Shot(QStringLiteral("2-deposit-typed"));
  d->cmdSave.Press();
  PrintMessages(answer);
  Shot(QStringLiteral("3-deposit-saved"));

  // Renewed for a year from today.
  d->FindRec(d->TxtID.Text().toLong());
  d->CmdEdit.Press();
  d->ChkDepositProperties.SetValue(1);
  answer.Answer(forms::vbYes);
  d->OptRenewDeposit.SetValue(true);
  d->DTStart.SetValue(QDate::currentDate());
  d->DTEnd.SetValue(QDate::currentDate().addYears(1));
  d->cmdApply.Press();
  Shot(QStringLiteral("4-deposit-renewed"));
  d->cmdSave.Press();
  PrintMessages(answer);
  d->FindRec(d->TxtID.Text().toLong());
  Shot(QStringLiteral("5-deposit-renewal-saved"));
  d->cmdExit.Press();

  // 3,000 dollars paid into the second account by a home.
  auto* in = Open<banks::frmInCheqBook>(*mdi, "mnuBankAdding");
  if (!in) return 1;
  in->DCombHome.SetBoundText(QStringLiteral("2"));
  in->DCombDepositor.SetBoundText(QStringLiteral("4"));
  in->DCBankName.SetBoundText(QStringLiteral("1"));
  in->DCombBankBranch.SetBoundText(QStringLiteral("1"));
  in->DCBankAccount.SetBoundText(QStringLiteral("2"));
  Type(in->txtTotal, QStringLiteral("3,000"));
  in->DCombCurrency.SetBoundText(QStringLiteral("2"));
  in->cmdSave.Press();
  PrintMessages(answer);
  in->cmdExit.Press();

  // 1,200 of those dollars into pounds.
  auto* c = Open<deposits::FrmMoneyExchange>(*mdi, "mnuMoneyExchange");
  if (!c) return 1;
  c->cmdNew.Press();
  Type(c->txtBankCode, QStringLiteral("130101"));
  Type(c->txtBankBranchCode, QStringLiteral("13010101"));
  c->DCBankAccount.SetBoundText(QStringLiteral("2"));
  c->DCombCurrency.SetBoundText(QStringLiteral("2"));
  std::printf("dollars at the account: %s\n", qPrintable(c->txtRasied.Text()));
  Type(c->TxtValue, QStringLiteral("1,200"));
  Type(c->TxtExchang, QStringLiteral("30.85"));
  std::printf("in pounds: %s, %s\n", qPrintable(c->TxtExchangeValue.Text()), qPrintable(c->TxtMoneyMean.Text()));
  Shot(QStringLiteral("6-conversion-typed"));
  c->cmdSave.Press();
  PrintMessages(answer);
  Shot(QStringLiteral("7-conversion-saved"));
  c->cmdExit.Press();

  // The bank balances.
  auto* b = Open<banks::FrmBankMoneyRep>(*mdi, "mnuBankBalance");
  if (!b) return 1;
  b->DCBankName.SetBoundText(QStringLiteral("1"));
  b->DCombBankBranch.SetBoundText(QStringLiteral("1"));
  b->CmdUpdate.Press();
  Shot(QStringLiteral("8-bank-balances"));
  b->CmdOk.Press();
  PrintMessages(answer);

  // The deposits, and the conversions of this year, as their reports print them.
  const struct {
    const char* shot;
    void (reports::ClsReport::*method)();
    const char* filter;
  } pages[] = {{"9-deposits-report", &reports::ClsReport::ShowDepositsInfo, " Deposit_ID > 0"},
               {"10-conversions-report", &reports::ClsReport::ShowExchangeMoneyInfo,
                " Trans_Date >= CONVERT(DATETIME,'2026-01-01')"}};
  for (const auto& page : pages) {
    reports::ClsReport r;
    r.SQLWhere = QString::fromLatin1(page.filter);
    (r.*page.method)();
    Settle();
    PrintMessages(answer);
    reports::FrmShowReport* shown = nullptr;
    for (forms::Form* f : forms::Form::OpenForms())
      if (auto* w = dynamic_cast<reports::FrmShowReport*>(f); w && w->IsVisible()) shown = w;
    if (!shown) {
      std::printf("no report window\n");
      return 1;
    }
    shown->SetState(forms::vbMaximized);
    Settle();
    Shot(QString::fromLatin1(page.shot));
    shown->Unload();
    Settle();
  }
  return 0;
}
