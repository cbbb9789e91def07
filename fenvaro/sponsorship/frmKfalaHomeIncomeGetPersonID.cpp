/*
 * Finds donors by the name typed and hands the chosen person to the receipt screen that asked.
 * Pick stores the receipt and shows the window modally, SearchDonors fills the grid with persons
 * of the user's home, and Enter on a row writes name and key into the receipt and closes the
 * window. The grid is the only store between search and choice.
 */
#include "frmKfalaHomeIncomeGetPersonID.h"

#include <ado/quote.h>
#include <ado/recordset.h>

#include "DataEntryScreen.h"
#include "LoginState.h"
#include "ModDataBase.h"
#include "ModFormUtils.h"
#include "forms/MsgBox.h"
#include "frmKfalaHomeIncome.h"
#include "PersonNames.h"

namespace fenvaro::sponsorship {

frmKfalaHomeIncomeGetPersonID::frmKfalaHomeIncomeGetPersonID()
    : Form(QStringLiteral("frmKfalaHomeIncomeGetPersonID"), forms::FormStyle::TopLevel),
      lblPerosnName(*this, QStringLiteral("lblPerosnName"), QStringLiteral("اسم المتبرع")),
      txtPersonName(*this, QStringLiteral("txtPersonName")),
      cmdSearch(*this, QStringLiteral("cmdSearch"), QStringLiteral("بحث")),
      cmdExit(*this, QStringLiteral("cmdExit"), QStringLiteral("خروج")),
      flxPersonData(*this, QStringLiteral("flxPersonData")) {
  SetCaption(QStringLiteral("اسم المتبرع"));
  flxPersonData.SetCols(3);
  flxPersonData.SetRows(1);
  const char* keys[] = {"colSer", "colPerson_Name", "colPerson_ID"};
  const char16_t* headers[] = {u"م", u"اسم المتبرع", u"Person_ID"};
  for (int c = 0; c < 3; ++c) {
    flxPersonData.SetColKey(c, QString::fromLatin1(keys[c]));
    flxPersonData.SetTextMatrix(0, c, QString::fromUtf16(headers[c]));
  }
  flxPersonData.SetColWidth(0, 40);
  flxPersonData.SetColWidth(1, 300);
  // The key travels in this hidden column, where flxPersonData_KeyPress reads it back, so two
  // donors of the same name stay distinct.
  flxPersonData.SetColHidden(2, true);
  flxPersonData.SetSelectionMode(forms::flexSelectionByRow);
  cmdSearch.Click += [this] { cmdSearch_Click(); };
  cmdExit.Click += [this] { cmdExit_Click(); };
  txtPersonName.KeyDown += [this](int& key, int) {
    if (key == forms::vbKeyReturn) {
      // Zeroing the key uses up the Enter, so that it starts the search and nothing else.
      key = 0;
      SearchDonors();
    }
  };
  flxPersonData.KeyPress += [this](int& key) { flxPersonData_KeyPress(key); };
  Arrange(
      "lblPerosnName txtPersonName:2 cmdSearch\n"
      "flxPersonData:4\n"
      ">cmdExit");
  Resize(460, 420);
}

void frmKfalaHomeIncomeGetPersonID::Pick(frmKfalaHomeIncome& receipt) {
  // Each opening starts afresh, with an empty search and no results.
  auto& picker = forms::Form::New<frmKfalaHomeIncomeGetPersonID>();
  // Only a pointer is kept, so the receipt screen must live as long as this window is open.
  picker.receipt_ = &receipt;
  picker.txtPersonName.SetText(QString());
  picker.flxPersonData.SetRows(1);
  picker.ShowModal();
}

void frmKfalaHomeIncomeGetPersonID::SearchDonors() {
  flxPersonData.SetRows(1);
  try {
    ado::Recordset rs;
    rs.Open(QStringLiteral("select * from tblSuppClientDonator where DepID=") +
                QString::number(dataentry::Val(core::CurrentDepID)) + QStringLiteral(" and ") +
                core::PersonNameHolds(QStringLiteral("Person_ID"), txtPersonName.Text()),
            core::Conn, ado::adOpenForwardOnly, ado::adLockReadOnly);
    if (rs.Eof()) {
      rs.Close();
      forms::MsgBox(QStringLiteral("عفوا لاتوجد بيانات للعرض"));
      return;
    }
    for (; !rs.Eof(); rs.MoveNext()) {
      // Row 0 is the heading, so the index of the row being added is also its serial number: the
      // first donor gets r = 1.
      const int r = flxPersonData.Rows();
      flxPersonData.SetRows(r + 1);
      flxPersonData.SetTextMatrix(r, QStringLiteral("colSer"), QString::number(r));
      flxPersonData.SetTextMatrix(r, QStringLiteral("colPerson_Name"), rs("Person_Name").toString());
      flxPersonData.SetTextMatrix(r, QStringLiteral("colPerson_ID"), rs("Person_ID").toString());
    }
    rs.Close();
    // The first donor found becomes current and the grid takes the focus, so Enter accepts it at
    // once.
    flxPersonData.SetRow(1);
    flxPersonData.SetFocus();
  } catch (const std::exception&) {
    forms::MsgBox(QStringLiteral("عفوا لاتوجد بيانات للعرض"));
  }
}

void frmKfalaHomeIncomeGetPersonID::flxPersonData_KeyPress(int& keyAscii) {
  if (keyAscii != forms::vbKeyReturn) return;
  const int row = flxPersonData.Row();
  // The heading row is no donor, and after a search without results there is no other row.
  if (row <= 0 || row >= flxPersonData.Rows()) return;
  const long person = dataentry::Val(flxPersonData.TextMatrix(row, QStringLiteral("colPerson_ID")));
  if (person <= 0) return;
  // What is needed later is copied to locals, because nothing of this window is to be read once
  // Unload has run.
  frmKfalaHomeIncome* receipt = receipt_;
  const QString name = flxPersonData.TextMatrix(row, QStringLiteral("colPerson_Name"));
  if (receipt) receipt->txtDonatorName.SetText(name);
  Unload();
  if (!receipt) return;
  receipt->txtPersonID.SetText(QString::number(person));
  receipt->txtMoneyAmount.SetFocus();
}

}  // namespace fenvaro::sponsorship
