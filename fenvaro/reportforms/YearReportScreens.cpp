/*
 * Checks a month or years typed by the user, turns them into filter conditions and hands these to
 * a report. A value that fails a check gets a message and the focus, and the click ends before a
 * filter is built; BuildFilter does no checking itself, so the click handlers must do it first.
 * The comparison screen takes one month over a span of years, with an optional department. The
 * three single-year screens share OneYearScreen and differ in their texts, the column they filter
 * on and the report they call.
 */
#include "YearReportScreens.h"

#include <QRegularExpression>

#include "ModFormUtils.h"
#include "forms/MsgBox.h"

namespace fenvaro::reportforms {

using reports::FilterStyle;
using reports::FilterText;

namespace {

const QString kDepartmentsYearReportScreens = QStringLiteral("select Dep_ID,Dep_Name from tblDepartment");

// Accepts the digits 0 to 9 and at least one of them. An empty text, " 2024" with its space, "-5"
// and Arabic-Indic digits are all refused.
bool Digits(const QString& text) {
  static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
  return digits.match(text).hasMatch();
}

// A year is four digits and nothing else: " 123", "2.50" or "1e03" would go into the
// statement as they stand. Answers the refusal, or nothing for a good year.
QString YearRefusal(const QString& year) {
  // The digit test comes first, so "20a7" is told it is not a number although it has four
  // characters, while "207" is told that a year has four digits.
  if (!Digits(year)) return kYearNotNumberMessage;
  if (year.size() != 4) return kYearFormMessage;
  return {};
}

// Returns nothing, so a void click handler can refuse and leave in one return statement. The focus
// is set after the message so that the user lands in the box to be corrected.
void Refuse(const QString& message, forms::Control& focus) {
  forms::MsgBox(message, forms::vbInformation | forms::vbMsgBoxRtlReading | forms::vbMsgBoxRight);
  focus.SetFocus();
}

}  // namespace

frmRepYearlyComparison::frmRepYearlyComparison()
    : ReportParamScreen(QStringLiteral("frmRepYearlyComparison"), QStringLiteral("المقارنة السنوية للإيرادات")),
      FrameYearly(*this, QStringLiteral("FrameYearly"), QStringLiteral(" بيانات التقارير : ")),
      OptTotalYearly(FrameYearly, QStringLiteral("OptTotalYearly"), QStringLiteral("تقارير الإيرادات السنوية مجمعة")),
      OptSelectYearly(FrameYearly, QStringLiteral("OptSelectYearly"), QStringLiteral("تخصيص البيانات")),
      FrameYearlyInfo(FrameYearly, QStringLiteral("FrameYearlyInfo"), QStringLiteral(" بيانات التقارير السنوية : ")),
      lblHomeCode(FrameYearlyInfo, QStringLiteral("lblHomeCode"), QStringLiteral("كود الدار / الإدارة :")),
      txtHomeCode(FrameYearlyInfo, QStringLiteral("txtHomeCode")),
      lblHome(FrameYearlyInfo, QStringLiteral("lblHome"), QStringLiteral("اسم الدار / الإدارة :")),
      DCombHome(FrameYearlyInfo, QStringLiteral("DCombHome")),
      Frame2(FrameYearly, QStringLiteral("Frame2"), QStringLiteral(" إختيار مدة زمنية : ")),
      lblMonths(Frame2, QStringLiteral("lblMonths"), QStringLiteral("شهر :")),
      cmbMonths(Frame2, QStringLiteral("cmbMonths"), forms::vbComboDropdown),
      lblFromYear(Frame2, QStringLiteral("lblFromYear"), QStringLiteral("من عام :")),
      txtFromYear(Frame2, QStringLiteral("txtFromYear")),
      lblToYear(Frame2, QStringLiteral("lblToYear"), QStringLiteral("الى عام :")),
      txtToYear(Frame2, QStringLiteral("txtToYear")),
      cmdYearlyRepShow(FrameYearly, QStringLiteral("cmdYearlyRepShow"), QStringLiteral("عرض التقارير السنوية")) {
  // The screen opens on the option for all data, under which BuildFilter ignores the department
  // boxes.
  OptTotalYearly.SetValue(true);
  for (int m = 1; m <= 12; ++m) cmbMonths.AddItem(QString::number(m));
  // No month is preselected, and a click on the show button without one is refused by the digit
  // check.
  cmbMonths.SetListIndex(-1);
  // Either option starts the month and the years afresh.
  OptSelectYearly.Click += [this] {
    FrameYearlyInfo.SetEnabled(true);
    cmbMonths.SetText(QString());
    txtFromYear.SetText(QString());
    txtToYear.SetText(QString());
    // The departments are read on this click and not in Form_Load, so the list is fetched again
    // each time the option is chosen.
    FillList(DCombHome, kDepartmentsYearReportScreens);
  };
  BindOptionPair(OptTotalYearly, OptSelectYearly, FrameYearlyInfo,
                 {&txtHomeCode, &DCombHome, &cmbMonths, &txtFromYear, &txtToYear});
  OptTotalYearly.Click += [this] { cmbMonths.SetText(QString()); };
  cmdYearlyRepShow.Click += [this] { cmdYearlyRepShow_Click(); };
  FrameYearlyInfo.Arrange("lblHomeCode txtHomeCode lblHome DCombHome");
  Frame2.Arrange("lblMonths cmbMonths lblFromYear txtFromYear lblToYear txtToYear");
  FrameYearly.Arrange(R"(OptTotalYearly OptSelectYearly
                         FrameYearlyInfo:2
                         Frame2:2
                         > cmdYearlyRepShow)");
  Arrange("FrameYearly");
  Body()->setMinimumWidth(600);
}

void frmRepYearlyComparison::Form_Load() {
  DisableFramesUnderAllData();
  core::CenterForm(*this);
}

// The department conditions count only under OptSelectYearly; the month and years apply under both
// options. Month 5 with 2020 and 2023 asks for MonthNum 5 in the four years 2020 to 2023, as both
// bounds are included.
QString frmRepYearlyComparison::BuildFilter() const {
  FilterText f(FilterStyle::PlainWhere);
  if (OptSelectYearly.Value()) {
    // The two leads are for a first and for a later condition. They are the same here because
    // nothing is added before the code, so it needs no AND.
    f.AddLike(QStringLiteral(" Dep_Code LIKE '"), QStringLiteral(" Dep_Code LIKE '"), txtHomeCode.Text());
    f.AddLike(QStringLiteral(" Dep_Name LIKE N'"), QStringLiteral(" AND Dep_Name LIKE N'"), DCombHome.Text());
  }
  f.Add(QStringLiteral(" MonthNum = "), QStringLiteral(" AND MonthNum = "), reports::Number(cmbMonths.Text()));
  f.Add(QStringLiteral(" RecYear >= "), QStringLiteral(" And RecYear >= "), reports::Number(txtFromYear.Text()));
  f.Add(QStringLiteral(" RecYear <= "), QStringLiteral(" And RecYear <= "), reports::Number(txtToYear.Text()));
  return f.Text();
}

void frmRepYearlyComparison::cmdYearlyRepShow_Click() {
  const QString month = cmbMonths.Text().trimmed();
  // The month box also takes typed text, so the value is checked although the list offers only 1
  // to 12.
  if (!Digits(month)) return Refuse(kMonthNotNumberMessage, cmbMonths);
  // toInt gives 0 for a number too large for an int, so a very long run of digits is refused here
  // as well. "07" passes as 7.
  if (month.toInt() < 1 || month.toInt() > 12) return Refuse(kMonthWrongMessage, cmbMonths);
  const QString from = txtFromYear.Text();
  const QString to = txtToYear.Text();
  // Empty years are caught before the digit check, which would otherwise report them as not being
  // numbers.
  if (from.trimmed().isEmpty() || to.trimmed().isEmpty()) return Refuse(kNoPeriodMessage, txtFromYear);
  QString refusal;
  // The order matters: toInt is reached only when both texts are four digits. The limit is on the
  // difference, so 2018 to 2023 passes with a difference of 5, though it covers six calendar
  // years, and 2017 to 2023 is refused.
  if (!Digits(from) || !Digits(to)) refusal = kYearNotNumberMessage;
  else if (from.size() != 4 || to.size() != 4) refusal = kYearFormMessage;
  else if (to.toInt() - from.toInt() > 5) refusal = kSpanTooLongMessage;
  // Both years are cleared even when one was wrong, and typing starts again at the first. The
  // month and department stay as they were.
  if (!refusal.isEmpty()) {
    txtFromYear.SetText(QString());
    txtToYear.SetText(QString());
    return Refuse(refusal, txtFromYear);
  }
  HandOver(BuildFilter(), {}, {}, [](reports::ClsReport& r) { r.ShowYearlyComparisonInfo(); });
}

// The column text is the start of the condition, with the field name, the equals sign and the
// spaces around it, because BuildFilter puts the year straight after it.
OneYearScreen::OneYearScreen(const QString& name, const QString& caption, const QString& yearLabel,
                             const QString& buttonName, const QString& buttonCaption, QString column,
                             std::function<void(reports::ClsReport&)> show)
    : ReportParamScreen(name, caption),
      FrameRevisingBalance(*this, QStringLiteral("FrameRevisingBalance"), QStringLiteral(" بيانات التقارير : ")),
      lblYear(FrameRevisingBalance, QStringLiteral("lblYear"), yearLabel),
      txtYear(FrameRevisingBalance, QStringLiteral("txtYear")),
      cmdShow(FrameRevisingBalance, buttonName, buttonCaption),
      column_(std::move(column)),
      show_(std::move(show)) {
  cmdShow.Click += [this] { cmdShow_Click(); };
  // The button carries a different control name on each screen, so the layout text is put together
  // with that name instead of a fixed one.
  FrameRevisingBalance.Arrange((QStringLiteral("lblYear txtYear\n> ") + buttonName).toStdString());
  Arrange("FrameRevisingBalance");
  Body()->setMinimumWidth(380);
}

void OneYearScreen::Form_Load() { core::CenterForm(*this); }

// With the column text " YDate = " and the year 2007 the condition is " YDate = 2007". The year
// goes in without quotes, as a number.
QString OneYearScreen::BuildFilter() const { return column_ + reports::Number(txtYear.Text()); }

void OneYearScreen::cmdShow_Click() {
  // An empty box gets its own message; YearRefusal would call it not a number.
  if (txtYear.Text().trimmed().isEmpty()) return Refuse(kNoPeriodMessage, txtYear);
  if (const QString refusal = YearRefusal(txtYear.Text()); !refusal.isEmpty()) {
    txtYear.SetText(QString());
    return Refuse(refusal, txtYear);
  }
  // show_ is passed without being moved from, so the button works again for another year.
  HandOver(BuildFilter(), {}, {}, show_);
}

// This screen filters on AccntYear, where the other two single-year screens use YDate.
frmRepReviseBalance::frmRepReviseBalance()
    : OneYearScreen(QStringLiteral("frmRepReviseBalance"), QStringLiteral("تقارير ميزان المراجعة"),
                    QStringLiteral("ميزان مراجعة عام :"), QStringLiteral("cmdShowReviseBalance"),
                    QStringLiteral("عرض تقارير ميزان المراجعة"), QStringLiteral(" AccntYear = "),
                    [](reports::ClsReport& r) { r.ShowRevisionBalanceInfo(); }) {}

frmRepBalance::frmRepBalance()
    : OneYearScreen(QStringLiteral("frmRepBalance"), QStringLiteral("تقارير الميزانية"), QStringLiteral("ميزانية عام :"),
                    QStringLiteral("cmdShowBalance"), QStringLiteral("عرض تقارير الميزانية"), QStringLiteral(" YDate = "),
                    [](reports::ClsReport& r) { r.ShowBalanceInfo(); }) {}

// The condition has the same form as on the balance sheet screen; the report method called is what
// sets the two apart.
frmRepIncomesOutcomes::frmRepIncomesOutcomes()
    : OneYearScreen(QStringLiteral("frmRepIncomesOutcomes"), QStringLiteral("تقارير الإيرادات و المصروفات"),
                    QStringLiteral("ايرادات و مصروفات عام :"), QStringLiteral("cmdShowInOutRep"),
                    QStringLiteral("عرض تقارير الإيرادات و المصروفات"), QStringLiteral(" YDate = "),
                    [](reports::ClsReport& r) { r.ShowIncomesOutcomesInfo(); }) {}

}  // namespace fenvaro::reportforms
