#include "FrmPersonsDonatorSearch.h"

#include <ado/quote.h>
#include <ado/recordset.h>

#include "DataEntryScreen.h"
#include "FrmPersonsDonator.h"
#include "LoginState.h"
#include "LookupCombo.h"
#include "ModDataBase.h"
#include "ModFormUtils.h"
#include "forms/MsgBox.h"

namespace fenvaro::persons {

FrmPersonsDonatorSearch::FrmPersonsDonatorSearch()
    : forms::Form(QStringLiteral("FrmPersonsDonatorSearch"), forms::FormStyle::TopLevel),
      lblHome(*this, QStringLiteral("lblHome"), QStringLiteral("اسم الدار :")),
      DCombHome(*this, QStringLiteral("DCombHome")),
      lblPersonCode(*this, QStringLiteral("lblPersonCode"), QStringLiteral("كود الشخص")),
      TxtPersonCode(*this, QStringLiteral("TxtPersonCode")),
      lblPersonName(*this, QStringLiteral("lblPersonName"), QStringLiteral("أسم الشخص")),
      TxtPersonName(*this, QStringLiteral("TxtPersonName")),
      lblFind(*this, QStringLiteral("lblFind"), QStringLiteral("نوع البحث")),
      ChkFind(*this, QStringLiteral("ChkFind"), QStringLiteral("بحث محدد")),
      CmdFind(*this, QStringLiteral("CmdFind"), QStringLiteral("بحث")),
      CmdShow(*this, QStringLiteral("CmdShow"), QStringLiteral("عرض")),
      CmdExit(*this, QStringLiteral("CmdExit"), QStringLiteral("خروج")),
      Flex(*this, QStringLiteral("Flex")) {
  SetCaption(QStringLiteral("بحث عن الاشخاص ..."));
  SetKeyPreview(true);
  TxtPersonCode.KeyPress += [](int& k) { k = core::KeyFilter(core::kCode, k); };
  TxtPersonName.KeyPress += [](int& k) { k = core::KeyFilter(core::kName, k); };
  CmdFind.Click += [this] { CmdFind_Click(); };
  CmdShow.Click += [this] { CmdShow_Click(); };
  CmdExit.Click += [this] { CmdExit_Click(); };
  Flex.DblClick += [this] { CmdShow_Click(); };
  Flex.RowColChange += [this] { Flex_RowColChange(); };

  Flex.SetFixedRows(1);
  Flex.SetFixedCols(0);
  Flex.SetCols(4);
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
  core::CenterForm(*this);
  core::SetGridWallPaper(Flex);
  Flex.SetExtendLastCol(true);
  Flex.SetRows(1);
  core::FillDataCombo(DCombHome, QStringLiteral("select Dep_ID,Dep_Name from QryDepartment "), true);
  // A user of a home searches his home only.
  const long home = dataentry::Val(core::CurrentDepID);
  if (home > 0) {
    DCombHome.SetBoundText(QString::number(home));
    DCombHome.SetEnabled(false);
    DCombHome.SetTag(QStringLiteral("not"));
  }
}

void FrmPersonsDonatorSearch::Form_KeyDown(int& KeyCode, int /*Shift*/) {
  if (KeyCode == forms::vbKeyReturn) {
    KeyCode = 0;
    FocusNext();
  } else if (KeyCode == forms::vbKeyEscape) {
    KeyCode = 0;
    CmdExit_Click();
  }
}

// Ticked: the code and the name as typed; clear: any code or name containing them.
QString FrmPersonsDonatorSearch::SearchStatement() const {
  QString where = QStringLiteral(" and DepID=") + QString::number(dataentry::Val(DCombHome.BoundText()));
  const QString code = TxtPersonCode.Text();
  const QString name = TxtPersonName.Text();
  const bool exact = ChkFind.Value() == forms::vbChecked;
  if (!code.trimmed().isEmpty())
    where += exact ? QStringLiteral(" and Person_Code = ") + ado::sqlText(code)
                   : QStringLiteral(" and Person_Code like ") + ado::sqlContains(code);
  if (!name.trimmed().isEmpty())
    where += exact ? QStringLiteral(" and Person_Name = ") + ado::sqlText(name)
                   : QStringLiteral(" and Person_Name like ") + ado::sqlContains(name);
  return QStringLiteral("select * from tblSuppClientDonator where KfalaValue is null and  Person_ID<> 0") + where;
}

void FrmPersonsDonatorSearch::CmdFind_Click() {
  if (dataentry::Val(DCombHome.BoundText()) == 0 || DCombHome.Text().isEmpty()) {
    forms::MsgBox(QStringLiteral("عفوا يرجى تحديد اسم الدار"), forms::vbMsgBoxRtlReading | forms::vbMsgBoxRight);
    DCombHome.SetFocus();
    return;
  }
  Flex.SetRows(1);
  int row = 0;
  try {
    ado::Recordset rs;
    rs.Open(SearchStatement(), core::Conn, ado::adOpenForwardOnly, ado::adLockReadOnly, ado::adCmdText);
    while (!rs.Eof()) {
      ++row;
      Flex.SetRows(row + 1);
      Flex.SetTextMatrix(row, QStringLiteral("Ser"), QString::number(row));
      Flex.SetTextMatrix(row, QStringLiteral("Person_ID"), rs("Person_ID").toString());
      Flex.SetTextMatrix(row, QStringLiteral("Person_Code"), rs("Person_Code").toString());
      Flex.SetTextMatrix(row, QStringLiteral("Person_Name"), rs("Person_Name").toString());
      rs.MoveNext();
    }
  } catch (const std::exception&) {
    Flex.SetRows(1);
    row = 0;
  }
  if (row == 0) forms::MsgBox(QStringLiteral("عفوا لاتوجد بيانات للعرض"));
}

// Every row the user moves to is shown on the register at once.
void FrmPersonsDonatorSearch::Flex_RowColChange() {
  const int row = Flex.Row();
  if (row <= 0 || row >= Flex.Rows()) return;
  const long id = dataentry::Val(Flex.TextMatrix(row, QStringLiteral("Person_ID")));
  if (id <= 0) return;
  if (auto* donors = forms::Form::Find<FrmPersonsDonator>()) donors->FindRec(id);
}

void FrmPersonsDonatorSearch::CmdShow_Click() {
  Flex_RowColChange();
  Unload();
}

}  // namespace fenvaro::persons
