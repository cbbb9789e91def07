/*
 * Gives the operations report screens a common load, key handling and set of clause builders. A
 * screen names its home list through UsesHomeList, and Form_Load later fills it and may lock it.
 * The clause functions return text to append to a condition, or nothing when the control is empty,
 * so their results can be joined without further tests.
 */
#include "OperationsReportForm.h"

#include "LoginState.h"
#include "LookupCombo.h"
#include "ModFormUtils.h"
#include "Program.h"
#include "forms/MsgBox.h"

namespace fenvaro::reportforms {

namespace {
const QString kHomes = QStringLiteral("select Dep_ID,Dep_Name from QryDepartment");
const QString kDepartments = QStringLiteral("select distinct Dep_ID,Dep_Name from tblDepartment ");
}  // namespace

OperationsReportForm::OperationsReportForm(const QString& name, const QString& caption, bool keys)
    : ReportParamScreen(name, caption), keys_(keys) {
  // A derived screen may put its own action here, but never an empty function, as Esc calls it
  // unchecked.
  exit = [this] { Unload(); };
  if (keys_) SetKeyPreview(true);
}

void OperationsReportForm::LoadHomes(forms::DataCombo& home, HomeList list) {
  if (ConnOpen()) {
    if (list == HomeList::FirstHome) core::FillDataCombo(home, kHomes, true);
    else core::FillDataCombo(home, kDepartments, false);
  }
  // A department of 0 means the user is tied to no home. The list is filled first so that the key
  // can find its row; without a connection it stays empty but is still locked.
  if (reports::Number(core::CurrentDepID) != QLatin1String("0")) {
    // A user of a home reports on his own home alone.
    home.SetBoundText(reports::Number(core::CurrentDepID));
    home.SetEnabled(false);
  }
}

QString OperationsReportForm::HomeClause(const forms::DataCombo& home, const QString& literal) {
  return Shows(home) ? literal + reports::KeyNumber(home) : QString();
}

QString OperationsReportForm::DateText(const forms::DTPicker& picker, const QString& format) {
  return picker.Value().isValid() ? picker.Value().toString(format) : QString();
}

void OperationsReportForm::Form_Load() {
  core::CenterForm(*this);
  if (homes_) LoadHomes(*homes_, homeList_);
}

// For 5 March 2024 with ">= " the result is " and <expression> >= '2024/03/05'". It opens with
// "and", so a test must already stand before it.
QString DateClause(const forms::DTPicker& picker, const QString& expression, const QString& op) {
  if (!picker.Value().isValid()) return {};
  return QStringLiteral(" and %1 %2'").arg(expression, op) + picker.Value().toString(QStringLiteral("yyyy/MM/dd")) +
         QLatin1Char('\'');
}

// Style 111 writes yyyy/mm/dd, whose zero-padded text sorts in date order.
QString DayClause(const forms::DTPicker& picker, const QString& column, const QString& op) {
  return DateClause(picker, QStringLiteral("convert(varchar,%1,111)").arg(column), op);
}

QString DayClauses(const forms::DTPicker& from, const forms::DTPicker& to, const QString& column, const QString& fromOp) {
  return DayClause(from, column, fromOp) + DayClause(to, column, QStringLiteral("<="));
}

void SetUpBound(forms::DTPicker& picker, bool empty) {
  reports::SetUpPeriodPicker(picker);
  if (!empty) picker.SetValue(QDate::currentDate());
}

void SetUpPeriodFrame(forms::Frame& frame, forms::DTPicker& from, forms::DTPicker& to, bool empty) {
  SetUpBound(from, empty);
  SetUpBound(to, empty);
  // The labels must be named lblFrom and lblTo.
  frame.Arrange(QStringLiteral("lblFrom %1 lblTo %2").arg(from.Name(), to.Name()).toStdString());
}

void OperationsReportForm::Refuse(const QString& message, forms::Control& focus) {
  forms::MsgBox(message, forms::vbOKOnly | forms::vbMsgBoxRtlReading | forms::vbMsgBoxRight, core::kProgramTitle);
  focus.SetFocus();
}

void OperationsReportForm::Form_KeyDown(int& KeyCode, int /*Shift*/) {
  if (!keys_) return;
  if (KeyCode == forms::vbKeyReturn) {
    // Zeroing the code marks the key as used up.
    KeyCode = 0;
    FocusNextBox();
  } else if (KeyCode == forms::vbKeyEscape) {
    KeyCode = 0;
    exit();
  }
}

}  // namespace fenvaro::reportforms
