// Three reports as the society's general manager meets them on the demo database, under a
// real display: the sponsorship totals of a quarter for every home, the outgoing calls of a
// day, and the books of a month that no link holds. Each screen from the main menu, its
// report on the screen and written to a PDF; screenshots of each step and the PDFs go to
// the folder given as the first argument.
#include <QDate>
#include <QDir>
#include <cstdio>

#include "CallsVisitsForms.h"
#include "ClsReport.h"
#include "ControlReportForms.h"
#include "FrmShowReport.h"
#include "OperationsReportWindows.h"
#include "SponsorReportForms.h"
#include "Walkthrough.h"

using namespace fenvaro;
using namespace fenvaro::walkthrough;

namespace {

// The report the last click opened: its pages counted, a screenshot, the PDF; then closed.
void Report(forms::TestAnswerer& answer, const QString& name) {
  Settle();
  PrintMessages(answer);
  auto* shown = forms::Form::Find<reports::FrmShowReport>();
  if (!shown) {
    std::printf("%s: no report window\n", qPrintable(name));
    return;
  }
  report::ReportViewer& v = shown->VantaViewer1.Viewer();
  Shot(name + QStringLiteral("-report"));
  const QString pdf = QDir(ShotsFolder()).filePath(name + QStringLiteral(".pdf"));
  std::printf("%s: report window \"%s\", %d pages, pdf %s\n", qPrintable(name), qPrintable(shown->Caption()),
              v.pageCount(), v.exportPdf(pdf) ? "written" : "failed");
  shown->Unload();
  Settle();
}

}  // namespace

int main(int argc, char** argv) {
  forms::Application app(argc, argv);
  Start(argc, argv);
  reports::RegisterReports();
  reportforms::RegisterOperationsReportWindows();

  forms::TestAnswerer answer;
  core::mdiMain* mdi = Login(answer, QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("admin"));
  if (!mdi) return 1;

  // The first quarter's sponsorships of every home.
  if (auto* totals = Open<reportforms::frmRepKfalaTotal>(*mdi, "mnuRepKfalaTotal")) {
    totals->dtFrom.SetValue(QDate(2026, 1, 1));
    totals->DTTo.SetValue(QDate(2026, 3, 1));
    totals->DCombHome.SetText(QString());
    Shot(QStringLiteral("1-quarter-totals-screen"));
    std::printf("totals screen \"%s\" %dx%d\n", qPrintable(totals->Caption()), totals->Window()->width(),
                totals->Window()->height());
    totals->CmdShow.Press();
    Report(answer, QStringLiteral("1-quarter-totals"));
    totals->Unload();
  }

  // The outgoing calls of one day, every home.
  if (auto* calls = Open<reportforms::frmRepEtsalSending>(*mdi, "mnuRepEtsalatSending")) {
    calls->DCombHome.SetText(QString());
    calls->dtFrom.SetValue(QDate(2026, 5, 5));
    calls->DTTo.SetValue(QDate(2026, 5, 5));
    Shot(QStringLiteral("2-day-calls-screen"));
    calls->CmdShow.Press();
    Report(answer, QStringLiteral("2-day-calls"));
    calls->Unload();
  }

  // The books of March that no link holds, at دار الأمل.
  if (auto* books = Open<reportforms::frmRepBooksNotLinked>(*mdi, "mnuRepBookNotLinked")) {
    books->DCombHome.SetBoundText(QStringLiteral("2"));
    books->DTPickFrom.SetValue(QDate(2026, 3, 1));
    books->DTPickTo.SetValue(QDate(2026, 3, 31));
    Shot(QStringLiteral("3-month-books-screen"));
    books->CmdShow.Press();
    Report(answer, QStringLiteral("3-month-books"));
  }
  core::CloseAllForms();
  return 0;
}
