#include "StockWindows.h"

#include <QWidget>
#include <ado/ado.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "DataEntryScreen.h"
#include "LoginState.h"
#include "LookupCombo.h"
#include "ModDataBase.h"
#include "ModFormUtils.h"
#include "ModUserPermsion.h"
#include "StoreGrid.h"

namespace fenvaro::stores {

namespace {

bool ConnOpen() { return core::Conn.State() == ado::adStateOpen; }

// The right to change department is asked of screen 26 for both windows: without it the
// window shows the user's own department alone.
void FixDepartmentUnlessAllowed(forms::DataCombo& home) {
  if (core::CheckPermission(9, 26, true)) return;
  home.SetBoundText(core::CurrentDepID);
  home.SetEnabled(false);
}

// Fills the grid with the rows of a query: the serial number, then one cell per column. The
// grid takes its rows at once, as many as the query answered: growing it a row at a time
// costs far more than the reading.
void ListRows(forms::FlexGrid& grid, const QString& sql, const char* firstCol, const char* firstField, const char* secondCol,
              const char* secondField) {
  grid.SetRows(1);
  grid.SetRows(2);
  if (!ConnOpen()) return;
  try {
    ado::Recordset rs = core::Conn.Execute(sql);
    const int firstAt = rs.Fields().indexOf(QString::fromLatin1(firstField)),
              secondAt = rs.Fields().indexOf(QString::fromLatin1(secondField));
    const int count = static_cast<int>(rs.RecordCount());
    grid.SetRedraw(false);
    grid.SetRows(std::max(2, count + 1));
    const int serial = grid.ColIndex(QStringLiteral("Ser")), first = grid.ColIndex(QString::fromLatin1(firstCol)),
              second = grid.ColIndex(QString::fromLatin1(secondCol));
    for (int r = 1; r <= count && !rs.Eof(); ++r, rs.MoveNext()) {
      grid.SetTextMatrix(r, serial, QString::number(r));
      grid.SetTextMatrix(r, first, rs(firstAt).toString());
      grid.SetTextMatrix(r, second, rs(secondAt).toString());
    }
    grid.SetRedraw(true);
  } catch (const std::exception&) {
    // A list read only in part shows nothing.
    grid.SetRows(1);
    grid.SetRows(2);
    grid.SetRedraw(true);
  }
}

}  // namespace

FrmStoreItems::FrmStoreItems()
    : forms::Form(QStringLiteral("FrmStoreItems")),
      lblHome(*this, QStringLiteral("lblHome"), QStringLiteral("الجهة")),
      DCombHome(*this, QStringLiteral("DCombHome")),
      Flex(*this, QStringLiteral("Flex")),
      CmdUpdate(*this, QStringLiteral("CmdUpdate"), QStringLiteral("تحديث")),
      CmdOk(*this, QStringLiteral("CmdOk"), QStringLiteral("تم")) {
  SetCaption(QStringLiteral("المخزن"));
  Flex.widget()->setLayoutDirection(Qt::RightToLeft);
  core::SetGridColumns(Flex, {{"Ser", "م", 555}, {"Item_ID", "الصنف", 3855}, {"DestItem_Quantity", "الكمية", 960}, {"Extra", "", 0, true}},
                       1, true);
  Flex.SetEditable(forms::flexEDNone);
  Flex.SetExtendLastCol(true);
  SetKeyPreview(true);
  SetEnterMovesFocus(true);
  SetEscCloses(true);
  DCombHome.Change += [this] { Refresh(); };
  DCombHome.Click += [this] { Refresh(); };
  CmdUpdate.Click += [this] { Refresh(); };
  CmdOk.Click += [this] { Unload(); };
  Arrange(R"(lblHome DCombHome:3
             Flex:4
             ~
             > CmdUpdate CmdOk)");
}

void FrmStoreItems::Form_Load() {
  Body()->setMinimumSize(560, 420);
  core::FillDataCombo(DCombHome, QStringLiteral("select distinct dep_id,dep_name from tblDepartment"), false);
  typeAhead_ = std::make_unique<core::AutoComplete>();
  try {
    typeAhead_->SetClient(DCombHome);
  } catch (const std::exception&) {
  }
  FixDepartmentUnlessAllowed(DCombHome);
  if (ConnOpen())
    FillColumnList(Flex, QStringLiteral("Item_ID"), QStringLiteral("select * from tblItemsBranched"), "Item_Branched_ID",
                   "Item_Branched_Name");
  core::SetGridWallPaper(Flex);
  Flex.SetRows(2);
  core::CenterForm(*this);
}

void FrmStoreItems::Refresh() {
  ListRows(Flex,
           QStringLiteral("select * from VWStoreItems where Item_Total>0 and Dest_ID=%1").arg(ChoiceOf(DCombHome)),
           "Item_ID", "Item_ID", "DestItem_Quantity", "Item_Total");
}

FrmItemsNotAdded::FrmItemsNotAdded()
    : forms::Form(QStringLiteral("FrmItemsNotAdded")),
      ChkDep(*this, QStringLiteral("ChkDep"), QStringLiteral("الجهة")),
      DCombHome(*this, QStringLiteral("DCombHome")),
      Flex(*this, QStringLiteral("Flex")),
      CmdUpdate(*this, QStringLiteral("CmdUpdate"), QStringLiteral("تحديث")),
      CmdOk(*this, QStringLiteral("CmdOk"), QStringLiteral("تم")) {
  SetCaption(QStringLiteral("إيصالات أصناف لم يتم إضافتها للمخزن بعد"));
  Flex.widget()->setLayoutDirection(Qt::RightToLeft);
  core::SetGridColumns(Flex, {{"Ser", "م", 555}, {"Dest_ID", "الادارة أو الدار", 3090}, {"Trans_Code", "رقم الايصال", 1620}, {"Extra", "", 0, true}},
                       1, true);
  Flex.SetEditable(forms::flexEDNone);
  Flex.SetExtendLastCol(true);
  DCombHome.Change += [this] { Refresh(); };
  DCombHome.Click += [this] { Refresh(); };
  ChkDep.Click += [this] { ChkDep_Click(); };
  CmdUpdate.Click += [this] { Refresh(); };
  CmdOk.Click += [this] { Unload(); };
  Arrange(R"(ChkDep DCombHome:3
             Flex:4
             ~
             > CmdUpdate CmdOk)");
}

void FrmItemsNotAdded::Form_Load() {
  Body()->setMinimumSize(560, 420);
  core::FillDataCombo(DCombHome, QStringLiteral("select dep_id,dep_name from tblDepartment"), false);
  // The window opens on one department, as the store window does: nothing is listed until one
  // is chosen, or the user's own where he may not choose. Every department's receipts, a long
  // list in a society of many homes, are there once the box is unticked.
  ChkDep.SetValue(forms::vbChecked);
  FixDepartmentUnlessAllowed(DCombHome);
  if (ConnOpen())
    FillColumnList(Flex, QStringLiteral("Dest_ID"), QStringLiteral("select * from tblDepartment"), "Dep_ID", "Dep_Name");
  core::SetGridWallPaper(Flex);
  Flex.SetRows(2);
  core::CenterForm(*this);
}

void FrmItemsNotAdded::ChkDep_Click() { DCombHome.SetEnabled(ChkDep.Value() == forms::vbChecked); }

void FrmItemsNotAdded::Refresh() {
  QString sql = QStringLiteral("select * from VWUnionDocTreats3 ");
  if (ChkDep.Value() == forms::vbChecked) sql += QStringLiteral("where  Dest_ID=%1").arg(ChoiceOf(DCombHome));
  ListRows(Flex, sql, "Dest_ID", "Dest_ID", "Trans_Code", "Trans_Code");
}

}  // namespace fenvaro::stores
