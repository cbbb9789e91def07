// A new user's first steps in the demo database, under a real display: two departments
// and two employees added one after the other, two journal entries of one month saved by
// the main administration, and a wrong parent code typed in the accounts tree.
// Screenshots of each step go to the folder given as the first argument; the messages
// shown are answered as a user would and printed.
#include <cstdio>

#include "FrmDaily.h"
#include "LedgerWindows.h"
#include "MasterDataWindows.h"
#include "ModDataBase.h"
#include "Walkthrough.h"
#include "ado/recordset.h"
#include "frmAccountsDir.h"
#include "frmAddDept.h"
#include "frmDeptEmployees.h"

using namespace fenvaro;
using namespace fenvaro::walkthrough;

namespace {

QString Query(const QString& sql) {
  QStringList rows;
  ado::Recordset rs;
  rs.Open(sql, core::Conn);
  for (; !rs.Eof(); rs.MoveNext()) {
    QStringList cells;
    for (int i = 0; i < rs.Fields().Count(); ++i) cells << rs.Fields(i).Value().toString();
    rows << cells.join(QStringLiteral(" | "));
  }
  return rows.join(QStringLiteral("\n"));
}

}  // namespace

int main(int argc, char** argv) {
  forms::Application app(argc, argv);
  Start(argc, argv);
  ledger::RegisterLedgerWindows();
  masterdata::RegisterMasterDataWindows();

  forms::TestAnswerer answer;
  core::mdiMain* mdi = Login(answer, QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("admin"));
  if (!mdi) return 1;

  // Two departments in a row, each with the code proposed.
  auto* dept = Open<masterdata::frmAddDept>(*mdi, "mnuDept");
  if (!dept) return 1;
  int n = 0;
  for (const char* name : {"ادارة الفروع", "ادارة المشروعات"}) {
    dept->cmdNew.Press();
    Settle();
    dept->txtDeptName.SetFocus();
    TypeKeys(QString::fromUtf8(name));
    std::printf("department code proposed %s\n", qPrintable(dept->txtDeptCode.Text()));
    Shot(QStringLiteral("1-department-%1-typed").arg(++n));
    dept->cmdSave.Press();
    PrintMessages(answer);
  }
  Shot(QStringLiteral("2-departments-saved"));
  dept->Unload();

  // Two employees in a row.
  auto* emp = Open<masterdata::frmDeptEmployees>(*mdi, "mnuDeptEmployees");
  if (!emp) return 1;
  n = 0;
  for (const char* name : {"سامي نبيل", "ليلى كمال"}) {
    emp->cmdNew.Press();
    Settle();
    emp->txtEmpName.SetFocus();
    TypeKeys(QString::fromUtf8(name));
    emp->DCombEmpPosition.SetBoundText(QStringLiteral("1"));
    emp->DCombDeptCode.SetBoundText(QStringLiteral("1"));
    std::printf("employee code proposed %s\n", qPrintable(emp->txtEmpCode.Text()));
    Shot(QStringLiteral("3-employee-%1-typed").arg(++n));
    emp->cmdSave.Press();
    PrintMessages(answer);
  }
  Shot(QStringLiteral("4-employees-saved"));
  emp->Unload();
  std::printf("%s\n", qPrintable(Query(QStringLiteral(
                          "select Dep_Code, Dep_Name, AccMsrof_ID from tblDepartment where Dep_ID > 4 order by Dep_ID"))));
  std::printf("%s\n", qPrintable(Query(QStringLiteral(
                          "select Emp_Code, Emp_Name from tblEmployees where Emp_ID > 8 order by Emp_ID"))));

  // Two journal entries of this month, as the main administration.
  auto* daily = Open<ledger::FrmDaily>(*mdi, "mnuAddDailyRep");
  if (!daily) return 1;
  for (int entry = 1; entry <= 2; ++entry) {
    daily->CmbMoneyType.SetListIndex(1);
    Settle();
    daily->CmdAddRow_Click();
    TypeCell(daily->Flex, 1, "Acc_Num", QStringLiteral("050101"));
    TypeCell(daily->Flex, 1, "Mdeen", entry == 1 ? QStringLiteral("1,500") : QStringLiteral("250"));
    TypeCell(daily->Flex, 2, "Acc_Num", QStringLiteral("010201"));
    TypeCell(daily->Flex, 2, "Daen", entry == 1 ? QStringLiteral("1500") : QStringLiteral("250"));
    std::printf("entry %d: number proposed %s, totals %s / %s\n", entry, qPrintable(daily->TxtDlyNo1.Text()),
                qPrintable(daily->TxtMdeenTotal.Text()), qPrintable(daily->TxtDaenTotal.Text()));
    Shot(QStringLiteral("5-journal-entry-%1-typed").arg(entry));
    daily->CmdSave.Press();
    PrintMessages(answer);
  }
  Shot(QStringLiteral("6-journal-after-second-save"));
  std::printf("%s\n", qPrintable(Query(QStringLiteral(
                          "select h.DailyCode, h.Trans_Date, m.Acc_Type, m.Donation_Money from tblTransHeaders h "
                          "join tblTransDetailsMoney m on m.Trans_Header_ID = h.Trans_Head_ID order by m.Trans_Details_ID"))));
  daily->Unload();

  // A wrong parent code in the accounts tree.
  auto* tree = Open<ledger::frmAccountsDir>(*mdi, "mnuAccountsDir");
  if (!tree) return 1;
  const int before = tree->tvAccounts.Count();
  tree->CmdNew.Press();
  tree->tvAccounts.Select(QStringLiteral("A0501"));
  tree->tvAccounts.NodeClick(QStringLiteral("A0501"));
  tree->txtParentCode.SetText(QStringLiteral("0599"));
  tree->txtChildCode.SetFocus();
  TypeKeys(QStringLiteral("01"));
  tree->txtAccName.SetFocus();
  TypeKeys(QStringLiteral("حساب تحت رئيسى خطا"));
  Shot(QStringLiteral("7-tree-wrong-parent-typed"));
  tree->cmdAdd.Press();
  PrintMessages(answer);
  tree->tvAccounts.Expand(QStringLiteral("A0501"));
  tree->tvAccounts.Expand(QStringLiteral("A05"));
  Shot(QStringLiteral("8-tree-after-refusal"));
  std::printf("tree nodes before %d, after %d; accounts shown %s\n", before, tree->tvAccounts.Count(),
              qPrintable(Query(QStringLiteral("select count(*) from tblAccounts where Sec_Level<10"))));
  core::CloseAllForms();
  return 0;
}
