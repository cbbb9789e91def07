// A session at the journal as a new user has it, under a real display: the login, the
// journal opened from the main menu, a balanced entry of three lines typed and saved and
// found again through the journal search; then the accounts tree finds an account.
// Screenshots of each step are written to the folder given as the first argument.
// Messages are answered as a user would and printed.
#include <cstdio>

#include "FrmDaily.h"
#include "FrmDailySearch.h"
#include "LedgerWindows.h"
#include "Walkthrough.h"
#include "forms/Keyboard.h"
#include "frmAccountsDir.h"

using namespace fenvaro;
using namespace fenvaro::walkthrough;

int main(int argc, char** argv) {
  forms::Application app(argc, argv);
  Start(argc, argv);
  ledger::RegisterLedgerWindows();

  // The login as the demo's administrator types it.
  forms::TestAnswerer answer;
  core::mdiMain* mdi = Login(answer, QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("admin"),
                             QStringLiteral("0-login"));
  if (!mdi) return 1;

  // The journal from the menu.
  auto* daily = Open<ledger::FrmDaily>(*mdi, "mnuAddDailyRep");
  if (!daily) return 1;
  daily->CmbMoneyType.SetListIndex(1);
  const QStringList codes = {QStringLiteral("050101"), QStringLiteral("010201"), QStringLiteral("010202")};
  daily->CmdAddRow_Click();
  daily->CmdAddRow_Click();
  TypeCell(daily->Flex, 1, "Acc_Num", codes[0]);
  TypeCell(daily->Flex, 1, "Mdeen", QStringLiteral("1500.75"));
  TypeCell(daily->Flex, 1, "Note", QStringLiteral("مصروفات تشغيل"));
  TypeCell(daily->Flex, 2, "Acc_Num", codes[1]);
  TypeCell(daily->Flex, 2, "Daen", QStringLiteral("1000"));
  TypeCell(daily->Flex, 3, "Acc_Num", codes[2]);
  TypeCell(daily->Flex, 3, "Daen", QStringLiteral("500.75"));
  const QString number = daily->TxtDlyNo1.Text();
  std::printf("entry number %s, totals %s / %s\n", qPrintable(number), qPrintable(daily->TxtMdeenTotal.Text()),
              qPrintable(daily->TxtDaenTotal.Text()));
  Shot(QStringLiteral("1-entry-typed"));

  daily->CmdSave.Press();
  PrintMessages(answer);
  Shot(QStringLiteral("2-after-save"));

  answer.OnModal([&](forms::Form& f) {
    auto& s = dynamic_cast<ledger::FrmDailySearch&>(f);
    Settle();
    s.TxtDlyNo1.SetFocus();
    forms::keyboard::Type(s.TxtDlyNo1, number);
    s.ChkSearch.SetValue(forms::vbChecked);
    s.CmdSearch.Press();
    Settle();
    if (s.FlexSearch.Rows() > 1) s.FlexSearch.Select(1, 1);
    Shot(QStringLiteral("3-search"));
    s.CmdExit.Press();
  });
  daily->CmdSearch.Press();
  PrintMessages(answer);
  Shot(QStringLiteral("4-found-entry"));
  std::printf("shown: number %s, lines %d, totals %s / %s\n", qPrintable(daily->TxtDlyNo1.Text()),
              daily->Flex.Rows() - 1, qPrintable(daily->TxtMdeenTotal.Text()), qPrintable(daily->TxtDaenTotal.Text()));

  // The accounts tree from the menu, an account found by its code.
  if (auto* tree = Open<ledger::frmAccountsDir>(*mdi, "mnuAccountsDir")) {
    tree->optByAccCode.SetValue(true);
    tree->txtSearchStr.SetText(QStringLiteral("010202"));
    tree->cmdSearch.Press();
    PrintMessages(answer);
    std::printf("tree: %d nodes, found %s\n", tree->tvAccounts.Count(), qPrintable(tree->tvAccounts.SelectedKey()));
    Shot(QStringLiteral("5-accounts-tree"));
  }
  core::CloseAllForms();
  return 0;
}
