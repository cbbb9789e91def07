// The data-entry screen: a window that keeps one table (or one kind of document) and shows
// one record at a time from a recordset it holds open for its whole life. The user browses
// with four arrows, starts a new record, edits the shown one, saves, undoes or deletes it.
// The state is a letter in the hidden TxtModFlag ("R" browsing, "N" new, "E" editing) and
// the shown record's key is in the hidden TxtID; their Change events drive the buttons.
//
// A screen declares its table, key, screen number, Undo variant, opening and save
// continuation in ScreenSettings, builds its entry controls inside EntryFrame(), and
// overrides Show_Record, WriteFields and CheckFields; everything else is done here once.
#pragma once

#include <QString>
#include <exception>
#include <functional>
#include <initializer_list>
#include <utility>
#include <ado/error.h>
#include <ado/recordset.h>

#include <vector>

#include "ModFormUtils.h"
#include "forms/Controls.h"
#include "forms/DataCombo.h"
#include "forms/FlexGrid.h"
#include "forms/Form.h"

namespace fenvaro::dataentry {

// What Undo does.
enum class UndoVariant {
  A,  // show the stored record again, or clear the screen when none was shown
  B,  // only return to browsing: the screen keeps what it shows until the next move
  Clear,  // return to browsing with the screen cleared, no record shown
};

// What the window does after opening its recordset.
enum class Opening {
  ShowFirst,          // "a" into TxtID, the first record, then "R" (Edit and Delete end enabled)
  StateThenShowFirst, // "R", "a", then the first record (Edit and Delete follow the key)
  Empty,              // "R", "a": nothing shown
  NewAtOnce,          // "R", then the New action at once
  NewIfAllowed,       // "R", then a new record only when the add right is granted, asked
                      // silently (document screens)
};

// Where a successful save leaves the screen.
enum class AfterSave {
  Browse,     // (a) back to "R"
  NewOrUndo,  // (b) a new record after a new one, Undo after an edit
  New,        // (c) a new record
  Undo,       // (d) Undo
};

// How a failed write is reported.
enum class SaveFailure {
  ErrorBox,       // the shared error box, with the error's number and description
  FailedMessage,  // "لقد فشلت عملية الحفظ"
};

// Where the screen's records come from.
enum class RecordSource {
  Recordset,      // one recordset over `source`, held open for the window's life
  OneRowQueries,  // a one-row query on `table` for every move; the delete is a statement
};

// The browse buttons.
enum class BrowseMove { First, Previous, Next, Last };

struct ScreenSettings {
  int screenId = 0;          // the screen whose rights New, Edit, Delete and Search ask (0: none asked)
  QString source;            // the form recordset's query
  QString keyColumn;         // the key column, for FindRec and the duplicate queries
  UndoVariant undo = UndoVariant::A;
  Opening opening = Opening::ShowFirst;
  AfterSave afterSave = AfterSave::Browse;
  SaveFailure failure = SaveFailure::FailedMessage;
  bool searchFollowsState = false;  // CmdSearch enabled only while browsing
  bool searchNeedsRight = true;      // CmdSearch asks for the search right first
  RecordSource records = RecordSource::Recordset;
  QString table;  // OneRowQueries: the table FindRec and the delete name
  // OneRowQueries over documents: the rows of `table` the arrows walk ("Trans_Type=5"), the
  // column that names a record's home when a home's user sees his home's records alone
  // ("Dest_ID"; empty: every user sees all), and where the row shown is read (a view that
  // gives more of the record than its table; empty: `table`).
  QString scope;
  QString homeColumn;
  QString rows;
};

// The state letters of TxtModFlag.
inline const QString kBrowse = QStringLiteral("R");
inline const QString kNew = QStringLiteral("N");
inline const QString kEdit = QStringLiteral("E");

// The texts every screen of the pattern shows.
namespace text {
inline const QString Saved = QStringLiteral("لقد تمت عملية الحفظ بنجاح");
inline const QString SaveFailed = QStringLiteral("لقد فشلت عملية الحفظ");
inline const QString DeleteQuestion = QStringLiteral("سيتم حذف هذا السجل");
inline const QString Confirm = QStringLiteral("تأكيد");
inline const QString Deleted = QStringLiteral("لقد تم حذف هذا السجل");
inline const QString Linked = QStringLiteral("عفوا لا يجوز حذف هذا السجل لارتباطه بقيم أخرى");
}  // namespace text

// Thrown by a screen's WriteRecord that finds the record cannot be written (a number another
// user took a moment before): the save rolls back without the failure message. With a
// message, the user is told why once the write lock is let go, as a refused check tells him;
// without one, the screen has told him already.
struct SaveRefused : std::exception {
  SaveRefused() = default;
  explicit SaveRefused(QString why, forms::Control* focusOn = nullptr, int iconOf = 64 /*vbInformation*/)
      : message(std::move(why)), focus(focusOn), icon(iconOf) {}
  const char* what() const noexcept override { return "save refused"; }
  QString message;
  forms::Control* focus = nullptr;
  int icon = 64;
};

// An item document's grid, as its save writes the lines from it: the column keys of the
// main item (empty when the document keeps none), the sub-item, the quantity, the condition
// and the value. A row `skip` answers true for (a row marked for removal) is not written.
struct ItemColumns {
  forms::FlexGrid* grid = nullptr;
  QString mainItem, subItem, quantity, status, value;
  std::function<bool(int row)> skip;
};

// What a screen of an item document (an in-kind receipt, an inspection report, a supply
// order) declares of its save: its kind, whose documents its number is tested among, the
// typed number as a whole number, its own tests, its header's writes and its lines' columns.
struct ItemDocument {
  int kind = 0;
  long number = 0;
  forms::Control* numberBox = nullptr;  // takes the focus when the number is taken
  // The screen's own tests inside the save's transaction, before the number's: "" passes,
  // else the refusal shown once the transaction has ended.
  std::function<QString()> tests;
  // Writes the header and the rows of its people; answers the header's stored key.
  std::function<long()> writeHeader;
  ItemColumns lines;
  // Told before the failure message when the database refuses the write for linked rows.
  QString linkedRefusal;
};

// The numeric value of a text as the screens read a key box: the leading number, 0 for
// none ("a", "" and "12x" give 0, 0 and 12).
long Val(const QString& text);

// True when the trimmed text reads as a number as a whole ("12", "-3.5"; not "", "1a").
bool IsNumber(const QString& text);

// The keys the data-entry screens and their searches take before their controls: Enter
// moves to the next box (Form::FocusNextBox) and Esc does `escape` (closing the window); either key is then
// spent, any other passes on.
void EnterWalksEscapeCloses(forms::Form& form, int& KeyCode, const std::function<void()>& escape);

class DataEntryScreen : public forms::Form {
 public:
  // Shows the record whose key is recID as it is stored now (also one another copy of the
  // program saved after this window read its rows); a key not found leaves the cursor past
  // the end and the screen as it was.
  void FindRec(long recID);

