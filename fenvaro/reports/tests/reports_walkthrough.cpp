// The accounts guide as a new user meets it, under a real display: the login, the report
// from the main menu, its pages walked with the viewer's buttons, then the report written
// to a PDF. Screenshots of each step, and the PDF, go to the folder given as the first
// argument. Messages are answered as a user would and printed.
#include <QAction>
#include <QDir>
#include <cstdio>

#include "ClsReport.h"
#include "FrmShowReport.h"
#include "Walkthrough.h"

using namespace fenvaro;
using namespace fenvaro::walkthrough;

int main(int argc, char** argv) {
  forms::Application app(argc, argv);
  Start(argc, argv);
  reports::RegisterReports();

  forms::TestAnswerer answer;
  core::mdiMain* mdi = Login(answer, QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("admin"));
  if (!mdi) return 1;

  auto* shown = Open<reports::FrmShowReport>(*mdi, "MnuAccRep");
  PrintMessages(answer);
  if (!shown) return 1;
  report::ReportViewer& v = shown->VantaViewer1.Viewer();
  std::printf("report window \"%s\", %d pages, page %d\n", qPrintable(shown->Caption()), v.pageCount(),
              v.currentPage() + 1);
  Shot(QStringLiteral("1-accounts-guide-first-page"));
  for (QAction* a : v.findChildren<QAction*>())
    if (a->text() == QStringLiteral("الصفحة التالية")) a->trigger();
  Settle();
  std::printf("after next: page %d\n", v.currentPage() + 1);
  Shot(QStringLiteral("2-next-page"));
  for (QAction* a : v.findChildren<QAction*>())
    if (a->text() == QStringLiteral("الصفحة الأخيرة")) a->trigger();
  Settle();
  std::printf("after last: page %d\n", v.currentPage() + 1);
  Shot(QStringLiteral("3-last-page"));
  const QString pdf = QDir(ShotsFolder()).filePath(QStringLiteral("accounts-guide.pdf"));
  std::printf("pdf %s: %s\n", qPrintable(pdf), v.exportPdf(pdf) ? "written" : "failed");
  core::CloseAllForms();
  return 0;
}
