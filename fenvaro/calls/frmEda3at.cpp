/*
 * Pairs receipt book numbers with bank deposit numbers of one home and stores them as a link, in
 * two tables whose rows share a number, a home and the year of the link date. Choosing a home or
 * refreshing fills the two candidate lists, and adding copies a candidate into the link lists and
 * recounts their totals. Saving checks the lists, then writes both tables in one transaction.
 * `FindRec`, called from the search screen, fills the same lists from stored rows and keeps their
 * key in `loaded_`, which turns the next save into a replacement and makes deleting possible.
 */
#include "frmEda3at.h"

#include <ado/quote.h>
#include <ado/recordset.h>

#include <QWidget>
#include <vector>

#include "Amounts.h"
#include "CallsCommon.h"
#include "DataEntryScreen.h"
#include "LoginState.h"
#include "LookupCombo.h"
#include "ModDataBase.h"
#include "ModFormUtils.h"
#include "forms/MsgBox.h"
#include "frmEda3atSearch.h"

namespace fenvaro::calls {

namespace {

// Colour numbers hold red in the lowest byte and blue in the highest, so 255 is 0x0000FF and
// 16711680 is 0xFF0000.
constexpr unsigned kBookMark = 255;         // red
constexpr unsigned kDepositMark = 16711680;  // blue
constexpr int kBoxStyle = forms::vbMsgBoxRtlReading | forms::vbMsgBoxRight;

void Tell(const QString& text) { forms::MsgBox(text, kBoxStyle); }

// Candidate and link lists get the same columns, so a row can be copied between them by column key
// alone. Row 0 is the heading, which is why data loops start at 1 and an empty list has one row.
void SetUpList(forms::FlexGrid& grid, const char* noKey, const char* noHeader, const char* valueKey,
               const char* valueHeader) {
  grid.widget()->setLayoutDirection(Qt::RightToLeft);
  core::SetGridColumns(grid, {{"colSer", "م", 480}, {noKey, noHeader, 2205}, {valueKey, valueHeader, 1245}}, 1, true);
  grid.SetColAlignment(grid.ColIndex(QString::fromLatin1(valueKey)), forms::flexAlignRightCenter);
  grid.SetSelectionMode(forms::flexSelectionByRow);
  grid.SetEditable(forms::flexEDNone);
  grid.SetExtendLastCol(true);
}

// The sum of the value column over the data rows, as the total box shows it; empty when a
// value cannot be read.
QString ListTotal(const forms::FlexGrid& grid, const QString& valueKey) {
  vb::Currency total;
  for (int row = 1; row < grid.Rows(); ++row) {
    const QString cell = grid.TextMatrix(row, valueKey);
    const auto amount = core::ReadAmount(cell);
    // One unreadable value empties the whole total, since a sum that skipped it could look
    // balanced when the link is not.
    if (!amount) return {};
    total += *amount;
  }
  return AmountText(total);
}

void AppendRow(forms::FlexGrid& grid, const QString& noKey, const QString& no, const QString& valueKey,
               const QString& value) {
  // The row count before growing is the index of the new last row: with a heading and two data
  // rows it is 3, so the new row is 3 and its serial shows 3.
  const int row = grid.Rows();
  grid.SetRows(row + 1);
  grid.SetTextMatrix(row, QStringLiteral("colSer"), QString::number(row));
  grid.SetTextMatrix(row, noKey, no);
  grid.SetTextMatrix(row, valueKey, value);
}

// A null amount becomes empty text, so it stays distinct from a stored zero.
QString StoredAmount(const vb::Variant& v) { return v.isNull() ? QString() : AmountText(v.toCurrency()); }

// Refills a list from a query, one row per record in the order returned; a failing query
// leaves it empty.
void FillList(forms::FlexGrid& grid, const QString& sql, const QString& noKey, const char* noField,
              const QString& valueKey, const char* valueField) {
  // The list is emptied before the connection is tested, so rows of an earlier home or year do not
  // stay on screen when the query cannot run.
  grid.SetRows(1);
  if (core::Conn.State() != ado::adStateOpen) return;
  // Records are gathered here before the grid is filled. A failure halfway drops those already
  // read, so a cut-off list is not mistaken for a complete one.
  std::vector<std::pair<QString, QString>> rows;
  try {
    for (ado::Recordset rs = core::Conn.Execute(sql); !rs.Eof(); rs.MoveNext())
      rows.emplace_back(rs(noField).toString().trimmed(), StoredAmount(rs(valueField).Value()));
  } catch (const std::exception&) {
    rows.clear();
  }
  // Redrawing is held back while the rows go in. Nothing between the two calls returns early, so
  // it is switched on again.
  grid.SetRedraw(false);
  grid.SetRows(static_cast<int>(rows.size()) + 1);
  for (int row = 1; row <= static_cast<int>(rows.size()); ++row) {
    grid.SetTextMatrix(row, QStringLiteral("colSer"), QString::number(row));
    grid.SetTextMatrix(row, noKey, rows[row - 1].first);
    grid.SetTextMatrix(row, valueKey, rows[row - 1].second);
  }
  grid.SetRedraw(true);
}

// Moves the current candidate into the link unless its number is there already.
bool AddToLink(forms::FlexGrid& candidates, forms::FlexGrid& link, const QString& noKey, const QString& valueKey,
               unsigned mark, forms::TextBox& total) {
  const int row = candidates.Row();
  // Row 0 is the heading and a negative row means no selection; neither may be copied into the
  // link.
  if (row <= 0 || row >= candidates.Rows()) return false;
  const QString no = candidates.TextMatrix(row, noKey);
  // Numbers are compared as text within the link only. The candidate itself stays in its list, so
  // this check is what stops a second click from adding it twice.
  for (int r = 1; r < link.Rows(); ++r)
    if (link.TextMatrix(r, noKey) == no) {
      Tell(linktext::AddedBefore);
      return false;
    }
  AppendRow(link, noKey, no, valueKey, candidates.TextMatrix(row, valueKey));
  // Colouring starts at column 1 and leaves the serial column as it was. The mark only shows the
  // user what was taken; no code reads it back.
  candidates.SetCellBackColor(row, 1, row, candidates.Cols() - 1, mark);
  total.SetText(ListTotal(link, valueKey));
  return true;
}

void RemoveFromLink(forms::FlexGrid& link, const QString& valueKey, forms::TextBox& total) {
  const int row = link.Row();
  if (row <= 0 || row >= link.Rows()) return;
  total.SetText(QString());
  link.RemoveItem(row);
  total.SetText(ListTotal(link, valueKey));
}

// Runs a counting query and gives 0 when it returns no record. Failures are not caught here: they
// reach the catch in `SaveJunk` and undo the save.
long long Count(const QString& sql) {
  ado::Recordset rs = core::Conn.Execute(sql);
  return rs.Eof() ? 0 : rs.Fields(0).Value().toLongLong();
}

// The key of a link: home, number and the year of its date. Both tables are counted and deleted
// through this one clause, so the two halves of a link are matched alike.
QString LinkClause(long home, int year, const QString& code) {
  return QStringLiteral(" where dep_id=%1 and Code_NO=%2 and year(junk_date)=%3").arg(home).arg(ado::sqlText(code)).arg(year);
}

// A number is taken when either table has a row for it in this home and year. The same number may
// serve another home, or the same home in another year.
bool NumberInUse(long home, int year, const QString& code) {
  return Count(QStringLiteral("select count(*) from tblJunkBooksNo") + LinkClause(home, year, code)) > 0 ||
         Count(QStringLiteral("select count(*) from tblJunkEda3No") + LinkClause(home, year, code)) > 0;
}

// Both halves go together, so callers must have a transaction open: a failure after the first
// delete would otherwise leave deposits without their books.
void DeleteLinkRows(long home, int year, const QString& code) {
  core::Conn.Execute(QStringLiteral("delete from tblJunkBooksNo") + LinkClause(home, year, code));
  core::Conn.Execute(QStringLiteral("delete from tblJunkEda3No") + LinkClause(home, year, code));
}

// Writes one half of a link, one record per data row. `date` must already be SQL text, because it
// goes into the statement as it stands, while the number and the value are quoted here.
void InsertLinkRows(const forms::FlexGrid& grid, const char* table, const char* noColumn, const char* valueColumn,
                    const QString& noKey, const QString& valueKey, const QString& code, long home, const QString& date) {
  for (int row = 1; row < grid.Rows(); ++row) {
    const auto value = core::ReadFilledAmount(grid.TextMatrix(row, valueKey));
    // Throwing fails the whole save: `SaveJunk` rolls back the rows already inserted, and with
    // them the deletion of the link being replaced.
    if (!value) throw std::runtime_error("a value that is not an amount");
    core::Conn.Execute(QStringLiteral("insert into %1(Code_NO,Dep_ID,%2,%3,Junk_Date) values(%4,%5,%6,%7,%8)")
                           .arg(QLatin1String(table), QLatin1String(noColumn), QLatin1String(valueColumn))
                           .arg(ado::sqlText(code))
                           .arg(home)
                           .arg(ado::sqlText(grid.TextMatrix(row, noKey).trimmed()), ado::sqlValue(vb::Variant(*value)),
                                date));
  }
}

// Called from catch blocks, so it lets no exception out; the caller can still report the first
// failure. The transaction is tested because `BeginTrans` itself may be what failed.
void RollBack() {
  try {
    if (core::Conn.InTransaction()) core::Conn.RollbackTrans();
  } catch (...) {
  }
}

// These keys must match the ones given to `SetUpList` in the constructor, since cells are read and
// written by key.
const QString kBookNo = QStringLiteral("colBookesNo");
const QString kBookValue = QStringLiteral("colBookesValue");
const QString kEda3No = QStringLiteral("colEda3No");
const QString kEda3Value = QStringLiteral("colEda3Value");

}  // namespace

frmEda3at::frmEda3at()
    : forms::Form(QStringLiteral("frmEda3at")),
      lblHomeName(*this, QStringLiteral("lblHomeName"), QStringLiteral("اسم الدار :")),
      DCombHome(*this, QStringLiteral("DCombHome")),
      CmdRefresh(*this, QStringLiteral("CmdRefresh"), QStringLiteral("تحديث")),
      lblYear(*this, QStringLiteral("lblYear"), QStringLiteral("السنة :")),
      dtYearJunk(*this, QStringLiteral("dtYearJunk")),
      Label5(*this, QStringLiteral("Label5"), QStringLiteral("رقم الربط")),
      txtJunkNO(*this, QStringLiteral("txtJunkNO")),
      txtJunkNOOld(*this, QStringLiteral("txtJunkNOOld")),
      fraBooks(*this, QStringLiteral("fraBooks")),
      Label2_0(fraBooks, QStringLiteral("Label2_0"), QStringLiteral("قائمة الدفاتر")),
      flxBooksNoList(fraBooks, QStringLiteral("flxBooksNoList")),
      cmdAddBookNo(fraBooks, QStringLiteral("cmdAddBookNo"), QStringLiteral("اضافة ▼")),
      flxBookesNoListSaved(fraBooks, QStringLiteral("flxBookesNoListSaved")),
      cmdDelBook(fraBooks, QStringLiteral("cmdDelBook"), QStringLiteral("حذف ▲")),
      Label4_0(fraBooks, QStringLiteral("Label4_0"), QStringLiteral("الاجمالى")),
      txtBooksTotal(fraBooks, QStringLiteral("txtBooksTotal")),
      fraEda3(*this, QStringLiteral("fraEda3")),
      Label2_1(fraEda3, QStringLiteral("Label2_1"), QStringLiteral("قائمة ارقام الايداع")),
      flxEda3NoList(fraEda3, QStringLiteral("flxEda3NoList")),
      cmdAddEda3No(fraEda3, QStringLiteral("cmdAddEda3No"), QStringLiteral("اضافة ▼")),
      flxEda3NoListSaved(fraEda3, QStringLiteral("flxEda3NoListSaved")),
      cmdDelEda3(fraEda3, QStringLiteral("cmdDelEda3"), QStringLiteral("حذف ▲")),
      Label4_1(fraEda3, QStringLiteral("Label4_1"), QStringLiteral("الاجمالى")),
      txtEda3Total(fraEda3, QStringLiteral("txtEda3Total")),
      framCtrl(*this, QStringLiteral("framCtrl")),
      // The keys of every other screen's commands: Alt+ح saves here too, never "حذف ▲".
      CmdExit(framCtrl, QStringLiteral("CmdExit"), QStringLiteral("&خروج")),
      CmdSave(framCtrl, QStringLiteral("CmdSave"), QStringLiteral("&حفظ")),
      CmdFind(framCtrl, QStringLiteral("CmdFind"), QStringLiteral("&بحث")),
      CmdDelete(framCtrl, QStringLiteral("CmdDelete"), QStringLiteral("حذف")),
      CmdNew(framCtrl, QStringLiteral("CmdNew"), QStringLiteral("&جديد")) {
  SetCaption(QStringLiteral("ربط الدفاتر بالايداعات"));
  Label2_0.SetIndex(0);
  Label2_1.SetIndex(1);
  Label4_0.SetIndex(0);
  Label4_1.SetIndex(1);
  dtYearJunk.SetCustomFormat(QStringLiteral("yyyy"));
  dtYearJunk.SetValue(QDate::currentDate());
  // Holds the number of the loaded link out of sight. `CmdDelete_Click` wants a positive number
  // here besides `loaded_`.
  txtJunkNOOld.SetVisible(false);
  core::FilterInput(txtJunkNO, core::kCode);
  for (forms::TextBox* total : {&txtBooksTotal, &txtEda3Total}) {
    // Totals are worked out from the lists and compared on saving, so the user must not type over
    // them.
    total->SetLocked(true);
    total->SetAlignment(forms::vbCenter);
  }
  SetUpList(flxBooksNoList, "colBookesNo", "رقم الدفتر", "colBookesValue", "قيمة الدفتر");
  SetUpList(flxBookesNoListSaved, "colBookesNo", "رقم الدفتر", "colBookesValue", "قيمة الدفتر");
  SetUpList(flxEda3NoList, "colEda3No", "رقم الايداع", "colEda3Value", "قيمة الايداع");
  SetUpList(flxEda3NoListSaved, "colEda3No", "رقم الايداع", "colEda3Value", "قيمة الايداع");
  // New leaves the candidates and their marks as they are.
  flxBooksNoList.SetTag(QStringLiteral("not"));
  flxEda3NoList.SetTag(QStringLiteral("not"));
  DCombHome.SetTag(QStringLiteral("not"));

  DCombHome.Change += [this] { DCombHome_Change(); };
  CmdRefresh.Click += [this] { CmdRefresh_Click(); };
  cmdAddBookNo.Click += [this] { cmdAddBookNo_Click(); };
  cmdAddEda3No.Click += [this] { cmdAddEda3No_Click(); };
  cmdDelBook.Click += [this] { cmdDelBook_Click(); };
  cmdDelEda3.Click += [this] { cmdDelEda3_Click(); };
  CmdSave.Click += [this] { CmdSave_Click(); };
  CmdDelete.Click += [this] { CmdDelete_Click(); };
  CmdNew.Click += [this] { CmdNew_Click(); };
  CmdFind.Click += [this] { CmdFind_Click(); };
  // Leaving goes through `unsaved_`, which watches the link number and both link lists, and not
  // straight to unloading the window.
  CmdExit.Click += [this] { unsaved_.Close(); };

  fraBooks.Arrange(R"(Label2_0
                      flxBooksNoList ~
                      > cmdAddBookNo
                      flxBookesNoListSaved ~
                      > cmdDelBook Label4_0 txtBooksTotal)");
  fraEda3.Arrange(R"(Label2_1
                     flxEda3NoList ~
                     > cmdAddEda3No
                     flxEda3NoListSaved ~
                     > cmdDelEda3 Label4_1 txtEda3Total)");
  framCtrl.Arrange("> CmdNew CmdDelete CmdFind CmdSave CmdExit");
  Arrange(R"(lblHomeName DCombHome:2 CmdRefresh lblYear dtYearJunk Label5 txtJunkNO
             fraBooks:4 fraEda3:4 ~
             > framCtrl)");
}

// A result of 0 means that no home is chosen; the refresh and the save both test for it.
long frmEda3at::Home() const { return ChosenKey(DCombHome); }

void frmEda3at::Form_Load() {
  Body()->setMinimumSize(900, 560);
  core::CenterForm(*this);
  FillHomeCombo();
  ShowCtrlFrame();
}

void frmEda3at::FillHomeCombo() {
  if (core::Conn.State() != ado::adStateOpen) return;
  core::FillDataCombo(DCombHome, QStringLiteral("select Dep_ID,Dep_Name from tblDepartment"), false);
  // A user tied to one home gets it preset and locked, and the tag makes New leave it in place.
  // Without that, New would empty a box the user could not fill again.
  if (dataentry::Val(core::CurrentDepID) > 0) {
    DCombHome.SetBoundText(core::CurrentDepID);
    DCombHome.SetTag(QStringLiteral("not"));
    DCombHome.SetEnabled(false);
  } else {
    // New empties the home of a user who may choose any.
    DCombHome.SetTag(QString());
  }
}

// The command buttons are always shown: nothing but the pointer would bring up a frame
// that slides in, and the keyboard must reach them too.
void frmEda3at::ShowCtrlFrame() {
  framCtrl.SetVisible(true);
  framCtrl.ZOrder();
}

void frmEda3at::DCombHome_Change() {
  const long home = Home();
  // A change that ends on the same home keeps the link being built. `shownHome_` starts at 0, so
  // an empty box at the start does nothing either.
  if (home == shownHome_) return;
  shownHome_ = home;
  // The link on screen belongs to the home that was shown: nothing of it may be saved or
  // deleted under another.
  ForgetLink();
  CmdRefresh_Click();
}

void frmEda3at::ForgetLink() {
  flxBookesNoListSaved.SetRows(1);
  flxEda3NoListSaved.SetRows(1);
  txtBooksTotal.SetText(QString());
  txtEda3Total.SetText(QString());
  txtJunkNO.SetText(QString());
  txtJunkNOOld.SetText(QString());
  loaded_.reset();
  // This comes last because the lines above change the very controls that `unsaved_` watches;
  // marked earlier, the clearing itself could pass for unsaved work.
  unsaved_.MarkUnchanged();
}

// Refills both candidate lists for the chosen home and year. The year picker has no handler of its
// own, so a new year takes effect in the lists only through this button or another refill.
void frmEda3at::CmdRefresh_Click() {
  if (Home() == 0) {
    // No home has no candidates.
    flxEda3NoList.SetRows(1);
    flxBooksNoList.SetRows(1);
    return;
  }
  FillEda3NoList();
  FillBooksNoList();
}

void frmEda3at::FillEda3NoList() {
  FillList(flxEda3NoList,
           QStringLiteral("select * from VwGetBankEda3No where dep_ID=%1 and  year(Trans_date)=%2 order by Trans_date, Trans_Head_ID")
               .arg(Home())
               .arg(Year()),
           kEda3No, "Trans_Code", kEda3Value, "Donation_Money");
}

void frmEda3at::FillBooksNoList() {
  // Books are offered only when their summed donations are above zero, so one with nothing
  // collected cannot be put into a link.
  FillList(flxBooksNoList,
           QStringLiteral("select * from VwGetKafala_DonationBookNo_Sum where SumDonation_Money>0 and dep_ID=%1 and  transyear=%2")
               .arg(Home())
               .arg(Year()),
           kBookNo, "Book_NO", kBookValue, "SumDonation_Money");
}

bool frmEda3at::CanAddBookNo() {
  return AddToLink(flxBooksNoList, flxBookesNoListSaved, kBookNo, kBookValue, kBookMark, txtBooksTotal);
}
bool frmEda3at::CanAddEda3No() {
  return AddToLink(flxEda3NoList, flxEda3NoListSaved, kEda3No, kEda3Value, kDepositMark, txtEda3Total);
}
// The result is dropped on purpose: `AddToLink` has already told the user when a number is a
// duplicate.
void frmEda3at::cmdAddBookNo_Click() { CanAddBookNo(); }
void frmEda3at::cmdAddEda3No_Click() { CanAddEda3No(); }
void frmEda3at::cmdDelBook_Click() { RemoveFromLink(flxBookesNoListSaved, kBookValue, txtBooksTotal); }
void frmEda3at::cmdDelEda3_Click() { RemoveFromLink(flxEda3NoListSaved, kEda3Value, txtEda3Total); }

void frmEda3at::CmdSave_Click() {
  if (CheckJunkData()) SaveJunk();
}

// Tests home, books, deposits and balance in that order, and stops at the first that fails so that
// one message is shown at a time.
bool frmEda3at::CheckJunkData() {
  if (Home() == 0) {
    Tell(linktext::NoHome);
    DCombHome.SetFocus();
    return false;
  }
  // One row is the heading alone, so this means no book was added.
  if (flxBookesNoListSaved.Rows() <= 1) {
    flxBookesNoListSaved.SetFocus();
    Tell(linktext::NoBook);
    return false;
  }
  if (flxEda3NoListSaved.Rows() <= 1) {
    flxEda3NoListSaved.SetFocus();
    Tell(linktext::NoDeposit);
    return false;
  }
  const auto books = core::ReadFilledAmount(txtBooksTotal.Text());
  const auto deposits = core::ReadFilledAmount(txtEda3Total.Text());
  // Both totals must be readable and equal. Books of 300 and 200 match a single deposit of 500,
  // while 300 alone is refused.
  if (!books || !deposits || *books != *deposits) {
    Tell(linktext::Unbalanced);
    return false;
  }
  return true;
}

// Saves a new link, or replaces the loaded one by deleting its rows and inserting the lists
// afresh. After a failure the lists and `loaded_` are untouched, so the user can correct and save
// again.
void frmEda3at::SaveJunk() {
  // A loaded link keeps its own home, year and stored date, whatever the controls show now. Taking
  // them from the screen could delete one link and write its replacement under another key.
  const long home = loaded_ ? loaded_->home : Home();
  const int year = loaded_ ? loaded_->year : Year();
  const QString date = loaded_ ? ado::sqlText(loaded_->date) : ado::sqlDate(dtYearJunk.Value());
  // Zero or an empty box asks for an automatic number. A typed number is rebuilt from its value,
  // so 007 is saved as 7.
  const long typed = dataentry::Val(txtJunkNO.Text().trimmed());
  enum { Saved, NumberTaken, Failed } outcome = Failed;
  QString code;
  try {
    core::Conn.BeginTrans();
    // The old rows must go before the number is tested, or a loaded link would find its own number
    // in use. A rollback brings them back.
    if (loaded_) DeleteLinkRows(home, year, loaded_->code);
    if (typed > 0) {
      code = QString::number(typed);
      if (NumberInUse(home, year, code)) {
        // Set before the throw, so that after the rollback the user hears about the number and not
        // about a general failure.
        outcome = NumberTaken;
        throw std::runtime_error("number in use");
      }
    } else {
      // The home's book rows of the year plus one, moved past the numbers its links use.
      long next = Count(QStringLiteral("select count(rec_ID) from tblJunkBooksNo where year(junk_date)=%1 and dep_id=%2")
                            .arg(year)
                            .arg(home)) +
                  1;
      while (NumberInUse(home, year, QString::number(next))) ++next;
      code = QString::number(next);
    }
    InsertLinkRows(flxBookesNoListSaved, "tblJunkBooksNo", "Book_NO", "Book_Value", kBookNo, kBookValue, code, home, date);
    InsertLinkRows(flxEda3NoListSaved, "tblJunkEda3No", "Eda3_NO", "Eda3_Value", kEda3No, kEda3Value, code, home, date);
    core::Conn.CommitTrans();
    // Set only after the commit returns, so an error in the commit itself is still reported as a
    // failed save.
    outcome = Saved;
  } catch (const std::exception&) {
    RollBack();
  }
  // Messages wait until the transaction is over; shown inside it, they would keep it open until
  // the user answered.
  if (outcome == NumberTaken) {
    Tell(linktext::NumberUsed);
    txtJunkNO.SetFocus();
    return;
  }
  if (outcome == Failed) {
    Tell(linktext::SaveFailed);
    return;
  }
  // Puts the number on screen while the success message is up, which is how the user learns an
  // automatic one. `CmdNew_Click` then clears it.
  txtJunkNO.SetText(code);
  Tell(linktext::Saved);
  CmdNew_Click();
  // What the link took is offered no longer.
  if (Home() != 0) CmdRefresh_Click();
}

// Only a link brought in by `FindRec` can be deleted; lists still being put together have no
// stored rows. No is the default answer.
void frmEda3at::CmdDelete_Click() {
  if (!loaded_ || dataentry::Val(txtJunkNOOld.Text()) <= 0) return;
  if (forms::MsgBox(linktext::AskDelete, forms::vbYesNo | forms::vbDefaultButton2 | kBoxStyle) != forms::vbYes) return;
  bool deleted = false;
  try {
    core::Conn.BeginTrans();
    // The key comes from `loaded_`, so changing the year picker or the number box after loading
    // does not redirect the deletion.
    DeleteLinkRows(loaded_->home, loaded_->year, loaded_->code);
    core::Conn.CommitTrans();
    deleted = true;
  } catch (const std::exception&) {
    RollBack();
  }
  if (!deleted) {
    Tell(linktext::DeleteFailed);
    return;
  }
  CmdNew_Click();
  if (Home() != 0) CmdRefresh_Click();
}

// Runs after a save and a deletion as well as from its button. `ForgetLink` follows the general
// clearing so that it drops the loaded key and marks the emptied screen as unchanged.
void frmEda3at::CmdNew_Click() {
  core::ClearControls(*this);
  ForgetLink();
  // The home box is disabled for a user tied to one home and cannot take the focus then.
  if (DCombHome.Enabled()) DCombHome.SetFocus();
}

void frmEda3at::CmdFind_Click() { forms::Form::Open<frmEda3atSearch>(); }

// Loads a stored link into the link lists, books first and then deposits. A new home is set before
// anything is read, because `DCombHome_Change` clears the link.
void frmEda3at::FindRec(const QString& recID, short DepID, int TransYear) {
  if (Home() != DepID) DCombHome.SetBoundText(QString::number(DepID));
  // Still needed when the home is the same, as `DCombHome_Change` then clears nothing and the new
  // rows would be appended to the old ones.
  ForgetLink();
  LoadedLink link{DepID, TransYear, recID.trimmed(), {}};
  const QString where = QStringLiteral(" where  Code_NO=%1 and dep_ID=%2 and year(junk_date)=%3")
                            .arg(ado::sqlText(link.code))
                            .arg(DepID)
                            .arg(TransYear);
  try {
    for (ado::Recordset rs = core::Conn.Execute(QStringLiteral("select * from  tblJunkBooksNo") + where + QStringLiteral(" order by rec_ID"));
         !rs.Eof(); rs.MoveNext()) {
      AppendRow(flxBookesNoListSaved, kBookNo, rs("Book_NO").toString().trimmed(), kBookValue, StoredAmount(rs("Book_Value").Value()));
      // Number and date are taken from the stored book rows, so a later save deletes by the number
      // exactly as stored. `SaveJunk` gives one date to all rows of a link, so it does not matter
      // which row supplies it.
      link.code = rs("Code_NO").toString().trimmed();
      link.date = ado::isoDateText(rs("Junk_Date").Value().toDateTime());
    }
  } catch (const std::exception&) {
  }
  txtBooksTotal.SetText(ListTotal(flxBookesNoListSaved, kBookValue));
  try {
    for (ado::Recordset rs = core::Conn.Execute(QStringLiteral("select * from  tblJunkEda3No") + where + QStringLiteral(" order by rec_ID"));
         !rs.Eof(); rs.MoveNext())
      AppendRow(flxEda3NoListSaved, kEda3No, rs("Eda3_NO").toString().trimmed(), kEda3Value, StoredAmount(rs("Eda3_Value").Value()));
  } catch (const std::exception&) {
  }
  txtEda3Total.SetText(ListTotal(flxEda3NoListSaved, kEda3Value));
  // Without a book row `loaded_` stays empty, and so do both number boxes; Delete then does
  // nothing.
  if (flxBookesNoListSaved.Rows() > 1) {
    txtJunkNO.SetText(link.code);
    txtJunkNOOld.SetText(link.code);
    loaded_ = link;
  }
  // Filling the watched lists and the number box is not the user's work, so the screen counts as
  // unchanged once loading is done.
  unsaved_.MarkUnchanged();
}

}  // namespace fenvaro::calls