  const ScreenSettings& Settings() const { return settings_; }
  ado::Recordset& FormRecordset() { return rs_; }

  // The controls every screen of the pattern has, named as the screens name them.
  forms::TextBox TxtModFlag;
  forms::TextBox TxtID;
  forms::CommandButton cmdNew;
  forms::CommandButton cmdSave;
  forms::CommandButton CmdEdit;
  forms::CommandButton CmdUndo;
  forms::CommandButton CmdDelete;
  forms::CommandButton CmdSearch;
  forms::CommandButton cmdExit;
  forms::CommandButton CmdFrist;
  forms::CommandButton CmdPrevious;
  forms::CommandButton CmdNext;
  forms::CommandButton CmdLast;

  // The button procedures; the buttons call them, other windows may too.
  void cmdNew_Click();
  void CmdEdit_Click();
  void cmdSave_Click();
  void CmdUndo_Click();
  void CmdDelete_Click();
  void CmdSearch_Click();
  void cmdExit_Click();
  void CmdFrist_Click();
  void CmdPrevious_Click();
  void CmdNext_Click();
  void CmdLast_Click();

 protected:
  DataEntryScreen(const QString& name, ScreenSettings settings);

  // The form recordset's query as the window opens: the settings' source, unless the screen
  // narrows it to what the user may see.
  virtual QString SourceQuery() const { return settings_.source; }
  // The frame that holds every entry control; enabled only in "N" and "E".
  virtual forms::Frame& EntryFrame() = 0;
  // Lays the window out: the entry frame, then the button bar and the arrows. Screens
  // with more than the frame pass their own first rows; buttons that are neither orders nor
  // arrows (a refresh) may stand in the arrows' row.
  void ArrangeScreen(const QString& entryRows, const QString& arrowRowExtras = {});

