#include "frmMasroofType.h"

#include "LoginState.h"
#include "ModDataBase.h"
#include "ModFormUtils.h"
#include "ModUserPermsion.h"

namespace fenvaro::masterdata {

namespace {
dataentry::ScreenSettings settingsMasroofType() {
  dataentry::ScreenSettings s;
  s.screenId = 20;
  // Kind 6 is offered only on the cheque voucher and never kept here.
  s.source = QStringLiteral("select * from tblMsroofatType where Not (MsroofType=6)");
  s.keyColumn = QStringLiteral("Msroof_ID");
  s.opening = dataentry::Opening::NewAtOnce;
  return s;
}
}  // namespace

frmMasroofType::frmMasroofType()
    : DataEntryScreen(QStringLiteral("frmMasroofType"), settingsMasroofType()),
      FrameInfo(*this, QStringLiteral("FrameInfo")),
      lblMasroofDirection(FrameInfo, QStringLiteral("lblMasroofDirection"), QStringLiteral("نوع المنصرف :")),
      cmbMasroofDirection(FrameInfo, QStringLiteral("cmbMasroofDirection"), forms::vbComboDropdownList),
      lblMasroofType(FrameInfo, QStringLiteral("lblMasroofType"), QStringLiteral("اسم المنصرف :")),
      txtMasroofType(FrameInfo, QStringLiteral("txtMasroofType")),
      lblNotes(FrameInfo, QStringLiteral("lblNotes"), QStringLiteral("ملاحظات :")),
      txtNotes(FrameInfo, QStringLiteral("txtNotes"), true) {
  SetCaption(QStringLiteral("أنواع المصروفات"));
  cmbMasroofDirection.AddItem(QStringLiteral("مصروفات الدور"));
  cmbMasroofDirection.SetTag(QStringLiteral("not"));
  txtNotes.SetMaxLength(150);
  CmdSearch.SetVisible(false);
  FrameInfo.Arrange(
      "lblMasroofDirection cmbMasroofDirection\n"
      "lblMasroofType txtMasroofType\n"
      "lblNotes txtNotes");
  ArrangeScreen(QStringLiteral("FrameInfo"));
}

// With no rows the fields keep what they show.
void frmMasroofType::Show_Record() {
  if (!ConnOpen() || !HasRows()) return;
  ShowFields();
}

// A type of another kind has no entry in the kind list: it shows with no kind chosen, so
// that a save of it is refused and its kind is never rewritten as 0.
void frmMasroofType::ShowFields() {
  ado::Recordset& rs = FormRecordset();
  TxtID.SetText(rs("Msroof_ID").toString());
  const vb::Variant kind = rs("MsroofType").Value();
  const long position = kind.isNull() ? -1 : dataentry::Val(kind.toString());
  cmbMasroofDirection.SetListIndex(position >= 0 && position < cmbMasroofDirection.ListCount() ? static_cast<int>(position)
                                                                                              : -1);
  txtMasroofType.SetText(rs("MsroofName").toString());
  txtNotes.SetText(rs("Notes").toString());
}

bool frmMasroofType::CheckFields() {
  if (cmbMasroofDirection.Text().trimmed().isEmpty())
    return Refuse(QStringLiteral("يرجى اختيار نوع المنصرف"), &cmbMasroofDirection);
  if (txtMasroofType.Text().trimmed().isEmpty())
    return Refuse(QStringLiteral("يرجى ادخال اسم المنصرف"), &txtMasroofType);
  return true;
}

void frmMasroofType::WriteFields() {
  ado::Recordset& rs = FormRecordset();
  rs("MsroofName") = TextOrNull(txtMasroofType.Text());
  rs("MsroofType") = vb::Variant(cmbMasroofDirection.ListIndex());
  rs("Notes") = TextOrNull(txtNotes.Text());
}

// A new expense type shows its key at once, so Edit and Delete act on it.

}  // namespace fenvaro::masterdata
