// A session at the bank screens as a new user has it, under a real display: a bank with two
// branches, an account number at one of them, a deposit into it, a cheque drawn on it and
// then cashed, and the balance before and after. Screenshots of each step are written to
// the folder given as the first argument; messages are answered as a user would and printed.
#include <QDate>
#include <cstdio>

#include "BankWindows.h"
#include "FrmBankMoneyRep.h"
#include "FrmBanks.h"
#include "FrmBanksAccountNo.h"
#include "MasterDataWindows.h"
#include "Walkthrough.h"
#include "forms/Keyboard.h"
#include "frmCheq.h"
#include "frmInCheqBook.h"
#include "frmOutCheqBook.h"

using namespace fenvaro;
using namespace fenvaro::walkthrough;

namespace {

// Reads the balances through the report window itself: the bank, then the branch, are set by key
// before CmdUpdate is pressed, and the rows it leaves in Flex are printed. If the report does not
// open, nothing is printed and no screenshot is taken, but the session goes on.
void ShowBalance(core::mdiMain& mdi, const QString& bank, const QString& branch, const QString& shot) {
  auto* rep = Open<banks::FrmBankMoneyRep>(mdi, "mnuBankBalance");
  if (!rep) return;
  rep->BringToFront();
  rep->DCBankName.SetBoundText(bank);
  rep->DCombBankBranch.SetBoundText(branch);
  rep->CmdUpdate.Press();
  // Starts at 1 because row 0 holds the column headings.
  for (int r = 1; r < rep->Flex.Rows(); ++r)
    std::printf("balance: account %s, %s: %s\n", qPrintable(rep->Flex.DisplayText(r, 1)),
                qPrintable(rep->Flex.DisplayText(r, 2)), qPrintable(rep->Flex.TextMatrix(r, 3)));
  Shot(shot);
}

}  // namespace

