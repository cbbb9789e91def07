/*
 * Lists the bank deposits of one department in one calendar year and passes the clicked one to the
 * deposit screen. Loading fills the department list and, for a login tied to a department, fixes
 * the choice to it. A search needs a chosen department; it then reads tblTransHeaders and rebuilds
 * the grid. Each grid row carries its Trans_Head_ID, and a click hands that key to frmInCheqBook,
 * which finds the record.
 */
#include "frmInCheqBookSearch.h"

#include <ado/quote.h>
#include <QWidget>
#include <ado/recordset.h>

#include "BankGrid.h"
#include "DataEntryScreen.h"
#include "LoginState.h"
#include "LookupCombo.h"
#include "ModDataBase.h"
#include "ModFormUtils.h"
#include "forms/MsgBox.h"
#include "frmInCheqBook.h"

namespace fenvaro::banks {

frmInCheqBookSearch::frmInCheqBookSearch()
    : forms::Form(QStringLiteral("frmInCheqBookSearch")),
      lblHome(*this, QStringLiteral("lblHome"), QStringLiteral("اسم الدار")),
      DCombHome(*this, QStringLiteral("DCombHome")),
      lblYear(*this, QStringLiteral("lblYear"), QStringLiteral("السنة")),
      dtYear(*this, QStringLiteral("dtYear")),
      lblEsalNo(*this, QStringLiteral("lblEsalNo"), QStringLiteral("رقم الايداع")),
      txtEsalNo(*this, QStringLiteral("txtEsalNo")),
      cmdSearch(*this, QStringLiteral("cmdSearch"), QStringLiteral("بحث")),
      cmdExit(*this, QStringLiteral("cmdExit"), QStringLiteral("خروج")),
      flxJunkBooksEda3Search(*this, QStringLiteral("flxJunkBooksEda3Search")) {
  SetCaption(QStringLiteral("البحث فى الايداعات"));
  dtYear.SetCustomFormat(QStringLiteral("yyyy"));
  SetUpGrid(flxJunkBooksEda3Search,
            {{"colSer", "م", 540}, {"Trans_Code", "رقم الايداع", 3165}, {"Trans_Head_ID", "Trans_Head_ID", 1230, true}}, 350);
  flxJunkBooksEda3Search.SetExtendLastCol(true);
  flxJunkBooksEda3Search.SetSelectionMode(forms::flexSelectionByRow);
  flxJunkBooksEda3Search.SetSortOnHeaderClick(true);
  // The handler gets the key by reference, so what the filter returns replaces the key typed.
  txtEsalNo.KeyPress += [](int& k) { k = core::KeyFilter(core::kCode, k); };
  cmdSearch.Click += [this] { cmdSearch_Click(); };
  cmdExit.Click += [this] { Unload(); };
  flxJunkBooksEda3Search.Click += [this] { flxJunkBooksEda3Search_Click(); };
  Arrange(R"(lblHome DCombHome:3
             lblYear dtYear lblEsalNo txtEsalNo
             flxJunkBooksEda3Search:4
             ~
             > cmdSearch cmdExit)");
}

void frmInCheqBookSearch::Form_Load() {
  Body()->setMinimumSize(420, 380);
  core::CenterForm(*this);
  core::FillDataCombo(DCombHome, QStringLiteral("select Dep_ID,Dep_Name from tblDepartment "), false);
  dtYear.SetValue(QDate::currentDate());
  // A login with a positive department key sees that department's deposits and cannot choose
  // another. The key is set after the list is filled, so that there is an entry for it to select.
  if (dataentry::Val(core::CurrentDepID) > 0) {
    DCombHome.SetBoundText(core::CurrentDepID);
    DCombHome.SetEnabled(false);
  }
}

void frmInCheqBookSearch::cmdSearch_Click() {
  // Without a department the search stops here, and the results of the last search stay in the
  // grid.
  if (dataentry::Val(DCombHome.BoundText()) <= 0) {
    forms::MsgBox(QStringLiteral("عفوا يجب تحديد اسم الدار"), forms::vbMsgBoxRtlReading | forms::vbMsgBoxRight);
    return;
  }
  SearchDeposits();
}

void frmInCheqBookSearch::SearchDeposits() {
  forms::FlexGrid& g = flxJunkBooksEda3Search;
  // Row 0 holds the headings, so one row means an empty list. Old results go before the connection
  // is tested.
  g.SetRows(1);
  if (core::Conn.State() != ado::adStateOpen) return;
  // The year is a half-open range: 2024 gives from 2024-01-01 up to but not including 2025-01-01,
  // so a deposit with a time on 31 December still counts.
  const int year = dtYear.Value().year();
  QString sql = QStringLiteral("select * from tblTransHeaders where Trans_Type=11 and Dep_ID is not null and Trans_Date >= %1 "
                               "and Trans_Date < %2")
                    .arg(ado::sqlDate(QDate(year, 1, 1)), ado::sqlDate(QDate(year + 1, 1, 1)));
  if (!txtEsalNo.Text().isEmpty()) sql += QStringLiteral(" and Trans_Code=") + ado::sqlText(txtEsalNo.Text().trimmed());
  if (!DCombHome.Text().isEmpty()) sql += QStringLiteral(" and Dep_ID=%1").arg(dataentry::Val(DCombHome.BoundText()));
  try {
    ado::Recordset rs = core::Conn.Execute(sql);
    for (int i = 1; !rs.Eof(); rs.MoveNext(), ++i) {
      g.SetRows(i + 1);
      g.SetTextMatrix(i, QStringLiteral("colSer"), QString::number(i));
      g.SetTextMatrix(i, QStringLiteral("Trans_Head_ID"), rs("Trans_Head_ID").toString());
      g.SetTextMatrix(i, QStringLiteral("Trans_Code"), rs("Trans_Code").toString());
    }
  } catch (const std::exception&) {
  }
}

void frmInCheqBookSearch::flxJunkBooksEda3Search_Click() {
  const forms::FlexGrid& g = flxJunkBooksEda3Search;
  const int row = g.Row();
  // A click on the headings gives row 0 and opens nothing.
  if (row <= 0 || row >= g.Rows() || g.TextMatrix(row, QStringLiteral("Trans_Code")).isEmpty()) return;
  forms::Form::Instance<frmInCheqBook>().FindRec(dataentry::Val(g.TextMatrix(row, QStringLiteral("Trans_Head_ID")).trimmed()));
}

}  // namespace fenvaro::banks
