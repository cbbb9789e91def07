#include "DataEntryScreen.h"

#include <QLineEdit>
#include <QRegularExpression>
#include <QSizePolicy>
#include <QWidget>
#include <ado/error.h>
#include <ado/quote.h>
#include <vb/err.h>

#include "Amounts.h"
#include "LoginState.h"
#include "ModDataBase.h"
#include "ModFormUtils.h"
#include "ModUserPermsion.h"
#include "VoucherCodes.h"
#include "forms/MsgBox.h"

namespace fenvaro::dataentry {

namespace {
// The text that forces TxtID's Change event while its value stays 0.
const QString kNoKey = QStringLiteral("a");
constexpr int kBoxStyle = forms::vbMsgBoxRtlReading | forms::vbMsgBoxRight;

// The form recordset in key order unless the query orders it itself: the embedded engine
// reads a table in key order anyway, the server in no fixed order (an edited row moves to
// the end), which would change what First, Last and the arrows show.
QString InKeyOrder(const QString& query, const QString& key) {
  static const QRegularExpression ordered(QStringLiteral("\\border\\s+by\\b"),
                                          QRegularExpression::CaseInsensitiveOption);
  if (key.isEmpty() || ordered.match(query).hasMatch()) return query;
  return query.trimmed() + QStringLiteral(" order by ") + key;
}
}  // namespace

long Val(const QString& text) {
  static const QRegularExpression lead(QStringLiteral("^\\s*[-+]?\\d+"));
  const auto m = lead.match(text);
  return m.hasMatch() ? m.captured(0).trimmed().toLong() : 0;
}

bool IsNumber(const QString& text) {
  const QString t = text.trimmed();
  if (t.isEmpty()) return false;
  static const QRegularExpression number(QStringLiteral("^[-+]?(\\d+(\\.\\d*)?|\\.\\d+)$"));
  return number.match(t).hasMatch();
}

void EnterWalksEscapeCloses(forms::Form& form, int& KeyCode, const std::function<void()>& escape) {
  if (KeyCode == forms::vbKeyReturn) {
    KeyCode = 0;
    form.FocusNextBox();
  } else if (KeyCode == forms::vbKeyEscape) {
    KeyCode = 0;
    escape();
  }
}

DataEntryScreen::DataEntryScreen(const QString& name, ScreenSettings settings)
    : forms::Form(name),
      TxtModFlag(*this, QStringLiteral("TxtModFlag")),
      TxtID(*this, QStringLiteral("TxtID")),
      cmdNew(*this, QStringLiteral("cmdNew"), QStringLiteral("&جديد")),
      cmdSave(*this, QStringLiteral("cmdSave"), QStringLiteral("&حفظ")),
      CmdEdit(*this, QStringLiteral("CmdEdit"), QStringLiteral("&تعديل")),
      CmdUndo(*this, QStringLiteral("CmdUndo"), QStringLiteral("تراجع")),
      CmdDelete(*this, QStringLiteral("CmdDelete"), QStringLiteral("حذف")),
      CmdSearch(*this, QStringLiteral("CmdSearch"), QStringLiteral("&بحث")),
      cmdExit(*this, QStringLiteral("cmdExit"), QStringLiteral("&خروج")),
      CmdFrist(*this, QStringLiteral("CmdFrist")),
      CmdPrevious(*this, QStringLiteral("CmdPrevious")),
      CmdNext(*this, QStringLiteral("CmdNext")),
      CmdLast(*this, QStringLiteral("CmdLast")),
      settings_(std::move(settings)) {
  TxtModFlag.SetVisible(false);
  TxtID.SetVisible(false);
  // First and previous point to the right, next and last to the left: right-to-left reading.
  CmdFrist.SetArrow(QStringLiteral(">>"));
  CmdPrevious.SetArrow(QStringLiteral(">"));
  CmdNext.SetArrow(QStringLiteral("<"));
  CmdLast.SetArrow(QStringLiteral("<<"));
  SetKeyPreview(true);

  TxtModFlag.Change += [this] { TxtModFlag_Change(); };
  TxtID.Change += [this] { TxtID_Change(); };
  cmdNew.Click += [this] { cmdNew_Click(); };
  cmdSave.Click += [this] { cmdSave_Click(); };
  CmdEdit.Click += [this] { CmdEdit_Click(); };
  CmdUndo.Click += [this] { CmdUndo_Click(); };
  CmdDelete.Click += [this] { CmdDelete_Click(); };
  CmdSearch.Click += [this] { CmdSearch_Click(); };
  cmdExit.Click += [this] { cmdExit_Click(); };
  CmdFrist.Click += [this] { CmdFrist_Click(); };
  CmdPrevious.Click += [this] { CmdPrevious_Click(); };
  CmdNext.Click += [this] { CmdNext_Click(); };
  CmdLast.Click += [this] { CmdLast_Click(); };
}

void DataEntryScreen::ArrangeScreen(const QString& entryRows, const QString& arrowRowExtras) {
  QString layout = entryRows + QStringLiteral(
      "\n>cmdNew CmdEdit cmdSave CmdUndo CmdDelete CmdSearch cmdExit"
      "\n>CmdFrist CmdPrevious CmdNext CmdLast");
  if (!arrowRowExtras.isEmpty()) layout += QLatin1Char(' ') + arrowRowExtras;
  Arrange(layout.toStdString());
}

// ---- state ---------------------------------------------------------------------------------

void DataEntryScreen::TxtModFlag_Change() {
  const QString state = TxtModFlag.Text();
  const bool browsing = state == kBrowse;
  if (!browsing && state != kNew && state != kEdit) return;  // no state: the buttons stay
  EntryFrame().SetEnabled(!browsing);
  for (forms::CommandButton* b : followEntry_) b->SetEnabled(!browsing);
  for (forms::CommandButton* b : {&CmdFrist, &CmdPrevious, &CmdNext, &CmdLast}) b->SetEnabled(browsing);
  cmdSave.SetEnabled(!browsing);
  CmdUndo.SetEnabled(!browsing);
  cmdNew.SetEnabled(browsing);
  CmdEdit.SetEnabled(browsing);
  CmdDelete.SetEnabled(browsing);
  if (settings_.searchFollowsState) CmdSearch.SetEnabled(browsing);
  StateChanged(state);
}

void DataEntryScreen::TxtID_Change() {
  const bool shown = Val(TxtID.Text()) != 0;
  CmdEdit.SetEnabled(shown);
  CmdDelete.SetEnabled(shown);
}

// ---- opening and keys ----------------------------------------------------------------------

void DataEntryScreen::Form_Load() {
  if (!ConnOpen()) return;
  try {
    if (!OneRow()) {
      // A window opened again starts from a fresh copy of the table.
      if (rs_.State() == ado::adStateOpen) rs_.Close();
      rs_.Open(InKeyOrder(SourceQuery(), settings_.keyColumn), core::Conn, ado::adOpenKeyset, ado::adLockPessimistic, ado::adCmdText);
    }
    // With one-row queries every move reads its own row: nothing is held open.
    switch (settings_.opening) {
      case Opening::ShowFirst:
        TxtID.SetText(kNoKey);
        if (OneRow())
          Browse(BrowseMove::First);
        else
          Show_Record();
        core::CenterForm(*this);
        TxtModFlag.SetText(kBrowse);
        break;
      case Opening::StateThenShowFirst:
        core::CenterForm(*this);
        TxtModFlag.SetText(kBrowse);
        TxtID.SetText(kNoKey);
        if (OneRow())
          Browse(BrowseMove::First);
        else
          Show_Record();
        break;
      case Opening::Empty:
        TxtModFlag.SetText(kBrowse);
        core::CenterForm(*this);
        TxtID.SetText(kNoKey);
        break;
      case Opening::NewAtOnce:
        core::CenterForm(*this);
        TxtModFlag.SetText(kBrowse);
        cmdNew_Click();
        break;
      case Opening::NewIfAllowed:
        core::CenterForm(*this);
        TxtModFlag.SetText(kBrowse);
        if (OneRow()) TxtID.SetText(kNoKey);
        if (core::CheckPermission(4, settings_.screenId, true)) StartNewRecord();
        break;
    }
  } catch (const std::exception&) {
    // The window shows whatever it has.
  }
}

bool DataEntryScreen::FixToUserHome(forms::DataCombo& home) {
  if (Val(core::CurrentDepID) <= 0) return false;
  home.SetBoundText(core::CurrentDepID);
  home.SetEnabled(false);
  home.SetTag(QStringLiteral("not"));
  return true;
}

void DataEntryScreen::ListUnderBox(forms::TextBox& box, forms::DataCombo& list) {
  QSizePolicy keepPlace = list.widget()->sizePolicy();
  keepPlace.setRetainSizeWhenHidden(true);
  list.widget()->setSizePolicy(keepPlace);
  ReadAsPartOf(list, box);
  listsUnderBoxes_.emplace_back(&box, &list);
}

void DataEntryScreen::FollowEntry(std::initializer_list<forms::CommandButton*> buttons) {
  followEntry_.insert(followEntry_.end(), buttons);
  const QString state = TxtModFlag.Text();
  for (forms::CommandButton* b : buttons) b->SetEnabled(state == kNew || state == kEdit);
}

void DataEntryScreen::Form_KeyDown(int& KeyCode, int Shift) {
  for (auto [box, list] : listsUnderBoxes_) {
    if (KeyCode == forms::vbKeyDown && Shift == 0 && box->HasFocus() && list->Visible() && list->ListCount() > 0) {
      KeyCode = 0;
      list->SetFocus();
      if (list->ListIndex() < 0) list->SetBoundText(list->ListKey(0));
      return;
    }
    if ((KeyCode == forms::vbKeyReturn || KeyCode == forms::vbKeyEscape) && list->HasFocus()) {
      const bool pick = KeyCode == forms::vbKeyReturn;
      KeyCode = 0;
      if (pick && list->ListIndex() >= 0) list->Click();
      box->SetFocus();
      list->SetVisible(false);
      if (pick) FocusNextBox();
      return;
    }
  }
  EnterWalksEscapeCloses(*this, KeyCode, [this] { cmdExit_Click(); });
}

void DataEntryScreen::cmdExit_Click() { unsaved_.Close(); }

void DataEntryScreen::MarkUnchanged() { unsaved_.MarkUnchanged(); }

bool DataEntryScreen::HasUnsavedChanges() const { return unsaved_.HasChanges(); }

bool DataEntryScreen::MayCloseAfterAsking() { return unsaved_.MayClose(); }


void DataEntryScreen::Form_Unload(int& /*Cancel*/) {
  try {
    if (rs_.State() == ado::adStateOpen) rs_.Close();
  } catch (const std::exception&) {
  }
}

// ---- showing and finding -------------------------------------------------------------------

bool DataEntryScreen::ConnOpen() const { return core::Conn.State() == ado::adStateOpen; }

bool DataEntryScreen::HasRows() const {
  return rs_.State() == ado::adStateOpen && !(rs_.BOF() && rs_.Eof());
}

void DataEntryScreen::Show_Record() {
  if (!ConnOpen()) return;
  if (!HasRows()) {
    core::ClearControls(*this);
    return;
  }
  if (rs_.BOF() || rs_.Eof()) return;
  ShowFields();
}

void DataEntryScreen::FindRec(long recID) {
  if (OneRow()) {
    try {
      const QString scope = settings_.scope.isEmpty() ? QString() : QStringLiteral(" and ") + settings_.scope;
      ShowOneRow(QStringLiteral("select * from ") + settings_.table + QStringLiteral(" where ") + KeyIs(recID) + scope);
    } catch (const std::exception&) {
    }
    // A key that is gone leaves the screen as it was, browsing.
    TxtModFlag.SetText(kBrowse);
    return;
  }
  try {
    // The rows held were read when the window opened: read them again, so that a record
    // another copy of the program saved since is found, and every record is shown as it is
    // stored now.
    rs_.Requery();
    rs_.Find(KeyIs(recID));
    if (!rs_.Eof()) Show_Record();
  } catch (const std::exception&) {
    try {
      if (rs_.State() == ado::adStateOpen && rs_.EditMode() != ado::adEditNone) {
        rs_.CancelUpdate();
        CmdUndo_Click();
      }
    } catch (const std::exception&) {
    }
  }
}

// Puts the cursor on the row whose key is shown, so that an edit writes the record the
// user sees even after a search left the cursor elsewhere.
void DataEntryScreen::PositionOn(long key) {
  if (key == 0) return;
  if (!rs_.BOF() && !rs_.Eof() && Val(rs_.Fields(settings_.keyColumn).toString()) == key) return;
  rs_.MoveFirst();
  rs_.Find(KeyIs(key));
  if (rs_.Eof())
    throw ado::Error(ado::hr::RowNotFound, QStringLiteral("Row cannot be located for updating."));
}

// ---- navigation ----------------------------------------------------------------------------

bool DataEntryScreen::ShowOneRow(const QString& sql) {
  if (!ConnOpen()) return false;
  if (rs_.State() == ado::adStateOpen) rs_.Close();
  rs_.Open(sql, core::Conn, ado::adOpenForwardOnly, ado::adLockReadOnly, ado::adCmdText);
  const bool found = !rs_.Eof();
  if (found) ShowFields();
  rs_.Close();
  if (found) TxtModFlag.SetText(kBrowse);
  return found;
}

QString DataEntryScreen::MoveQuery(BrowseMove move, long key) {
  const QString scope = BrowseScope();
  if (scope.isEmpty()) return {};
  const QString& k = settings_.keyColumn;
  const bool up = move == BrowseMove::First || move == BrowseMove::Next;
  QString pick = (up ? QStringLiteral("min(") : QStringLiteral("max(")) + k + QStringLiteral(") from ") + settings_.table +
                 QStringLiteral(" where ") + scope;
  if (move == BrowseMove::Next) pick += QStringLiteral(" and ") + k + QStringLiteral(">") + QString::number(key);
  if (move == BrowseMove::Previous) pick += QStringLiteral(" and ") + k + QStringLiteral("<") + QString::number(key);
  const QString& rows = settings_.rows.isEmpty() ? settings_.table : settings_.rows;
  return QStringLiteral("select * from ") + rows + QStringLiteral(" where ") + scope + QStringLiteral(" and ") + k +
         QStringLiteral("=(select ") + pick + QStringLiteral(")");
}

QString DataEntryScreen::BrowseScope() const {
  if (settings_.scope.isEmpty()) return {};
  QString scope = settings_.scope;
  if (!settings_.homeColumn.isEmpty() && Val(core::CurrentDepID) > 0)
    scope += QStringLiteral(" and ") + settings_.homeColumn + QStringLiteral("=") + QString::number(Val(core::CurrentDepID));
  return scope;
}

void DataEntryScreen::ShowLastOrClear() {
  try {
    if (ShowOneRow(MoveQuery(BrowseMove::Last, 0))) return;
  } catch (const std::exception&) {
  }
  core::ClearControls(*this);
  TxtID.SetText(kNoKey);
  TxtModFlag.SetText(kBrowse);
}

// With one-row queries, nothing changes at either end or with no record. With the
// recordset, an empty one (or a cursor past the end the move starts from) clears the
// screen, and a step past either end stays on the last record it passed.
void DataEntryScreen::Browse(BrowseMove move) {
  try {
    if (OneRow()) {
      ShowOneRow(MoveQuery(move, ShownKey()));
      return;
    }
    const bool nothing = move == BrowseMove::First  ? rs_.Eof()
                         : move == BrowseMove::Last ? rs_.BOF()
                                                    : rs_.BOF() && rs_.Eof();
    if (nothing) {
      core::ClearControls(*this);
      return;
    }
    switch (move) {
      case BrowseMove::First:
        rs_.MoveFirst();
        break;
      case BrowseMove::Last:
        rs_.MoveLast();
        break;
      case BrowseMove::Next:
        rs_.MoveNext();
        if (rs_.BOF() || rs_.Eof()) rs_.MoveLast();
        break;
      case BrowseMove::Previous:
        rs_.MovePrevious();
        if (rs_.BOF() || rs_.Eof()) rs_.MoveFirst();
        break;
    }
    Show_Record();
  } catch (const std::exception&) {
  }
}

void DataEntryScreen::CmdFrist_Click() { Browse(BrowseMove::First); }
void DataEntryScreen::CmdLast_Click() { Browse(BrowseMove::Last); }
void DataEntryScreen::CmdNext_Click() { Browse(BrowseMove::Next); }
void DataEntryScreen::CmdPrevious_Click() { Browse(BrowseMove::Previous); }

// ---- new, edit, undo -----------------------------------------------------------------------

// A window without a screen number has no rights of its own to ask.
bool DataEntryScreen::CheckRight(int kind) {
  return settings_.screenId == 0 || core::CheckPermission(kind, settings_.screenId, false);
}

void DataEntryScreen::cmdNew_Click() {
  if (!CheckRight(4)) return;
  StartNewRecord();
}

void DataEntryScreen::StartNewRecord() {
  BeforeNew();
  core::ClearControls(*this);
  NewRecordDefaults();
  TxtModFlag.SetText(kNew);
  FocusFirstField();
  NewRecordCode();
  // A number proposed in the box the keyboard stands in is typed over, not typed after.
  if (auto* line = qobject_cast<QLineEdit*>(Window()->focusWidget()); line && !line->isReadOnly()) line->selectAll();
  MarkUnchanged();
}

void DataEntryScreen::CmdEdit_Click() {
  if (!CheckRight(5)) return;
  TxtModFlag.SetText(kEdit);
  MarkUnchanged();
}

void DataEntryScreen::CmdUndo_Click() {
  if (settings_.undo == UndoVariant::A) {
    TxtModFlag.SetText(kBrowse);
    const long key = ShownKey();
    if (key != 0) {
      FindRec(key);
    } else {
      core::ClearControls(*this);
      TxtID.SetText(kNoKey);
    }
  } else if (settings_.undo == UndoVariant::Clear) {
    core::ClearControls(*this);
    TxtID.SetText(kNoKey);
    TxtModFlag.SetText(kBrowse);
  } else {
    TxtModFlag.SetText(kBrowse);
    TxtID_Change();
  }
  FocusNewRecord();
}

void DataEntryScreen::FocusNewRecord() {
  // The boxes and the save button the keyboard was on are disabled now, and the focus
  // would move on to the next button that is not: "حذف", one Enter away from deleting the
  // record just saved. The next piece of work begins at "جديد".
  if (TxtModFlag.Text() == kBrowse && cmdNew.Enabled() && cmdNew.Visible()) cmdNew.SetFocus();
}

void DataEntryScreen::CmdSearch_Click() {
  if (settings_.searchNeedsRight && !CheckRight(8)) return;
  OpenSearch();
}

// ---- save ----------------------------------------------------------------------------------

void DataEntryScreen::Say(const QString& message, int icon, const QString& caption) {
  forms::MsgBox(message, icon | kBoxStyle, caption);
}

bool DataEntryScreen::Refuse(const QString& message, forms::Control* focus, int icon) {
  Say(message, icon);
  if (focus) focus->SetFocus();
  return false;
}

namespace {
// True when the query answers a row: the one test behind IsFree and RefuseIfFound.
bool QueryFindsARow(const QString& sql) {
  ado::Recordset found;
  found.Open(sql, core::Conn, ado::adOpenForwardOnly, ado::adLockReadOnly, ado::adCmdText);
  const bool taken = !found.Eof();
  found.Close();
  return taken;
}
}  // namespace

// "column = value" among the rows the screen does not show, for IsFreeInTable and its test
// inside the transaction.
bool DataEntryScreen::TakenByAnother(const QString& table, const QString& column, const QString& value,
                                     const QString& scope) {
  QString extra = settings_.keyColumn + QStringLiteral("<>") + QString::number(ShownKey());
  if (!scope.isEmpty()) extra = scope + QStringLiteral(" and ") + extra;
  return core::IsRecordExist(table, column, value, extra) != QLatin1String("false");
}

bool DataEntryScreen::IsFree(const QString& sql, const QString& message, int icon) {
  if (!ConnOpen()) return false;
  try {
    if (QueryFindsARow(sql)) {
      Say(message, icon);
      return false;
    }
    return true;
  } catch (const std::exception&) {
    // A duplicate that cannot be ruled out is not saved; the user is told the save failed.
    Say(text::SaveFailed);
    return false;
  }
}

bool DataEntryScreen::IsFreeInTable(const QString& table, const QString& column, const QString& value,
                                    const QString& message, int icon, const QString& scope) {
  if (!ConnOpen()) return false;
  try {
    if (!TakenByAnother(table, column, value, scope)) return true;
    Say(message, icon);
    return false;
  } catch (const std::exception&) {
    Say(text::SaveFailed);
    return false;
  }
}

void DataEntryScreen::RefuseIfTakenInTable(const QString& table, const QString& column, const QString& value,
                                           const QString& message, int icon, const QString& scope, forms::Control* focus) {
  if (TakenByAnother(table, column, value, scope)) throw SaveRefused(message, focus, icon);
}

void DataEntryScreen::RefuseIfFound(const QString& sql, const QString& message, int icon, forms::Control* focus) {
  if (QueryFindsARow(sql)) throw SaveRefused(message, focus, icon);
}

vb::Variant DataEntryScreen::TextOrNull(const QString& text) {
  const QString t = text.trimmed();
  if (t.isEmpty()) return vb::Variant(vb::Null);
  return vb::Variant(t);
}

void DataEntryScreen::cmdSave_Click() {
  try {
    const QString state = TxtModFlag.Text();
    if (state != kNew && state != kEdit) return;
    if (!CheckFields()) return;
    if (!Fill_Records(state == kNew)) return;  // the record stays on screen, in its state
    switch (settings_.afterSave) {
      case AfterSave::Browse:
        TxtModFlag.SetText(kBrowse);
        break;
      case AfterSave::NewOrUndo:
        if (state == kNew)
          cmdNew_Click();
        else
          CmdUndo_Click();
        break;
      case AfterSave::New:
        cmdNew_Click();
        break;
      case AfterSave::Undo:
        CmdUndo_Click();
        break;
    }
    if (TxtModFlag.Text() == kBrowse) FocusNewRecord();
  } catch (const std::exception&) {
  }
}

bool DataEntryScreen::Fill_Records(bool isNew) {
  if (!ConnOpen()) {
    ReportSaveFailure(QString());
    return false;
  }
  ado::Connection conn = core::Conn;
  bool written = false;
  bool refused = false;
  SaveRefused refusal;
  QString failure;
  try {
    conn.BeginTrans();
    // The writes whose answers nothing reads go out without waiting for each one (on the
    // server, a round trip a statement): a read, and the commit at the latest, takes their
    // answers in. A write the database refused is thrown first, before whatever the writing
    // after it threw, so that the save is refused for it.
    ado::WriteLater later(conn);
    try {
      formRowWritten_ = false;
      WriteRecord(isNew);
      written = !OneRow();
      AfterWrite();
      conn.CommitTrans();
    } catch (...) {
      later.End();
      throw;
    }
    later.End();
  } catch (const ado::Error& e) {
    failure = e.description();
    if (const SaveRefused* check = DatabaseRefusal(e)) {
      refused = true;
      refusal = *check;
    }
  } catch (const SaveRefused& e) {
    refused = true;
    refusal = e;
    failure = QString::fromUtf8(e.what());
  } catch (const std::exception& e) {
    failure = QString::fromUtf8(e.what());
    if (failure.isEmpty()) failure = QStringLiteral("Error");
  }
  if (failure.isNull()) {
    // The saved row is the shown record from now on: an Edit at once must not find it a
    // duplicate of itself.
    if (isNew) {
      try {
        TxtID.SetText(rs_.Fields(settings_.keyColumn).toString());
      } catch (const std::exception&) {
      }
    }
    Say(text::Saved);
    AfterSaved(isNew);
    return true;
  }
  core::RollBackQuietly();
  try {
    if (rs_.EditMode() != ado::adEditNone) rs_.CancelUpdate();
    // The recordset took the row before the commit failed (or before the database's answer
    // to it came, refusing it): read the table again so that it holds only what is stored,
    // and stand on the record shown.
    if (written || formRowWritten_) {
      rs_.Requery();
      if (ShownKey() != 0) {
        rs_.Find(KeyIs(ShownKey()));
        if (rs_.Eof()) rs_.MoveLast();
      }
    }
  } catch (const std::exception&) {
  }
  if (!refused)
    ReportSaveFailure(failure);
  else if (!refusal.message.isEmpty())
    Refuse(refusal.message, refusal.focus, refusal.icon);
  return false;
}

void DataEntryScreen::WriteRecord(bool isNew) {
  if (isNew)
    rs_.AddNew();
  else
    PositionOn(ShownKey());
  WriteFields();
  formRowWritten_ = true;
  rs_.Update();
}

void DataEntryScreen::RefusedByDatabaseAs(const QString& message, forms::Control* focus, int icon) {
  databaseRefusals_.emplace_back(message, focus, icon);
}

const SaveRefused* DataEntryScreen::DatabaseRefusal(const std::exception& e) const {
  QStringList messages;
  for (const SaveRefused& r : databaseRefusals_) messages << r.message;
  const QString said = core::RefusalOf(e, messages);
  for (const SaveRefused& r : databaseRefusals_)
    if (!said.isEmpty() && r.message == said) return &r;
  return nullptr;
}

void DataEntryScreen::ReportWriteFailure(const std::exception& e, const QString& linked) {
  if (const SaveRefused* check = DatabaseRefusal(e)) {
    Refuse(check->message, check->focus, check->icon);
    return;
  }
  const auto* error = dynamic_cast<const ado::Error*>(&e);
  if (error && ado::isIntegrityViolation(error->number())) Say(linked.isEmpty() ? text::Linked : linked, forms::vbInformation);
  Say(text::SaveFailed);
}

namespace {

vb::Variant NumberOrNull(const QString& cell) {
  return cell.trimmed().isEmpty() ? vb::Variant(vb::Null) : vb::Variant(Val(cell));
}
vb::Variant AmountOrNull(const QString& cell) {
  const QString t = cell.trimmed();
  if (t.isEmpty()) return vb::Variant(vb::Null);
  const auto amount = core::ReadAmount(t);
  if (!amount) throw ado::Error(ado::hr::RowNotFound, QStringLiteral("not an amount: ") + t);
  return vb::Variant(*amount);
}

// Writes a document's lines anew from its grid (inside the save's transaction): keys and the
// condition by their numeric value, the quantity and the value read whole as amounts, an
// empty cell as Null. A quantity or value that is no amount fails the write.
void WriteItemLines(long header, const ItemColumns& c) {
  const QString key = QString::number(header);
  core::Conn.Execute(QStringLiteral("delete from tblTransDetailsItems where Trans_Header_ID=") + key);
  const forms::FlexGrid& grid = *c.grid;
  for (int r = 1; r < grid.Rows(); ++r) {
    if (c.skip && c.skip(r)) continue;
    const QString mainItem = c.mainItem.isEmpty() ? QString() : grid.TextMatrix(r, c.mainItem);
    core::ExecuteWithValues(QStringLiteral("insert into tblTransDetailsItems (Main_Item_ID,Item_ID,Item_Quantity,Item_Status_ID,"
                                           "Item_Value,Trans_Header_ID) values (?,?,?,?,?,?)"),
                            {NumberOrNull(mainItem), NumberOrNull(grid.TextMatrix(r, c.subItem)),
                             AmountOrNull(grid.TextMatrix(r, c.quantity)), NumberOrNull(grid.TextMatrix(r, c.status)),
                             AmountOrNull(grid.TextMatrix(r, c.value)), vb::Variant(header)});
  }
}

}  // namespace

bool DataEntryScreen::SaveItemDocument(bool isNew, const ItemDocument& document) {
  if (!ConnOpen()) {
    Say(text::SaveFailed);
    return false;
  }
  const long ownKey = isNew ? 0 : ShownKey();
  long key = ownKey;
  core::GuardedSave result;
  try {
    result = core::SaveGuarded(
        [&]() -> QString {
          if (document.tests)
            if (QString refusal = document.tests(); !refusal.isEmpty()) return refusal;
          if (IsVoucherCodeUsed(document.kind, ownKey, document.number)) return VoucherCodeUsedMessage;
          return {};
        },
        [&] {
          key = document.writeHeader();
          WriteItemLines(key, document.lines);
        },
        {}, {VoucherCodeUsedMessage});
  } catch (const std::exception& e) {
    ReportWriteFailure(e, document.linkedRefusal);
    return false;
  }
  if (!result) {
    Refuse(result.refusal, result.refusal == VoucherCodeUsedMessage ? document.numberBox : nullptr, forms::vbExclamation);
    return false;
  }
  TxtID.SetText(QString::number(key));
  Say(text::Saved);
  return true;
}

void DataEntryScreen::ReportSaveFailure(const QString& description) {
  if (settings_.failure == SaveFailure::ErrorBox && !description.isEmpty())
    core::ShowErrorMessage();
  else
    Say(text::SaveFailed);
}

// ---- delete --------------------------------------------------------------------------------

QString DataEntryScreen::KeyIs(long key) const {
  return settings_.keyColumn + QStringLiteral("=") + QString::number(key);
}

// A record other rows still point to is refused in words; any other failure shows the error.
void DataEntryScreen::ReportDeleteFailure(const ado::Error& e) {
  if (ado::isIntegrityViolation(e.number()))
    Say(text::Linked, forms::vbInformation);
  else
    core::ShowErrorMessage();
}
void DataEntryScreen::DeleteRecord(long key) {
  PositionOn(key);
  rs_.Delete();
  DeleteOwnedRows(key);
}


void DataEntryScreen::CmdDelete_Click() {
  if (!CheckRight(6)) return;
  if (DeleteRefused()) return;
  const long key = ShownKey();
  if (key == 0) return;
  if (forms::MsgBox(text::DeleteQuestion, forms::vbYesNo | forms::vbDefaultButton2 | kBoxStyle, text::Confirm) != forms::vbYes) return;
  if (!ConnOpen()) return;
  if (!DeleteAllowed(key)) return;
  if (OneRow()) return DeleteByStatement(key);
  ado::Connection conn = core::Conn;
  try {
    conn.BeginTrans();
    QString refusal = DeleteRefusal(key, false);
    if (refusal.isEmpty()) {
      DeleteRecord(key);
      refusal = DeleteRefusal(key, true);
    }
    if (!refusal.isEmpty()) {
      conn.RollbackTrans();
      Say(refusal, forms::vbInformation);
      return;
    }
    conn.CommitTrans();
    rs_.Requery();
  } catch (const ado::Error& e) {
    core::RollBackQuietly();
    try {
      if (rs_.EditMode() != ado::adEditNone) rs_.CancelUpdate();
      // The record is still stored: the recordset shows it again, where it was.
      rs_.Requery();
      rs_.Find(KeyIs(key));
      if (rs_.Eof() && HasRows()) rs_.MoveLast();
    } catch (const std::exception&) {
    }
    ReportDeleteFailure(e);
    return;
  } catch (const std::exception&) {
    core::RollBackQuietly();
    return;
  }
  try {
    if (rs_.BOF() || rs_.Eof()) {
      core::ClearControls(*this);
    } else {
      rs_.MoveLast();
      Show_Record();
    }
  } catch (const std::exception&) {
  }
  Say(text::Deleted, 0, text::Confirm);
}

QString DataEntryScreen::DeleteRefusal(long key, bool deleted) {
  if (!deleted) return DeleteRefusedInside(key);
  // The balances' rule refuses the commit anyway; this only finds its message first.
  try {
    return core::MoneyBalanceLeftShort() ? core::kLinkedNoDelete : QString();
  } catch (const std::exception&) {
    return QString();
  }
}

// The record and what it owns go in one transaction; then a new record is prepared.
void DataEntryScreen::DeleteByStatement(long key) {
  ado::Connection conn = core::Conn;
  try {
    conn.BeginTrans();
    QString refusal = DeleteRefusal(key, false);
    if (refusal.isEmpty()) {
      conn.Execute(QStringLiteral("delete from ") + settings_.table + QStringLiteral(" where ") + KeyIs(key));
      DeleteOwnedRows(key);
      refusal = DeleteRefusal(key, true);
    }
    if (!refusal.isEmpty()) {
      conn.RollbackTrans();
      Say(refusal, forms::vbInformation);
      return;
    }
    conn.CommitTrans();
  } catch (const ado::Error& e) {
    core::RollBackQuietly();
    ReportDeleteFailure(e);
    return;
  } catch (const std::exception&) {
    core::RollBackQuietly();
    core::ShowErrorMessage();
    return;
  }
  AfterStatementDelete();
  Say(text::Deleted, 0, text::Confirm);
}

}  // namespace fenvaro::dataentry
