/*
 * Gives the person searches their common part: the home, code and name boxes, the conditions made
 * from them, and the link from the grid to the register. A derived search puts HomeCodeAndName
 * behind its own select and fills the grid, which must have a column keyed Person_ID. A row change
 * reads that key and passes it to the derived ShowOnRegister.
 */
#include "HomePersonSearch.h"

#include <ado/quote.h>

#include "DataEntryScreen.h"
#include "LoginState.h"
#include "LookupCombo.h"
#include "ModDataBase.h"
#include "ModFormUtils.h"
#include "PersonLists.h"
#include "PersonNames.h"
#include "forms/MsgBox.h"

namespace fenvaro::persons {

HomePersonSearch::HomePersonSearch(const QString& name, forms::FlexGrid& results)
    : forms::Form(name, forms::FormStyle::TopLevel),
      lblHome(*this, QStringLiteral("lblHome"), QStringLiteral("اسم الدار :")),
      DCombHome(*this, QStringLiteral("DCombHome")),
      lblPersonCode(*this, QStringLiteral("lblPersonCode"), QStringLiteral("كود الشخص")),
      TxtPersonCode(*this, QStringLiteral("TxtPersonCode")),
      lblPersonName(*this, QStringLiteral("lblPersonName"), QStringLiteral("أسم الشخص")),
      TxtPersonName(*this, QStringLiteral("TxtPersonName")),
      results_(results) {
  SetKeyPreview(true);
  TxtPersonCode.KeyPress += [](int& k) { k = core::KeyFilter(core::kCode, k); };
  TxtPersonName.KeyPress += [](int& k) { k = core::KeyFilter(core::kName, k); };
}

void HomePersonSearch::Form_Load() {
  core::CenterForm(*this);
  core::SetGridWallPaper(results_);
  results_.SetRows(1);
  // The homes must be listed before ShowUserHomeOnly sets the user's own home in the combo.
  core::FillDataCombo(DCombHome, QStringLiteral("select Dep_ID,Dep_Name from QryDepartment "), true);
  ShowUserHomeOnly(DCombHome);
}

void HomePersonSearch::Form_KeyDown(int& KeyCode, int /*Shift*/) {
  dataentry::EnterWalksEscapeCloses(*this, KeyCode, [this] { CmdExit_Click(); });
}

QString HomePersonSearch::HomeCodeAndName(bool exact) const {
  QString where = QStringLiteral(" and DepID=") + QString::number(dataentry::Val(DCombHome.BoundText()));
  auto typed = [&](const char* column, const QString& text) {
    // A blank box adds no condition, so with both boxes blank the search lists the whole home.
    if (text.trimmed().isEmpty()) return;
    where += QStringLiteral(" and ") + QString::fromLatin1(column) +
             (exact ? QStringLiteral(" = ") + ado::sqlText(text) : QStringLiteral(" like ") + ado::sqlContains(text));
  };
  typed("Person_Code", TxtPersonCode.Text());
  // A part of a name is matched through PersonNameHolds by the person's key, not by a like on
  // Person_Name. A blank name takes the other branch, where it adds nothing.
  if (!exact && !TxtPersonName.Text().trimmed().isEmpty())
    where += QStringLiteral(" and ") + core::PersonNameHolds(QStringLiteral("Person_ID"), TxtPersonName.Text());
  else
    typed("Person_Name", TxtPersonName.Text());
  return where;
}

void HomePersonSearch::RefuseWithoutHome() {
  forms::MsgBox(QStringLiteral("عفوا يرجى تحديد اسم الدار"), forms::vbMsgBoxRtlReading | forms::vbMsgBoxRight);
  DCombHome.SetFocus();
}

// Every row the user moves to is shown on the register at once.
void HomePersonSearch::Flex_RowColChange() {
  const int row = results_.Row();
  if (row <= 0 || row >= results_.Rows()) return;
  const long id = dataentry::Val(results_.TextMatrix(row, QStringLiteral("Person_ID")));
  // A search adds a grid row before it writes the row's Person_ID; a row change in between reads
  // an empty key, which gives 0.
  if (id <= 0) return;
  ShowOnRegister(id);
}

void HomePersonSearch::CmdShow_Click() {
  // The current row may have been shown already; showing it again covers a row that raised no
  // change. With no person's row current, the window just closes.
  Flex_RowColChange();
  Unload();
}

}  // namespace fenvaro::persons
