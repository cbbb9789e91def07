/*
 * Finds in-kind receipts and hands the picked one to the receipt screen. Query turns the filled-in
 * criteria into one SELECT over VWTransactions, CmdFind_Click runs it and writes a grid row for
 * each record, and Flex_Click passes the current row's Trans_Head_ID to frmStuffIncome. That key
 * travels in a grid column of its own, so the grid is the link between search and pick. Form_Load
 * fills the home list before it sets a home in it, and a user tied to a department is held to that
 * department both there and in Query.
 */
#include "frmStuffIncomeSearch.h"

#include <ado/quote.h>
#include <ado/recordset.h>
#include <vb/functions.h>

#include "DataEntryScreen.h"
#include "LoginState.h"
#include "LookupCombo.h"
#include "ModDataBase.h"
#include "ModFormUtils.h"
#include "forms/MsgBox.h"
#include "frmStuffIncome.h"

namespace fenvaro::inkind {

using dataentry::Val;

frmStuffIncomeSearch::frmStuffIncomeSearch()
    : Form(QStringLiteral("frmStuffIncomeSearch")),
      lblHome(*this, QStringLiteral("lblHome"), QStringLiteral("اسم الدار")),
      DCombHome(*this, QStringLiteral("DCombHome"), forms::dbcDropdownList),
      lblEsalNO(*this, QStringLiteral("lblEsalNO"), QStringLiteral("رقم الايصال")),
      txtEsalNO(*this, QStringLiteral("txtEsalNO")),
      lblPersonName(*this, QStringLiteral("lblPersonName"), QStringLiteral("أسم المتبرع")),
      TxtPersonName(*this, QStringLiteral("TxtPersonName")),
      lblDate(*this, QStringLiteral("lblDate"), QStringLiteral("تاريخ التبرع")),
      DTPick(*this, QStringLiteral("DTPick")),
      CmdFind(*this, QStringLiteral("CmdFind"), QStringLiteral("بحث")),
      CmdShow(*this, QStringLiteral("CmdShow"), QStringLiteral("عرض")),
      CmdExit(*this, QStringLiteral("CmdExit"), QStringLiteral("خروج")),
      Flex(*this, QStringLiteral("Flex")) {
  SetCaption(QStringLiteral("البحث فى التبرعات العينية"));
  // The check box lets the picker hold no date, and Query adds its date condition just when the
  // value is valid.
  DTPick.SetCheckBox(true);
  DTPick.SetCustomFormat(QStringLiteral("yyyy/MM/dd"));
  // The product is taken before the integer division: 495 * 3 / 2 gives 742, while 495 * (3 / 2)
  // would stay 495. Flex_Click and CmdFind_Click find the columns by these keys.
  core::SetGridColumns(Flex,
                       {{"Ser", "م", 495 * 3 / 2},
                        {"Trans_Code", "رقم الايصال", 960 * 3 / 2},
                        {"Person_Name", "أسم المتبرع", 2115 * 3 / 2},
                        {"Trans_Date", "تاريخ التبرع", 1185 * 3 / 2},
                        {"Trans_Head_ID", "", 960, true}},
                       0, true);
  Flex.SetEditable(forms::flexEDNone);
  Flex.SetSelectionMode(forms::flexSelectionByRow);
  CmdFind.Click += [this] { CmdFind_Click(); };
  CmdExit.Click += [this] { CmdExit_Click(); };
  Flex.Click += [this] { Flex_Click(); };
  // The keyboard picks too: moving onto a row is a click on it.
  Flex.KeyUp += [this](int& key, int) {
    if (key == forms::vbKeyUp || key == forms::vbKeyDown || key == forms::vbKeyReturn) Flex_Click();
  };
  Arrange(
      "lblHome DCombHome:2 lblEsalNO txtEsalNO\n"
      "lblPersonName TxtPersonName:2 lblDate DTPick\n"
      "Flex:5\n"
      ">CmdFind CmdShow CmdExit");
  Resize(640, 480);
}

void frmStuffIncomeSearch::Form_Load() {
  try {
    core::FillDataCombo(DCombHome, QStringLiteral("select Dep_ID,Dep_Name from tblDepartment "), false);
    // A user with a department gets it preset and locked. With a department of 0 or none the home
    // stays free to choose.
    if (Val(core::CurrentDepID) > 0) {
      DCombHome.SetBoundText(core::CurrentDepID);
      DCombHome.SetEnabled(false);
    }
  } catch (const std::exception&) {
  }
  core::CenterForm(*this);
  core::SetGridWallPaper(Flex);
  Flex.SetRows(1);
  // The second call takes the date away again, so a search is not limited to today unless the user
  // picks a day.
  DTPick.SetValue(QDate::currentDate());
  DTPick.SetValue(QDate());
}

QString frmStuffIncomeSearch::Query() const {
  // A home's user finds the receipts his home received: a receipt's home is its Dest_ID.
  QString sql = QStringLiteral("select * from VWTransactions where Trans_Type=5");
  // This condition comes from the login and not from the combo, so it holds whatever the combo
  // says.
  if (Val(core::CurrentDepID) > 0) sql += QStringLiteral(" and Dest_ID=") + core::CurrentDepID;
  const QString number = txtEsalNO.Text().trimmed();
  if (!number.isEmpty()) sql += QStringLiteral(" and trans_code =") + ado::sqlText(number);
  if (!DCombHome.Text().isEmpty()) sql += QStringLiteral(" and Dest_ID =") + QString::number(Val(DCombHome.BoundText()));
  const QString name = TxtPersonName.Text().trimmed();
  if (!name.isEmpty()) sql += QStringLiteral(" and Person_Name like ") + ado::sqlContains(name);
  // Style 111 writes the date as yyyy/mm/dd without the time, so a receipt stored at 2024/03/05
  // 14:30 matches '2024/03/05'.
  if (DTPick.Value().isValid())
    sql += QStringLiteral(" and convert(varchar,Trans_Date,111) ='") + DTPick.Value().toString(QStringLiteral("yyyy/MM/dd")) +
           QStringLiteral("'");
  return sql;
}

void frmStuffIncomeSearch::CmdFind_Click() {
  if (DCombHome.Text().isEmpty()) {
    forms::MsgBox(kSearchNoHome);
    DCombHome.SetFocus();
    return;
  }
  Flex.SetRows(1);
  Flex.SetMergeCells(false);
  try {
    ado::Recordset rs;
    rs.Open(Query(), core::Conn, ado::adOpenForwardOnly, ado::adLockReadOnly);
    for (; !rs.Eof(); rs.MoveNext()) {
      // The row count before growing is the new row's index. With the header alone it is 1, so the
      // first record lands in row 1 and gets serial 1.
      const int r = Flex.Rows();
      Flex.SetRows(r + 1);
      Flex.SetTextMatrix(r, QStringLiteral("Ser"), QString::number(r));
      Flex.SetTextMatrix(r, QStringLiteral("Trans_Code"), rs("Trans_Code").toString());
      Flex.SetTextMatrix(r, QStringLiteral("Trans_Head_ID"), rs("Trans_Head_ID").toString());
      const vb::Variant date = rs("Trans_Date").Value();
      // A null date must not reach CDate; its cell stays empty.
      Flex.SetTextMatrix(r, QStringLiteral("Trans_Date"),
                         date.isNull() ? QString() : vb::CDate(date).date().toString(QStringLiteral("yyyy/MM/dd")));
      Flex.SetTextMatrix(r, QStringLiteral("Person_Name"), rs("Person_Name").toString());
    }
    rs.Close();
  } catch (const std::exception&) {
    // A statement the database refuses leaves the list empty.
  }
  Flex.SetMergeCells(true);
  Flex.SetMergeCol(Flex.ColIndex(QStringLiteral("Person_Name")), true);
  Flex.SetMergeCol(Flex.ColIndex(QStringLiteral("Trans_Date")), true);
}

void frmStuffIncomeSearch::Flex_Click() {
  const int row = Flex.Row();
  // Row 0 is the header and a negative row means no selection, so neither is looked up.
  if (row <= 0 || row >= Flex.Rows()) return;
  try {
    auto& receipt = forms::Form::Instance<frmStuffIncome>();
    receipt.FindRec(Val(Flex.TextMatrix(row, QStringLiteral("Trans_Head_ID"))));
  } catch (const std::exception&) {
  }
}

}  // namespace fenvaro::inkind
