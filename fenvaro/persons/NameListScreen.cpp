/*
 * Runs an edit screen for one list of names, driven by a NameList that gives the table, columns,
 * texts and screen number. The settings made from it tell the data entry base what to open and how
 * to save. Showing, checking and writing handle the name here and then call ShowMore, CheckAfter
 * and WriteMore, where a derived screen treats its further columns.
 */
#include "NameListScreen.h"

#include "LoginState.h"
#include "ModFormUtils.h"

namespace fenvaro::persons {

namespace {
dataentry::ScreenSettings settings(const NameList& list) {
  dataentry::ScreenSettings s;
  s.screenId = list.screenId;
  // A list without its own source reads its whole table, as in "select * from tblDonPostion".
  s.source = list.source ? QString::fromUtf8(list.source) : QStringLiteral("select * from ") + QString::fromUtf8(list.table);
  s.keyColumn = QString::fromUtf8(list.keyColumn);
  s.undo = dataentry::UndoVariant::B;
  s.opening = dataentry::Opening::Empty;
  s.afterSave = dataentry::AfterSave::NewOrUndo;
  s.failure = list.errorBox ? dataentry::SaveFailure::ErrorBox : dataentry::SaveFailure::FailedMessage;
  return s;
}
}  // namespace

NameListScreen::NameListScreen(const NameList& list)
    : DataEntryScreen(QString::fromUtf8(list.window), settings(list)),
      FramCtrls(*this, QStringLiteral("FramCtrls")),
      lblName(FramCtrls, QStringLiteral("lblName"), QString::fromUtf8(list.label)),
      lblStar(FramCtrls, QStringLiteral("lblStar"), QStringLiteral("*")),
      NameBox(FramCtrls, QString::fromUtf8(list.nameBox)),
      list_(list) {
  SetCaption(QString::fromUtf8(list.caption));
  NameBox.SetMaxLength(50);
  NameBox.KeyPress += [](int& k) { k = core::KeyFilter(core::kFreeText, k); };
  CmdSearch.SetVisible(false);
}

QString NameListScreen::NameRow() const {
  // The layout finds controls by name, so this must be the name NameBox was constructed with.
  return QStringLiteral("lblName ") + QString::fromUtf8(list_.nameBox) + QStringLiteral(" lblStar");
}

void NameListScreen::ShowFields() {
  ado::Recordset& rs = FormRecordset();
  TxtID.SetText(rs(QString::fromUtf8(list_.keyColumn)).toString());
  NameBox.SetText(rs(QString::fromUtf8(list_.nameColumn)).toString());
  ShowMore(rs);
}

// A name of blanks only is no name.
bool NameListScreen::CheckFields() {
  // The checks stop at the first refusal, so the user gets one message at a time. The duplicate
  // test uses the trimmed name, and NameScope can narrow the rows it is compared with.
  if (!CheckBefore()) return false;
  const QString name = NameBox.Text().trimmed();
  if (name.isEmpty()) return RefuseHere(QString::fromUtf8(list_.emptyMessage), &NameBox);
  if (!IsFreeInTable(QString::fromUtf8(list_.table), QString::fromUtf8(list_.nameColumn), name,
                     QString::fromUtf8(list_.takenMessage), 0, NameScope())) {
    NameBox.SetFocus();
    return false;
  }
  return CheckAfter();
}

void NameListScreen::WriteFields() {
  ado::Recordset& rs = FormRecordset();
  rs(QString::fromUtf8(list_.nameColumn)) = TextOrNull(NameBox.Text());
  WriteMore(rs);
  // Written with each save, so the row carries the user who saved it last.
  rs("User_ID") = vb::Variant(static_cast<long long>(dataentry::Val(core::CurrentUserID)));
}

}  // namespace fenvaro::persons
