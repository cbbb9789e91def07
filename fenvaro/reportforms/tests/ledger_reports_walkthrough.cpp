// The ledger reports as a new user meets them, under a real display: the ledger account
// statement of an account picked with "...", the account balances of a quarter, then the
// trial balance of the year with its totals. Screenshots of each step and a PDF of each
// report go to the folder given as the first argument. A fiscal year of journal entries
// is added to the demo database first.
#include <QDate>
#include <QDir>
#include <cstdio>

#include "FrmShowReport.h"
#include "ModDataBase.h"
#include "ReportFormsWindows.h"
#include "ReportScreens.h"
#include "Walkthrough.h"
#include "ado/recordset.h"
#include "frmGetAccountCode.h"
#include "frmRepAccountRased.h"
#include "frmRepBalanceReviewAccount.h"
#include "frmRepJournal.h"

using namespace fenvaro;
using namespace fenvaro::walkthrough;

namespace {

// Seeds one fiscal year, July 2025 to June 2026: two opening entries, then each month six
// donations and one salary payment. It must run before the account picker opens, because the bank
// account searched for there is added here.
void AddEntries() {
  ado::Recordset rs;
  rs.Open(QStringLiteral("select count(*) from tblTransHeaders where Trans_Head_ID between 9101 and 9400"), core::Conn);
  // One header in the id range is enough to skip the whole fill, so a second run on the same
  // database adds nothing twice. The loop below uses ids 9103 to 9186, inside the range tested.
  if (rs.Fields(0).Value().toInt() > 0) return;
  // The accounts go in before the entries, whose lines look up Acc_ID by code. A code not in
  // tblAccounts would add no line and raise no error, leaving a one-sided entry. Codes 010201 and
  // 0201 are not added here, so the demo database has to hold them.
  core::Conn.Execute(QStringLiteral(
      "insert into tblAccounts (Acc_ID, Acc_Code, Parent_ID, Acc_Name, Acc_Level, Sec_Level) values "
      "(9001, '130177', '1301', 'البنك الأهلى - جارى', 3, 3), (9002, '4177', '41', 'تبرعات نقدية عامة', 2, 3), "
      "(9003, '050177', '0501', 'رواتب الإدارة', 3, 3)"));
  // Writes one header and its lines; type goes into MoneyType and also picks the note: 2 opening
  // balance, 0 donations, any other value salaries.
  auto entry = [](int id, int number, int type, const QString& date, const char* debit, const char* credit, int amount) {
    core::Conn.Execute(QStringLiteral("insert into tblTransHeaders (Trans_Head_ID, Trans_Code, DailyCode, Trans_Type, "
                                      "MoneyType, Trans_Date) values (%1, '%2', '%2', 13, %3, '%4')")
                           .arg(id).arg(number).arg(type).arg(date));
    // Two lines of the same amount, side 1 for the debit and 0 for the credit, keep every entry
    // balanced.
    for (const auto& [code, side] : {std::pair{debit, 1}, std::pair{credit, 0}})
      core::Conn.Execute(QStringLiteral("insert into tblTransDetailsMoney (Trans_Header_ID, Acc_ID, Acc_Type, "
                                        "Donation_Money, Notes) select %1, Acc_ID, %2, %3, '%4' from tblAccounts "
                                        "where Acc_Code = '%5'")
                             .arg(id).arg(side).arg(amount)
                             .arg(type == 2 ? QStringLiteral("رصيد افتتاحى")
                                            : type == 0 ? QStringLiteral("تبرعات الشهر") : QStringLiteral("رواتب الشهر"),
                                  QString::fromUtf8(code)));
  };
  entry(9101, 1, 2, QStringLiteral("2025-07-01"), "010201", "0201", 25000);
  entry(9102, 2, 2, QStringLiteral("2025-07-01"), "130177", "0201", 180000);
  int id = 9103;
  for (int m = 0; m < 12; ++m) {
    const QDate month = QDate(2025, 7, 1).addMonths(m);
    // Donations fall on days 4, 8, 12, 16, 20 and 24, and the salaries on the 25th, so no date
    // leaves its month. Odd d debits the bank, even d account 010201. In October (m = 3) the bank
    // takes 2050, 2550 and 3050, 7650 in all, against 12000 paid out.
    for (int d = 0; d < 6; ++d) {
      const QString date = month.addDays(3 + d * 4).toString(QStringLiteral("yyyy-MM-dd"));
      entry(id, id - 9100, 0, date, d % 2 ? "130177" : "010201", "4177", 1500 + 250 * d + 100 * m);
      ++id;
    }
    entry(id, id - 9100, 1, month.addDays(24).toString(QStringLiteral("yyyy-MM-dd")), "050177", "130177", 12000);
    ++id;
  }
}

// Exports the report window now open, then unloads it so that the next call finds the next report
// and not this one.
void Pdf(const char* name) {
  auto* shown = forms::Form::Find<reports::FrmShowReport>();
  if (!shown) {
    std::printf("%s: no report window\n", name);
    return;
  }
  // The viewer belongs to the window, so the reference is good only until the Unload below.
  report::ReportViewer& v = shown->VantaViewer1.Viewer();
  const QString pdf = QDir(ShotsFolder()).filePath(QString::fromLatin1(name) + QStringLiteral(".pdf"));
  std::printf("%s: \"%s\", %d pages, pdf %s\n", name, qPrintable(shown->Caption()), v.pageCount(),
              v.exportPdf(pdf) ? "written" : "failed");
  shown->Unload();
  Settle();
}

}  // namespace

