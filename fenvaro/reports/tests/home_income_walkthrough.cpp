// The home income report as the society's general manager meets it on the demo database,
// under a real display: the login under a home's name, the parameter screen from the main
// menu with every home open to him, its receipt-list dialog, one home and the month of the
// demo's receipts chosen, the report walked with the viewer's buttons and written to a PDF,
// then the same month for every home in the telephone layout. Screenshots of each step, and
// the PDF, go to the folder given as the first argument.
#include <QAction>
#include <QDate>
#include <QDir>
#include <cstdio>

#include "ClsReport.h"
#include "FrmShowReport.h"
#include "ReportScreens.h"
#include "Walkthrough.h"
#include "frmRepDarIncome.h"
#include "frmTransCodeIN.h"

using namespace fenvaro;
using namespace fenvaro::walkthrough;

namespace {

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
  // User 1 belongs to no home: he is listed under every home, here under دار الامل.
  core::mdiMain* mdi = Login(answer, QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("admin"));
  if (!mdi) return 1;

  auto* screen = Open<reports::frmRepDarIncome>(*mdi, "mnuRepHomeIncome");
  PrintMessages(answer);
  if (!screen) return 1;
  std::printf("screen \"%s\" %dx%d at %d,%d; home \"%s\" (%s, %d homes listed), currency \"%s\"\n",
              qPrintable(screen->Caption()), screen->Window()->width(), screen->Window()->height(), screen->Left(),
              screen->Top(), qPrintable(screen->DCombHome.Text()), screen->DCombHome.Enabled() ? "open" : "locked",
              screen->DCombHome.ListCount(), qPrintable(screen->DCombCurrency.Text()));
  Shot(QStringLiteral("1-parameter-screen"));

  // The receipt list: two numbers typed in its dialog, then the dialog closed by its frame,
  // which hands nothing back.
  answer.OnModal([](forms::Form& d) {
    auto& dialog = static_cast<reports::frmTransCodeIN&>(d);
    Type(dialog.txtTransCodeIN, QStringLiteral("000101 000102"));
    Shot(QStringLiteral("1b-receipt-list-dialog"));
    dialog.Unload(forms::vbFormControlMenu);
  });
  screen->cmdIN.Press();
  Settle();
  std::printf("receipt list after closing the dialog by its frame: \"%s\"\n", qPrintable(screen->txtTransCodeIN.Text()));

  screen->DCombHome.SetBoundText(QStringLiteral("2"));
  screen->DCombHome.LostFocus();
  screen->DTPickFrom.SetValue(QDate(2026, 3, 1));
  screen->DTPickTo.SetValue(QDate(2026, 3, 31));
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
  shown->Unload();
  Settle();

  // Every home at once, in the telephone layout.
  screen->DCombHome.SetText(QString());
  screen->chkPhone.SetValue(forms::vbChecked);
  Shot(QStringLiteral("6-every-home-chosen"));
  screen->cmdShowIncomeRep.Press();
  Settle();
  PrintMessages(answer);
  if (auto* all = forms::Form::Find<reports::FrmShowReport>()) {
    report::ReportViewer& w = all->VantaViewer1.Viewer();
    std::printf("every home: report window \"%s\", %d pages\n", qPrintable(all->Caption()), w.pageCount());
    Shot(QStringLiteral("7-every-home-report"));
  } else {
    std::printf("every home: no report window\n");
  }
  core::CloseAllForms();
  return 0;
}
