// The accountant's reports from a real keyboard: the program logs in as the demo's
// administrator, gives the custody account of the second home a year of movement, and then
// only listens, while tools/accountant_keyboard_walkthrough.sh opens the account statement,
// the trial balance and the account balances from the main menu at the X server with an
// Arabic layout, types their account and dates, shows each report and closes it with Esc, and
// walks the main window's list of windows, taking the screenshots. Each report window that
// opens is printed with its caption and pages, and the windows still open at the end.
#include <ado/recordset.h>

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <set>

#include "ClsReport.h"
#include "FrmShowReport.h"
#include "ModDataBase.h"
#include "ReportFormsWindows.h"
#include "ReportScreens.h"
#include "Walkthrough.h"
#include "frmRepJournal.h"

using namespace fenvaro;
using namespace fenvaro::walkthrough;

namespace {

// Custody handed to the home from the bank each month, and spent by it on food: entries of the
// journal on the home's custody account 01020402.
void AddCustodyEntries() {
  ado::Recordset rs;
  rs.Open(QStringLiteral("select count(*) from tblTransHeaders where Trans_Head_ID between 9501 and 9600"), core::Conn);
  if (rs.Fields(0).Value().toInt() > 0) return;
  rs.Close();
  int id = 9501;
  auto entry = [&id](const QDate& date, const char* debit, const char* credit, int amount, const QString& note) {
    core::Conn.Execute(QStringLiteral("insert into tblTransHeaders (Trans_Head_ID, Trans_Code, DailyCode, Trans_Type, "
                                      "MoneyType, Trans_Date, HeadNotes) values (%1, '%2', '%2', 13, 1, '%3', '%4')")
                           .arg(id)
                           .arg(id - 9400)
                           .arg(date.toString(QStringLiteral("yyyy-MM-dd")), note));
    for (const auto& [code, side] : {std::pair{debit, 1}, std::pair{credit, 0}})
      core::Conn.Execute(QStringLiteral("insert into tblTransDetailsMoney (Trans_Header_ID, Acc_ID, Acc_Type, "
                                        "Donation_Money, Currency_Type_ID, Notes) select %1, Acc_ID, %2, %3, 1, '%4' "
                                        "from tblAccounts where Acc_Code = '%5'")
                             .arg(id)
                             .arg(side)
                             .arg(amount)
                             .arg(note, QString::fromUtf8(code)));
    ++id;
  };
  ado::Recordset food = core::Conn.Execute(
      QStringLiteral("select min(Acc_Code) from tblAccounts where Parent_ID = (select AccMsrof_ID from tblDepartment "
                     "where Dep_ID = 2)"));
  const QByteArray expense = food.Fields(0).Value().toString().toUtf8();
  food.Close();
  entry(QDate(2026, 1, 1), "13010101", "0201", 150000, QStringLiteral("رصيد افتتاحى"));
  for (int m = 0; m < 6; ++m) {
    const QDate month(2026, 1 + m, 1);
    entry(month.addDays(2), "01020402", "13010101", 12500 + 500 * m, QStringLiteral("عهدة شهر %1").arg(m + 1));
    if (!expense.isEmpty())
      entry(month.addDays(20), expense.constData(), "01020402", 9750 + 125 * m, QStringLiteral("أغذية شهر %1").arg(m + 1));
  }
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
  AddCustodyEntries();
  ado::Recordset acc = core::Conn.Execute(QStringLiteral(
      "select a.Acc_Name, count(d.Trans_Header_ID) from tblAccounts a left join tblTransDetailsMoney d on d.Acc_ID = a.Acc_ID "
      "where a.Acc_Code = '01020402' group by a.Acc_Name"));
  std::printf("account 01020402: %s, %s lines\n", acc.Eof() ? "missing" : qPrintable(acc.Fields(0).Value().toString()),
              acc.Eof() ? "0" : qPrintable(acc.Fields(1).Value().toString()));
  acc.Close();

  // Each report window is told once as it opens.
  std::set<const reports::FrmShowReport*> told;
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&told] {
    for (forms::Form* f : forms::Form::OpenForms()) {
      auto* shown = dynamic_cast<reports::FrmShowReport*>(f);
      if (!shown || !shown->IsVisible()) continue;
      if (!told.insert(shown).second) continue;
      std::printf("report window: \"%s\", %d page(s)\n", qPrintable(shown->Caption()),
                  shown->VantaViewer1.Viewer().pageCount());
      std::fflush(stdout);
    }
    for (auto it = told.begin(); it != told.end();) {
      const auto open = forms::Form::OpenForms();
      const bool still = std::find(open.begin(), open.end(), *it) != open.end() && (*it)->IsVisible();
      it = still ? std::next(it) : told.erase(it);
    }
  });
  watch.start(200);

  mdi->Window()->activateWindow();
  Settle();
  SayReady();

  ListenUntilDone(answer);
  watch.stop();
  QWidget* focus = QApplication::focusWidget();
  std::printf("focus at the end: %s\n", focus ? qPrintable(focus->objectName()) : "none");
  for (forms::Form* f : forms::Form::OpenForms())
    if (f != mdi && f->IsVisible()) {
      std::printf("open at the end: %s \"%s\"\n", qPrintable(f->Name()), qPrintable(f->Caption()));
      if (auto* j = dynamic_cast<reportforms::frmRepJournal*>(f))
        std::printf("  account box \"%s\", from %s to %s\n", qPrintable(j->txtAccFrom.Text()),
                    qPrintable(j->DTPickFrom.Text()), qPrintable(j->DTPickTo.Text()));
    }
  core::CloseAllForms();
  return 0;
}
