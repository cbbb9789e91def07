/*
 * Ties the name and notes boxes to the current row of tblDonations and leaves the buttons and the
 * navigation to DataEntryScreen. ShowFields copies the row into the boxes, CheckFields judges what
 * was typed, and WriteFields puts it into the same recordset. The name is trimmed both where it is
 * checked and where it is written, so the text compared with the stored names is the text that
 * gets stored.
 */
#include "frmDonations.h"

#include <ado/quote.h>

#include "LoginState.h"
#include "ModDataBase.h"
#include "ModFormUtils.h"
#include "ModUserPermsion.h"

namespace fenvaro::masterdata {

namespace {
dataentry::ScreenSettings settingsDonations() {
  dataentry::ScreenSettings s;
  s.screenId = 17;
  s.source = QStringLiteral("select * from tblDonations");
  s.keyColumn = QStringLiteral("Don_ID");
  return s;
}
}  // namespace

frmDonations::frmDonations()
    : DataEntryScreen(QStringLiteral("frmDonations"), settingsDonations()),
      FrameDonInfo(*this, QStringLiteral("FrameDonInfo")),
      lblDonName(FrameDonInfo, QStringLiteral("lblDonName"), QStringLiteral("اسم هدف التبرع :")),
      txtDonName(FrameDonInfo, QStringLiteral("txtDonName")),
      lblNotes(FrameDonInfo, QStringLiteral("lblNotes"), QStringLiteral("ملاحظات :")),
      txtNotes(FrameDonInfo, QStringLiteral("txtNotes"), true) {
  SetCaption(QStringLiteral("أهداف التبرعات"));
  txtNotes.SetMaxLength(150);
  CmdSearch.SetVisible(false);
  core::FilterInput(txtDonName, core::kFreeText);
  FrameDonInfo.Arrange("lblDonName txtDonName\nlblNotes txtNotes");
  ArrangeScreen(QStringLiteral("FrameDonInfo"));
}

void frmDonations::ShowFields() {
  ado::Recordset& rs = FormRecordset();
  txtDonName.SetText(rs("Don_Name").toString());
  TxtID.SetText(rs("Don_ID").toString());
  txtNotes.SetText(rs("Notes").toString());
}

// An empty name is refused first, then one that reads as a number; the table is searched only for
// a name that passes both tests.
bool frmDonations::CheckFields() {
  const QString name = txtDonName.Text().trimmed();
  if (name.isEmpty()) return Refuse(QStringLiteral("يرجى ادخال اسم هدف التبرع"), &txtDonName);
  if (dataentry::IsNumber(name)) return Refuse(QStringLiteral("يرجى ادخال اسم هدف التبرع بقيمة حرفية"), &txtDonName);
  return IsDonNameFree();
}

// The shown record's own key is left out of the search, so saving it again under its old name is
// not taken for a duplicate.
bool frmDonations::IsDonNameFree() {
  return IsFree(QStringLiteral("select * from tblDonations where Don_Name =") + ado::sqlText(txtDonName.Text().trimmed()) +
                    QStringLiteral(" and not (Don_ID=") + QString::number(ShownKey()) + QStringLiteral(")"),
                QStringLiteral("عفوا لقد سبق تسجيل اسم هدف التبرع"));
}

// Don_ID is not written here. User_ID takes the current user each time, so an edit replaces the
// user stored before.
void frmDonations::WriteFields() {
  ado::Recordset& rs = FormRecordset();
  rs("Don_Name") = vb::Variant(txtDonName.Text().trimmed());
  rs("User_ID") = vb::Variant(static_cast<long long>(dataentry::Val(core::CurrentUserID)));
  rs("Notes") = vb::Variant(txtNotes.Text().trimmed());
}

}  // namespace fenvaro::masterdata
