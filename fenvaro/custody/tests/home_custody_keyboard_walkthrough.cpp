// The custody clerk of a home at a real keyboard: the program logs in as the home user of
// دار الامل and then only listens, while tools/custody_keyboard_walkthrough.sh opens the
// windows from the menu bar (F10) and types at the X server with an Arabic layout: the
// cheque the home received for its custody, then a spending permission of two lines; then
// the administrator signs in (the sign-in dialog answered by the script's keys) and
// journalises the permission against the home's custody. When the file "done" appears in the
// shots folder the cheques, permissions and entries stored during the session are printed,
// as the database holds them.
#include <ado/recordset.h>
#include <cstdio>

#include "HomeCustodyWindows.h"
#include "LedgerWindows.h"
#include "ModDataBase.h"
#include "Walkthrough.h"

using namespace fenvaro;
using namespace fenvaro::walkthrough;

namespace {
long Max(const char* sql) {
  ado::Recordset rs = core::Conn.Execute(QString::fromLatin1(sql));
  return rs.Eof() ? 0 : rs.Fields(0).toString().toLong();
}
}  // namespace

int main(int argc, char** argv) {
  forms::Application app(argc, argv);
  Start(argc, argv);
  ledger::RegisterLedgerWindows();
  custody::RegisterHomeCustodyWindows();

  forms::TestAnswerer answer;
  core::mdiMain* mdi = Login(answer, QStringLiteral("2"), QStringLiteral("2"), QStringLiteral("1234"));
  if (!mdi) return 1;
  // The administration advanced the home's custody its month's money, as it does when the
  // home's cheque is sent: the custody the journalised permission is credited to holds it.
  {
    core::Conn.BeginTrans();
    core::Conn.Execute(QStringLiteral("insert into tblTransHeaders (Trans_Type, Trans_Code, Trans_Date, MoneyType) "
                                      "values (13, '9001', '2026-09-01', 1)"));
    for (const auto& [code, side] : {std::pair{"01020402", 1}, std::pair{"010201", 0}})
      core::Conn.Execute(QStringLiteral("insert into tblTransDetailsMoney (Trans_Header_ID, Acc_ID, Acc_Type, Donation_Money, "
                                        "Currency_Type_ID) select max(h.Trans_Head_ID), a.Acc_ID, %1, 3000, 1 from tblTransHeaders h, "
                                        "tblAccounts a where h.Trans_Type = 13 and h.Trans_Code = '9001' and a.Acc_Code = '%2' "
                                        "group by a.Acc_ID")
                             .arg(side)
                             .arg(QLatin1String(code)));
    core::Conn.CommitTrans();
    std::printf("the administration advanced 3000 to the home's custody on 2026-09-01\n");
  }
  // The sign-in dialog of "خروج مؤقت" is the script's to answer at the keyboard.
  answer.OnModal([](forms::Form& signIn) { LetTheKeysAnswer(signIn); });
  const long lastCheque = Max("select coalesce(max(rec_ID),0) from tblDep_Debits");
  const long lastDocument = Max("select coalesce(max(Trans_Head_ID),0) from tblTransHeaders");
  {
    ado::Recordset custody = core::Conn.Execute(
        QStringLiteral("select Acc_Code, Acc_Name from tblAccounts where RltedTblID = 'tblDepartment/2' and Parent_ID = '010204'"));
    if (!custody.Eof())
      std::printf("the home's custody: %s %s\n", qPrintable(custody("Acc_Code").toString()), qPrintable(custody("Acc_Name").toString()));
  }
  SayReady();

  ListenUntilDone(answer);
  ado::Recordset rs = core::Conn.Execute(
      QStringLiteral("select d.Check_NO, d.Check_Value, d.Check_Date, d.Notes, e.Emp_Name, b.BankBranch_Name "
                     "from tblDep_Debits d left join tblEmployees e on e.Emp_ID = d.Emp_ID "
                     "left join tblBankBranch b on b.BankBranch_ID = d.BankBranch_ID where d.rec_ID > %1")
          .arg(lastCheque));
  if (rs.Eof()) std::printf("stored: no cheque\n");
  for (; !rs.Eof(); rs.MoveNext())
    std::printf("stored cheque %s of %s dated %s, received by %s, branch %s, notes \"%s\"\n",
                qPrintable(rs("Check_NO").toString()), qPrintable(rs("Check_Value").toString()),
                qPrintable(rs("Check_Date").toString()), qPrintable(rs("Emp_Name").toString()),
                qPrintable(rs("BankBranch_Name").toString()), qPrintable(rs("Notes").toString()));
  rs = core::Conn.Execute(
      QStringLiteral("select h.Trans_Head_ID, h.Trans_Code, h.Trans_Date, h.ReciverName, h.Dep_ID, e.Emp_Name "
                     "from tblTransHeaders h left join tblDetailsDep s on s.Trans_Header_ID = h.Trans_Head_ID "
                     "left join tblEmployees e on e.Emp_ID = s.Dep_Employee_ID "
                     "where h.Trans_Type = 10 and h.Trans_Head_ID > %1 order by h.Trans_Head_ID")
          .arg(lastDocument));
  if (rs.Eof()) std::printf("stored: no spending permission\n");
  for (; !rs.Eof(); rs.MoveNext()) {
    std::printf("stored permission %s of home %s dated %s, secretariat %s, recipient \"%s\"\n",
                qPrintable(rs("Trans_Code").toString()), qPrintable(rs("Dep_ID").toString()),
                qPrintable(rs("Trans_Date").toString()), qPrintable(rs("Emp_Name").toString()),
                qPrintable(rs("ReciverName").toString()));
    ado::Recordset lines = core::Conn.Execute(
        QStringLiteral("select m.Cheq_No, m.Donation_Money, a.Acc_Name, m.Earn_Date, m.Bank_Name, m.Notes "
                       "from tblTransDetailsMoney m left join tblAccounts a on a.Acc_ID = m.Msroof_ID "
                       "where m.Trans_Header_ID = %1 order by m.Trans_Details_ID")
            .arg(rs("Trans_Head_ID").toString()));
    for (; !lines.Eof(); lines.MoveNext())
      std::printf("  line %s: %s on %s dated %s to \"%s\", \"%s\"\n", qPrintable(lines("Cheq_No").toString()),
                  qPrintable(lines("Donation_Money").toString()), qPrintable(lines("Acc_Name").toString()),
                  qPrintable(lines("Earn_Date").toString()), qPrintable(lines("Bank_Name").toString()),
                  qPrintable(lines("Notes").toString()));
  }
  rs = core::Conn.Execute(
      QStringLiteral("select h.Trans_Code, m.Acc_Type, m.Donation_Money, a.Acc_Code, a.Acc_Name from tblTransHeaders h "
                     "join tblTransDetailsMoney m on m.Trans_Header_ID = h.Trans_Head_ID left join tblAccounts a on a.Acc_ID = m.Acc_ID "
                     "where h.Trans_Type = 13 and h.Trans_Head_ID > %1 order by m.Trans_Details_ID")
          .arg(lastDocument));
  if (rs.Eof()) std::printf("stored: no journal entry\n");
  for (; !rs.Eof(); rs.MoveNext())
    std::printf("stored journal entry %s: %s %s on %s %s\n", qPrintable(rs("Trans_Code").toString()),
                rs("Acc_Type").toString() == QLatin1String("1") ? "debit" : "credit", qPrintable(rs("Donation_Money").toString()),
                qPrintable(rs("Acc_Code").toString()), qPrintable(rs("Acc_Name").toString()));
  rs = core::Conn.Execute(QStringLiteral("select count(*) from tblTransHeaders where Trans_Type = 10 and IsSk = 1 and Trans_Head_ID > %1")
                              .arg(lastDocument));
  std::printf("permissions marked journalised: %s\n", qPrintable(rs.Fields(0).toString()));
  rs.Close();
  core::CloseAllForms();
  return 0;
}
