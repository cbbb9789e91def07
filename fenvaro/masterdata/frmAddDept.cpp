/*
 * Keeps the departments and homes in tblDepartment through one entry screen. The base screen
 * drives it: it opens the recordset named in the settings and calls the overrides to show a row,
 * prepare a new one, check the boxes, write the fields or delete. A save is tested twice for a
 * taken code or name, first by CheckFields and then by WriteFields, and both build their queries
 * with the same two functions. The key of the shown row links the screen to the ledger accounts
 * deleted with it.
 */
#include "frmAddDept.h"

#include <ado/quote.h>

#include "LoginState.h"
#include "ModDataBase.h"
#include "ModFormUtils.h"
#include "ModUserPermsion.h"
#include "forms/MsgBox.h"

namespace fenvaro::masterdata {

using dataentry::DataEntryScreen;

namespace {
dataentry::ScreenSettings settings() {
  dataentry::ScreenSettings s;
  s.screenId = 3;
  s.source = QStringLiteral("Select * from tblDepartment");
  s.keyColumn = QStringLiteral("Dep_ID");
  s.undo = dataentry::UndoVariant::A;
  s.opening = dataentry::Opening::ShowFirst;
  s.afterSave = dataentry::AfterSave::Browse;
  s.failure = dataentry::SaveFailure::ErrorBox;
  return s;
}
// The account whose code heads the department codes.
constexpr long kDepartmentsAccount = 78;
// Shared by the check before the save and the test inside it, so that the user reads the same
// words from either.
const QString kDeptCodeTaken = QStringLiteral("عفوا لقد سبق تسجيل كود هذه الادارة");
const QString kDeptNameTaken = QStringLiteral("عفوا لقد سبق تسجيل اسم هذه الادارة");
}  // namespace

frmAddDept::frmAddDept()
    : DataEntryScreen(QStringLiteral("frmAddDept"), settings()),
      FrameInfo(*this, QStringLiteral("FrameInfo")),
      lblDeptCode(FrameInfo, QStringLiteral("lblDeptCode"), QStringLiteral("كود الادارة :*")),
      txtDeptCode(FrameInfo, QStringLiteral("txtDeptCode")),
      lblDeptName(FrameInfo, QStringLiteral("lblDeptName"), QStringLiteral("اسم الادارة :*")),
      txtDeptName(FrameInfo, QStringLiteral("txtDeptName")),
      lblDeptAddress(FrameInfo, QStringLiteral("lblDeptAddress"), QStringLiteral("العنوان :")),
      txtDeptAddress(FrameInfo, QStringLiteral("txtDeptAddress")),
      lblDeptPhone(FrameInfo, QStringLiteral("lblDeptPhone"), QStringLiteral("تليفون :")),
      txtDeptPhone(FrameInfo, QStringLiteral("txtDeptPhone")),
      FrameDeptType(FrameInfo, QStringLiteral("FrameDeptType"), QStringLiteral(" نوع الإدارة :")),
      Opt1(FrameDeptType, QStringLiteral("Opt1"), QStringLiteral("ادارة")),
      Opt2(FrameDeptType, QStringLiteral("Opt2"), QStringLiteral("دار")),
      CboDarType(FrameDeptType, QStringLiteral("CboDarType"), forms::vbComboDropdownList),
      lblNotes(FrameInfo, QStringLiteral("lblNotes"), QStringLiteral("ملاحظات :")),
      txtNotes(FrameInfo, QStringLiteral("txtNotes"), true) {
  SetCaption(QStringLiteral("تسجيل الإدارات والدور ..."));
  txtDeptCode.SetMaxLength(50);
  // The user does not type the code; NewRecordCode puts it here.
  txtDeptCode.SetLocked(true);
  txtDeptName.SetMaxLength(50);
  txtDeptAddress.SetMaxLength(100);
  txtDeptPhone.SetMaxLength(50);
  txtNotes.SetMaxLength(150);
  // The position in this list is what the DarType column stores, 0 for the first entry and 1 for
  // the second. Add new kinds at the end, or the rows already saved change their meaning.
  CboDarType.AddItem(QStringLiteral("إيتام"));
  CboDarType.AddItem(QStringLiteral("ملائكة"));
  CboDarType.SetTag(QStringLiteral("not"));
  // The search button of this screen has no action and stays hidden.
  CmdSearch.SetVisible(false);

  core::FilterInput(txtDeptCode, core::kCode);
  core::FilterInput(txtDeptName, core::kName);
  core::FilterInput(txtDeptPhone, core::kCode);
  Opt1.Click += [this] { Opt1_Click(); };

  FrameDeptType.Arrange("Opt1 Opt2 CboDarType");
  FrameInfo.Arrange(
      "lblDeptCode txtDeptCode\n"
      "lblDeptName txtDeptName\n"
      "lblDeptAddress txtDeptAddress\n"
      "lblDeptPhone txtDeptPhone\n"
      ". FrameDeptType\n"
      "lblNotes txtNotes");
  ArrangeScreen(QStringLiteral("FrameInfo"));
  // Enter goes from the telephone to the Save button; the type, notes and kind come last.
  TabOrder({&txtDeptCode, &txtDeptName, &txtDeptAddress, &txtDeptPhone, &cmdSave, &cmdNew, &CmdEdit, &CmdDelete, &CmdUndo,
            &CmdSearch, &CmdFrist, &CmdPrevious, &CmdNext, &CmdLast, &cmdExit, &Opt1, &Opt2, &txtNotes, &CboDarType});
}

// An administration has no kind of home, so choosing Opt1 clears the list; the -1 is also what
// WriteFields then stores in DarType.
void frmAddDept::Opt1_Click() { CboDarType.SetListIndex(-1); }

void frmAddDept::ShowFields() {
  ado::Recordset& rs = FormRecordset();
  txtDeptCode.SetText(rs("Dep_Code").toString());
  txtDeptName.SetText(rs("Dep_Name").toString());
  txtDeptAddress.SetText(rs("Dep_Address").toString());
  txtDeptPhone.SetText(rs("Dep_Phone").toString());
  // Only the value 1 means an administration; everything else, a null included, shows as a home.
  if (rs("Dep_Type").toString() == QLatin1String("1"))
    Opt1.SetValue(true);
  else
    Opt2.SetValue(true);
  txtNotes.SetText(rs("Notes").toString());
  TxtID.SetText(rs("Dep_ID").toString());
  const vb::Variant darType = rs("DarType").Value();
  // Set after the option buttons, because Opt1_Click clears this list and a click they raise must
  // not undo the stored kind. A null shows as no choice, as does a stored -1.
  CboDarType.SetListIndex(darType.isNull() ? -1 : static_cast<int>(dataentry::Val(darType.toString())));
}

// A new record starts as an administration, so the kind of home is not asked for until Opt2 is
// chosen.
void frmAddDept::NewRecordDefaults() { Opt1.SetValue(true); }

void frmAddDept::FocusFirstField() {
  Show();
  txtDeptCode.SetFocus();
}

void frmAddDept::NewRecordCode() {
  // The code is only a proposal: another copy of the program can take the same one before this
  // record is saved, which is why WriteFields tests it again.
  txtDeptCode.SetText(core::GetNewCode(QStringLiteral("tblDepartment"), QStringLiteral("Dep_Code"),
                                                      QString(), kDepartmentsAccount));
}

// Stops at the first failing rule, so the user sees one message at a time. The rules on the boxes
// alone come first, and the two that query the database run only when those hold.
bool frmAddDept::CheckFields() {
  const QString code = txtDeptCode.Text().trimmed();
  const QString name = txtDeptName.Text().trimmed();
  if (code.isEmpty()) return Refuse(QStringLiteral("يرجى ادخال كود الادارة"), &txtDeptCode);
  if (!dataentry::IsNumber(code)) return Refuse(QStringLiteral("يرجى ادخال كود الادارة بقيمة عددية"), &txtDeptCode);
  if (name.isEmpty()) return Refuse(QStringLiteral("يرجى ادخال اسم الادارة"), &txtDeptName);
  if (dataentry::IsNumber(name)) return Refuse(QStringLiteral("يرجى ادخال اسم الادارة بقيمة حرفية"), &txtDeptName);
  // A home needs its kind, while an administration passes with an empty list. No control is handed
  // over with this refusal.
  if (Opt2.Value() && CboDarType.ListIndex() < 0) return Refuse(QStringLiteral("عفوا يرجى تحديد نوع الدار "), nullptr, 0);
  if (!IsDeptCodeFree()) return false;
  if (!IsDeptNameFree()) return false;
  return true;
}

// The code is compared as a number: "007" is the code 7.
QString frmAddDept::DeptCodeHolders() const {
  // The shown row is left out, otherwise saving a department with its code unchanged would find
  // the row itself and refuse it.
  return QStringLiteral("Select * from tblDepartment where Dep_Code=") + ado::sqlValue(txtDeptCode.Text().trimmed().toDouble()) +
         QStringLiteral(" AND NOT(Dep_ID  = ") + QString::number(ShownKey()) + QStringLiteral(")");
}

QString frmAddDept::DeptNameHolders() const {
  // Names compare as trimmed text over all departments, whatever their type, again without the
  // shown row.
  return QStringLiteral("Select * from tblDepartment where Dep_Name=") + ado::sqlText(txtDeptName.Text().trimmed()) +
         QStringLiteral(" AND NOT(Dep_ID  = ") + QString::number(ShownKey()) + QStringLiteral(")");
}

bool frmAddDept::IsDeptCodeFree() { return IsFree(DeptCodeHolders(), kDeptCodeTaken); }

bool frmAddDept::IsDeptNameFree() { return IsFree(DeptNameHolders(), kDeptNameTaken); }

// The code and the name are tested again inside the save's transaction: of several copies
// saving one code at once, one stores it and the others are told it is taken.
void frmAddDept::WriteFields() {
  // Both tests stand before the first field is assigned. They repeat the queries of CheckFields
  // because a row may have been stored by another copy since then.
  RefuseIfFound(DeptCodeHolders(), kDeptCodeTaken, forms::vbInformation, &txtDeptCode);
  RefuseIfFound(DeptNameHolders(), kDeptNameTaken, forms::vbInformation, &txtDeptName);
  ado::Recordset& rs = FormRecordset();
  rs("Dep_Code") = TextOrNull(txtDeptCode.Text());
  rs("Dep_Name") = TextOrNull(txtDeptName.Text());
  rs("Dep_Address") = TextOrNull(txtDeptAddress.Text());
  rs("Dep_Phone") = TextOrNull(txtDeptPhone.Text());
  // Stores the position and not the text: the second kind is written as 1, and a list without a
  // choice as -1.
  rs("DarType") = vb::Variant(CboDarType.ListIndex());
  // ShowFields reads this back by testing for 1, so the two must change together.
  rs("Dep_Type") = vb::Variant(Opt1.Value() ? 1 : 2);
  rs("Notes") = vb::Variant(txtNotes.Text().trimmed());
  rs("User_ID") = vb::Variant(static_cast<long long>(dataentry::Val(core::CurrentUserID)));
}

bool frmAddDept::DeleteRefused() {
  // The row with key 1 is the main administration and is never deleted; every other key goes on to
  // the delete.
  if (ShownKey() != 1) return false;
  Say(QStringLiteral("عفوا لا يجوز حذف الادارة الرئيسية"));
  return true;
}

// The department's ledger accounts go with it, whatever their parents.
void frmAddDept::DeleteOwnedRows(long key) {
  // An account names its owner as the table, a slash and the key, so department 12 owns the
  // accounts marked tblDepartment/12. Whatever creates these accounts must write the same form, or
  // they stay behind.
  core::Conn.Execute(QStringLiteral("delete from tblAccounts where RltedTblID=") +
                                      ado::sqlText(QStringLiteral("tblDepartment/") + QString::number(key)));
}

}  // namespace fenvaro::masterdata
