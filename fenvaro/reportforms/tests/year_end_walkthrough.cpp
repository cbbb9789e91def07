// The ledger after a year-end under a real display: the demo books' balances at 30 June 2026
// carried into the next fiscal year by one opening entry of 1 July (as the journal screen's
// opening type writes it) among a few lines on either side, then the trial balance and the statement of the bank 13010101 for
// 01/06/2026-31/12/2026, and the cost centres of the fiscal years that period falls in, each
// asked for from its menu entry. Screenshots go to the folder given
// as the first argument; the figures each page prints for the bank are printed too.
#include <ado/recordset.h>

#include <cstdio>
#include <utility>

#include "FrmShowReport.h"
#include "ModDataBase.h"
#include "ReportFormsWindows.h"
#include "Walkthrough.h"
#include "frmRepBalanceReviewAccount.h"
#include "frmRepJournal.h"

using namespace fenvaro;
using namespace fenvaro::walkthrough;

namespace {

// One journal entry (kind 13, or 16 an opening entry) of two lines: the debit account and the
// credit account of one amount.
void Entry(int kind, int type, const char* date, const char* debit, const char* credit, const char* amount) {
  core::Conn.Execute(QStringLiteral("insert into tblTransHeaders (Trans_Code, DailyCode, Trans_Date, Trans_Type, MoneyType) "
                                    "values ('%1', '%1', '%2', %3, %4)")
                         .arg(QString::fromLatin1(date).remove(u'-').mid(2), QString::fromLatin1(date))
                         .arg(kind)
                         .arg(type));
  for (const auto& [account, side] : {std::pair{debit, 1}, std::pair{credit, 0}})
    core::Conn.Execute(QStringLiteral("insert into tblTransDetailsMoney (Trans_Header_ID, Acc_ID, Acc_Type, Donation_Money, "
                                      "Currency_Type_ID, Notes) select (select max(Trans_Head_ID) from tblTransHeaders), "
                                      "Acc_ID, %1, %2, 1, 'قيد' from tblAccounts where Acc_Code = '%3'")
                           .arg(side)
                           .arg(QString::fromLatin1(amount), QString::fromLatin1(account)));
}

// Every account's balance at the end of the fiscal year 2025/26, each on its side, as one
// opening entry of the next year's first day.
void CarryTheYearOver() {
  core::Conn.Execute(QStringLiteral(
      "insert into tblTransHeaders (Trans_Code, DailyCode, Trans_Date, Trans_Type, MoneyType) "
      "values ('301', '301', '2026-07-01', 16, 2)"));
  core::Conn.Execute(QStringLiteral(
      "insert into tblTransDetailsMoney (Trans_Header_ID, Acc_ID, Acc_Type, Donation_Money, Currency_Type_ID, Notes) "
      "select (select max(Trans_Head_ID) from tblTransHeaders where Trans_Type = 16), b.Acc_ID, "
      "case when b.Balance > 0 then 1 else 0 end, abs(b.Balance), 1, 'رصيد مرحل' from ("
      "select m.Acc_ID as Acc_ID, sum(case when m.Acc_Type = 1 then m.Donation_Money else -m.Donation_Money end) as Balance "
      "from tblTransHeaders h inner join tblTransDetailsMoney m on m.Trans_Header_ID = h.Trans_Head_ID "
      "where h.Trans_Type in (13, 16) and h.Trans_Date >= '2025-07-01' and h.Trans_Date < '2026-07-01' "
      "group by m.Acc_ID) b where b.Balance <> 0"));
}

template <class F>
void Ask(F& f, const QString& account) {
  if (!account.isEmpty()) Type(f.txtAccFrom, account);
  f.DTPickFrom.SetValue(QDate(2026, 6, 1));
  f.DTPickTo.SetValue(QDate(2026, 12, 31));
  Settle();
  f.cmdShowDailyRep.Press();
  Settle();
}

}  // namespace

int main(int argc, char** argv) {
  forms::Application app(argc, argv);
  Start(argc, argv);
  reportforms::RegisterReportFormsWindows();

  forms::TestAnswerer answer;
  core::mdiMain* mdi = Login(answer, QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("admin"));
  if (!mdi) return 1;
  // June's revenue and expense of the bank, the year carried over, then the next year's lines:
  // a revenue, an opening entry entered late (1 September) and an expense.
  Entry(13, 0, "2026-06-10", "13010101", "4101", "5333.33");
  Entry(13, 1, "2026-06-20", "050101", "13010101", "1250.75");
  CarryTheYearOver();
  Entry(13, 0, "2026-08-05", "13010101", "4101", "400");
  Entry(16, 2, "2026-09-01", "13010101", "0201", "200");
  Entry(13, 1, "2026-10-12", "050101", "13010101", "120.75");

  auto* trial = Open<reportforms::frmRepBalanceReviewAccount>(*mdi, "MnuRepBalanceReview");
  if (!trial) return 1;
  Ask(*trial, QString());
  Shot(QStringLiteral("1-trial-balance"));
  PrintMessages(answer);

  auto* statement = Open<reportforms::frmRepOstazAccount>(*mdi, "MnuRepOstazAccount");
  if (!statement) return 1;
  Ask(*statement, QStringLiteral("13010101"));
  Shot(QStringLiteral("2-statement-13010101"));
  PrintMessages(answer);

  auto* centres = Open<reportforms::frmRepAccountCenter>(*mdi, "MnuRepAccountCenter");
  if (!centres) return 1;
  Ask(*centres, QString());
  Shot(QStringLiteral("3-cost-centres"));
  PrintMessages(answer);
  return 0;
}