// Returns 1 as soon as the login or a window opened here gives null. The outcome of a save does
// not change the exit code; it shows in the printed messages and the screenshots.
int main(int argc, char** argv) {
  forms::Application app(argc, argv);
  Start(argc, argv);
  // Both groups of windows must be registered before the first Open, which finds a window by its
  // menu name.
  masterdata::RegisterMasterDataWindows();
  banks::RegisterBankWindows();

  // Has to exist before Login, and lives to the end of the session, since PrintMessages reads it
  // after each save.
  forms::TestAnswerer answer;
  core::mdiMain* mdi = Login(answer, QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("admin"));
  if (!mdi) return 1;

  // A bank with two branches.
  auto* bank = Open<banks::FrmBanks>(*mdi, "mnuBankS");
  if (!bank) return 1;
  bank->cmdNew.Press();
  forms::keyboard::Type(bank->TxtBankName, QStringLiteral("بنك القاهرة"));
  bank->txtNotes.SetText(QStringLiteral("حسابات الدور"));
  bank->CmdAddBranch.Press();
  SetCell(bank->Flex, 1, "BankBranchName", QStringLiteral("فرع مصر الجديدة"));
  SetCell(bank->Flex, 1, "BankBranchPhone", QStringLiteral("02-24150000"));
  SetCell(bank->Flex, 1, "BankBranchAddress", QStringLiteral("شارع الميرغني"));
  bank->CmdAddBranch.Press();
  SetCell(bank->Flex, 2, "BankBranchName", QStringLiteral("فرع شبرا"));
  // Kept now because the account number screen finds the branch by a code that begins with it.
  const QString bankCode = bank->TxtBankCode.Text();
  Shot(QStringLiteral("1-bank-with-two-branches"));
  bank->cmdSave.Press();
  PrintMessages(answer);
  bank->CmdUndo.Press();
  bank->CmdLast.Press();
  Shot(QStringLiteral("2-bank-saved"));
  // Read with the last record on display, after the save; the deposit, the voucher and both
  // balance reports choose the bank by this key.
  const QString bankId = bank->TxtID.Text();
  bank->cmdExit.Press();

  // An account number at the first branch.
  auto* numbers = Open<banks::FrmBanksAccountNo>(*mdi, "MnuBanksAccountNo");
  if (!numbers) return 1;
  numbers->cmdNew.Press();
  numbers->txtBankCode.SetFocus();
  // The typed code is the bank's code followed by 01: a bank code of 6 would give 601. The key-up
  // handler is then called directly, and TxtID is read as the branch's key.
  forms::keyboard::Type(numbers->txtBankCode, bankCode + QStringLiteral("01"));
  numbers->txtBankCode_KeyUp();
  const QString branchId = numbers->TxtID.Text();
  numbers->CmdAddBranch.Press();
  SetCell(numbers->Flex, 1, "BankBranchAccNo", QStringLiteral("3344556677"));
  Shot(QStringLiteral("3-account-number"));
  numbers->cmdSave.Press();
  PrintMessages(answer);
  numbers->cmdExit.Press();
  // A fixed key, not one read from the screen, so the later steps rely on the new account
  // receiving key 4 in the database the session starts from.
  const QString accountId = QStringLiteral("4");

  // A deposit of 20000 into that account.
  auto* deposit = Open<banks::frmInCheqBook>(*mdi, "mnuBankAdding");
  if (!deposit) return 1;
  // The literal keys for the home, the depositor and the currency must exist in the starting data.
  deposit->DCombHome.SetBoundText(QStringLiteral("2"));
  deposit->DCombDepositor.SetBoundText(QStringLiteral("4"));
  deposit->DCBankName.SetBoundText(bankId);
  deposit->DCombBankBranch.SetBoundText(branchId);
  deposit->DCBankAccount.SetBoundText(accountId);
  forms::keyboard::Type(deposit->txtTotal, QStringLiteral("20000"));
  deposit->DCombCurrency.SetBoundText(QStringLiteral("1"));
  deposit->txtNotes.SetText(QStringLiteral("إيداع تبرعات شهر مايو"));
  deposit->cmdSave.Press();
  PrintMessages(answer);
  std::printf("deposit number %s\n", qPrintable(deposit->txtDocCode.Text()));
  Shot(QStringLiteral("4-deposit-saved"));
  deposit->cmdExit.Press();
  ShowBalance(*mdi, bankId, branchId, QStringLiteral("5-balance-after-deposit"));

  // A cheque of 3000 drawn on it for دار الأمل.
  auto* voucher = Open<banks::frmOutCheqBook>(*mdi, "mnuBankSpend");
  if (!voucher) return 1;
  // ShowBalance leaves its report open, so the voucher is raised above it before anything is
  // typed.
  voucher->BringToFront();
  // The same number is typed into the cheque screen later to find this voucher.
  forms::keyboard::Type(voucher->TxtCode, QStringLiteral("2"));
  voucher->DCBankName.SetBoundText(bankId);
  voucher->DCombBankBranch.SetBoundText(branchId);
  voucher->DCBankAccount.SetBoundText(accountId);
  voucher->DCombCurrency.SetBoundText(QStringLiteral("1"));
  voucher->cmbTypes.SetListIndex(0);
  voucher->DCombHome.SetBoundText(QStringLiteral("2"));
  voucher->DCombReciever.SetBoundText(QStringLiteral("4"));
  voucher->DCombManager.SetBoundText(QStringLiteral("3"));
  SetCell(voucher->VSGrid, 1, "Value", QStringLiteral("3000"));
  SetCell(voucher->VSGrid, 1, "CheqNo", QStringLiteral("800001"));
  voucher->VSGrid.Select(1, voucher->VSGrid.ColIndex(QStringLiteral("MsroofType")));
  voucher->VSGrid.SetTextMatrix(1, QStringLiteral("MsroofType"), QStringLiteral("1"));
  // The date is entered through DTPickEarn, not as cell text, so its cell is selected and Settle
  // is called before the picker gets a value.
  voucher->VSGrid.Select(1, voucher->VSGrid.ColIndex(QStringLiteral("EarnDate")));
  Settle();
  voucher->DTPickEarn.SetValue(QDate::currentDate().addDays(30));
  Shot(QStringLiteral("6-cheque-voucher"));
  voucher->cmdSave.Press();
  PrintMessages(answer);
  Shot(QStringLiteral("7-cheque-saved"));
  ShowBalance(*mdi, bankId, branchId, QStringLiteral("8-balance-after-cheque"));

  // The cheque cashed.
  auto* cheq = Open<banks::frmCheq>(*mdi, "mnuCheq");
  if (!cheq) return 1;
  cheq->BringToFront();
  cheq->TxtCode.SetFocus();
  forms::keyboard::Type(cheq->TxtCode, QStringLiteral("2"));
  cheq->CmdUpdate.Press();
  // Row 1 is the first row under the headings, and the voucher was given a single cheque.
  cheq->FlexGrid.SetCellChecked(1, cheq->FlexGrid.ColIndex(QStringLiteral("Spent")), true);
  Shot(QStringLiteral("9-cheque-ticked"));
  cheq->CmdSave.Press();
  PrintMessages(answer);
  // The report, the voucher and the cheque screen were not closed along the way; they go here,
  // before app is destroyed.
  core::CloseAllForms();
  return 0;
}
