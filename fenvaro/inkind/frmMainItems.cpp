/*
 * Maintains the main kinds of in-kind donation stored in tblItems, each with a code, a name and
 * notes. DataEntryScreen drives browsing and saving, and the methods here supply the parts special
 * to this table. ShowFields copies the current row to the boxes and WriteFields copies them back,
 * with CheckFields holding the rule for a usable name. NewRecordCode proposes the code, and
 * WriteFields calls it again when that code turns out to be taken.
 */
#include "frmMainItems.h"

#include "ItemCodes.h"
#include "LoginState.h"
#include "ModDataBase.h"
#include "ModFormUtils.h"

namespace fenvaro::inkind {

namespace {
dataentry::ScreenSettings settings() {
  dataentry::ScreenSettings s;
  s.screenId = 18;
  s.source = QStringLiteral("Select * from tblItems");
  s.keyColumn = QStringLiteral("Item_ID");
  s.undo = dataentry::UndoVariant::Clear;
  s.opening = dataentry::Opening::StateThenShowFirst;
  return s;
}
}  // namespace

frmMainItems::frmMainItems()
    : DataEntryScreen(QStringLiteral("frmMainItems"), settings()),
      FrameMainItems(*this, QStringLiteral("FrameMainItems")),
      lblItemCode(FrameMainItems, QStringLiteral("lblItemCode"), QStringLiteral("كود التبرع العينى:")),
      txtItemCode(FrameMainItems, QStringLiteral("txtItemCode")),
      lblDonationType(FrameMainItems, QStringLiteral("lblDonationType"), QStringLiteral("نوع التبرع العينى :")),
      txtDonationType(FrameMainItems, QStringLiteral("txtDonationType")),
      lblNotes(FrameMainItems, QStringLiteral("lblNotes"), QStringLiteral("ملاحظات :")),
      txtNotes(FrameMainItems, QStringLiteral("txtNotes"), true) {
  SetCaption(QStringLiteral("أصناف التبرعات العينية الأساسية"));
  txtItemCode.SetLocked(true);
  txtNotes.SetMaxLength(150);
  CmdSearch.SetVisible(false);
  FrameMainItems.Arrange(
      "lblItemCode txtItemCode\n"
      "lblDonationType txtDonationType\n"
      "lblNotes txtNotes:3");
  ArrangeScreen(QStringLiteral("FrameMainItems"));
  TabOrder({&txtItemCode, &txtDonationType, &txtNotes});
}

void frmMainItems::ShowFields() {
  ado::Recordset& rs = FormRecordset();
  TxtID.SetText(rs("Item_ID").toString());
  txtItemCode.SetText(rs("Item_Code").toString());
  txtDonationType.SetText(rs("Item_Name").toString());
  txtNotes.SetText(rs("Notes").toString());
}

void frmMainItems::NewRecordCode() {
  txtItemCode.SetText(core::GetNewCode(QStringLiteral("tblItems"), QStringLiteral("Item_Code"), QString(), kItemsAccount));
}

bool frmMainItems::CheckFields() {
  const QString name = txtDonationType.Text().trimmed();
  if (name.isEmpty()) return Refuse(QStringLiteral("يرجى ادخال اسم التبرع"), &txtDonationType);
  // A name made only of a number, such as 123, is refused and its box emptied, so the user starts
  // the name afresh.
  if (dataentry::IsNumber(name)) {
    txtDonationType.SetText(QString());
    return Refuse(QStringLiteral("يرجى ادخال اسم التبرع بقيمة حرفية"), &txtDonationType);
  }
  return true;
}

// The code is the screen's own (its box is locked): a new item whose proposed code another
// copy of the program stored meanwhile takes the next free one, inside the save's transaction.
void frmMainItems::WriteFields() {
  // Only a new item is tested, since an edited one would find its own code in the table.
  // IsRecordExist answers in text, and whatever differs from "false" counts as taken, so an
  // unclear answer leads to a fresh code instead of a possible duplicate.
  if (TxtModFlag.Text() == QLatin1String("N") &&
      core::IsRecordExist(QStringLiteral("tblItems"), QStringLiteral("Item_Code"), txtItemCode.Text().trimmed(), QString()) !=
          QLatin1String("false"))
    NewRecordCode();
  ado::Recordset& rs = FormRecordset();
  rs("Item_Code") = TextOrNull(txtItemCode.Text());
  rs("Item_Name") = vb::Variant(txtDonationType.Text().trimmed());
  rs("Notes") = TextOrNull(txtNotes.Text());
  rs("User_ID") = vb::Variant(static_cast<long long>(dataentry::Val(core::CurrentUserID)));
}

void frmMainItems::StateChanged(const QString& state) {
  if (state != QLatin1String("R")) return;
  // A shown key of 0 means there is no record to act on, so both buttons stay off.
  CmdEdit.SetEnabled(ShownKey() != 0);
  CmdDelete.SetEnabled(ShownKey() != 0);
}

}  // namespace fenvaro::inkind
