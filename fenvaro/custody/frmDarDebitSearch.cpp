/*
 * Builds one select on vwDep_Debits_Info from the year and whichever of home, cheque number and
 * governorate are filled in, and lists the result in a grid. Form_Load prepares the combos and the
 * year, cmdSearch_Click reads them, and each listed row keeps its record number in a hidden
 * column. Moving to a row passes that number to retriveData of the cheques screen, which reads the
 * cheque again for itself.
 */
#include "frmDarDebitSearch.h"

#include <QWidget>
#include <ado/quote.h>
#include <ado/recordset.h>

#include "DataEntryScreen.h"
#include "LoginState.h"
#include "LookupCombo.h"
#include "ModDataBase.h"
#include "ModFormUtils.h"
#include "frmDarDebits.h"

namespace fenvaro::custody {

using dataentry::Val;

frmDarDebitSearch::frmDarDebitSearch()
    : forms::Form(QStringLiteral("frmDarDebitSearch")),
      lblYear(*this, QStringLiteral("lblYear"), QStringLiteral("السنة")),
      dtYear(*this, QStringLiteral("dtYear")),
      lblHome(*this, QStringLiteral("lblHome"), QStringLiteral("اسم الدار :")),
      DCombHome(*this, QStringLiteral("DCombHome")),
      lblPlace(*this, QStringLiteral("lblPlace"), QStringLiteral("المحافظة")),
      dcPlace(*this, QStringLiteral("dcPlace")),
      lblCheckNo(*this, QStringLiteral("lblCheckNo"), QStringLiteral("رقم الشيك")),
      txtCheckNo(*this, QStringLiteral("txtCheckNo")),
      flxDataSearch(*this, QStringLiteral("flxDataSearch")),
      cmdSearch(*this, QStringLiteral("cmdSearch"), QStringLiteral("بحث")),
      cmdExit(*this, QStringLiteral("cmdExit"), QStringLiteral("خروج")) {
  SetCaption(QStringLiteral("البحث فى شيكات الدور"));
  dtYear.SetCustomFormat(QStringLiteral("yyyy"));
  core::SetGridColumns(flxDataSearch,
                       {{"colSer", "م", 500}, {"colDarName", "اسم الدار", 2600}, {"colCheckNo", "رقم الشيك", 1500},
                        {"colRec_ID", "", 500, true}},
                       0, true);
  flxDataSearch.SetExtendLastCol(true);
  flxDataSearch.SetSelectionMode(forms::flexSelectionByRow);
  flxDataSearch.SetEditable(forms::flexEDNone);
  core::FilterInput(txtCheckNo, core::kCode);
  // Setting the key to 0 swallows it, so a governorate is picked from the list and not typed.
  dcPlace.KeyPress += [](int& k) { k = 0; };
  cmdSearch.Click += [this] { cmdSearch_Click(); };
  cmdExit.Click += [this] { Unload(); };
  flxDataSearch.RowColChange += [this] { flxDataSearch_RowColChange(); };
  Arrange(R"(lblYear dtYear lblCheckNo txtCheckNo
             lblHome DCombHome:3
             lblPlace dcPlace:3
             flxDataSearch:4
             > cmdSearch cmdExit)");
}

void frmDarDebitSearch::Form_Load() {
  Body()->setMinimumSize(420, 380);
  dtYear.SetValue(core::ServerDate());
  core::FillDataCombo(DCombHome, QStringLiteral("select Dep_ID,Dep_Name from tblDepartment"), false);
  core::FillDataCombo(dcPlace, QStringLiteral("select Place_ID,Place_Name from tblPlaces where parentPlace_ID Is null"), false);
  // A user who belongs to a home searches that home alone: the combo is set to it and disabled,
  // and cmdSearch_Click still reads its value.
  if (Val(core::CurrentDepID) > 0) {
    DCombHome.SetBoundText(core::CurrentDepID);
    DCombHome.SetEnabled(false);
  }
}

void frmDarDebitSearch::cmdSearch_Click() {
  // Year 2024 becomes from 1 January 2024 up to but not including 1 January 2025, so a cheque of
  // 31 December counts whatever time its date carries.
  const int year = dtYear.Value().year();
  // The year as a range of days: the cheques of one home are found through its index.
  QString filter = QStringLiteral(" and Check_Date >= %1 and Check_Date < %2")
                       .arg(ado::sqlDate(QDate(year, 1, 1)), ado::sqlDate(QDate(year + 1, 1, 1)));
  // No home chosen reads as 0 and adds no condition, which lists the cheques of every home.
  const long home = Val(DCombHome.BoundText());
  if (home != 0) filter += QStringLiteral(" and dep_id=") + QString::number(home);
  const QString number = txtCheckNo.Text().trimmed();
  if (!number.isEmpty()) filter += QStringLiteral(" and Check_NO=") + ado::sqlText(number);
  if (!dcPlace.Text().isEmpty()) filter += QStringLiteral(" and Place_ID=") + QString::number(Val(dcPlace.BoundText()));
  forms::FlexGrid& g = flxDataSearch;
  // Only the heading row stays, and it is cleared before the query: a query that fails leaves an
  // empty list, not the rows of the previous search.
  g.SetRows(1);
  try {
    // The condition on Rec_ID gives the filters, each of which starts with "and", a where clause
    // to continue.
    ado::Recordset rs = core::Conn.Execute(QStringLiteral("select * from vwDep_Debits_Info where Rec_ID<>0 ") + filter);
    for (int r = 1; !rs.Eof(); rs.MoveNext(), ++r) {
      g.SetRows(r + 1);
      g.SetTextMatrix(r, QStringLiteral("colSer"), QString::number(r));
      g.SetTextMatrix(r, QStringLiteral("colRec_ID"), rs("Rec_ID").toString());
      g.SetTextMatrix(r, QStringLiteral("colCheckNo"), rs("Check_NO").toString());
      g.SetTextMatrix(r, QStringLiteral("colDarName"), rs("Dep_Name").toString());
    }
  } catch (const std::exception&) {
  }
}

void frmDarDebitSearch::flxDataSearch_RowColChange() {
  const forms::FlexGrid& g = flxDataSearch;
  const int row = g.Row();
  // Row 0 is the heading, and the current row can also lie outside the list; neither has a cheque
  // to show.
  if (row < 1 || row >= g.Rows()) return;
  const QString rec = g.TextMatrix(row, QStringLiteral("colRec_ID")).trimmed();
  if (rec.isEmpty()) return;
  // Find gives null when the cheques screen is not open, and then moving through the list changes
  // nothing elsewhere.
  if (auto* screen = forms::Form::Find<frmDarDebits>()) screen->retriveData(Val(rec));
}

}  // namespace fenvaro::custody
