/*
 * Lets the user narrow the type 10 rows of tblTransHeaders by home, number range, receiver and
 * day, and lists the matches in a grid. Form_Load prepares the home list and fixes it for a user
 * who belongs to one home. CmdFind_Click turns the filled fields into SQL conditions and refills
 * the grid, keeping each record's Trans_Head_ID in its row. Flex_Click reads that key back from
 * the current row and passes it to the permission screen's FindRec.
 */
#include "FrmPermisionSafeSpendHomeSearch.h"

#include <QWidget>
#include <ado/quote.h>
#include <ado/recordset.h>

#include "DataEntryScreen.h"
#include "FrmPermisionSafeSpendHome.h"
#include "LoginState.h"
#include "LookupCombo.h"
#include "ModDataBase.h"
#include "ModFormUtils.h"
#include "forms/MsgBox.h"

namespace fenvaro::custody {

using dataentry::Val;

FrmPermisionSafeSpendHomeSearch::FrmPermisionSafeSpendHomeSearch()
    : forms::Form(QStringLiteral("FrmPermisionSafeSpendHomeSearch")),
      lblHome(*this, QStringLiteral("lblHome"), QStringLiteral("اسم الدار")),
      DCombHome(*this, QStringLiteral("DCombHome")),
      lblEsalNO(*this, QStringLiteral("lblEsalNO"), QStringLiteral("من لجنة")),
      txtEsalNO(*this, QStringLiteral("txtEsalNO")),
      lblEsalNOTo(*this, QStringLiteral("lblEsalNOTo"), QStringLiteral("الى لجنة")),
      txtEsalNOTo(*this, QStringLiteral("txtEsalNOTo")),
      lblRecivier(*this, QStringLiteral("lblRecivier"), QStringLiteral("أسم المستلم")),
      txtRecivier(*this, QStringLiteral("txtRecivier")),
      lblDate(*this, QStringLiteral("lblDate"), QStringLiteral("ت الصرف")),
      DTPick(*this, QStringLiteral("DTPick")),
      Flex(*this, QStringLiteral("Flex")),
      CmdFind(*this, QStringLiteral("CmdFind"), QStringLiteral("بحث")),
      CmdShow(*this, QStringLiteral("CmdShow"), QStringLiteral("عرض")),
      CmdExit(*this, QStringLiteral("CmdExit"), QStringLiteral("خروج")) {
  SetCaption(QStringLiteral("البحث فى المصروفات"));
  DTPick.SetCustomFormat(QStringLiteral("yyyy/MM/dd"));
  // The check box lets the day be left out: CmdFind_Click adds a date condition only when the
  // picker returns a valid date.
  DTPick.SetCheckBox(true);
  // The number's heading shows whole.
  core::SetGridColumns(Flex,
                       {{"Ser", "م", 495},
                        {"Trans_Code", "رقم الايصال", 975},
                        {"Person_Name", "أسم المستلم", 2115},
                        {"Trans_Date", "تاريخ الصرف", 1185},
                        {"Trans_Head_ID", "", 960, true}},
                       0, true);
  Flex.SetExtendLastCol(true);
  Flex.SetSelectionMode(forms::flexSelectionByRow);
  Flex.SetEditable(forms::flexEDNone);
  core::FilterInput(txtEsalNO, core::kCode);
  core::FilterInput(txtEsalNOTo, core::kCode);
  core::FilterInput(txtRecivier, core::kName);
  // A lower bound typed alone searches that one number.
  txtEsalNO.KeyUp += [this](int&, int) { txtEsalNOTo.SetText(txtEsalNO.Text()); };
  CmdFind.Click += [this] { CmdFind_Click(); };
  CmdExit.Click += [this] { Unload(); };
  Flex.Click += [this] { Flex_Click(); };
  // The line chosen by the keyboard is shown as a click shows it: by "عرض" or by Enter on it.
  CmdShow.Click += [this] { Flex_Click(); };
  Flex.KeyDown += [this](int& KeyCode, int) {
    if (KeyCode != forms::vbKeyReturn) return;
    // Zeroing KeyCode marks Enter as used up here, before the row is opened.
    KeyCode = 0;
    Flex_Click();
  };
  Arrange(R"(lblHome DCombHome:3
             lblEsalNO txtEsalNO lblEsalNOTo txtEsalNOTo
             lblRecivier txtRecivier lblDate DTPick
             Flex:5
             > CmdFind CmdShow CmdExit)");
}

void FrmPermisionSafeSpendHomeSearch::Form_Load() {
  Body()->setMinimumSize(480, 400);
  core::FillDataCombo(DCombHome, QStringLiteral("select Dep_ID,Dep_Name from tblDepartment "), false);
  // A login tied to a home gets it preselected and locked; a CurrentDepID of zero leaves the
  // choice open. The list must be filled first so that the key has an entry to select.
  if (Val(core::CurrentDepID) > 0) {
    DCombHome.SetBoundText(core::CurrentDepID);
    DCombHome.SetEnabled(false);
  }
  DTPick.SetValue(QDate::currentDate());
  // The null date is set last, so the form opens with no day chosen and a first search is not
  // limited to today.
  DTPick.SetValue(QDate());
  Flex.SetRows(1);
  core::CenterForm(*this);
  core::SetGridWallPaper(Flex);
}

void FrmPermisionSafeSpendHomeSearch::CmdFind_Click() {
  // A home is required because its key goes into the filter unconditionally, unlike the other
  // fields, which are skipped when blank.
  if (DCombHome.Text().isEmpty()) {
    forms::MsgBox(QStringLiteral("عفوا يرجى تحديد اسم الادارة"), forms::vbOKOnly);
    DCombHome.SetFocus();
    return;
  }
  // Typed text is a literal: an apostrophe in a name is searched as it stands.
  QString filter;
  const QString from = txtEsalNO.Text().trimmed();
  const QString to = txtEsalNOTo.Text().trimmed();
  // Both bounds are inclusive and quoted as text, so order goes character by character: a range
  // from 1 to 2 also takes in 15.
  if (!from.isEmpty()) filter += QStringLiteral(" and trans_code >=") + ado::sqlText(from);
  if (!to.isEmpty()) filter += QStringLiteral(" and trans_code <=") + ado::sqlText(to);
  filter += QStringLiteral(" and dep_ID =") + QString::number(Val(DCombHome.BoundText()));
  const QString name = txtRecivier.Text().trimmed();
  if (!name.isEmpty()) filter += QStringLiteral(" and ReciverName like ") + ado::sqlContains(name);
  const QDate day = DTPick.Value();
  // The half-open range covers the whole day whatever time is stored: 5 March becomes from 5 March
  // up to, but not including, 6 March.
  if (day.isValid())
    filter += QStringLiteral(" and Trans_Date >= %1 and Trans_Date < %2").arg(ado::sqlDate(day), ado::sqlDate(day.addDays(1)));
  // The 10 here must stay equal to kHomeSpendingKind, under which committee numbers are counted.
  QString base = QStringLiteral("select * from tblTransHeaders where Trans_Type=10");
  // The login's own home is added again apart from the combo, so a tied user's results stay within
  // it whatever the combo holds.
  if (Val(core::CurrentDepID) > 0) base += QStringLiteral(" and dep_ID=") + QString::number(Val(core::CurrentDepID));
  // Merging is off while rows are written and comes back on once the grid is filled.
  Flex.SetMergeCells(false);
  Flex.SetRows(1);
  try {
    ado::Recordset rs = core::Conn.Execute(base + filter);
    // Row 0 is the heading, so records start at row 1 and the grid grows just before each is
    // written: the first makes two rows.
    for (int r = 1; !rs.Eof(); rs.MoveNext(), ++r) {
      Flex.SetRows(r + 1);
      Flex.SetTextMatrix(r, QStringLiteral("Ser"), QString::number(r));
      Flex.SetTextMatrix(r, QStringLiteral("Trans_Code"), rs("Trans_Code").toString());
      Flex.SetTextMatrix(r, QStringLiteral("Trans_Head_ID"), rs("Trans_Head_ID").toString());
      const vb::Variant date = rs("Trans_Date").Value();
      Flex.SetTextMatrix(r, QStringLiteral("Trans_Date"), date.isBlank() ? QString() : date.toDate().toString(QStringLiteral("yyyy/MM/dd")));
      Flex.SetTextMatrix(r, QStringLiteral("Person_Name"), rs("ReciverName").toString());
    }
  } catch (const std::exception&) {
  }
  Flex.SetMergeCol(Flex.ColIndex(QStringLiteral("Person_Name")), true);
  Flex.SetMergeCol(Flex.ColIndex(QStringLiteral("Trans_Date")), true);
  Flex.SetMergeCells(true);
}

void FrmPermisionSafeSpendHomeSearch::Flex_Click() {
  const int row = Flex.Row();
  // Skips the heading row and a grid with no current line.
  if (row < 1 || row >= Flex.Rows()) return;
  const long key = Val(Flex.TextMatrix(row, QStringLiteral("Trans_Head_ID")));
  if (key == 0) return;
  auto& screen = forms::Form::Instance<FrmPermisionSafeSpendHome>();
  // The screen is shown before it is asked for the record; focus then returns to the grid so the
  // next line can be picked.
  screen.Show();
  screen.FindRec(key);
  Flex.SetFocus();
}

}  // namespace fenvaro::custody