int main(int argc, char** argv) {
  forms::Application app(argc, argv);
  Start(argc, argv);
  reports::RegisterReports();
  reports::RegisterReportScreens();
  reportforms::RegisterReportFormsWindows();

  forms::TestAnswerer answer;
  core::mdiMain* mdi = Login(answer, QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("admin"));
  if (!mdi) return 1;
  AddEntries();

  // The ledger account statement of the bank account, picked with "...".
  auto* ostaz = Open<reportforms::frmRepOstazAccount>(*mdi, "MnuRepOstazAccount");
  if (!ostaz) return 1;
  // The answer is set before the button is pressed because the picker is modal: this code runs
  // while it is open and closes it with OK.
  answer.OnModal([](forms::Form& f) {
    auto& p = static_cast<ledger::frmGetAccountCode&>(f);
    Type(p.TxtAccName, QStringLiteral("الأهلى"));
    Settle();
    std::printf("picker rows after typing: %d\n", p.Flex.Rows() - 1);
    // Row 0 is the heading, so fewer than two rows means that typing alone listed no account and
    // the search button is needed.
    if (p.Flex.Rows() < 2) {
      p.CmdSearch.Press();
      std::printf("picker rows after \"بحث\": %d\n", p.Flex.Rows() - 1);
    }
    Shot(QStringLiteral("1b-account-picker"));
    p.Flex.Select(1, 1);
    p.CmdOK.Press();
  });
  ostaz->cmdAccountCode.Press();
  Settle();
  // The quarter is months m = 3 to 5 of the fill: nine donations into the bank and three salary
  // payments out of it.
  ostaz->DTPickFrom.SetValue(QDate(2025, 10, 1));
  ostaz->DTPickTo.SetValue(QDate(2025, 12, 31));
  Shot(QStringLiteral("1-ledger-statement-screen"));
  ostaz->cmdShowDailyRep.Press();
  Settle();
  PrintMessages(answer);
  Shot(QStringLiteral("2-ledger-statement"));
  Pdf("ledger-statement");
  ostaz->Unload();

  // The balances of the second quarter of the fiscal year.
  auto* rased = Open<reportforms::frmRepAccountRased>(*mdi, "MnuRepAccountRased");
  if (!rased) return 1;
  rased->DTPickFrom.SetValue(QDate(2025, 10, 1));
  rased->DTPickTo.SetValue(QDate(2025, 12, 31));
  Shot(QStringLiteral("3-balances-screen"));
  rased->cmdShowDailyRep.Press();
  Settle();
  PrintMessages(answer);
  Shot(QStringLiteral("4-balances"));
  Pdf("balances");
  rased->Unload();

  // The trial balance of the year, the totals of the main accounts.
  auto* review = Open<reportforms::frmRepBalanceReviewAccount>(*mdi, "MnuRepBalanceReview");
  if (!review) return 1;
  review->ChkMainAccounts.SetValue(forms::vbChecked);
  // The range takes in all 86 added entries, which come to 541600 on each side.
  review->DTPickFrom.SetValue(QDate(2025, 7, 1));
  review->DTPickTo.SetValue(QDate(2026, 6, 30));
  Shot(QStringLiteral("5-trial-balance-screen"));
  review->cmdShowDailyRep.Press();
  Settle();
  PrintMessages(answer);
  Shot(QStringLiteral("6-trial-balance"));
  Pdf("trial-balance");
  core::CloseAllForms();
  return 0;
}
