/*
 * Asks for an account and a period, has the balances of that period collected, and then opens the
 * balances report on them. BuildRequest reads the controls into a Request without showing
 * anything, and the click handler acts on it: it shows a refusal, or collects and hands over. The
 * collecting has to come before the report, which reads what was collected.
 */
#include "frmRepAccountRased.h"

#include "ClsReport.h"
#include "LedgerReportSupport.h"
#include "ModFormUtils.h"

namespace fenvaro::reportforms {

frmRepAccountRased::frmRepAccountRased()
    : ReportParamScreen(QStringLiteral("frmRepAccountRased"), QStringLiteral("تقرير أرصدة الحسابات")),
      FrameDaily(*this, QStringLiteral("FrameDaily"), QStringLiteral(" بيانات التقارير : ")),
      OptTotalDaily(FrameDaily, QStringLiteral("OptTotalDaily"), QStringLiteral("تقارير قيود اليومية مجمعة")),
      OptSelectDaily(FrameDaily, QStringLiteral("OptSelectDaily"), QStringLiteral("تخصيص البيانات")),
      lblDailyCode(FrameDaily, QStringLiteral("lblDailyCode"), QStringLiteral("رقم الحساب:")),
      txtAccFrom(FrameDaily, QStringLiteral("txtAccFrom")),
      cmdAccountCode(FrameDaily, QStringLiteral("cmdAccountCode"), QStringLiteral("...")),
      Frame2(FrameDaily, QStringLiteral("Frame2"), QStringLiteral(" إختيار مدة زمنية : ")),
      lblDateFrom(Frame2, QStringLiteral("lblDateFrom"), QStringLiteral("من الفترة :")),
      DTPickFrom(Frame2, QStringLiteral("DTPickFrom")),
      lblDateTo(Frame2, QStringLiteral("lblDateTo"), QStringLiteral("الى الفترة :")),
      DTPickTo(Frame2, QStringLiteral("DTPickTo")),
      cmdShowDailyRep(FrameDaily, QStringLiteral("cmdShowDailyRep"), QStringLiteral("عرض تقرير أرصدة الحسابات..")) {
  OptTotalDaily.SetValue(true);
  reports::SetUpPeriodPicker(DTPickFrom);
  reports::SetUpPeriodPicker(DTPickTo);
  Frame2.Arrange("lblDateFrom DTPickFrom lblDateTo DTPickTo");
  FrameDaily.Arrange(R"(OptTotalDaily OptSelectDaily
                        lblDailyCode txtAccFrom cmdAccountCode
                        Frame2:3
                        > cmdShowDailyRep)");
  Arrange("FrameDaily");
  cmdAccountCode.Click += [this] { cmdAccountCode_Click(); };
  cmdShowDailyRep.Click += [this] { cmdShowDailyRep_Click(); };
}

void frmRepAccountRased::Form_Load() { core::CenterForm(*this); }

void frmRepAccountRased::cmdAccountCode_Click() { PickAccountInto(txtAccFrom); }

// A request with a refusal is only partly filled, as it returns before the end date and caption
// are set, so a caller must look at the refusal first.
frmRepAccountRased::Request frmRepAccountRased::BuildRequest() const {
  Request r;
  // The account as its code reads, as the trial balance takes it: 010204 is 010204.
  if (!txtAccFrom.Text().isEmpty())
    r.sqlWhere = QStringLiteral(" and AccCode ='") + reports::Literal(txtAccFrom.Text()) + QStringLiteral("'");
  r.from = DTPickFrom.Value();
  // The start date is required, while a missing end date is replaced below.
  if (!r.from.isValid()) {
    r.refusal = kNoFromDateMessage;
    return r;
  }
  // An end left open means today, taken when the request is built.
  r.to = DTPickTo.Value().isValid() ? DTPickTo.Value() : QDate::currentDate();
  const QString day = QStringLiteral("dd/MM/yyyy");
  // The caption uses the dates actually applied, so an open end is printed as today's date: 1
  // March 2024 reads 01/03/2024.
  r.repDate = QStringLiteral("عن الفترة من ") + r.from.toString(day) + QStringLiteral("  الى الفترة ") + r.to.toString(day);
  return r;
}

void frmRepAccountRased::cmdShowDailyRep_Click() {
  const Request r = BuildRequest();
  if (!r.refusal.isEmpty()) {
    Notify(r.refusal);
    return;
  }
  // Balances are collected for the period alone; the account condition is applied later, through
  // the text handed to the report. When collecting answers false, no report is opened.
  if (!CollectBalances(r.from, r.to)) return;
  // A home's user on the server reads her home's lines alone: a parent account's balance is then
  // that of her home's accounts under it, and the page says so.
  HandOver(r.sqlWhere, r.repDate + CountedFromCaption(FiscalYearStart(r.from).value_or(QDate())) + HomeAloneCaption(),
           QString(), [](reports::ClsReport& report) { report.ShowAccountRaseid(); });
}

}  // namespace fenvaro::reportforms
