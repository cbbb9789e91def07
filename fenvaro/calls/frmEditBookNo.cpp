/*
 * Moves saved receipts to another receipt-book number. cmdExecute_Click checks the typed book and
 * date, then asks LinkedBookRefusal about the whole grid before the first write, and then runs one
 * update per filled row, so rows succeed or fail on their own. ReceiptsOf supplies the same
 * condition to the check and to the update, which keeps both looking at the same receipts. A row
 * whose update changes nothing gets an X in colExe, and the closing message tells how many rows
 * went each way.
 */
#include "frmEditBookNo.h"

#include <ado/quote.h>
#include <ado/recordset.h>

#include <QWidget>

#include "DataEntryScreen.h"
#include "LoginState.h"
#include "ModDataBase.h"
#include "ModFormUtils.h"
#include "forms/Application.h"
#include "forms/MsgBox.h"

namespace fenvaro::calls {

QString booktext::PartlyUpdated(int updated, int marked) {
  return QStringLiteral("تم تحديث %1 ايصال ولم يتم العثور على %2 ايصال (المميزة بعلامة X)").arg(updated).arg(marked);
}
// Both values go in through one arg call, so a percent sign in the receipt text is not taken for
// the place of the book.
QString booktext::LinkedBookOf(const QString& receipt, const QString& book) {
  return QStringLiteral("عفوا لا يجوز تعديل رقم دفتر الايصال %1 لارتباط الدفتر %2 بإيداع بنكى").arg(receipt, book);
}
QString booktext::LinkedBook(const QString& book) {
  return QStringLiteral("عفوا لا يجوز نقل ايصالات الى الدفتر %1 لارتباطه بإيداع بنكى").arg(book);
}

namespace {
// The receipts the run changes: the home's donation and sponsorship receipts of that number
// in the month of the date.
QString ReceiptsOf(const QString& receipt, const QDate& date) {
  // The day of the date does not matter: 15 March 2026 gives month 3 and year 2026, which takes in
  // receipts of 2 and 20 March but not one of 1 April. The number is compared as text, so 101 does
  // not find 000101.
  return QStringLiteral("Dest_ID=%1 and Trans_Code=%2 and month(Trans_Date)=%3 and year(Trans_Date)=%4 and Trans_Type in (0,20)")
      .arg(dataentry::Val(core::CurrentDepID))
      .arg(ado::sqlText(receipt))
      .arg(date.month())
      .arg(date.year());
}
// A link of the home holding that book in that year.
QString LinkHolds(const QString& book, const QString& year) {
  // Both arguments are pasted in as SQL, so a typed book must come already quoted. Passing
  // h.BookNo and year(h.Trans_Date) instead ties the subquery to each receipt of an outer query.
  return QStringLiteral("select 1 from tblJunkBooksNo j where j.Dep_ID=%1 and j.Book_NO=%2 and year(j.Junk_Date)=%3")
      .arg(dataentry::Val(core::CurrentDepID))
      .arg(book, year);
}
}  // namespace

frmEditBookNo::frmEditBookNo()
    : forms::Form(QStringLiteral("frmEditBookNo")),
      lblBookNo(*this, QStringLiteral("lblBookNo"), QStringLiteral("رقم الدفتر")),
      txtBookNo(*this, QStringLiteral("txtBookNo")),
      lblDate(*this, QStringLiteral("lblDate"), QStringLiteral("تاريخ ")),
      dtDate(*this, QStringLiteral("dtDate")),
      flxData(*this, QStringLiteral("flxData")),
      cmdNew(*this, QStringLiteral("cmdNew"), QStringLiteral("جديد")),
      cmdExecute(*this, QStringLiteral("cmdExecute"), QStringLiteral("تنفيذ")),
      cmdExit(*this, QStringLiteral("cmdExit"), QStringLiteral("خروج")) {
  SetCaption(QStringLiteral("تعديل رقم الدفتر"));
  dtDate.SetCheckBox(true);
  dtDate.SetCustomFormat(QStringLiteral("dd/MM/yyyy"));
  core::FilterInput(txtBookNo, core::kCode);
  flxData.widget()->setLayoutDirection(Qt::RightToLeft);
  core::SetGridColumns(flxData, {{"colSer", "م", 480}, {"colEsalNo", "رقم الايصال", 2400}, {"colExe", "تم", 600}}, 1, true);
  flxData.SetEditable(forms::flexEDKbdMouse);
  // The grid as a whole is editable, so the result column has to be closed to typing separately;
  // cmdExecute_Click writes it.
  flxData.SetColEditable(flxData.ColIndex(QStringLiteral("colExe")), false);
  flxData.SetExtendLastCol(true);
  // Two handlers are needed: KeyPress sees a key struck on a cell at rest, KeyPressEdit one struck
  // in an open cell editor.
  flxData.KeyPress += [](int& k) { k = core::KeyFilter(core::kCode, k); };
  flxData.KeyPressEdit += [](int, int, int& k) { k = core::KeyFilter(core::kCode, k); };
  cmdNew.Click += [this] { cmdNew_Click(); };
  cmdExecute.Click += [this] { cmdExecute_Click(); };
  cmdExit.Click += [this] { unsaved_.Close(); };
  Arrange(R"(lblBookNo txtBookNo lblDate dtDate
             flxData:4 ~
             > cmdNew cmdExecute cmdExit)");
}

void frmEditBookNo::Form_Load() {
  Body()->setMinimumSize(420, 520);
  core::CenterForm(*this);
  dtDate.SetValue(QDate::currentDate());
  // Leaves the picker without a date, so a run is refused until the user chooses the month.
  dtDate.SetValue(QDate());
  cmdNew_Click();
}

void frmEditBookNo::cmdNew_Click() {
  // Cutting the grid to its heading row throws away the typed numbers and marks; growing it to 51
  // rows then gives 50 blank ones. Setting 51 alone would keep the old cells.
  flxData.SetRows(1);
  flxData.SetRows(kEntryRows + 1);
  for (int row = 1; row <= kEntryRows; ++row) flxData.SetTextMatrix(row, QStringLiteral("colSer"), QString::number(row));
  txtBookNo.SetText(QString());
  // Comes last because the clearing above itself changes the controls unsaved_ watches.
  unsaved_.MarkUnchanged();
}

void frmEditBookNo::cmdExecute_Click() {
  constexpr int style = forms::vbMsgBoxRtlReading;
  if (txtBookNo.Text().isEmpty()) {
    forms::MsgBox(booktext::NoBookNo, style);
    txtBookNo.SetFocus();
    return;
  }
  const QDate date = dtDate.Value();
  if (!date.isValid()) {
    forms::MsgBox(booktext::NoDate, style);
    dtDate.SetFocus();
    return;
  }
  // A number still in an open cell editor has to reach the grid before the rows are read, here and
  // in LinkedBookRefusal.
  flxData.CommitEdit();
  // The whole grid is checked before any update, so a refused run leaves the receipts as they
  // were.
  if (const QString refusal = LinkedBookRefusal(date); !refusal.isEmpty()) {
    forms::MsgBox(refusal, style);
    flxData.SetFocus();
    return;
  }
  forms::App::BeginHourglass();
  int updated = 0, marked = 0;
  for (int row = 1; row < flxData.Rows(); ++row) {
    const QString receipt = flxData.TextMatrix(row, QStringLiteral("colEsalNo")).trimmed();
    if (receipt.isEmpty()) continue;
    long long changed = 0;
    try {
      // Only the home's receipts carry a book number; a document of another kind with the
      // same number in that month is left alone.
      core::Conn.Execute(QStringLiteral("update tblTransHeaders set BookNo=%1 where ")
                             .arg(ado::sqlText(txtBookNo.Text().trimmed())) + ReceiptsOf(receipt, date),
                         &changed);
    } catch (const std::exception&) {
      // A row the database refuses counts as not updated, and the loop goes on to the next one.
      changed = 0;
    }
    if (changed == 0) {
      flxData.SetTextMatrix(row, QStringLiteral("colExe"), QStringLiteral("X"));
      ++marked;
    } else {
      // Counts rows, not receipts: a number shared by a receipt of kind 0 and one of kind 20
      // changes two receipts but adds one.
      ++updated;
    }
  }
  forms::App::EndHourglass();
  unsaved_.MarkUnchanged();
  forms::MsgBox(marked == 0 ? booktext::Updated : booktext::PartlyUpdated(updated, marked));
}

QString frmEditBookNo::LinkedBookRefusal(const QDate& date) {
  const QString book = ado::sqlText(txtBookNo.Text().trimmed());
  try {
    // The typed book is tested first, since a link on it bars the run whatever receipts are
    // listed.
    if (!core::Conn.Execute(LinkHolds(book, QString::number(date.year()))).Eof())
      return booktext::LinkedBook(txtBookNo.Text().trimmed());
    for (int row = 1; row < flxData.Rows(); ++row) {
      const QString receipt = flxData.TextMatrix(row, QStringLiteral("colEsalNo")).trimmed();
      if (receipt.isEmpty()) continue;
      // Looks for a receipt that would leave a linked book. One already in the typed book would
      // not move, so it is left out, and the link is sought in the year of the receipt's own date.
      ado::Recordset linked = core::Conn.Execute(
          QStringLiteral("select h.BookNo from tblTransHeaders h where %1 and h.BookNo<>%2 and exists (%3)")
              .arg(ReceiptsOf(receipt, date), book, LinkHolds(QStringLiteral("h.BookNo"), QStringLiteral("year(h.Trans_Date)"))));
      if (linked.Eof()) continue;
      // The caller sets the focus on the grid after the message, so the user lands on the refused
      // number.
      flxData.Select(row, flxData.ColIndex(QStringLiteral("colEsalNo")));
      return booktext::LinkedBookOf(receipt, linked("BookNo").toString());
    }
  } catch (const std::exception&) {
    // A check that cannot run leaves the refusal to the database.
  }
  return {};
}

}  // namespace fenvaro::calls
