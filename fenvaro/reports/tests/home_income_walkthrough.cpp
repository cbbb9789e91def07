// The home income report as a new user meets it, under a real display: the login, the
// parameter screen from the main menu, its receipt-list dialog, a period, a receipt-number
// prefix and the telephone layout chosen, the report
// walked page by page with the viewer's buttons, then written to a PDF. Screenshots of each
// step, and the PDF, go to the folder given as the first argument. The receipts of one
// month of the main administration are added to the demo database first, enough for
// several pages.
#include <QAction>
#include <QDate>
#include <QDir>
#include <cstdio>

#include "ClsReport.h"
#include "FrmShowReport.h"
#include "ModDataBase.h"
#include "ReportScreens.h"
#include "Walkthrough.h"
#include "ado/recordset.h"
#include "frmRepDarIncome.h"
#include "frmTransCodeIN.h"

using namespace fenvaro;
using namespace fenvaro::walkthrough;

namespace {

void AddReceipts() {
  ado::Recordset rs;
  rs.Open(QStringLiteral("select count(*) from tblTransHeaders where Trans_Head_ID between 9001 and 9100"), core::Conn);
  if (rs.Fields(0).Value().toInt() > 0) return;
  const char* donors[] = {"ممدوح عبد العزيز", "نجلاء فؤاد"};
  for (int i = 0; i < 60; ++i) {
    const int id = 9001 + i;
    core::Conn.Execute(
        QStringLiteral("insert into tblTransHeaders (Trans_Head_ID, Trans_Code, Trans_Type, Trans_Date, Dest_ID, Person_ID, "
                       "Dest_Caller_ID, BookNo, IsVisit, IsSk, Currency_Type_ID, DonType, Doncat) values "
                       "(%1, '%2', 0, '2026-04-%3', 1, (select Person_ID from tblSuppClientDonator where Person_Name = '%4'), "
                       "2, '%5', %6, 0, 1, %7, %8)")
            .arg(id).arg(200100 + i).arg(1 + i % 28, 2, 10, QLatin1Char('0')).arg(QString::fromUtf8(donors[i % 2]))
            .arg(40 + i / 25).arg(i % 3 == 0 ? 1 : 0).arg(i % 2).arg(i % 3));
    core::Conn.Execute(QStringLiteral("insert into tblTransDetailsMoney (Trans_Header_ID, Donation_Money, Donation_Aim_ID) "
                                      "values (%1, %2, (select min(Don_ID) from tblDonations))")
                           .arg(id).arg(50 + 25 * (i % 7)));
    core::Conn.Execute(
        QStringLiteral("insert into tblDetailsDest (Trans_Header_ID, Dest_Employee_ID) values (%1, 2)").arg(id));
  }
}

void Trigger(report::ReportViewer& v, const char* action) {
  for (QAction* a : v.findChildren<QAction*>())
    if (a->text() == QString::fromUtf8(action)) a->trigger();
  Settle();
}

}  // namespace

int main(int argc, char** argv) {
  forms::Application app(argc, argv);
  Start(argc, argv);
  reports::RegisterReports();
  reports::RegisterReportScreens();

  forms::TestAnswerer answer;
  core::mdiMain* mdi = Login(answer, QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("admin"));
  if (!mdi) return 1;
  AddReceipts();

  auto* screen = Open<reports::frmRepDarIncome>(*mdi, "mnuRepHomeIncome");
  PrintMessages(answer);
  if (!screen) return 1;
  std::printf("screen \"%s\" %dx%d at %d,%d; home \"%s\" (%s), currency \"%s\"\n", qPrintable(screen->Caption()),
              screen->Window()->width(), screen->Window()->height(), screen->Left(), screen->Top(),
              qPrintable(screen->DCombHome.Text()), screen->DCombHome.Enabled() ? "open" : "locked",
              qPrintable(screen->DCombCurrency.Text()));
  Shot(QStringLiteral("1-parameter-screen"));

  // The receipt list: two numbers typed in its dialog, then the dialog closed by its frame,
  // which hands nothing back.
  answer.OnModal([](forms::Form& d) {
    auto& dialog = static_cast<reports::frmTransCodeIN&>(d);
    Type(dialog.txtTransCodeIN, QStringLiteral("200100 200101"));
    Shot(QStringLiteral("1b-receipt-list-dialog"));
    dialog.Unload(forms::vbFormControlMenu);
  });
  screen->cmdIN.Press();
  Settle();
  std::printf("receipt list after closing the dialog by its frame: \"%s\"\n", qPrintable(screen->txtTransCodeIN.Text()));

  screen->DTPickFrom.SetValue(QDate(2026, 4, 1));
  screen->DTPickTo.SetValue(QDate(2026, 4, 30));
  screen->chkPhone.SetValue(forms::vbChecked);
  Type(screen->txtBeginWith, QStringLiteral("2001"));
  Shot(QStringLiteral("2-parameters-chosen"));
  screen->cmdShowIncomeRep.Press();
  Settle();
  PrintMessages(answer);

  auto* shown = forms::Form::Find<reports::FrmShowReport>();
  if (!shown) {
    std::printf("no report window\n");
    return 1;
  }
  report::ReportViewer& v = shown->VantaViewer1.Viewer();
  std::printf("report window \"%s\", %d pages, page %d\n", qPrintable(shown->Caption()), v.pageCount(),
              v.currentPage() + 1);
  Shot(QStringLiteral("3-report-first-page"));
  Trigger(v, "الصفحة التالية");
  std::printf("after next: page %d\n", v.currentPage() + 1);
  Shot(QStringLiteral("4-next-page"));
  Trigger(v, "الصفحة الأخيرة");
  std::printf("after last: page %d\n", v.currentPage() + 1);
  Shot(QStringLiteral("5-last-page"));
  const QString pdf = QDir(ShotsFolder()).filePath(QStringLiteral("home-income.pdf"));
  std::printf("pdf %s: %s\n", qPrintable(pdf), v.exportPdf(pdf) ? "written" : "failed");
  core::CloseAllForms();
  return 0;
}
