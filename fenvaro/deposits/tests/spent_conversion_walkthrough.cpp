// A conversion whose pounds were paid out, edited and deleted from a real keyboard: the
// demo's second conversion of euros at the society's account 100200301 (1,500.50 at 34.1,
// 51,167.05 pounds) is followed by a cheque voucher paying 60,000 pounds out of that account.
// The program logs in as the demo's administrator, writes the voucher through its own save,
// pictures the branch's balances, opens the conversion screen on that conversion and then
// only listens, its message boxes shown as a user sees them, while
// tools/spent_conversion_walkthrough.sh edits the rate to 1 and saves, then deletes the
// conversion, on an Arabic layout, taking the screenshots and answering the boxes. When the
// file "done" appears in the shots folder the balances are pictured again and printed.
#include <QDate>
#include <ado/recordset.h>
#include <cstdio>
#include <optional>

#include "BankDocuments.h"
#include "BankWindows.h"
#include "DepositWindows.h"
#include "FrmBankMoneyRep.h"
#include "FrmMoneyExchange.h"
#include "MasterDataWindows.h"
#include "ModDataBase.h"
#include "Walkthrough.h"

using namespace fenvaro;
using namespace fenvaro::walkthrough;

namespace {

constexpr long kBank = 1, kBranch = 1, kAccount = 2;
constexpr long kPounds = 1, kEuros = 3;

void PrintBalances(const char* when) {
  for (long currency : {kPounds, kEuros})
    std::printf("%s: account %ld holds %s in currency %ld\n", when, kAccount,
                qPrintable(banks::AccountBalance(core::Conn, kAccount, currency).toString()), currency);
}

// The balances window of the branch, as its user opens it.
void PictureBalances(core::mdiMain& mdi, const QString& shot) {
  auto* rep = Open<banks::FrmBankMoneyRep>(mdi, "mnuBankBalance");
  if (!rep) return;
  rep->DCBankName.SetBoundText(QString::number(kBank));
  rep->DCombBankBranch.SetBoundText(QString::number(kBranch));
  rep->CmdUpdate.Press();
  Settle();
  Shot(shot);
  for (int r = 1; r < rep->Flex.Rows(); ++r)
    std::printf("balances window: account %s, currency %s: %s\n", qPrintable(rep->Flex.DisplayText(r, 1)),
                qPrintable(rep->Flex.DisplayText(r, 2)), qPrintable(rep->Flex.DisplayText(r, 3)));
  rep->CmdOk.Press();
  Settle();
}

}  // namespace

int main(int argc, char** argv) {
  forms::Application app(argc, argv);
  Start(argc, argv);
  masterdata::RegisterMasterDataWindows();
  banks::RegisterBankWindows();
  deposits::RegisterDepositWindows();

  std::optional<forms::TestAnswerer> answer(std::in_place);
  core::mdiMain* mdi = Login(*answer, QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("admin"));
  if (!mdi) return 1;

  // The pounds paid out: a cheque voucher of 60,000 to دار الامل from the same account.
  banks::ChequeVoucher voucher;
  voucher.code = core::Conn.Execute(QStringLiteral("select coalesce(max(cast(Trans_Code as integer)),0)+1 from "
                                                   "tblTransHeaders where Trans_Type=8"))
                     .Fields(0)
                     .Value()
                     .toLongLong();
  voucher.date = QDate(2026, 6, 10);
  voucher.payeeKind = 0;
  voucher.payee = 2;
  voucher.receiver = 4;
  voucher.bank = kBank;
  voucher.branch = kBranch;
  voucher.account = kAccount;
  voucher.currency = kPounds;
  voucher.userId = QStringLiteral("1");
  banks::ChequeLine line;
  line.value = vb::Currency::fromInt(60000);
  line.cheqNo = QStringLiteral("700201");
  line.earnDate = voucher.date;
  voucher.lines.push_back(line);
  const auto paid = banks::SaveChequeVoucher(core::Conn, voucher);
  std::printf("cheque voucher %ld of 60,000 pounds from account %ld: %s\n", voucher.code, kAccount,
              paid.outcome == banks::VoucherOutcome::Saved ? "saved" : qPrintable(QStringLiteral("not saved ") + paid.error));
  PrintBalances("before");
  PictureBalances(*mdi, QStringLiteral("1-balances-before"));

  auto* f = Open<deposits::FrmMoneyExchange>(*mdi, "mnuMoneyExchange");
  if (!f) return 1;
  f->CmdLast.Press();
  Settle();
  PrintMessages(*answer);
  std::printf("conversion %s: %s in currency %s at %s, %s pounds\n", qPrintable(f->txtCode.Text()), qPrintable(f->TxtValue.Text()),
              qPrintable(f->DCombCurrency.Text()), qPrintable(f->TxtExchang.Text()), qPrintable(f->TxtExchangeValue.Text()));
  f->CmdEdit.SetFocus();
  Settle();
  // The keys may close the window.
  f = HandOverTheKeys<deposits::FrmMoneyExchange>(answer);
  if (!f) return 1;
  std::printf("on the screen: state %s, conversion %s at %s\n", qPrintable(f->TxtModFlag.Text()), qPrintable(f->txtCode.Text()),
              qPrintable(f->TxtExchang.Text()));
  answer.emplace();
  f->TxtModFlag.SetText(QStringLiteral("R"));
  f->cmdExit.Press();
  Settle();
  ado::Recordset rs = core::Conn.Execute(
      QStringLiteral("select h.Trans_Code, d.Donation_Money, d.Currency_Type_ID, d.ExchangeValue from tblTransHeaders h "
                     "join tblTransDetailsMoney d on d.Trans_Header_ID = h.Trans_Head_ID where h.Trans_Type=15 "
                     "order by h.Trans_Head_ID, d.Trans_Details_ID"));
  for (; !rs.Eof(); rs.MoveNext())
    std::printf("stored: conversion %s, %s in currency %s at %s\n", qPrintable(rs.Fields(0).toString()),
                qPrintable(rs.Fields(1).toString()), qPrintable(rs.Fields(2).toString()), qPrintable(rs.Fields(3).toString()));
  PrintBalances("after");
  PictureBalances(*mdi, QStringLiteral("11-balances-after"));
  core::CloseAllForms();
  return 0;
}
