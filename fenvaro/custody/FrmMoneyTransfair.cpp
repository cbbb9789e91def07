/*
 * Enters, shows and saves a transfer of cash between two departments' safes. Form_Load fills the
 * department lists, applies the user's level and then lets the base class load; choosing a
 * department refills its employees through FillEmployees, so code that sets both must set the
 * department first. CheckFields tests the fields, and Fill_Records copies the screen into a
 * SafeTransfer and hands it to SaveSafeTransfer, which also decides whether the giving custody can
 * pay. scopeFilter_ carries the user's limits into BrowseScope, and the two read flags spare the
 * first activation a second reading of staff.
 */
#include "FrmMoneyTransfair.h"

#include <ado/error.h>
#include <ado/recordset.h>
#include <vb/functions.h>

#include "Amounts.h"
#include "CustodyDocuments.h"
#include "CustodyFigures.h"
#include "LoginState.h"
#include "LookupCombo.h"
#include "ModDataBase.h"
#include "ModFormUtils.h"
#include "ModUserPermsion.h"

namespace fenvaro::custody {

namespace {

constexpr int kTransfer = kSafeTransfer;
const QString kNoBalanceMoneyTransfair = QStringLiteral("عفوا رصيد الخزينة لا يسمح بترحيل كل هذ المبلغ");
const QString kNumberUsedMoneyTransfair = QStringLiteral("عفوا لقد سبق تسجيل هذا الكود من قبل");
const QString kDepartmentsMoneyTransfair = QStringLiteral("select Dep_ID,Dep_Name from tblDepartment ");

dataentry::ScreenSettings settingsMoneyTransfair() {
  dataentry::ScreenSettings s;
  s.screenId = 0;  // no screen number: the window asks no right of its own
  // Each move reads its one transfer, its sides and its amount through the documents' view.
  s.records = dataentry::RecordSource::OneRowQueries;
  s.table = QStringLiteral("tblTransHeaders");
  // Rows are read from VWTransactions while the table stays tblTransHeaders, so a condition added
  // to the scope must hold for both.
  s.rows = QStringLiteral("VWTransactions");
  s.scope = QStringLiteral("Trans_Type=%1").arg(kTransfer);
  s.keyColumn = QStringLiteral("Trans_Head_ID");
  s.undo = dataentry::UndoVariant::B;
  s.opening = dataentry::Opening::Empty;
  s.afterSave = dataentry::AfterSave::Undo;
  return s;
}

long KeyOfMoneyTransfair(const forms::DataCombo& combo) { return dataentry::Val(combo.BoundText()); }

// A side names a department or an employee only when its combo shows one of its rows.
bool ChosenMoneyTransfair(const forms::DataCombo& combo) { return !combo.Text().trimmed().isEmpty() && KeyOfMoneyTransfair(combo) != 0; }
// The key a save stores of a side: 0 (stored as Null) unless its combo names one of its rows.
long ChosenKeyMoneyTransfair(const forms::DataCombo& combo) {
  return ChosenMoneyTransfair(combo) ? KeyOfMoneyTransfair(combo) : 0;
}

// The amount typed: read whole, never below nothing.
std::optional<vb::Currency> Amount(const QString& typed) {
  // A text that cannot be read and an amount below zero, such as -5, both end as nothing, which
  // CheckFields answers with the request for a value.
  const auto amount = core::ReadFilledAmount(typed);
  if (!amount || *amount < vb::Currency()) return std::nullopt;
  return amount;
}

}  // namespace

FrmMoneyTransfair::FrmMoneyTransfair()
    : DataEntryScreen(QStringLiteral("FrmMoneyTransfair"), settingsMoneyTransfair()),
      FramCtrls(*this, QStringLiteral("FramCtrls")),
      lblCode(FramCtrls, QStringLiteral("lblCode"), QStringLiteral("رقم الترحيل:")),
      txtCode(FramCtrls, QStringLiteral("txtCode")),
      lblDate(FramCtrls, QStringLiteral("lblDate"), QStringLiteral("تاريخ الترحيل:")),
      DTPick(FramCtrls, QStringLiteral("DTPick")),
      lblDepFrom(FramCtrls, QStringLiteral("lblDepFrom"), QStringLiteral("الجهة المرحل منها")),
      DCDepFrom(FramCtrls, QStringLiteral("DCDepFrom")),
      lblDepFromEmp(FramCtrls, QStringLiteral("lblDepFromEmp"), QStringLiteral("المسلم")),
      DCDepFromEmp(FramCtrls, QStringLiteral("DCDepFromEmp")),
      CmdAddEmp(FramCtrls, QStringLiteral("CmdAddEmp"), QStringLiteral("...")),
      lblDepTo(FramCtrls, QStringLiteral("lblDepTo"), QStringLiteral("الجهة المرحل اليها")),
      DCDepTo(FramCtrls, QStringLiteral("DCDepTo")),
      lblDepToEmp(FramCtrls, QStringLiteral("lblDepToEmp"), QStringLiteral("المستلم")),
      DCDepToEmp(FramCtrls, QStringLiteral("DCDepToEmp")),
      CmdAddEmpTo(FramCtrls, QStringLiteral("CmdAddEmpTo"), QStringLiteral("...")),
      lblValue(FramCtrls, QStringLiteral("lblValue"), QStringLiteral("القيمة")),
      TxtValue(FramCtrls, QStringLiteral("TxtValue")),
      lblNotes(FramCtrls, QStringLiteral("lblNotes"), QStringLiteral("ملاحظات :")),
      txtNotes(FramCtrls, QStringLiteral("txtNotes")),
      CmdUpdate(*this, QStringLiteral("CmdUpdate"), QStringLiteral("تحديث")) {
  SetCaption(QStringLiteral("ترحيل نقدية"));
  CmdSearch.SetVisible(false);
  core::FilterInput(txtCode, core::kCode);
  core::AmountBox(TxtValue);
  // Change and Click both refill the staff, so the employee list is read again also when the same
  // department is clicked.
  DCDepFrom.Change += [this] { FillEmployees(DCDepFrom, DCDepFromEmp); };
  DCDepFrom.Click += [this] { FillEmployees(DCDepFrom, DCDepFromEmp); };
  DCDepTo.Change += [this] { FillEmployees(DCDepTo, DCDepToEmp); };
  DCDepTo.Click += [this] { FillEmployees(DCDepTo, DCDepToEmp); };
  CmdUpdate.Click += [this] { CmdUpdate_Click(); };
  for (forms::CommandButton* b : {&CmdAddEmp, &CmdAddEmpTo}) b->Click += [] { core::CheckPermission(3, 4, false); };

  FramCtrls.Arrange(R"(lblCode txtCode . lblDate DTPick .
                       lblDepFrom DCDepFrom . lblDepFromEmp DCDepFromEmp CmdAddEmp
                       lblDepTo DCDepTo . lblDepToEmp DCDepToEmp CmdAddEmpTo
                       lblValue TxtValue . lblNotes txtNotes:2)");
  ArrangeScreen(QStringLiteral("FramCtrls"), QStringLiteral("CmdUpdate"));
  TabOrder({&txtCode, &DTPick, &DCDepFrom, &DCDepFromEmp, &DCDepTo, &DCDepToEmp, &TxtValue, &txtNotes});
}

void FrmMoneyTransfair::Form_Load() {
  // Cleared first, because ReadStaffAgain(true) skips a side whose flag is set; a flag left from
  // an earlier loading would keep an old list.
  givingStaffRead_ = receivingStaffRead_ = false;
  if (!ConnOpen()) return;
  core::FillDataCombo(DCDepFrom, kDepartmentsMoneyTransfair, false);
  core::FillDataCombo(DCDepTo, kDepartmentsMoneyTransfair, false);
  DTPick.SetValue(core::ServerDate());
  for (forms::DataCombo* c : {&DCDepFrom, &DCDepTo}) typeAheads_.Attach(*c);
  // The lists must be filled before this, since the level picks a department by key, and the base
  // class loads after it so that BrowseScope already holds the user's limits.
  ApplyUserScope();
  DataEntryScreen::Form_Load();
}

// scopeFilter_ is empty or starts with " and ", so it can be appended as it is: for department 7
// at level 2 the scope becomes Trans_Type=14 and Dep_ID=7.
QString FrmMoneyTransfair::BrowseScope() const { return Settings().scope + scopeFilter_; }

// Runs at loading and again through NewRecordDefaults, so a fixed giving side is chosen again for
// a new transfer. Level 1 leaves both giving combos open, level 2 fixes the department, level 3
// the department and the employee; the filter narrows in the same steps.
void FrmMoneyTransfair::ApplyUserScope() {
  const QString level = core::CurrentSecLevel;
  // The login's department passes through Val and back to text, so what goes into the SQL is a
  // plain number.
  const QString dep = QString::number(dataentry::Val(core::CurrentDepID));
  if (level == QLatin1String("1")) {
    DCDepFrom.SetEnabled(true);
    DCDepFromEmp.SetEnabled(true);
    scopeFilter_.clear();
  } else if (level == QLatin1String("2")) {
    DCDepFrom.SetEnabled(false);
    DCDepFromEmp.SetEnabled(true);
    DCDepFrom.SetBoundText(dep);
    scopeFilter_ = QStringLiteral(" and Dep_ID=") + dep;
  } else if (level == QLatin1String("3")) {
    const QString emp = QString::number(dataentry::Val(core::CurrentEmpID));
    DCDepFrom.SetEnabled(false);
    DCDepFromEmp.SetEnabled(false);
    // The department comes first: its Change refills the staff and empties the employee, so an
    // employee set earlier would be lost.
    DCDepFrom.SetBoundText(dep);
    DCDepFromEmp.SetBoundText(emp);
    // The handing employee is on the issuing side's row, which the table and the view both reach.
    scopeFilter_ = QStringLiteral(" and Dep_ID=") + dep +
                   QStringLiteral(" and Trans_Head_ID in (select Trans_Header_ID from tblDetailsDep where Dep_Employee_ID=") + emp +
                   QStringLiteral(")");
  }
}

// A side's employees who hand over or receive cash; the choice is emptied.
void FrmMoneyTransfair::FillEmployees(forms::DataCombo& department, forms::DataCombo& employees) {
  if (!ConnOpen()) return;
  core::FillDataCombo(employees,
                      QStringLiteral("select Emp_ID,Emp_Name from tblEmployees where Emp_Position=11 and Dep_ID=%1")
                          .arg(KeyOfMoneyTransfair(department)),
                      false);
  typeAheads_.Attach(employees);
  (&employees == &DCDepFromEmp ? givingStaffRead_ : receivingStaffRead_) = true;
}

void FrmMoneyTransfair::CmdUpdate_Click() { ReadStaffAgain(false); }

// A user whose level fixes the giving side has its staff read by the loading; the receiving
// side's are read first by the activation that follows it.
void FrmMoneyTransfair::ReadStaffAgain(bool unreadOnly) {
  // Both keys are remembered before the refill, which empties the combos, and put back after it.
  // Right after the loading of a level 2 user the giving flag is already true, so only the
  // receiving side is read; the update button passes false and reads both.
  const QString from = QString::number(KeyOfMoneyTransfair(DCDepFromEmp));
  const QString to = QString::number(KeyOfMoneyTransfair(DCDepToEmp));
  if (!unreadOnly || !givingStaffRead_) FillEmployees(DCDepFrom, DCDepFromEmp);
  if (!unreadOnly || !receivingStaffRead_) FillEmployees(DCDepTo, DCDepToEmp);
  DCDepFromEmp.SetBoundText(from);
  DCDepToEmp.SetBoundText(to);
}

double FrmMoneyTransfair::GetSafeBalance() {
  return CurrentValueOfDepartment(KeyOfMoneyTransfair(DCDepFrom)).value_or(vb::Currency()).toDouble();
}

void FrmMoneyTransfair::NewRecordCode() {
  txtCode.SetText(core::GetNewCode(QStringLiteral("tblTransHeaders"), QStringLiteral("Trans_Code"),
                                   QStringLiteral("Trans_Type=%1").arg(kTransfer), 0));
}

void FrmMoneyTransfair::ShowFields() {
  ado::Recordset& rs = FormRecordset();
  TxtID.SetText(rs("Trans_Head_ID").toString());
  txtCode.SetText(rs("Trans_Code").toString());
  const vb::Variant date = rs("Trans_Date").Value();
  if (!date.isNull()) DTPick.SetValue(vb::CDate(date).date());
  // Each department is set before its employee, because its Change refills the staff list in which
  // the employee's key is then looked up.
  DCDepFrom.SetBoundText(rs("Dep_ID").toString());
  DCDepTo.SetBoundText(rs("Dest_ID").toString());
  txtNotes.SetText(rs("Notes_Money").toString());
  TxtValue.SetText(rs("Donation_Money").toString());
  DCDepToEmp.SetBoundText(rs("Dest_Employee_ID").toString());
  DCDepFromEmp.SetBoundText(rs("Dep_Employee_ID").toString());
}

// Stops at the first field that fails, so the order of the tests is the order in which the user
// hears of them. The number is tested here to refuse early; another copy may still take it before
// the save, which tests it again. The custody's balance is left to the save.
bool FrmMoneyTransfair::CheckFields() {
  if (txtCode.Text().trimmed().isEmpty()) return Refuse(QStringLiteral("عفوا يرجى إدخال رقم الترحيل"), &txtCode, 0);
  if (!IsFreeInTable(QStringLiteral("tblTransHeaders"), QStringLiteral("Trans_Code"), txtCode.Text().trimmed(), kNumberUsedMoneyTransfair, 0,
                     QStringLiteral(" Trans_Type=%1").arg(kTransfer)))
    return false;
  if (!ChosenMoneyTransfair(DCDepFrom)) return Refuse(QStringLiteral("عفوا يرجى إدخال أسم الجهة المرحل منها"), &DCDepFrom, 0);
  if (!ChosenMoneyTransfair(DCDepFromEmp)) return Refuse(QStringLiteral("عفوا يرجى إدخال المسلم"), &DCDepFromEmp, 0);
  if (!ChosenMoneyTransfair(DCDepTo)) return Refuse(QStringLiteral("عفوا يرجى إدخال أسم الجهة المرحل اليها"), &DCDepTo, 0);
  if (!ChosenMoneyTransfair(DCDepToEmp)) return Refuse(QStringLiteral("عفوا يرجى إدخال أسم المستلم"), &DCDepToEmp, 0);
  const auto amount = Amount(TxtValue.Text());
  if (!amount) return Refuse(QStringLiteral("عفوا يرجى إدخال قيمة الترحيل"), &TxtValue, 0);
  // Keys are compared, not names, and only after both sides are known to be chosen: giver 7 and
  // receiver 7 are refused.
  if (KeyOfMoneyTransfair(DCDepFrom) == KeyOfMoneyTransfair(DCDepTo))
    return Refuse(QStringLiteral("عفوا لا يجوز ان تكون الجهة المرحل ") + QStringLiteral("\r\n") +
                      QStringLiteral("منها هى ذاتها الجهة المرحل اليها"),
                  &DCDepTo, 0);
  return true;
}

// The transfer's row and its three links in one transaction that holds the write lock from
// before the number's test to the commit; the custodies are the money rule's, read after
// the writes. A failed write leaves the transfer on the screen, in its state.
bool FrmMoneyTransfair::Fill_Records(bool isNew) {
  SafeTransfer transfer;
  // Key 0 asks SaveSafeTransfer for a new row; an edit passes the key of the transfer shown.
  transfer.key = isNew ? 0 : ShownKey();
  transfer.code = txtCode.Text();
  transfer.date = DTPick.Value();
  transfer.user = dataentry::Val(core::CurrentUserID);
  transfer.giver = ChosenKeyMoneyTransfair(DCDepFrom);
  transfer.giverEmployee = ChosenKeyMoneyTransfair(DCDepFromEmp);
  transfer.receiver = ChosenKeyMoneyTransfair(DCDepTo);
  transfer.receiverEmployee = ChosenKeyMoneyTransfair(DCDepToEmp);
  transfer.amount = Amount(TxtValue.Text());
  transfer.notes = txtNotes.Text();
  const core::GuardedSave result = SaveSafeTransfer(transfer, {kNumberUsedMoneyTransfair, kNoBalanceMoneyTransfair});
  if (!result) {
    if (result.refusal.isEmpty()) {
      Say(dataentry::text::SaveFailed);
      return false;
    }
    // Only a used number has a box to return to, so a custody left short names no control.
    return Refuse(result.refusal, result.refusal == kNumberUsedMoneyTransfair ? &txtCode : nullptr, 0);
  }
  // The new key reaches the screen only after the commit, so a refused new transfer can be saved
  // again as new.
  TxtID.SetText(QString::number(transfer.key));
  Say(dataentry::text::Saved);
  return true;
}

}  // namespace fenvaro::custody
