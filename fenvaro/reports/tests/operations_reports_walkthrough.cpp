// Three operations reports as a new user meets them on the demo database, under a real
// display: the general manager logs in, asks from the main menu for the donors of one
// governorate (basic-data reports), the donations by activity of one month and the spending
// of one home, pages through each report with the viewer's buttons and writes the activity
// report and the spending report to PDF. Screenshots of each step, and the PDFs, go to the
// folder given as the first argument.
#include <QAction>
#include <QDate>
#include <QDir>
#include <cstdio>

#include "ClsReport.h"
#include "FrmShowReport.h"
#include "ReportScreens.h"
#include "Walkthrough.h"
#include "frmRepBasicData.h"
#include "frmRepHomeSpends.h"
#include "frmRepOtherStuff.h"

using namespace fenvaro;
using namespace fenvaro::walkthrough;

namespace {

void Trigger(report::ReportViewer& v, const char* action) {
  for (QAction* a : v.findChildren<QAction*>())
    if (a->text() == QString::fromUtf8(action)) a->trigger();
  Settle();
}

// The report window the last request opened: its pages walked, pictured and, when a file
// name is given, written to PDF; then closed.
bool Walk(forms::TestAnswerer& answer, const char* name, const char* pdfName = nullptr) {
  PrintMessages(answer);
  auto* shown = forms::Form::Find<reports::FrmShowReport>();
  if (!shown) {
    std::printf("%s: no report window\n", name);
    return false;
  }
  report::ReportViewer& v = shown->VantaViewer1.Viewer();
  std::printf("%s: report window \"%s\", %d pages, page %d\n", name, qPrintable(shown->Caption()), v.pageCount(),
              v.currentPage() + 1);
  Shot(QStringLiteral("%1-report-first-page").arg(QString::fromUtf8(name)));
  Trigger(v, "الصفحة التالية");
  Trigger(v, "الصفحة الأخيرة");
  std::printf("%s: after next and last: page %d\n", name, v.currentPage() + 1);
  Shot(QStringLiteral("%1-report-last-page").arg(QString::fromUtf8(name)));
  if (pdfName) {
    const QString pdf = QDir(ShotsFolder()).filePath(QString::fromUtf8(pdfName));
    std::printf("%s: pdf %s: %s\n", name, qPrintable(pdf), v.exportPdf(pdf) ? "written" : "failed");
  }
  shown->Unload();
  Settle();
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  forms::Application app(argc, argv);
  Start(argc, argv);
  reports::RegisterReports();
  reports::RegisterReportScreens();

  forms::TestAnswerer answer;
  core::mdiMain* mdi = Login(answer, QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("admin"));
  if (!mdi) return 1;

  // The donors of one governorate.
  auto* basic = Open<reports::frmRepBasicData>(*mdi, "mnuRepBasicData");
  if (!basic) return 1;
  std::printf("screen \"%s\" %dx%d\n", qPrintable(basic->Caption()), basic->Window()->width(), basic->Window()->height());
  Shot(QStringLiteral("1-basic-data-screen"));
  basic->SSTab.SetTab(2);
  basic->OptSelectDonators.SetValue(true);
  basic->DCGovern.SetText(QStringLiteral("القاهرة"));
  basic->DCGovern.Click();
  std::printf("donors: governorate \"%s\", %d districts listed\n", qPrintable(basic->DCGovern.Text()),
              basic->DCCity.ListCount());
  Shot(QStringLiteral("2-donors-of-a-governorate"));
  basic->cmdDispDonatorsRep.Press();
  Settle();
  Walk(answer, "3-donors");

  // The donations by activity of one month.
  auto* activity = Open<reports::frmRepEradatTypeSum>(*mdi, "mnufrmRepEradatTypeSum");
  if (!activity) return 1;
  activity->DTPickFrom.SetValue(QDate(2026, 3, 1));
  activity->DTPickTo.SetValue(QDate(2026, 3, 31));
  std::printf("screen \"%s\" %dx%d, %d homes and %d aims listed\n", qPrintable(activity->Caption()),
              activity->Window()->width(), activity->Window()->height(), activity->DCDepName.ListCount(),
              activity->DCombDonationAim.ListCount());
  Shot(QStringLiteral("4-activity-of-a-month"));
  activity->cmdShowOtherIncomeRep.Press();
  Settle();
  Walk(answer, "5-activity", "activity-march.pdf");

  // The spending of one home.
  auto* spends = Open<reports::frmRepHomeSpends>(*mdi, "mnuRepHomeSpends");
  if (!spends) return 1;
  spends->DCombHome.SetBoundText(QStringLiteral("2"));
  spends->DCombHome_Click();
  std::printf("screen \"%s\" %dx%d, home \"%s\", %d secretaries and %d expense accounts listed\n",
              qPrintable(spends->Caption()), spends->Window()->width(), spends->Window()->height(),
              qPrintable(spends->DCombHome.Text()), spends->DCEmpName.ListCount(), spends->DCMsroofID.ListCount());
  Shot(QStringLiteral("6-spending-of-a-home"));
  spends->cmdShowHomeSpendsRep.Press();
  Settle();
  Walk(answer, "7-spending", "spending-home.pdf");

  core::CloseAllForms();
  return 0;
}