  // Copies the current row into the controls (the key into TxtID); with no rows, clears
  // the screen. Screens that show a record otherwise override it.
  virtual void Show_Record();
  // The screen's own copy of the current row into its controls (the row exists).
  virtual void ShowFields() = 0;
  // Sets the columns of the new or current row from the controls (inside Fill_Records).
  virtual void WriteFields() = 0;
  // The checks of the save, in the screen's order, duplicate checks last; each refusal
  // shows its message and answers false.
  virtual bool CheckFields() = 0;

  // New: what the screen carries over, taken before the clearing (the right is granted).
  virtual void BeforeNew() {}
  // New: screen defaults after the clearing (before "N"), the focus, then a generated code.
  virtual void NewRecordDefaults() {}
  virtual void FocusFirstField() {}
  // Back to browsing after a save or an undo: the keyboard on "جديد" when it may be pressed.
  void FocusNewRecord();
  virtual void NewRecordCode() {}
  // After the row's update inside the save transaction (a screen that shows the new key).
  virtual void AfterWrite() {}
  // The writes of a save that passed its checks: by default the form recordset's new or
  // current row through WriteFields and AfterWrite, in one transaction, with the success
  // or failure message. A screen whose record is not one row of its recordset writes its
  // own; it answers true when the save is stored.
  virtual bool Fill_Records(bool isNew);
  // Delete, inside the delete transaction: by default the shown row of the form recordset
  // and the rows it owns elsewhere.
  virtual void DeleteRecord(long key);
  // After a save was committed and its success shown, before the save continues (a new
  // record): what the saved record still asks for, such as its printing.
  virtual void AfterSaved(bool /*isNew*/) {}
  // The write of the new or shown record inside the save's transaction: by default the
  // form recordset's new or current row, set by WriteFields. Screens that write by
  // statement override it.
  virtual void WriteRecord(bool isNew);
  // OneRowQueries: the query whose one row a browse button shows (`key` is the shown key):
  // by default the smallest or largest key of the settings' scope, or the nearest key above
  // or below the shown one.
  virtual QString MoveQuery(BrowseMove move, long key);
  // OneRowQueries: the condition on the rows the arrows walk: the settings' scope, narrowed
  // to a home's user's home when the settings name its column. A screen whose user sees
  // less (by his level) narrows it further.
  virtual QString BrowseScope() const;
  // OneRowQueries: shows the row the query finds and enters "R"; false when none is found.
  bool ShowOneRow(const QString& sql);
  // Delete: a refusal of this screen before the question (answers true when refused).
  virtual bool DeleteRefused() { return false; }
  // Delete: a test after the question (answers false to keep the record).
  virtual bool DeleteAllowed(long /*key*/) { return true; }
  // Delete: the rows the record owns elsewhere, deleted in the same transaction.
  virtual void DeleteOwnedRows(long /*key*/) {}
  // Delete: a test inside the delete's transaction, before the record goes (a record a later
  // document relies on); answers the message shown once the transaction has ended, "" to go
  // on. After the delete, a money balance it would leave below nothing refuses it as well.
  virtual QString DeleteRefusedInside(long /*key*/) { return {}; }
  // OneRowQueries: what the screen shows once a record was deleted (a new record).
  virtual void AfterStatementDelete() { cmdNew_Click(); }
  // OneRowQueries: the last record of the scope, or a cleared screen when none is left.
  void ShowLastOrClear();
  // A home's user works for his home alone: the list of homes holds it, disabled and kept
  // by the clearing. Answers whether the user belongs to a home.
  static bool FixToUserHome(forms::DataCombo& home);
  // Search: opens the screen's search dialog (right 8 granted).
  virtual void OpenSearch() {}
  // After the buttons followed a state letter.
  virtual void StateChanged(const QString& /*state*/) {}

  // Form events.
  void Form_Load() override;
  void Form_KeyDown(int& KeyCode, int Shift) override;
  void Form_Unload(int& Cancel) override;

  // A list of matches under a name box: Down in the box goes into the list (its first row
  // marked when none is), Enter in the list picks the marked row (the list's Click) and
  // goes on past the box, Esc returns to the box without closing the window. The list keeps
  // its place while hidden, so that the window does not move when it shows, and reads as
  // part of its box: Tab from it goes where Tab from the box goes.
  void ListUnderBox(forms::TextBox& box, forms::DataCombo& list);
  // Buttons standing outside the entry frame that change what is typed (a grid's "+" and
  // "x"): enabled, as the frame is, only in "N" and "E". A line removed from a shown
  // document while browsing would otherwise be lost by its next edit's save.
  void FollowEntry(std::initializer_list<forms::CommandButton*> buttons);

