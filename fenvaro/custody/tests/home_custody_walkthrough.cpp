// A session at the homes' spending as its users have it, under a real display: the home
// user of دار الامل records a cheque received and a spending permission of two lines; the
// administration hands the permission to a journal entry, completes and saves it, sees the
// permission followed and lists it in the follow-up, and writes the custody settlement to a
// PDF. Screenshots of each step and the PDF go to the folder given as the first argument.
#include <QDate>
#include <QDir>
#include <ado/recordset.h>
#include <cstdio>

#include "ClsReport.h"
#include "FrmDaily.h"
#include "FrmPermisionSafeSpendHome.h"
#include "FrmShowReport.h"
#include "HomeCustodyWindows.h"
#include "LedgerWindows.h"
#include "ModDataBase.h"
#include "ModUserPermsion.h"
#include "Walkthrough.h"
#include "forms/Keyboard.h"
#include "frmDarDebits.h"
#include "frmMsrofatFollow.h"

using namespace fenvaro;
using namespace fenvaro::walkthrough;

namespace {
QString First(const QString& sql) {
  ado::Recordset rs = core::Conn.Execute(sql);
  return rs.Eof() ? QString() : rs.Fields(0).toString();
}
}  // namespace

int main(int argc, char** argv) {
  forms::Application app(argc, argv);
  Start(argc, argv);
  ledger::RegisterLedgerWindows();
  reports::RegisterReports();
  custody::RegisterHomeCustodyWindows();

  forms::TestAnswerer answer;
  core::mdiMain* mdi = Login(answer, QStringLiteral("2"), QStringLiteral("2"), QStringLiteral("1234"));
  if (!mdi) return 1;

  // The home user records the cheque the society handed the home.
  auto* cheques = Open<custody::frmDarDebits>(*mdi, "mnuLoanSafe");
  if (!cheques) return 1;
  Type(cheques->txtchecksNo, QStringLiteral("90017"));
  Type(cheques->txtChecksValue, QStringLiteral("3,000"));
  cheques->DcBankNames.SetBoundText(QStringLiteral("2"));
  cheques->dcBankBranchesName.SetBoundText(QStringLiteral("3"));
  cheques->dcEmpName.SetBoundText(First(QStringLiteral("select min(Emp_ID) from tblEmployees where Dep_ID=2 and Emp_Position=9")));
  cheques->dtChecksDate.SetValue(QDate(2026, 9, 1));
  forms::keyboard::Type(cheques->txtNotes, QStringLiteral("مصروفات شهر سبتمبر"));
  Shot(QStringLiteral("1-cheque-entered"));
  cheques->CmdSave.Press();
  PrintMessages(answer);
  Shot(QStringLiteral("2-cheque-saved"));
  cheques->CmdExit.Press();
  Settle();

  // A permission of two lines on the home's expense accounts.
  auto* f = Open<custody::FrmPermisionSafeSpendHome>(*mdi, "mnuHomeSpends");
  if (!f) return 1;
  PrintMessages(answer);
  Shot(QStringLiteral("3-permission-opened"));
  f->DCEmp.SetBoundText(First(QStringLiteral("select min(Emp_ID) from tblEmployees where Dep_ID=2 and Emp_Position=2")));
  f->DTDate.SetValue(QDate(2026, 9, 10));
  forms::keyboard::Type(f->txtRecivier, QStringLiteral("لجنة المشتريات"));
  const QString food = First(QStringLiteral("select Acc_ID from tblAccounts where Acc_Name like 'أغذية دار الامل%'"));
  const QString power = First(QStringLiteral("select Acc_ID from tblAccounts where Acc_Name like 'كهرباء ومياه دار الامل%'"));
  f->CmdAddBranch.Press();
  SetCell(f->Flex, 1, "CheckNo", QStringLiteral("301"));
  SetCell(f->Flex, 1, "Value", QStringLiteral("1,250.50"));
  SetCell(f->Flex, 1, "MsroofType", food);
  SetCell(f->Flex, 1, "colReciverName", QStringLiteral("سوق الجملة"));
  SetCell(f->Flex, 1, "Note", QStringLiteral("خضروات وفاكهة"));
  f->Flex.Select(1, f->Flex.ColIndex(QStringLiteral("colEsalDate")));
  Settle();
  f->DTPick.SetValue(QDate(2026, 9, 8));
  Shot(QStringLiteral("4-line-date-picker"));
  SetCell(f->Flex, 2, "CheckNo", QStringLiteral("302"));
  SetCell(f->Flex, 2, "Value", QStringLiteral("640"));
  SetCell(f->Flex, 2, "MsroofType", power);
  SetCell(f->Flex, 2, "colReciverName", QStringLiteral("شركة الكهرباء"));
  SetCell(f->Flex, 2, "Note", QStringLiteral("فاتورة اغسطس"));
  f->SumSpendingLines();
  Shot(QStringLiteral("5-permission-entered"));
  f->cmdSave.Press();
  PrintMessages(answer);
  // The save made the screen ready for the next permission; back to browsing, to the last.
  f->CmdUndo.Press();
  f->CmdLast.Press();
  Settle();
  const long key = dataentry::Val(f->TxtID.Text());
  std::printf("permission %ld, committee %s, total %s\n", key, qPrintable(f->txtBookNo.Text()), qPrintable(f->TxtTotal.Text()));
  Shot(QStringLiteral("6-permission-saved"));
  f->cmdExit.Press();
  Settle();

  // The administration signs in.
  SignInAgain(answer, *mdi, QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("admin"));
  PrintMessages(answer);

  f = Open<custody::FrmPermisionSafeSpendHome>(*mdi, "mnuHomeSpends");
  if (!f) return 1;
  f->CmdUndo.Press();
  f->FindRec(key);
  Settle();
  f->cmdDaily.Press();
  Settle();
  auto* daily = forms::Form::Find<ledger::FrmDaily>();
  if (!daily) {
    std::printf("no journal window\n");
    return 1;
  }
  Shot(QStringLiteral("7-journal-prefilled"));
  daily->CmdAddRow_Click();
  const int credit = daily->Flex.Rows() - 1;
  daily->Flex.CommitEditorText(credit, daily->Col("Acc_Num"), QStringLiteral("13010201"));
  daily->Flex.CommitEditorText(credit, daily->Col("Daen"), QStringLiteral("1890.5"));
  daily->CmbMoneyType.SetListIndex(1);
  daily->ComputeValue();
  Shot(QStringLiteral("8-journal-completed"));
  daily->CmdSave_Click();
  PrintMessages(answer);
  daily->Unload();
  Settle();
  f->FindRec(key);
  Settle();
  std::printf("followed: %s\n", f->chkFollow.Value() == forms::vbChecked ? "yes" : "no");
  Shot(QStringLiteral("9-permission-followed"));
  f->cmdExit.Press();
  Settle();

  auto* follow = Open<custody::frmMsrofatFollow>(*mdi, "mnuMsrofatFollow");
  if (!follow) return 1;
  follow->DCombHome.SetBoundText(QStringLiteral("2"));
  follow->CmdFind.Press();
  Settle();
  std::printf("follow-up lists %d documents\n", follow->flxLoadData.Rows() - 1);
  Shot(QStringLiteral("10-follow-up"));
  follow->cmdExit.Press();
  Settle();

  // The custody settlement of دار الامل for 2026.
  reports::ClsReport r;
  const QString year = QStringLiteral(" and convert(varchar,%1,111) >= '2026/01/01' and convert(varchar,%1,111) <='2026/12/31'");
  r.SQLWhere = QStringLiteral(" and Dep_ID =2");
  r.SQLSubWhere = QStringLiteral(" and Dep_ID =2") + year.arg(QStringLiteral("check_Date"));
  r.SubWhere = QStringLiteral(" and Dep_ID =2") + year.arg(QStringLiteral("trans_Date"));
  r.repTitle = QStringLiteral("من 2026/01/01 الى 2026/12/31");
  r.ShowTswiaOhdaInfo();
  Settle();
  PrintMessages(answer);
  auto* shown = forms::Form::Find<reports::FrmShowReport>();
  if (!shown) {
    std::printf("no report window\n");
    return 1;
  }
  report::ReportViewer& v = shown->VantaViewer1.Viewer();
  std::printf("settlement: %d pages\n", v.pageCount());
  Shot(QStringLiteral("11-custody-settlement"));
  const QString pdf = QDir(ShotsFolder()).filePath(QStringLiteral("custody-settlement.pdf"));
  std::printf("pdf %s: %s\n", qPrintable(pdf), v.exportPdf(pdf) ? "written" : "failed");
  core::CloseAllForms();
  return 0;
}
