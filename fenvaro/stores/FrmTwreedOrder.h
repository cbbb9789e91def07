// The supply order: items ordered from a supplier for the main administration, with the
// delivery date, a late fine and the conditions of delivery. An order moves no stock and
// touches no account; it is kept, browsed, printed and deleted here.
#pragma once

#include <QString>
#include <vb/currency.h>

#include "AutoComplete.h"
#include "DataEntryScreen.h"
#include "forms/DTPicker.h"
#include "forms/DataCombo.h"
#include "forms/FlexGrid.h"

namespace fenvaro::stores {

inline constexpr int kSupplyOrderScreen = 42;

namespace supplyorder {
inline const QString NumberMissing = QStringLiteral("عفوا يرجى إدخال رقم أمر التوريد");
inline const QString NumberNotNumeric = QStringLiteral("عفوا يرجى إدخال رقم أمر التوريد بقيمة عددية");
inline const QString SupplierMissing = QStringLiteral("عفوا يرجى إختيار إسم المورد");
inline const QString TotalMissing = QStringLiteral("عفوا يرجى تحديد قيمة أمر التوريد");
inline const QString DepartmentMissing = QStringLiteral("عفوا يرجى تحديد أسم الادارة");
inline const QString LinesIncomplete = QStringLiteral("عفوا يرجى إستكمال باقى البيانات");
}  // namespace supplyorder

class FrmTwreedOrder : public dataentry::DataEntryScreen {
 public:
  FrmTwreedOrder();

  forms::Frame FramCtrls;
  forms::Label lblCode;
  forms::TextBox txtCode;
  forms::Label lblDate;
  forms::DTPicker DT_Date;
  forms::Label lblSuppCode;
  forms::TextBox txtSuppCode;
  forms::Label lblSupplier;
  forms::DataCombo DCSupplier;
  forms::CommandButton cmdDonatorName;
  forms::Frame Frame1;
  forms::Label lblDestDep;
  forms::DataCombo DCDestDep;
  forms::CommandButton cmdUpdateHomes;
  forms::Label lblSurrDate;
  forms::DTPicker DTSurrDate;
  forms::Label lblFineLate;
  forms::TextBox txtFineLate;
  forms::Label lblSurrnderCondition;
  forms::TextBox txtSurrnderCondition;
  forms::Label lblNotes;
  forms::TextBox txtNotes;
  forms::Label lblTotal;
  forms::TextBox TxtTotal;
  forms::CommandButton CmdAddRow;
  forms::CommandButton CmdDelRow;
  forms::FlexGrid Flex;
  forms::CommandButton CmdUpdate;

  // Shows the order on which the orders recordset stands, with its lines.
  void retriveData();
  void NumberGridRows();
  void ShowOrderTotal();
  void FindSupplierByCode(const QString& code);
  void ShowSupplierCode(long person);
  void CmdAddRow_Click();
  void CmdDelRow_Click();
  void CmdUpdate_Click();
  void Flex_CellChanged(int row, int col);
  void Flex_EnterCell();

  long DefaultDepID() const { return defaultDep_; }
  // The sum of the lines' values, exact and not rounded.
  vb::Currency OrderTotal() const;

 protected:
  forms::Frame& EntryFrame() override { return FramCtrls; }
  void Form_Load() override;
  void Form_Activate() override;
  void ShowFields() override { retriveData(); }
  void WriteFields() override {}
  bool CheckFields() override;
  bool Fill_Records(bool isNew) override;
  void NewRecordDefaults() override;
  void FocusFirstField() override { txtCode.SetFocus(); }
  void NewRecordCode() override;
  void StateChanged(const QString& state) override;

 private:
  QString Cell(int row, const char* key) const;
  void SetCell(int row, const char* key, const QString& text);
  void FillSubItemColumn();
  void FillStatusColumn();
  void FillSuppliers();
  void WriteOrder(bool isNew);

  core::AutoComplete supplierTypeAhead_;
  long defaultDep_ = 0;
  bool loading_ = false;
  bool following_ = false;
  bool listsFresh_ = false;  // the lists were just read by the opening
};

}  // namespace fenvaro::stores
