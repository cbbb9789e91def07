// A session at the departments' custody as the administration has it, under a real display:
// an advance put into the administration's custody through the journal, then two spending
// permissions against it, the custody's figures watched on the permission screen and in the
// cash box window. Screenshots of each step are written to the folder given as the first
// argument; messages are answered as a user would and printed.
#include <cstdio>

#include <ado/recordset.h>

#include "BalanceWindows.h"
#include "CustodyWindows.h"
#include "FrmDaily.h"
#include "FrmPermisionSafeSpendDep.h"
#include "LedgerWindows.h"
#include "MasterDataWindows.h"
#include "ModDataBase.h"
#include "ModUserPermsion.h"
#include "Walkthrough.h"
#include "forms/FlexGrid.h"

using namespace fenvaro;
using namespace fenvaro::walkthrough;

namespace {

QString First(const QString& sql) {
  ado::Recordset rs = core::Conn.Execute(sql);
  return rs.Eof() ? QString() : rs.Fields(0).Value().toString();
}

void Figures(custody::FrmPermisionSafeSpendDep& f, const char* when) {
  std::printf("%s: balance %s, advance %s, spent %s%%, total %s\n", when, qPrintable(f.TxtCurValue.Text()),
              qPrintable(f.TxtLoanPerm.Text()), qPrintable(f.TxtPrcent.Text()), qPrintable(f.TxtTotal.Text()));
}

// A permission typed at the keyboard: the department by its code, each person by name.
void Permission(custody::FrmPermisionSafeSpendDep& f, forms::TestAnswerer& answer, const QStringList& amounts,
                const QStringList& notes, const QString& shot) {
  if (f.TxtModFlag.Text() != QLatin1String("N")) f.cmdNew.Press();
  Type(f.txtHomeCode, QStringLiteral("060101"));
  Settle();
  const std::pair<forms::DataCombo*, QString> people[] = {{&f.DCEmp, QStringLiteral("منى")},
                                                          {&f.DCAccEmp, QStringLiteral("ماجدة")},
                                                          {&f.DCMonyMang, QStringLiteral("عصام")},
                                                          {&f.DCGenMang, QStringLiteral("احمد")},
                                                          {&f.DCMsroofID, QStringLiteral("أغذية")}};
  for (const auto& [combo, name] : people) {
    Type(*combo, name);
    Key(*combo, Qt::Key_Return);
  }
  for (int i = 0; i < amounts.size(); ++i) {
    if (i > 0) f.CmdAddBranch.Press();
    TypeCell(f.Flex, i + 1, "Value", amounts[i]);
    TypeCell(f.Flex, i + 1, "Note", notes[i]);
  }
  Settle();
  Figures(f, qPrintable(shot + QStringLiteral(" typed")));
  Shot(shot + QStringLiteral("-typed"));
  f.cmdSave.Press();
  PrintMessages(answer);
  Figures(f, qPrintable(shot + QStringLiteral(" saved")));
  Shot(shot + QStringLiteral("-saved"));
}

}  // namespace

int main(int argc, char** argv) {
  forms::Application app(argc, argv);
  Start(argc, argv);
  ledger::RegisterLedgerWindows();
  masterdata::RegisterMasterDataWindows();
  custody::RegisterCustodyWindows();

  forms::TestAnswerer answer;
  core::mdiMain* mdi = Login(answer, QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("admin"));
  if (!mdi) return 1;

  // The advance: the administration's custody debited, the bank credited.
  const QString custodyCode =
      First(QStringLiteral("select Acc_Code from tblAccounts where RltedTblID='tblDepartment/1' and Parent_ID='010204'"));
  auto* daily = Open<ledger::FrmDaily>(*mdi, "mnuAddDailyRep");
  if (!daily) return 1;
  daily->CmbMoneyType.SetListIndex(1);
  daily->CmdAddRow_Click();
  TypeCell(daily->Flex, 1, "Acc_Num", custodyCode);
  TypeCell(daily->Flex, 1, "Mdeen", QStringLiteral("5,000"));
  TypeCell(daily->Flex, 1, "Note", QStringLiteral("سلفة عهدة الإدارة"));
  TypeCell(daily->Flex, 2, "Acc_Num", QStringLiteral("13010101"));
  TypeCell(daily->Flex, 2, "Daen", QStringLiteral("5,000"));
  Shot(QStringLiteral("1-advance-typed"));
  daily->CmdSave.Press();
  PrintMessages(answer);
  Shot(QStringLiteral("2-advance-saved"));
  daily->CmdExit.Press();
  PrintMessages(answer);

  // Two permissions against the custody. The menu keeps its entry hidden, so the screen is
  // opened by its number, as that entry would open it.
  core::CheckPermission(3, 41, false);
  Settle();
  auto* permission = forms::Form::Find<custody::FrmPermisionSafeSpendDep>();
  if (!permission) return 1;
  Settle();
  Shot(QStringLiteral("3-permission-opened"));
  Permission(*permission, answer, {QStringLiteral("1,250"), QStringLiteral("349.75")},
             {QStringLiteral("أغذية المطبخ"), QStringLiteral("خبز")}, QStringLiteral("4-first-permission"));
  Permission(*permission, answer, {QStringLiteral("900")}, {QStringLiteral("خضروات")}, QStringLiteral("5-second-permission"));
  permission->CmdFrist.Press();
  Settle();
  Figures(*permission, "first permission shown");
  Shot(QStringLiteral("6-first-permission-shown"));
  // More than the custody holds.
  Permission(*permission, answer, {QStringLiteral("99,000")}, {QStringLiteral("مبلغ أكبر من العهدة")},
             QStringLiteral("7-refused"));
  permission->CmdUndo.Press();

  // The cash box window, by its screen number.
  core::CheckPermission(3, 26, false);
  Settle();
  if (auto* safe = forms::Form::Find<custody::FrmMoneySafe>()) {
    Type(safe->DCombHome, QStringLiteral("الادارة"));
    Key(safe->DCombHome, Qt::Key_Return);
    Settle();
    std::printf("cash box: %s\n", qPrintable(safe->TxtMoneySafe.Text()));
    Shot(QStringLiteral("8-cash-box"));
  }
  PrintMessages(answer);
  return 0;
}
