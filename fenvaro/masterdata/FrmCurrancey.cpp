/*
 * Lets a user keep the rows of tblCurrencies, each a name with notes. The constructor hands the
 * table query and key column to the base screen and lays out the controls. ShowFields copies the
 * current record into the boxes, and WriteFields puts the trimmed texts back into the same
 * recordset. CheckFields is the gate on the input, and DeleteRefused protects the local currency;
 * both tell the user why they refuse.
 */
#include "FrmCurrancey.h"

#include <ado/quote.h>

#include "LoginState.h"
#include "ModDataBase.h"
#include "ModFormUtils.h"
#include "ModUserPermsion.h"

namespace fenvaro::masterdata {

namespace {
dataentry::ScreenSettings settingsCurrancey() {
  dataentry::ScreenSettings s;
  // Currencies have no screen number of their own: whoever keeps donation aims keeps them.
  s.screenId = 17;
  s.source = QStringLiteral("select * from tblCurrencies");
  s.keyColumn = QStringLiteral("Cur_ID");
  return s;
}
}  // namespace

FrmCurrancey::FrmCurrancey()
    : DataEntryScreen(QStringLiteral("FrmCurrancey"), settingsCurrancey()),
      FrameDonInfo(*this, QStringLiteral("FrameDonInfo")),
      lblCurName(FrameDonInfo, QStringLiteral("lblCurName"), QStringLiteral("اسم العملة :")),
      txtCurName(FrameDonInfo, QStringLiteral("txtCurName")),
      lblNotes(FrameDonInfo, QStringLiteral("lblNotes"), QStringLiteral("ملاحظات :")),
      txtNotes(FrameDonInfo, QStringLiteral("txtNotes"), true) {
  SetCaption(QStringLiteral("أنواع العملات"));
  txtNotes.SetMaxLength(150);
  CmdSearch.SetVisible(false);
  core::FilterInput(txtCurName, core::kName);
  FrameDonInfo.Arrange("lblCurName txtCurName\nlblNotes txtNotes");
  ArrangeScreen(QStringLiteral("FrameDonInfo"));
}

void FrmCurrancey::ShowFields() {
  ado::Recordset& rs = FormRecordset();
  TxtID.SetText(rs("Cur_ID").toString());
  txtCurName.SetText(rs("Cur_Name").toString());
  txtNotes.SetText(rs("Notes").toString());
}

// The tests run from cheap to costly: an empty or purely numeric name is refused before the table
// is queried. A name of spaces alone counts as empty, because it is trimmed first.
bool FrmCurrancey::CheckFields() {
  const QString name = txtCurName.Text().trimmed();
  if (name.isEmpty()) return Refuse(QStringLiteral("يرجى ادخال اسم العملة"), &txtCurName);
  if (dataentry::IsNumber(name)) return Refuse(QStringLiteral("يرجى ادخال اسم العملة بقيمة حرفية"), &txtCurName);
  return IsCurNameFree();
}

bool FrmCurrancey::IsCurNameFree() {
  // The shown record's own key is left out, so saving currency 5 under its unchanged name does not
  // clash with itself. The name is trimmed just as WriteFields stores it.
  return IsFree(QStringLiteral("select * from tblCurrencies where Cur_Name =") + ado::sqlText(txtCurName.Text().trimmed()) +
                    QStringLiteral(" and not (Cur_ID=") + QString::number(ShownKey()) + QStringLiteral(")"),
                QStringLiteral("عفوا لقد سبق تسجيل اسم العملة"));
}

void FrmCurrancey::WriteFields() {
  ado::Recordset& rs = FormRecordset();
  rs("Cur_Name") = vb::Variant(txtCurName.Text().trimmed());
  rs("Notes") = vb::Variant(txtNotes.Text().trimmed());
}

// The local currency, or no currency shown, is never deleted; the refusal comes before
// the question.
bool FrmCurrancey::DeleteRefused() {
  // Key 1 is the local currency, so deletion can go ahead from key 2 upwards.
  if (ShownKey() > 1) return false;
  Say(QStringLiteral("عفوا لا يجوز حذف هذا السجل"));
  return true;
}

}  // namespace fenvaro::masterdata
