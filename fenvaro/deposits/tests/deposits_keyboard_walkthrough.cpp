// The deposits clerk at a real keyboard: the program logs in as the demo's administrator,
// pays 3,000 dollars into the second account of the first bank branch (the balance a
// conversion needs; the receipt screen is pressed, not typed) and then only listens, while
// tools/deposits_keyboard_walkthrough.sh opens the windows from the menu bar (F10) and types
// at the X server with an Arabic layout: a time deposit with its first period, then part
// of the dollars converted into pounds. When the file "done" appears in the shots folder the
// deposits and conversions stored during the session are printed, as the database holds them.
#include <ado/recordset.h>
#include <cstdio>

#include "BankWindows.h"
#include "DepositWindows.h"
#include "MasterDataWindows.h"
#include "ModDataBase.h"
#include "ReportScreens.h"
#include "Walkthrough.h"
#include "frmInCheqBook.h"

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
  masterdata::RegisterMasterDataWindows();
  banks::RegisterBankWindows();
  deposits::RegisterDepositWindows();
  reports::RegisterReportScreens();  // a report's request window, closed from the keyboard

  forms::TestAnswerer answer;
  core::mdiMain* mdi = Login(answer, QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("admin"));
  if (!mdi) return 1;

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
  Settle();

  const long lastDeposit = Max("select coalesce(max(Deposit_ID),0) from tblDeposits");
  const long lastDocument = Max("select coalesce(max(Trans_Head_ID),0) from tblTransHeaders");
  SayReady();

  ListenUntilDone(answer);
  ado::Recordset rs = core::Conn.Execute(
      QStringLiteral("select d.Deposit_ID, d.Deposit_Code, p.Person_Code, p.Person_Name, d.Deposit_Value, "
                     "d.Deposit_Percentage, d.Deposit_Returns, d.Deposit_Returns_Type, b.Bank_Name, "
                     "d.Deposit_Bank_Branch_ID, d.Deposit_Bank_Acc_ID from tblDeposits d "
                     "left join tblSuppClientDonator p on p.Person_ID = d.Deposit_Person_ID "
                     "left join tblBank b on b.Bank_ID = d.Deposit_Bank_ID where d.Deposit_ID > %1")
          .arg(lastDeposit));
  if (rs.Eof()) std::printf("stored: no deposit\n");
  for (; !rs.Eof(); rs.MoveNext()) {
    std::printf("stored deposit %s of %s (%s): %s at %s%%, returns %s (type %s), bank %s, branch %s, account %s\n",
                qPrintable(rs("Deposit_Code").toString()), qPrintable(rs("Person_Name").toString()),
                qPrintable(rs("Person_Code").toString()), qPrintable(rs("Deposit_Value").toString()),
                qPrintable(rs("Deposit_Percentage").toString()), qPrintable(rs("Deposit_Returns").toString()),
                qPrintable(rs("Deposit_Returns_Type").toString()), qPrintable(rs("Bank_Name").toString()),
                qPrintable(rs("Deposit_Bank_Branch_ID").toString()), qPrintable(rs("Deposit_Bank_Acc_ID").toString()));
    ado::Recordset p = core::Conn.Execute(
        QStringLiteral("select Deposit_Start_Date, Deposit_End_Date, Deposit_Status from tblDepositsTime "
                       "where Deposit_ID = %1 order by DepositTime_ID")
            .arg(rs("Deposit_ID").toString()));
    for (; !p.Eof(); p.MoveNext())
      std::printf("  period %s to %s, status %s\n", qPrintable(p("Deposit_Start_Date").toString()),
                  qPrintable(p("Deposit_End_Date").toString()), qPrintable(p("Deposit_Status").toString()));
  }
  rs = core::Conn.Execute(
      QStringLiteral("select h.Trans_Head_ID, h.Trans_Code, h.Trans_Date, h.HeadNotes from tblTransHeaders h "
                     "where h.Trans_Type = 15 and h.Trans_Head_ID > %1")
          .arg(lastDocument));
  if (rs.Eof()) std::printf("stored: no conversion\n");
  for (; !rs.Eof(); rs.MoveNext()) {
    std::printf("stored conversion %s dated %s, notes \"%s\"\n", qPrintable(rs("Trans_Code").toString()),
                qPrintable(rs("Trans_Date").toString()), qPrintable(rs("HeadNotes").toString()));
    ado::Recordset m = core::Conn.Execute(
        QStringLiteral("select Donation_Money, Currency_Type_ID, Acc_Type, Bank_Account_ID, ExchangeValue, ExchangeType from "
                       "tblTransDetailsMoney where Trans_Header_ID = %1 order by Trans_Details_ID")
            .arg(rs("Trans_Head_ID").toString()));
    for (; !m.Eof(); m.MoveNext())
      std::printf("  line: %s in currency %s, kind %s, account %s, rate %s\n", qPrintable(m("Donation_Money").toString()),
                  qPrintable(m("Currency_Type_ID").toString()), qPrintable(m("ExchangeType").toString()),
                  qPrintable(m("Bank_Account_ID").toString()), qPrintable(m("ExchangeValue").toString()));
  }
  rs.Close();
  core::CloseAllForms();
  return 0;
}
