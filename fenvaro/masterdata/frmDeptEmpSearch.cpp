/*
 * Searches tblEmployees by code and name and lists the matches in a grid. CmdFind_Click builds the
 * query from the boxes, the check box and the user's home, then refills the grid below its header
 * row. The key of each employee travels in a hidden column; CmdShow_Click, reached by the button
 * or a double click, hands that key to the employees screen and closes the dialog. A query that
 * fails, even halfway through the rows, leaves an empty list and no message.
 */
#include "frmDeptEmpSearch.h"

#include <ado/quote.h>
#include <ado/recordset.h>

#include "DataEntryScreen.h"
#include "LoginState.h"
#include "ModDataBase.h"
#include "ModFormUtils.h"
#include "ModUserPermsion.h"
#include "frmDeptEmployees.h"

namespace fenvaro::masterdata {

frmDeptEmpSearch::frmDeptEmpSearch()
    : forms::Form(QStringLiteral("frmDeptEmpSearch"), forms::FormStyle::TopLevel),
      lblPersonCode(*this, QStringLiteral("lblPersonCode"), QStringLiteral("كود الموظف")),
      TxtPersonCode(*this, QStringLiteral("TxtPersonCode")),
      lblPersonName(*this, QStringLiteral("lblPersonName"), QStringLiteral("أسم الموظف")),
      TxtPersonName(*this, QStringLiteral("TxtPersonName")),
      lblFind(*this, QStringLiteral("lblFind"), QStringLiteral("نوع البحث")),
      ChkFind(*this, QStringLiteral("ChkFind"), QStringLiteral("بحث محدد")),
      CmdFind(*this, QStringLiteral("CmdFind"), QStringLiteral("بحث")),
      CmdShow(*this, QStringLiteral("CmdShow"), QStringLiteral("عرض")),
      cmdExit(*this, QStringLiteral("cmdExit"), QStringLiteral("خروج")),
      Flex(*this, QStringLiteral("Flex")) {
  SetCaption(QStringLiteral("بحث عن موظفين ..."));
  // Lets the form see the keys before the control that has the focus, which Form_KeyDown depends
  // on.
  SetKeyPreview(true);
  core::FilterInput(TxtPersonCode, core::kCode);
  core::FilterInput(TxtPersonName, core::kName);
  CmdFind.SetDefault(true);  // Enter in the code or the name runs the search
  CmdFind.Click += [this] { CmdFind_Click(); };
  CmdShow.Click += [this] { CmdShow_Click(); };
  cmdExit.Click += [this] { cmdExit_Click(); };
  Flex.DblClick += [this] { CmdShow_Click(); };

  Flex.SetFixedRows(1);
  Flex.SetFixedCols(0);
  Flex.SetCols(4);
  // Row 0 is the header, so a count of 1 means an empty list; the search and the show button both
  // rely on this.
  Flex.SetRows(1);
  // The other methods address the cells by these keys, so a column may move but its key must stay.
  // Keys and headers go together by position.
  const char* const keys[] = {"Ser", "Emp_Code", "Emp_Name", "Emp_ID"};
  const QString headers[] = {QStringLiteral("م"), QStringLiteral("كود الموظف"), QStringLiteral("أسم الموظف "),
                             QStringLiteral("Emp_ID")};
  for (int c = 0; c < 4; ++c) {
    Flex.SetColKey(c, QString::fromLatin1(keys[c]));
    Flex.SetTextMatrix(0, c, headers[c]);
  }
  // Column 3 carries the Emp_ID that CmdShow_Click reads; it is hidden, not left out.
  Flex.SetColHidden(3, true);
  Flex.SetColWidth(0, 40);
  Flex.SetColWidth(1, 120);
  Flex.SetColWidth(2, 260);
  Flex.SetEditable(forms::flexEDNone);
  Flex.SetSelectionMode(forms::flexSelectionByRow);

  Arrange(
      "lblPersonCode TxtPersonCode\n"
      "lblPersonName TxtPersonName\n"
      "lblFind ChkFind\n"
      ">CmdFind CmdShow cmdExit\n"
      "Flex:2\n"
      "~");
  Resize(480, 420);
}

void frmDeptEmpSearch::Form_Load() {
  core::CenterForm(*this);
  core::SetGridWallPaper(Flex);
  Flex.SetExtendLastCol(true);
  Flex.SetRows(1);
}

void frmDeptEmpSearch::Form_KeyDown(int& KeyCode, int /*Shift*/) {
  dataentry::EnterWalksEscapeCloses(*this, KeyCode, [this] { cmdExit_Click(); });
}

void frmDeptEmpSearch::CmdFind_Click() {
  const QString code = TxtPersonCode.Text();
  const QString name = TxtPersonName.Text();
  QString where;
  // Checked asks for the exact code and name, unchecked for rows that contain the typed text. A
  // blank box adds no condition, and two filled boxes must both match.
  if (ChkFind.Value() == forms::vbChecked) {
    if (!code.trimmed().isEmpty()) where += QStringLiteral(" and Emp_Code = ") + ado::sqlText(code);
    if (!name.trimmed().isEmpty()) where += QStringLiteral(" and Emp_Name = ") + ado::sqlText(name);
  } else if (ChkFind.Value() == forms::vbUnchecked) {
    if (!code.trimmed().isEmpty())
      where += QStringLiteral(" and Emp_Code like ") + ado::sqlContains(code);
    if (!name.trimmed().isEmpty())
      where += QStringLiteral(" and Emp_Name like ") + ado::sqlContains(name);
  }
  const long home = dataentry::Val(core::CurrentDepID);
  // Both forms end in a where clause, because the conditions above begin with "and". With home 5
  // and a code typed, the text becomes "... where  dep_ID=5 and Emp_Code like ...". A user without
  // a home searches every department, and the test on Emp_ID is there to carry the conditions.
  const QString base = home > 0 ? QStringLiteral("select * from tblEmployees where  dep_ID=") + QString::number(home)
                                : QStringLiteral("select * from tblEmployees where Emp_ID<> 0 ");
  // Clears the previous result before the query runs, so old rows never stand beside a new search.
  Flex.SetRows(1);
  try {
    ado::Recordset rs;
    rs.Open(base + where, core::Conn, ado::adOpenKeyset, ado::adLockPessimistic, ado::adCmdText);
    int row = 0;
    while (!rs.Eof()) {
      ++row;
      // The count includes the header: the first employee goes to row 1 and needs two rows.
      Flex.SetRows(row + 1);
      Flex.SetTextMatrix(row, QStringLiteral("Emp_ID"), rs("Emp_ID").toString());
      Flex.SetTextMatrix(row, QStringLiteral("Emp_Code"), rs("Emp_Code").toString());
      Flex.SetTextMatrix(row, QStringLiteral("Emp_Name"), rs("Emp_Name").toString());
      rs.MoveNext();
    }
    for (int r = 1; r < Flex.Rows(); ++r) Flex.SetTextMatrix(r, QStringLiteral("Ser"), QString::number(r));
    // Selects the first match, so the show button works at once without a click in the grid.
    if (Flex.Rows() > 1) Flex.SetRow(1);
  } catch (const std::exception&) {
    // A search that cannot run finds nothing; the dialog stays usable.
    Flex.SetRows(1);
  }
}

void frmDeptEmpSearch::CmdShow_Click() {
  const int row = Flex.Row();
  // Refuses the header and an empty grid. With no matches Rows() is 1, so no row number passes
  // both tests.
  if (row <= 0 || row >= Flex.Rows()) return;
  const long id = dataentry::Val(Flex.TextMatrix(row, QStringLiteral("Emp_ID")));
  // The key is read and passed on before Unload, while the grid still exists.
  forms::Form::Instance<frmDeptEmployees>().FindRec(id);
  Unload();
}

}  // namespace fenvaro::masterdata
