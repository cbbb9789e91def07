/*
 * Turns what a user types and picks on a report's parameter screen into SQL filter text, and
 * passes that text with its date and title texts to a fresh ClsReport. Typed values pass through
 * the literal, number or amount helpers before they join the filter, and each clause takes its
 * opening words from whether the text so far is blank, so clauses must be added in order. The
 * screen class wires option buttons, check boxes and combos by event handlers that hold references
 * to the controls, which must therefore outlive those events. List filling does nothing while the
 * shared connection is closed.
 */
#include "ReportParamScreen.h"

#include <QMdiSubWindow>
#include <QRegularExpression>
#include <ado/quote.h>
#include <ado/recordset.h>

#include "Amounts.h"
#include "LookupCombo.h"
#include "ModDataBase.h"
#include "forms/MsgBox.h"

namespace fenvaro::reports {

namespace {

// Digits without the zeros in front; "0" for none.
QString PlainDigits(QString digits) {
  while (digits.size() > 1 && digits.front() == u'0') digits.remove(0, 1);
  // The loop stops at one digit, so "007" gives "7" and "000" gives "0"; only empty input needs
  // the fallback here.
  return digits.isEmpty() ? QStringLiteral("0") : digits;
}

}  // namespace

void FilterText::Add(const QString& first, const QString& later, const QString& rest) {
  // Blankness is tested anew on each call, so a skipped clause leaves the `first` form to
  // whichever clause comes next.
  text_ += (text_.trimmed().isEmpty() ? first : later) + rest;
}

void FilterText::AddPrefix(const QString& first, const QString& later, const QString& typed) {
  Add(first, later, Literal(typed) + QStringLiteral("%'"));
}

void FilterText::AddLike(const QString& first, const QString& later, const QString& typed) {
  if (!typed.isEmpty()) AddPrefix(first, later, typed);
}

void FilterText::AddPeriod(const forms::DTPicker& from, const forms::DTPicker& to, const QString& column) {
  // With PlainWhere a leading from-date reads " Trans_Date >= ..."; with FixedTest it reads " and
  // Trans_Date >= ...". Without a from-date, the to-date takes this opening if the text is still
  // blank.
  const QString firstAnd = style_ == FilterStyle::PlainWhere ? QString() : QStringLiteral(" and");
  if (from.Value().isValid())
    Add(firstAnd + QStringLiteral(" %1 >= ").arg(column), QStringLiteral(" AND %1 >= ").arg(column),
        DateLiteral(from.Value()));
  if (to.Value().isValid())
    Add(firstAnd + QStringLiteral(" %1 <= ").arg(column), QStringLiteral(" AND  %1 <= ").arg(column),
        DateLiteral(to.Value()));
}

QString DateLiteral(const QDate& day) {
  return QStringLiteral("CONVERT(DATETIME,'") + SqlDay(day) + QStringLiteral("')");
}

QString SqlDay(const QDate& day) { return day.toString(QStringLiteral("yyyy-MM-dd")); }

QString Literal(const QString& typed) { return ado::sqlTextBody(typed.trimmed()); }

QString Number(const QString& typed) {
  // Only leading digits count: " 012/5" gives "12", while "-5" and "abc" do not match and give
  // "0".
  static const QRegularExpression lead(QStringLiteral("^\\s*(\\d+)"));
  const auto m = lead.match(typed);
  return PlainDigits(m.hasMatch() ? m.captured(1) : QString());
}

QString Amount(const QString& typed) { return core::ReadAmount(typed).value_or(vb::Currency()).toString(); }

QString KeyNumber(const forms::DataCombo& combo) { return Number(combo.BoundText()); }

QString PeriodCaption(const forms::DTPicker& from, const forms::DTPicker& to) {
  QString caption;
  if (from.Value().isValid())
    caption = QStringLiteral("عن الفترة من ") + from.Value().toString(QStringLiteral("dd/MM/yyyy"));
  if (to.Value().isValid())
    caption += QStringLiteral("  ") + QStringLiteral("الى الفترة ") + to.Value().toString(QStringLiteral("dd/MM/yyyy"));
  return caption;
}

void SetUpPeriodPicker(forms::DTPicker& picker) {
  picker.SetCheckBox(true);
  picker.SetCustomFormat(QStringLiteral("dd/MM/yyyy"));
  // An invalid date means no bound: AddPeriod and PeriodCaption both skip it.
  picker.SetValue(QDate());
}

ReportParamScreen::ReportParamScreen(const QString& name, const QString& caption) : forms::Form(name) {
  SetCaption(caption);
  // A request holds no work to lose: Esc closes it from any box, as it closes the report.
  SetEscCloses(true);
}

void ReportParamScreen::HandOver(const QString& sqlWhere, const QString& repDate, const QString& repTitle,
                                 const std::function<void(ClsReport&)>& show) {
  // The report lives only until this call returns, so `show` must not keep the reference.
  ClsReport report;
  report.SQLWhere = sqlWhere;
  report.RepDate = repDate;
  report.repTitle = repTitle;
  show(report);
}

void ReportParamScreen::BindOptionPair(forms::OptionButton& all, forms::OptionButton& choose, forms::Frame& frame,
                                       std::vector<forms::Control*> cleared, std::function<void()> fillLists) {
  pairs_.push_back({&all, &frame});
  all.Click += [&frame, cleared = std::move(cleared)] {
    for (forms::Control* c : cleared) {
      // A control of any other type in `cleared` is left as it is.
      if (auto* box = dynamic_cast<forms::TextBox*>(c)) box->SetText(QString());
      else if (auto* combo = dynamic_cast<forms::DataCombo*>(c)) combo->SetText(QString());
      else if (auto* check = dynamic_cast<forms::CheckBox*>(c)) check->SetValue(forms::vbUnchecked);
      else if (auto* list = dynamic_cast<forms::ComboBox*>(c)) list->SetListIndex(-1);
    }
    frame.SetEnabled(false);
  };
  choose.Click += [&frame, fillLists = std::move(fillLists)] {
    frame.SetEnabled(true);
    // The frame is enabled even with the connection closed; an empty `fillLists` is tested first
    // because calling it would throw.
    if (fillLists && ConnOpen()) fillLists();
  };
}

void ReportParamScreen::DisableFramesUnderAllData() {
  for (const OptionPair& p : pairs_)
    if (p.all->Value()) p.frame->SetEnabled(false);
}

void ReportParamScreen::BindSwitch(forms::CheckBox& box, forms::DataCombo& combo) {
  // Sets the starting state, since the handler below runs only on a click.
  combo.SetEnabled(box.Value() == forms::vbChecked);
  box.Click += [&box, &combo] {
    const bool on = box.Value() == forms::vbChecked;
    if (!on) combo.SetText(QString());
    combo.SetEnabled(on);
  };
}

void ReportParamScreen::BindCascade(forms::DataCombo& upper, forms::DataCombo& lower, const QString& sql,
                                    bool byKey) {
  // The handler is copied into both events, so the last key is held by shared pointer: a Click and
  // a Change for the same row refill the list once, not twice.
  auto refill = [&upper, &lower, sql, byKey, lastKey = std::make_shared<QString>()] {
    // The list below follows the row chosen above; typing that chooses no new row leaves it.
    if (upper.BoundText() == *lastKey) return;
    *lastKey = upper.BoundText();
    // With `byKey` the statement must end where the number belongs; an upper box that loses its
    // key appends "0".
    FillList(lower, byKey ? sql + KeyNumber(upper) : sql);
  };
  upper.Click += refill;
  upper.Change += refill;
}

void ReportParamScreen::FillList(forms::DataCombo& combo, const QString& sql) {
  if (ConnOpen()) core::FillDataCombo(combo, sql, false);
}

void ReportParamScreen::FillListAsRead(forms::DataCombo& combo, const QString& sql, const QString& keyColumn,
                                       const QString& shownColumn) {
  if (!ConnOpen()) return;
  try {
    ado::Recordset rs;
    rs.Open(sql, core::Conn, ado::adOpenForwardOnly, ado::adLockReadOnly, ado::adCmdText);
    core::SetRowSource(combo, rs);
    combo.SetBoundColumn(keyColumn);
    combo.SetListField(shownColumn);
  } catch (...) {
    // The combo stays as far as it got.
  }
}

bool ReportParamScreen::ConnOpen() { return core::ConnIsOpen(); }

bool ReportParamScreen::RefuseUnchosenName(std::initializer_list<forms::DataCombo*> boxes) {
  for (forms::DataCombo* box : boxes) {
    // A blank box passes, and so does one with a bound key; only text without a key is refused.
    if (box->Text().trimmed().isEmpty() || !box->BoundText().isEmpty()) continue;
    forms::MsgBox(kChooseFromListMessage, forms::vbOKOnly | forms::vbMsgBoxRtlReading | forms::vbMsgBoxRight);
    box->SetFocus();
    return true;
  }
  return false;
}

void ReportParamScreen::Form_Activate() {
  // A fixed window with a minimise box and no maximise box.
  if (windowKindSet_) return;
  if (auto* sub = qobject_cast<QMdiSubWindow*>(Window())) {
    // Set only once the MDI window exists, so an earlier activation leaves the work to a later
    // one.
    windowKindSet_ = true;
    // Changing window flags hides a widget in Qt, so a window that was visible has to be shown
    // again.
    const bool shown = sub->isVisible();
    sub->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                        Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    if (shown) sub->show();
  }
}

}  // namespace fenvaro::reports
