/*
 * Lists the donors of one home in a grid and hands the row the user stands on to the open donor
 * register. The base search supplies the home, code and name boxes, the conditions built from them
 * and the handling of a row change; the code here adds the exact-match box, the query and the
 * filling of the grid. Moving in the grid shows a person at once, while the show button and a
 * double click do so and then close the window.
 */
#include "FrmPersonsDonatorSearch.h"

#include <ado/recordset.h>

#include "DataEntryScreen.h"
#include "FrmPersonsDonator.h"
#include "ModDataBase.h"
#include "forms/MsgBox.h"

namespace fenvaro::persons {

FrmPersonsDonatorSearch::FrmPersonsDonatorSearch()
    : HomePersonSearch(QStringLiteral("FrmPersonsDonatorSearch"), Flex),
      lblFind(*this, QStringLiteral("lblFind"), QStringLiteral("نوع البحث")),
      ChkFind(*this, QStringLiteral("ChkFind"), QStringLiteral("بحث محدد")),
      CmdFind(*this, QStringLiteral("CmdFind"), QStringLiteral("بحث")),
      CmdShow(*this, QStringLiteral("CmdShow"), QStringLiteral("عرض")),
      CmdExit(*this, QStringLiteral("CmdExit"), QStringLiteral("خروج")),
      Flex(*this, QStringLiteral("Flex")) {
  SetCaption(QStringLiteral("بحث عن الاشخاص ..."));
  CmdFind.Click += [this] { CmdFind_Click(); };
  CmdShow.Click += [this] { CmdShow_Click(); };
  CmdExit.Click += [this] { CmdExit_Click(); };
  Flex.DblClick += [this] { CmdShow_Click(); };
  Flex.RowColChange += [this] { Flex_RowColChange(); };

  Flex.SetFixedRows(1);
  Flex.SetFixedCols(0);
  Flex.SetCols(4);
  // Row 0 holds the headers, so a grid of one row is an empty result.
  Flex.SetRows(1);
  const char* const keys[] = {"Ser", "Person_Code", "Person_Name", "Person_ID"};
  const char* const headers[] = {"م", "كود الشخص", "أسم  الشخص", "Person_ID"};
  // Widths in pixels of the twips the columns were laid out in (15 twips a pixel).
  const int widths[] = {495 / 15, 1500 / 15, 3645 / 15, 960 / 15};
  for (int c = 0; c < 4; ++c) {
    Flex.SetColKey(c, QString::fromUtf8(keys[c]));
    Flex.SetTextMatrix(0, c, QString::fromUtf8(headers[c]));
    Flex.SetColWidth(c, widths[c]);
  }
  // Hidden but needed: the base search reads the person's key from this column when the row
  // changes.
  Flex.SetColHidden(3, true);
  Flex.SetEditable(forms::flexEDNone);
  Flex.SetSelectionMode(forms::flexSelectionByRow);

  Arrange(
      "lblHome DCombHome\n"
      "lblPersonCode TxtPersonCode\n"
      "lblPersonName TxtPersonName\n"
      "lblFind ChkFind\n"
      ">CmdFind CmdShow CmdExit\n"
      "Flex:2\n"
      "~");
  Resize(480, 460);
}

void FrmPersonsDonatorSearch::Form_Load() {
  HomePersonSearch::Form_Load();
  Flex.SetExtendLastCol(true);
}

// Ticked: the code and the name as typed; clear: any code or name containing them.
QString FrmPersonsDonatorSearch::SearchStatement() const {
  // The statement must end in a complete condition, because the text added to it starts with " and
  // ".
  return QStringLiteral("select * from tblSuppClientDonator where KfalaValue is null and  Person_ID<> 0") +
         HomeCodeAndName(ChkFind.Value() == forms::vbChecked);
}

void FrmPersonsDonatorSearch::CmdFind_Click() {
  if (dataentry::Val(DCombHome.BoundText()) == 0 || DCombHome.Text().isEmpty()) return RefuseWithoutHome();
  Flex.SetRows(1);
  int row = 0;
  try {
    ado::Recordset rs;
    rs.Open(SearchStatement(), core::Conn, ado::adOpenForwardOnly, ado::adLockReadOnly, ado::adCmdText);
    while (!rs.Eof()) {
      ++row;
      // The header counts as a row: the third record goes to row 3 and needs four rows.
      Flex.SetRows(row + 1);
      Flex.SetTextMatrix(row, QStringLiteral("Ser"), QString::number(row));
      Flex.SetTextMatrix(row, QStringLiteral("Person_ID"), rs("Person_ID").toString());
      Flex.SetTextMatrix(row, QStringLiteral("Person_Code"), rs("Person_Code").toString());
      Flex.SetTextMatrix(row, QStringLiteral("Person_Name"), rs("Person_Name").toString());
      rs.MoveNext();
    }
  } catch (const std::exception&) {
    // A failure halfway drops the rows already listed, so it ends in the same message as a search
    // that finds nobody.
    Flex.SetRows(1);
    row = 0;
  }
  if (row == 0) forms::MsgBox(QStringLiteral("عفوا لاتوجد بيانات للعرض"));
}

void FrmPersonsDonatorSearch::ShowOnRegister(long personId) {
  // With no donor register open there is nothing to show the person on, and the call does nothing.
  if (auto* donors = forms::Form::Find<FrmPersonsDonator>()) donors->FindRec(personId);
}

}  // namespace fenvaro::persons
