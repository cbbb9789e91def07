// Three finance reports as a newcomer meets them on the demo database, under a real display:
// the bank deposits of one home in one month, the outgoing cheques of one bank, and the
// yearly comparison of one month over six years, each opened from the main menu, asked for,
// walked with the viewer's buttons; the first also written to a PDF. Screenshots of each
// step, and the PDF, go to the folder given as the first argument; last, a picture of each
// other finance report screen as it first shows.
#include <QAction>
#include <QDate>
#include <QDir>
#include <QScrollArea>
#include <QScrollBar>
#include <cstdio>

#include "BankReportScreens.h"
#include "ChequeReportScreens.h"
#include "ClsReport.h"
#include "FrmShowReport.h"
#include "ModUserPermsion.h"
#include "ReportFormsWindows.h"
#include "ReportScreens.h"
#include "Walkthrough.h"
#include "YearReportScreens.h"

using namespace fenvaro;
using namespace fenvaro::walkthrough;

namespace {

void Trigger(report::ReportViewer& v, const char* action) {
  for (QAction* a : v.findChildren<QAction*>())
    if (a->text() == QString::fromUtf8(action)) a->trigger();
  Settle();
}

// The report the request opened, walked page by page; written to a PDF when named.
void Walk(forms::TestAnswerer& answer, const char* name, const char* pdfName = nullptr) {
  Settle();
  PrintMessages(answer);
  auto* shown = forms::Form::Find<reports::FrmShowReport>();
  if (!shown) {
    std::printf("%s: no report window\n", name);
    return;
  }
  report::ReportViewer& v = shown->VantaViewer1.Viewer();
  std::printf("%s: report window \"%s\", %d pages\n", name, qPrintable(shown->Caption()), v.pageCount());
  Shot(QString::fromLatin1(name) + QStringLiteral("-report-first-page"));
  Trigger(v, "الصفحة التالية");
  std::printf("%s: after next, page %d\n", name, v.currentPage() + 1);
  Trigger(v, "الصفحة الأخيرة");
  std::printf("%s: after last, page %d\n", name, v.currentPage() + 1);
  Shot(QString::fromLatin1(name) + QStringLiteral("-report-last-page"));
  // Scrolled to the page's foot: the window draws only the strip that comes into view.
  if (auto* area = v.findChild<QScrollArea*>()) {
    area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
    Settle();
    Shot(QString::fromLatin1(name) + QStringLiteral("-report-last-page-foot"));
  }
  if (pdfName) {
    const QString pdf = QDir(ShotsFolder()).filePath(QString::fromLatin1(pdfName));
    std::printf("%s: pdf %s %s\n", name, qPrintable(pdf), v.exportPdf(pdf) ? "written" : "failed");
  }
  shown->Unload();
  Settle();
}

void Describe(forms::Form& f) {
  std::printf("screen \"%s\" %dx%d at %d,%d\n", qPrintable(f.Caption()), f.Window()->width(), f.Window()->height(),
              f.Left(), f.Top());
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

  // The bank deposits of دار الامل in May 2026.
  auto* deposits = Open<reportforms::frmRepBankDeposits>(*mdi, "mnuRepBankDeposits");
  if (!deposits) return 1;
  Describe(*deposits);
  std::printf("home at opening \"%s\" (%d listed), period %s - %s\n", qPrintable(deposits->DCombHome.Text()),
              deposits->DCombHome.ListCount(), qPrintable(deposits->DTPickFrom.Text()),
              qPrintable(deposits->DTPickTo.Text()));
  Shot(QStringLiteral("1-deposits-screen"));
  deposits->DCombHome.SetBoundText(QStringLiteral("2"));
  deposits->DTPickFrom.SetValue(QDate(2026, 5, 1));
  deposits->DTPickTo.SetValue(QDate(2026, 5, 31));
  Shot(QStringLiteral("2-deposits-chosen"));
  std::printf("deposits filter: \"%s\"\n", qPrintable(deposits->BuildFilter()));
  deposits->cmdShowBankDepositsRep.Press();
  Walk(answer, "3-deposits", "bank-deposits.pdf");

  // The outgoing cheques of البنك الأهلي.
  auto* outcome = Open<reportforms::frmRepBankOutcome>(*mdi, "mnuRepBankOutcome");
  if (!outcome) return 1;
  Describe(*outcome);
  outcome->OptSelectBankOutcome.SetValue(true);
  Settle();
  outcome->DCBankName.SetBoundText(QStringLiteral("1"));
  outcome->cmbTypes.SetListIndex(0);
  Settle();
  std::printf("branches of the bank: %d; payees of kind 0: %d\n", outcome->DCombBankBranch.ListCount(),
              outcome->DCombHome.ListCount());
  outcome->cmbTypes.SetListIndex(-1);
  Shot(QStringLiteral("4-cheques-chosen"));
  std::printf("cheques filter: \"%s\"\n", qPrintable(outcome->BuildFilter()));
  outcome->cmdShowBankOutcomeRep.Press();
  Walk(answer, "5-cheques");

  // March over 2021 to 2026, typed as at the keyboard: first a span of seven years.
  auto* yearly = Open<reportforms::frmRepYearlyComparison>(*mdi, "mnuYearlyIncome");
  if (!yearly) return 1;
  Describe(*yearly);
  Type(yearly->cmbMonths, QStringLiteral("3"));
  Type(yearly->txtFromYear, QStringLiteral("2020"));
  Type(yearly->txtToYear, QStringLiteral("2026"));
  Shot(QStringLiteral("6-yearly-seven-years"));
  yearly->cmdYearlyRepShow.Press();
  Settle();
  PrintMessages(answer);
  Type(yearly->txtFromYear, QStringLiteral("2021"));
  Type(yearly->txtToYear, QStringLiteral("2026"));
  Shot(QStringLiteral("7-yearly-chosen"));
  std::printf("yearly filter: \"%s\"\n", qPrintable(yearly->BuildFilter()));
  yearly->cmdYearlyRepShow.Press();
  Walk(answer, "8-yearly");

  // The other screens as they first show, to see that nothing is cut.
  int shot = 9;
  for (const char* name : {"frmRepBankBalance", "frmRepCheqDetails", "frmRepCheq", "frmRepDeposits",
                           "frmRepCurrencyExchange", "frmRepMoneyGathering", "frmRepSafe", "frmRepBalance"}) {
    if (!core::ShowWindow(QString::fromLatin1(name))) continue;
    Settle();
    forms::Form* f = core::WindowInstanceOf(QString::fromLatin1(name));
    Describe(*f);
    Shot(QStringLiteral("%1-%2").arg(shot++).arg(QString::fromLatin1(name)));
    f->Unload();
    Settle();
  }
  core::CloseAllForms();
  return 0;
}
