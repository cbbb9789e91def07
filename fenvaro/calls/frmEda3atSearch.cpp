/*
 * Finds stored links of one home by link, book or deposit number and opens the clicked one in the
 * linking screen. The two screens work as a pair: the year searched is the one set in the linking
 * screen, and a clicked row goes back to it through `FindRec`. A home must be chosen first; the
 * three numbers are optional and narrow the result together.
 */
#include "frmEda3atSearch.h"

#include <ado/quote.h>
#include <ado/recordset.h>

#include <QWidget>
#include <cmath>

#include "CallsCommon.h"
#include "DataEntryScreen.h"
#include "LoginState.h"
#include "LookupCombo.h"
#include "ModDataBase.h"
#include "ModFormUtils.h"
#include "forms/MsgBox.h"
#include "frmEda3at.h"

namespace fenvaro::calls {

frmEda3atSearch::frmEda3atSearch()
    : forms::Form(QStringLiteral("frmEda3atSearch")),
      Label4(*this, QStringLiteral("Label4"), QStringLiteral("اسم الدار")),
      DCombHome(*this, QStringLiteral("DCombHome")),
      Label5_0(*this, QStringLiteral("Label5_0"), QStringLiteral("رقم الربط")),
      txtJunkNO(*this, QStringLiteral("txtJunkNO")),
      Label5_1(*this, QStringLiteral("Label5_1"), QStringLiteral("رقم الدفتر")),
      txtBookNO(*this, QStringLiteral("txtBookNO")),
      Label5_2(*this, QStringLiteral("Label5_2"), QStringLiteral("رقم الايداع")),
      txtEda3No(*this, QStringLiteral("txtEda3No")),
      cmdSearch(*this, QStringLiteral("cmdSearch"), QStringLiteral("بحث")),
      cmdExit(*this, QStringLiteral("cmdExit"), QStringLiteral("خروج")),
      flxJunkBooksEda3Search(*this, QStringLiteral("flxJunkBooksEda3Search")) {
  SetCaption(QStringLiteral("البحث فى ربط الدفاتر بالايداعات"));
  Label5_0.SetIndex(0);
  Label5_1.SetIndex(1);
  Label5_2.SetIndex(2);
  forms::FlexGrid& g = flxJunkBooksEda3Search;
  g.widget()->setLayoutDirection(Qt::RightToLeft);
  core::SetGridColumns(g,
                       {{"colSer", "م", 540},
                        {"colJunkNO", "رقم الربط", 1230},
                        {"colBookNo", "رقم الدفتر", 1230},
                        {"colEda3NO", "رقم الايداع", 1335},
                        {"colJunkDate", "سنة الربط", 960}},
                       1, true);
  g.SetSelectionMode(forms::flexSelectionByRow);
  g.SetEditable(forms::flexEDNone);
  g.SetExtendLastCol(true);
  // The default button answers the Enter key, so a number can be typed and searched without the
  // mouse.
  cmdSearch.SetDefault(true);
  cmdSearch.Click += [this] { cmdSearch_Click(); };
  // Unloads directly, since this screen only reads and has nothing to save.
  cmdExit.Click += [this] { Unload(); };
  g.Click += [this] { flxJunkBooksEda3Search_Click(); };
  Arrange(R"(Label4 DCombHome:5
             Label5_0 txtJunkNO Label5_1 txtBookNO Label5_2 txtEda3No
             flxJunkBooksEda3Search:6 ~
             > cmdSearch cmdExit)");
}

void frmEda3atSearch::Form_Load() {
  Body()->setMinimumSize(520, 360);
  core::CenterForm(*this);
  core::FillDataCombo(DCombHome, QStringLiteral("select Dep_ID,Dep_Name from tblDepartment "), false);
  // A user tied to one home can search only there: the box is preset and locked, as in the linking
  // screen.
  if (dataentry::Val(core::CurrentDepID) > 0) {
    DCombHome.SetBoundText(core::CurrentDepID);
    DCombHome.SetEnabled(false);
  }
}

void frmEda3atSearch::cmdSearch_Click() {
  // Stops before any query, because the home is part of a link's key and `FindRec` needs it to
  // load the clicked row.
  if (ChosenKey(DCombHome) <= 0) {
    forms::MsgBox(QStringLiteral("عفوا يجب تحديد اسم الدار"), forms::vbMsgBoxRtlReading | forms::vbMsgBoxRight);
    return;
  }
  SearchJunk();
}

void frmEda3atSearch::SearchJunk() {
  // The year comes from the linking screen's picker, so another year has to be set there before
  // searching here.
  QString filter = QStringLiteral(" and year(Junk_Date)=%1").arg(forms::Form::Instance<frmEda3at>().Year());
  // Each filled box adds an exact match and an empty one adds nothing. Book 15 of home 3 in 2020
  // gives conditions on the year, `Book_NO` and `Dep_ID`, and none on the link or deposit number.
  if (!txtJunkNO.Text().isEmpty()) filter += QStringLiteral(" and Code_NO=") + ado::sqlText(txtJunkNO.Text().trimmed());
  if (!txtBookNO.Text().isEmpty()) filter += QStringLiteral(" and Book_NO=") + ado::sqlText(txtBookNO.Text().trimmed());
  if (!txtEda3No.Text().isEmpty()) filter += QStringLiteral(" and Eda3_NO=") + ado::sqlText(txtEda3No.Text().trimmed());
  if (!DCombHome.Text().isEmpty()) filter += QStringLiteral(" and Dep_ID=%1").arg(ChosenKey(DCombHome));
  forms::FlexGrid& g = flxJunkBooksEda3Search;
  g.SetRows(1);
  try {
    // The opening condition gives the statement its `where`, so that each filter piece can begin
    // with `and` whichever boxes are filled.
    ado::Recordset rs = core::Conn.Execute(QStringLiteral("select * from  VwJunkEd3aNo_JunkBooksNo where Dep_ID is not null ") +
                                           filter + QStringLiteral(" order by Code_NO, Book_NO, Eda3_NO"));
    // Rows start at 1 below the heading, and the grid grows by one before each record is written;
    // the first record makes it two rows long.
    for (int row = 1; !rs.Eof(); rs.MoveNext(), ++row) {
      g.SetRows(row + 1);
      g.SetTextMatrix(row, QStringLiteral("colSer"), QString::number(row));
      g.SetTextMatrix(row, QStringLiteral("colJunkNO"), rs("Code_NO").toString().trimmed());
      g.SetTextMatrix(row, QStringLiteral("colBookNo"), rs("Book_NO").toString().trimmed());
      g.SetTextMatrix(row, QStringLiteral("colEda3NO"), rs("Eda3_NO").toString().trimmed());
      // Only the year of the link date is shown, which is all that `FindRec` needs besides the
      // number and the home.
      g.SetTextMatrix(row, QStringLiteral("colJunkDate"), QString::number(rs("junkDate").Value().toDate().year()));
    }
  } catch (const std::exception&) {
  }
}

// Opens the link of the clicked row. Number, home and year are passed, not the book or deposit of
// that row, so each row of a link loads it whole.
void frmEda3atSearch::flxJunkBooksEda3Search_Click() {
  const forms::FlexGrid& g = flxJunkBooksEda3Search;
  const int row = g.Row();
  // Skips the heading, a click with no current row, and rows without a link number, for which
  // there is nothing to load.
  if (row <= 0 || row >= g.Rows() || g.TextMatrix(row, QStringLiteral("colJunkNO")).isEmpty()) return;
  auto& linking = forms::Form::Instance<frmEda3at>();
  linking.FindRec(g.TextMatrix(row, QStringLiteral("colJunkNO")).trimmed(), static_cast<short>(ChosenKey(DCombHome)),
                  static_cast<int>(dataentry::Val(g.TextMatrix(row, QStringLiteral("colJunkDate")).trimmed())));
  // Shown after loading, so the linking screen comes up with the link already in its lists.
  linking.Show();
}

}  // namespace fenvaro::calls