  // Unsaved work: what the controls hold when a new record is ready or an edit begins is
  // the unchanged record; closing a record in "N" or "E" that differs from it asks first.
  void MarkUnchanged();
  bool HasUnsavedChanges() const;
  bool MayCloseAfterAsking();

  // A refused check: its message (program title, right to left, right-aligned, with the
  // icon), the focus on the control, and false.
  bool Refuse(const QString& message, forms::Control* focus = nullptr, int icon = 64 /*vbInformation*/);
  // A duplicate check by its own query: true when the query finds no row; else the
  // message and false. A query that cannot run stops the save with the failure message.
  bool IsFree(const QString& sql, const QString& message, int icon = 64 /*vbInformation*/);
  // The same through IsRecordExist, leaving out the shown record: "column = value and
  // key <> Val(TxtID)" (the lookup screens' style); `scope` ("ParentPlace_ID=3") narrows
  // the rows compared.
  bool IsFreeInTable(const QString& table, const QString& column, const QString& value, const QString& message,
                     int icon = 64 /*vbInformation*/, const QString& scope = {});
  // The same test again inside the save's transaction (from WriteFields), where no other
  // copy of the program can store the value between the test and the write: a taken value
  // throws SaveRefused with the message, told once the transaction has ended.
  void RefuseIfTakenInTable(const QString& table, const QString& column, const QString& value, const QString& message,
                            int icon, const QString& scope, forms::Control* focus);
  // The same for a test written as a query (IsFree's): any row it answers refuses the save.
  void RefuseIfFound(const QString& sql, const QString& message, int icon, forms::Control* focus);
  // True when a row other than the shown record holds `value` in `column` (within `scope`).
  bool TakenByAnother(const QString& table, const QString& column, const QString& value, const QString& scope);
  // A write that failed: a refusal for linked rows says so first (`linked`, else the
  // linked-rows message), then the failure message. A refusal the screen named with
  // RefusedByDatabaseAs is shown as that refusal alone.
  void ReportWriteFailure(const std::exception& e, const QString& linked = {});
  // The database keeps a rule the screen's own check states too (a number once in its scope)
  // and refuses a write with the check's message: such a refusal is shown as the check shows
  // it (the message, the focus, the icon), never as a failed save.
  void RefusedByDatabaseAs(const QString& message, forms::Control* focus, int icon = 64 /*vbInformation*/);
  // The save of an item document, for a screen's Fill_Records: in one immediate transaction
  // the screen's tests and the number's again, the header, and the lines written anew from
  // the grid; the refusal or the failure is shown once it has ended, the record staying on
  // the screen in its state. Once stored, its key is in TxtID and the success is shown.
  bool SaveItemDocument(bool isNew, const ItemDocument& document);
  // A plain message box of the screen (program title, right to left, right-aligned).
  void Say(const QString& message, int icon = 0, const QString& caption = {});

  bool ConnOpen() const;
  bool HasRows() const;
  bool CheckRight(int kind);
  // The New action once the add right is granted.
  void StartNewRecord();
  long ShownKey() const { return Val(TxtID.Text()); }
  // A text for a column: the trimmed text, Null when it is empty.
  static vb::Variant TextOrNull(const QString& text);

 private:
  void TxtModFlag_Change();
  void TxtID_Change();
  void ReportSaveFailure(const QString& description);
  void PositionOn(long key);
  bool OneRow() const { return settings_.records == RecordSource::OneRowQueries; }
  void Browse(BrowseMove move);
  // "key column = key", for Find and the statements that name one record.
  QString KeyIs(long key) const;
  void ReportDeleteFailure(const ado::Error& e);
  void DeleteByStatement(long key);
  // Inside the delete's transaction: the record's own test, then the balances the delete left.
  QString DeleteRefusal(long key, bool deleted);

  // The check named by RefusedByDatabaseAs whose message the database refused `e` with.
  const SaveRefused* DatabaseRefusal(const std::exception& e) const;

  ScreenSettings settings_;
  ado::Recordset rs_;
  std::vector<SaveRefused> databaseRefusals_;
  bool formRowWritten_ = false;  // the save's row handed to the form's recordset
  core::UnsavedWork unsaved_{*this, TxtModFlag, [this] { cmdSave_Click(); }};
  std::vector<std::pair<forms::TextBox*, forms::DataCombo*>> listsUnderBoxes_;
  std::vector<forms::CommandButton*> followEntry_;
};

}  // namespace fenvaro::dataentry
