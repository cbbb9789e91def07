/*
 * Searches the homes' donation receipts and puts the ones found in a grid. CmdFind_Click insists
 * on a home, runs the statement SearchStatement builds from the filled boxes, and appends one row
 * per record through the shared grid helpers. Form_Load fills the two lists and starts without
 * rows or a date. Moving to another row hands its hidden Trans_Head_ID to the receipt screen, so
 * the columns laid out in the constructor must keep that key.
 */
#include "frmHomeIncomeSearch.h"

#include <ado/quote.h>
#include <ado/recordset.h>

#include "DataEntryScreen.h"
#include "LoginState.h"
#include "LookupCombo.h"
#include "ModDataBase.h"
#include "ModFormUtils.h"
#include "PersonLists.h"
#include "PersonNames.h"
#include "SearchGrid.h"
#include "forms/MsgBox.h"

namespace fenvaro::sponsorship {

using dataentry::Val;

frmHomeIncomeSearch::frmHomeIncomeSearch()
    : Form(QStringLiteral("frmHomeIncomeSearch")),
      lblEsalNO(*this, QStringLiteral("lblEsalNO"), QStringLiteral("من إيصال")),
      txtEsalNO(*this, QStringLiteral("txtEsalNO")),
      lblEsalNOTo(*this, QStringLiteral("lblEsalNOTo"), QStringLiteral("الى إيصال")),
      txtEsalNOTo(*this, QStringLiteral("txtEsalNOTo")),
      lblHome(*this, QStringLiteral("lblHome"), QStringLiteral("اسم الدار")),
      DCombHome(*this, QStringLiteral("DCombHome")),
      lblPersonName(*this, QStringLiteral("lblPersonName"), QStringLiteral("أسم المتبرع")),
      TxtPersonName(*this, QStringLiteral("TxtPersonName")),
      lblDate(*this, QStringLiteral("lblDate"), QStringLiteral("ت التحصيل")),
      DTPick(*this, QStringLiteral("DTPick")),
      lblDonationAim(*this, QStringLiteral("lblDonationAim"), QStringLiteral("هدف التبرع :")),
      DCombDonationAim(*this, QStringLiteral("DCombDonationAim")),
      CmdFind(*this, QStringLiteral("CmdFind"), QStringLiteral("بحث")),
      CmdShow(*this, QStringLiteral("CmdShow"), QStringLiteral("عرض")),
      CmdExit(*this, QStringLiteral("CmdExit"), QStringLiteral("خروج")),
      Flex(*this, QStringLiteral("Flex")) {
  SetCaption(QStringLiteral("البحث فى ايصالات التبرع"));
  DTPick.SetCheckBox(true);
  DTPick.SetCustomFormat(QStringLiteral("yyyy/MM/dd"));
  // The window sees keys before its boxes do, which Form_KeyDown needs to turn Enter into a step
  // to the next box.
  SetKeyPreview(true);
  // The number's heading shows whole.
  SetUpResultGrid(Flex,
                  {{"Ser", "م", 495},
                   {"Trans_Code", "رقم الايصال", 975},
                   {"Person_Name", "أسم المتبرع", 2115},
                   {"Trans_Date", "تاريخ التحصيل", 1185},
                   {"Trans_Head_ID", "Trans_Head_ID", 960, true}},
                  true);

  for (forms::TextBox* box : {&txtEsalNO, &txtEsalNOTo})
    box->KeyPress += [](int& k) { k = core::KeyFilter(core::kCode, k); };
  TxtPersonName.KeyPress += [](int& k) { k = core::KeyFilter(core::kName, k); };
  CmdFind.Click += [this] { CmdFind_Click(); };
  CmdExit.Click += [this] { CmdExit_Click(); };
  Flex.RowColChange += [this] { Flex_RowColChange(); };

  Arrange(
      "lblEsalNO txtEsalNO lblEsalNOTo txtEsalNOTo\n"
      "lblHome DCombHome lblPersonName TxtPersonName\n"
      "lblDate DTPick lblDonationAim DCombDonationAim\n"
      "Flex:4\n"
      ">CmdFind CmdShow CmdExit");
  Resize(640, 480);
}

void frmHomeIncomeSearch::Form_Load() {
  core::FillDataCombo(DCombDonationAim, QStringLiteral("select Don_ID,Don_Name from tblDonations"), false);
  core::FillDataCombo(DCombHome, QStringLiteral("select Dep_ID,Dep_Name from tblDepartment where Dep_Type='2'"), false);
  persons::ShowUserHomeOnly(DCombHome);
  core::CenterForm(*this);
  core::SetGridWallPaper(Flex);
  Flex.SetRows(1);
  DTPick.SetValue(QDate::currentDate());
  // Ends on no date: the picker starts unset, and SearchStatement adds a date condition just for a
  // valid value.
  DTPick.SetValue(QDate());
}

// Enter walks the boxes; Esc does not close this window.
void frmHomeIncomeSearch::Form_KeyDown(int& KeyCode, int) {
  if (KeyCode == forms::vbKeyReturn) {
    // The key is used up here, so the box does not get the Enter as well.
    KeyCode = 0;
    FocusNextBox();
  }
}

// The receipt numbers compare as numbers (7 lies between 5 and 30); the first number alone
// finds every receipt from it up.
QString frmHomeIncomeSearch::SearchStatement() const {
  // A user who belongs to a home is held to it whatever the home box says: with home 3 of his own
  // and home 5 chosen, both conditions stand and nothing is found.
  const long userHome = Val(core::CurrentDepID);
  QString sql = QStringLiteral("select * from RptVWEradDar where Trans_Type=0");
  if (userHome > 0) sql += QStringLiteral(" and dep_ID=") + QString::number(userHome);
  // Boxes holding blanks alone count as empty and add no condition.
  auto set = [](const forms::TextBox& box) { return !box.Text().trimmed().isEmpty(); };
  if (set(txtEsalNO)) sql += QStringLiteral(" and trans_code >=") + QString::number(Val(txtEsalNO.Text().trimmed()));
  if (set(txtEsalNOTo)) sql += QStringLiteral(" and trans_code <=") + QString::number(Val(txtEsalNOTo.Text().trimmed()));
  if (!DCombHome.Text().trimmed().isEmpty())
    sql += QStringLiteral(" and dep_ID =") + QString::number(Val(DCombHome.BoundText()));
  // The name is matched through the person of the receipt's header and brought back by receipt
  // key, so the view's own name column is not searched.
  if (set(TxtPersonName))
    sql += QStringLiteral(" and Trans_Head_ID in (select Trans_Head_ID from tblTransHeaders where ") +
           core::PersonNameHolds(QStringLiteral("Person_ID"), TxtPersonName.Text().trimmed()) + u')';
  // Style 111 turns the stored date into yyyy/mm/dd text, so a time of day in Trans_Date does not
  // keep a receipt from matching.
  if (DTPick.Value().isValid())
    sql += QStringLiteral(" and convert(varchar,Trans_Date,111) ='") + DTPick.Value().toString(QStringLiteral("yyyy/MM/dd")) +
           QStringLiteral("'");
  if (!DCombDonationAim.Text().trimmed().isEmpty())
    sql += QStringLiteral(" and Donation_Aim_ID =") + QString::number(Val(DCombDonationAim.BoundText()));
  return sql;
}

void frmHomeIncomeSearch::CmdFind_Click() {
  if (DCombHome.Text().isEmpty()) {
    forms::MsgBox(QStringLiteral("عفوا يرجى تحديد اسم الدار"));
    DCombHome.SetFocus();
    return;
  }
  Flex.SetRows(1);
  // Merging is off while the rows come in and goes on again once they are numbered.
  Flex.SetMergeCells(false);
  try {
    ado::Recordset rs;
    rs.Open(SearchStatement(), core::Conn, ado::adOpenForwardOnly, ado::adLockReadOnly, ado::adCmdText);
    for (; !rs.Eof(); rs.MoveNext()) AddReceiptRow(Flex, rs);
  } catch (const std::exception&) {
    // A statement the database refuses leaves the grid empty.
    Flex.SetRows(1);
  }
  core::NumberGridRows(Flex, QStringLiteral("Ser"));
  MergeDonorAndDate(Flex);
}

// The receipt screen keeps the homes' donation receipts: the row moved to is shown there.
void frmHomeIncomeSearch::Flex_RowColChange() { ShowReceiptOfRow(Flex); }

}  // namespace fenvaro::sponsorship
