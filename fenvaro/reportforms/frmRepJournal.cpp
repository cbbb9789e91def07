#include "frmRepJournal.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "ClsReport.h"
#include "LedgerReportSupport.h"
#include "ModFormUtils.h"

namespace fenvaro::reportforms {

namespace {

enum class Box { DailyCode, AccNum, MoneyType, AccFrom, AccTo };
// How an account's text goes into a clause: trimmed between quotes, or as the number it
// begins with (so a picked 010204 is 10204).
enum class AccountForm { Text, Number };

struct BoxClause {
  Box box;
  const char* label;
  const char* before;
  AccountForm form;
  const char* after;
};

}  // namespace

struct JournalScreen {
  const char* window;
  const char* caption;
  const char* button;
  const char* fixed;
  std::vector<BoxClause> boxes;
  bool years;     // the pickers stand for the fiscal years holding them, compared with TransDate
  bool required;  // the account and the From date must be given
  const char* method;
  // The years are added up: a later year's opening entries of its first day count as their
  // difference from the old year's closing (the view's CrossedInto rows), never as a second
  // balance beside it.
  bool carried = false;
  // The page prints the period caption (RepDate); otherwise it prints the title alone.
  bool periodPrinted = true;
};

namespace {

using F = AccountForm;
constexpr const char* kAccount = "رقم الحساب:";
const BoxClause kDailyCode{Box::DailyCode, "رقم القيد :", " and  Daily_Code = '", F::Text, "'"};
const BoxClause kRangeFrom{Box::AccFrom, "من رقم الحساب:", " and AccCode >= ", F::Number, ""};
const BoxClause kRangeTo{Box::AccTo, "الى رقم الحساب :", "  and  AccCode<= ", F::Number, ""};

const JournalScreen kDaily{"frmRepDaily", "تقارير قيود اليومية", "عرض تقارير قيود اليومية", "",
                           {kDailyCode,
                            {Box::AccNum, kAccount, " and Acc_Code = '", F::Text, "'"},
                            {Box::MoneyType, "نوع القيد :", " and MoneyType =", F::Number, ""}},
                           false, false, "ShowDailyJournal"};
const JournalScreen kEradat{"frmRepDailyEradat", "تقرير الايرادات للقيود اليومية", "عرض تقارير الايرادات",
                            " and MoneyType =0", {kRangeFrom, kRangeTo}, false, false, "ShowDailyJournalEradat"};
const JournalScreen kMsrofat{"frmRepDailyMsrofat", "تقرير المصروفات للقيود اليومية", "عرض تقارير المصروفات",
                             " and MoneyType =1", {kRangeFrom, kRangeTo}, false, false, "ShowDailyJournalMsrofat"};
const JournalScreen kBank{"frmRepDailyBank", "تقرير المعاملات البنكية...", "عرض تقارير المعاملات البنكية",
                          " and left (AccCode,4) =1301", {{Box::AccFrom, kAccount, " and AccCode = ", F::Number, ""}},
                          false, false, "ShowDailyJournalBank"};
const JournalScreen kUnBalance{"frmRepUnBalance", "تقرير القيود غير المتوازنة ...", "عرض تقارير القيود غير المتوازنة",
                               "", {kDailyCode, {Box::AccFrom, kAccount, " and AccCode = ", F::Number, ""}},
                               false, false, "ShowRepUnBalance", false, false};
const JournalScreen kErdatMsrofat{"frmRepErdatMsrofat", "تقرير الايرادات والمصروفات...",
                                  "عرض تقرير الايرادات والمصروفات ...", "", {}, true, false, "ShowEradatMsrofat"};
const JournalScreen kAccountCenter{"frmRepAccountCenter", "تقارير مركز التكلفة", "عرض تقارير مركز التكلفة...", "",
                                   {{Box::AccFrom, kAccount, " and Acc_Code ='", F::Number, "'"}},
                                   true, false, "ShowAccountCenter", true};
const JournalScreen kOstaz{"frmRepOstazAccount", "تقرير حساب الاستاذ", "عرض تقارير حساب الاستاذ", "",
                           {{Box::AccFrom, kAccount, " and convert(varchar,AccCode) ='", F::Text, "'"}},
                           false, true, "ShowOstazAccount"};

const QString kNoAccountMessage = QStringLiteral("عفوا يجب تحديد كود الحساب");

QString U(const char* s) { return QString::fromUtf8(s); }

}  // namespace

frmRepJournal::frmRepJournal(const JournalScreen& screen)
    : ReportParamScreen(U(screen.window), U(screen.caption)),
      FrameDaily(*this, QStringLiteral("FrameDaily"), QStringLiteral(" بيانات التقارير : ")),
      OptTotalDaily(FrameDaily, QStringLiteral("OptTotalDaily"), QStringLiteral("تقارير قيود اليومية مجمعة")),
      OptSelectDaily(FrameDaily, QStringLiteral("OptSelectDaily"), QStringLiteral("تخصيص البيانات")),
      lblDailyCode0(FrameDaily, QStringLiteral("lblDailyCode0")),
      txtDailyCode(FrameDaily, QStringLiteral("txtDailyCode")),
      lblDailyCode1(FrameDaily, QStringLiteral("lblDailyCode1")),
      TxtAccNum(FrameDaily, QStringLiteral("TxtAccNum")),
      lblDailyCode2(FrameDaily, QStringLiteral("lblDailyCode2")),
      txtAccFrom(FrameDaily, QStringLiteral("txtAccFrom")),
      cmdAccountCode(FrameDaily, QStringLiteral("cmdAccountCode"), QStringLiteral("...")),
      lblDailyCode3(FrameDaily, QStringLiteral("lblDailyCode3")),
      TxtAccTo(FrameDaily, QStringLiteral("TxtAccTo")),
      cmdAccountCodeTo(FrameDaily, QStringLiteral("cmdAccountCodeTo"), QStringLiteral("...")),
      lblDailyCode4(FrameDaily, QStringLiteral("lblDailyCode4")),
      CmbMoneyType(FrameDaily, QStringLiteral("CmbMoneyType"), forms::vbComboDropdown),
      Frame2(FrameDaily, QStringLiteral("Frame2"), QStringLiteral(" إختيار مدة زمنية : ")),
      lblDateFrom(Frame2, QStringLiteral("lblDateFrom"), QStringLiteral("من الفترة :")),
      DTPickFrom(Frame2, QStringLiteral("DTPickFrom")),
      lblDateTo(Frame2, QStringLiteral("lblDateTo"), QStringLiteral("الى الفترة :")),
      DTPickTo(Frame2, QStringLiteral("DTPickTo")),
      cmdShowDailyRep(FrameDaily, QStringLiteral("cmdShowDailyRep"), U(screen.button)),
      screen_(screen) {
  // The option pair is shown as the screens always had it; it switches nothing.
  OptTotalDaily.SetValue(true);
  // The screens of years take a whole date too: the fiscal year holding it is the year meant.
  for (forms::DTPicker* p : {&DTPickFrom, &DTPickTo}) reports::SetUpPeriodPicker(*p);
  CmbMoneyType.AddItem(QStringLiteral("إيرادات "));
  CmbMoneyType.AddItem(QStringLiteral("مصروفات"));
  CmbMoneyType.AddItem(QStringLiteral("رصيد أول المدة"));
  CmbMoneyType.SetListIndex(-1);
  // An account code is digits: those of an Arabic keyboard are read as 0-9, as in every
  // code box, so a code typed on either layout finds its account.
  for (forms::TextBox* box : {&TxtAccNum, &txtAccFrom, &TxtAccTo}) core::FilterInput(*box, core::kCode);

  // Each box of the screen on a line of its own, with its label and its picker button. The
  // box shown for a clause is the one BuildRequest reads for it: the tables below are indexed
  // by Box, whatever the order of its values.
  std::string lines = "OptTotalDaily OptSelectDaily\n";
  struct Shown {
    Box box;
    forms::Label* label;
    forms::Control* control;
    const char* line;
  };
  const Shown rows[] = {
      {Box::DailyCode, &lblDailyCode0, &txtDailyCode, "lblDailyCode0 txtDailyCode"},
      {Box::AccNum, &lblDailyCode1, &TxtAccNum, "lblDailyCode1 TxtAccNum cmdAccountCode"},
      {Box::AccFrom, &lblDailyCode2, &txtAccFrom, "lblDailyCode2 txtAccFrom cmdAccountCode"},
      {Box::AccTo, &lblDailyCode3, &TxtAccTo, "lblDailyCode3 TxtAccTo cmdAccountCodeTo"},
      {Box::MoneyType, &lblDailyCode4, &CmbMoneyType, "lblDailyCode4 CmbMoneyType"},
  };
  auto rowOf = [&rows](Box box) -> const Shown& {
    return *std::find_if(std::begin(rows), std::end(rows), [box](const Shown& r) { return r.box == box; });
  };
  std::set<Box> shown;
  for (const BoxClause& b : screen.boxes) {
    const Shown& r = rowOf(b.box);
    shown.insert(b.box);
    r.label->SetCaption(U(b.label));
    lines += r.line;
    lines += "\n";
  }
  for (const Shown& r : rows) {
    r.label->SetVisible(shown.count(r.box) > 0);
    r.control->SetVisible(shown.count(r.box) > 0);
  }
  cmdAccountCode.SetVisible(shown.count(Box::AccNum) > 0 || shown.count(Box::AccFrom) > 0);
  cmdAccountCodeTo.SetVisible(shown.count(Box::AccTo) > 0);
  lines += "Frame2:3\n> cmdShowDailyRep";
  Frame2.Arrange("lblDateFrom DTPickFrom lblDateTo DTPickTo");
  FrameDaily.Arrange(lines);
  Arrange("FrameDaily");

  cmdAccountCode.Click += [this] { cmdAccountCode_Click(); };
  cmdAccountCodeTo.Click += [this] { cmdAccountCodeTo_Click(); };
  cmdShowDailyRep.Click += [this] { cmdShowDailyRep_Click(); };
}

void frmRepJournal::Form_Load() { core::CenterForm(*this); }

void frmRepJournal::cmdAccountCode_Click() {
  bool accNum = false;
  for (const BoxClause& b : screen_.boxes) accNum = accNum || b.box == Box::AccNum;
  PickAccountInto(accNum ? TxtAccNum : txtAccFrom);
}

void frmRepJournal::cmdAccountCodeTo_Click() { PickAccountInto(TxtAccTo); }

frmRepJournal::Request frmRepJournal::BuildRequest() const {
  Request r;
  if (screen_.required) {
    if (txtAccFrom.Text().isEmpty()) {
      r.refusal = kNoAccountMessage;
      return r;
    }
    if (!DTPickFrom.Value().isValid()) {
      r.refusal = kNoFromDateMessage;
      return r;
    }
  }
  reports::FilterText w(reports::FilterStyle::FixedTest, U(screen_.fixed));
  for (const BoxClause& b : screen_.boxes) {
    QString value;
    switch (b.box) {
      case Box::DailyCode: value = txtDailyCode.Text(); break;
      case Box::AccNum: value = TxtAccNum.Text(); break;
      case Box::AccFrom: value = txtAccFrom.Text(); break;
      case Box::AccTo: value = TxtAccTo.Text(); break;
      case Box::MoneyType: value = CmbMoneyType.Text(); break;
    }
    if (value.isEmpty()) continue;
    if (b.box == Box::MoneyType) {
      int position = -1;
      for (int i = 0; i < CmbMoneyType.ListCount(); ++i)
        if (CmbMoneyType.List(i) == value) position = i;
      w.Add(U(b.before) + QString::number(position));
      r.repTitle = QStringLiteral("قيود ") + value;
      continue;
    }
    w.Add(U(b.before) + (b.form == F::Text ? reports::Literal(value) : reports::Number(value)) + U(b.after));
  }
  if (screen_.years) {
    // A date stands for the fiscal year that holds it, numbered by the calendar year it starts
    // in (as the reports' TransDate is); with no year start stored, years are calendar years.
    const auto yearStart = [](const QDate& day) {
      const std::optional<QDate> start = FiscalYearStart(day);
      return start ? *start : QDate(day.year(), 1, 1);
    };
    // The heading says the period typed, then the fiscal years whose figures the page adds up.
    const QDate from = DTPickFrom.Value(), to = DTPickTo.Value();
    r.repDate = reports::PeriodCaption(DTPickFrom, DTPickTo);
    QString years;
    if (from.isValid()) {
      const QDate first = yearStart(from);
      w.Add(QStringLiteral(" AND TransDate >= CONVERT(int,'%1')").arg(first.year()));
      years = QStringLiteral("من %1").arg(first.toString(QStringLiteral("dd/MM/yyyy")));
    }
    if (to.isValid()) {
      const QDate first = yearStart(to);
      w.Add(QStringLiteral(" AND  TransDate <= CONVERT(int,'%1')").arg(first.year()));
      if (!years.isEmpty()) years += u' ';
      years += QStringLiteral("الى %1").arg(first.addYears(1).addDays(-1).toString(QStringLiteral("dd/MM/yyyy")));
    }
    if (!years.isEmpty()) r.repDate += QStringLiteral("  (السنوات المالية %1)").arg(years);
    // The year the period starts in opens on its opening entries; each later one on what the
    // year before closed on, its own first day's entries counted as their difference. With no
    // From every year is one the journal crossed into. A To date reaching past the last year
    // with lines reaches the year after it, which opens nothing (the view's CrossedInto 2).
    if (screen_.carried) {
      const QString emptyYear = !to.isValid() ? QString()
                                : from.isValid()
                                    ? QStringLiteral(" OR (CrossedInto = 2 AND TransDate > %1)").arg(yearStart(from).year())
                                    : QStringLiteral(" OR CrossedInto = 2");
      w.Add(from.isValid() ? QStringLiteral(" AND (CrossedInto IS NULL OR CrossedInto = CASE WHEN TransDate > %1 "
                                            "THEN 1 ELSE 0 END%2)")
                                 .arg(yearStart(from).year())
                                 .arg(emptyYear)
                           : QStringLiteral(" AND (CrossedInto IS NULL OR CrossedInto = 1%1)").arg(emptyYear));
    }
  } else {
    w.AddPeriod(DTPickFrom, DTPickTo);
    r.repDate = reports::PeriodCaption(DTPickFrom, DTPickTo);
  }
  r.sqlWhere = w.Text();
  return r;
}

void frmRepJournal::cmdShowDailyRep_Click() {
  const Request r = BuildRequest();
  if (!r.refusal.isEmpty()) {
    Notify(r.refusal);
    return;
  }
  if (screen_.required) {
    // The statement opens with what the account held before the From date.
    const auto opening = AccountOpening(txtAccFrom.Text(), DTPickFrom.Value(), DTPickTo.Value());
    if (!opening) {
      Notify(kStatementFailedMessage);
      return;
    }
    HandOver(r.sqlWhere, r.repDate + CountedFromCaption(opening->countedFrom) + HomeAloneCaption(), r.repTitle,
             [&](reports::ClsReport& report) {
               report.ShowOstazAccount(AmountText(opening->debit), AmountText(opening->credit));
             });
    return;
  }
  // On the server a home's user reads the journal lines on her home's accounts alone: every
  // page of the journal says so, as the trial balance's does. The unbalanced entries print no
  // period; their page says it under its title.
  if (!screen_.periodPrinted) {
    HandOver(r.sqlWhere, r.repDate, HomeAloneCaption().trimmed(),
             [this](reports::ClsReport& report) { report.Show(screen_.method); });
    return;
  }
  HandOver(r.sqlWhere, r.repDate + HomeAloneCaption(), r.repTitle,
           [this](reports::ClsReport& report) { report.Show(screen_.method); });
}

frmRepDaily::frmRepDaily() : frmRepJournal(kDaily) {}
frmRepDailyEradat::frmRepDailyEradat() : frmRepJournal(kEradat) {}
frmRepDailyMsrofat::frmRepDailyMsrofat() : frmRepJournal(kMsrofat) {}
frmRepDailyBank::frmRepDailyBank() : frmRepJournal(kBank) {}
frmRepUnBalance::frmRepUnBalance() : frmRepJournal(kUnBalance) {}
frmRepAccountCenter::frmRepAccountCenter() : frmRepJournal(kAccountCenter) {}
frmRepErdatMsrofat::frmRepErdatMsrofat() : frmRepJournal(kErdatMsrofat) {}
frmRepOstazAccount::frmRepOstazAccount() : frmRepJournal(kOstaz) {}

}  // namespace fenvaro::reportforms
