// The in-kind receipt: goods a donor hands to a home or department, with the staff who
// received them and one line per item (main item, sub-item, quantity, condition and the
// catalogue's unit price for that condition). A receipt that an inspection report or a
// store addition names is kept as it is: it can no longer be changed nor deleted.
#pragma once

#include <QString>

#include "AutoComplete.h"
#include "DataEntryScreen.h"
#include "forms/DTPicker.h"
#include "forms/DataCombo.h"
#include "forms/FlexGrid.h"

namespace fenvaro::inkind {

inline constexpr int kStuffIncomeScreen = 25;

namespace stuffincome {
inline const QString NumberMissing = QStringLiteral("يرجى ادخال رقم الإيصال");
inline const QString NumberNotNumeric = QStringLiteral("يرجى ادخال رقم الإيصال بقيمة عددية");
inline const QString HomeMissing = QStringLiteral("يرجى اختيار اسم الدار أو الإدارة");
inline const QString DonorMissing = QStringLiteral("يرجى اختيار اسم المتبرع");
inline const QString ReceiverMissing = QStringLiteral("يرجى اختيار اسم مستلم التبرع");
inline const QString ItemIncomplete = QStringLiteral("يرجى استكمال بيانات الصنف");
inline const QString QuantityRefused = QStringLiteral("يرجى ادخال الكمية والقيمة بأرقام موجبة");
inline const QString InStore = QStringLiteral("عفوا لا يجوز تعديل هذا السجل لدخوله المخزن");
}  // namespace stuffincome

class frmStuffIncome : public dataentry::DataEntryScreen {
 public:
  frmStuffIncome();

  forms::Frame FrameDocInfo;
  forms::Label lblDocCode;
  forms::TextBox txtDocCode;
  forms::Label lblDate;
  forms::DTPicker DTPick;
  forms::Label lblHome;
  forms::DataCombo DCombHome;
  forms::CommandButton cmdAddHomes;
  forms::Label lblDonatorName;
  forms::TextBox txtDonatorName;
  forms::CommandButton cmdDonatorName;
  forms::DataCombo DCombDonatorName;
  forms::TextBox txtPersonID;
  forms::Label lblReciever;
  forms::DataCombo DCombReciever;
  forms::CommandButton cmdDeptEmployee;
  forms::Label lblManager;
  forms::DataCombo DCombManager;
  forms::CommandButton cmdDeptManager;
  forms::Label lblNotes;
  forms::TextBox txtNotes;
  forms::CommandButton CmdAddBranch;
  forms::CommandButton CmdDelBranch;
  forms::FlexGrid VSGrid;
  forms::DataCombo DCSubItems;  // floats over the current line's sub-item cell
  forms::Label lblTotalItems;
  forms::TextBox txtTotalItems;
  forms::CommandButton CmdUpdate;

  // The sum of the lines' quantities, each partial sum rounded to a whole number.
  long GridItemTotals() const;

  void DCombHome_Change();
  void txtDonatorName_KeyUp(int keyCode);
  void txtDonatorName_LostFocus();
  void DCombDonatorName_Click();
  void CmdAddBranch_Click();
  void CmdDelBranch_Click();
  void CmdUpdate_Click();
  void VSGrid_EnterCell();
  void VSGrid_CellChanged(int row, int col);
  void DCSubItems_Change();

  // The catalogue price of a sub-item in a condition, as the catalogue holds it ("" for none).
  static QString CataloguePrice(long subItem, int status);

 protected:
  forms::Frame& EntryFrame() override { return FrameDocInfo; }
  void Form_Load() override;
  void ShowFields() override;
  void WriteFields() override {}
  bool CheckFields() override;
  bool Fill_Records(bool isNew) override;
  void NewRecordDefaults() override;
  void FocusFirstField() override { txtDocCode.SetFocus(); }
  void StateChanged(const QString& state) override;
  void OpenSearch() override;

 private:
  QString Cell(int row, const char* key) const;
  void SetCell(int row, const char* key, const QString& text);
  long Home() const;
  void LoadHomes();
  void LoadHomeStaff();
  void FillMainItemList();
  void FillSubItemList();
  void FillSubItems(long mainItem);
  void FillDonorList();
  QString DonorByNameQuery() const;
  // Whether the person is one of the donors the chosen home lists.
  bool DonorOfHome(long person) const;
  void ShowReceipt(long key);
  void LoadLines(long key);
  void RenumberLines();
  void ShowTotal();
  void HideSubItems();
  bool Editing() const;
  // Writes the receipt inside the save's transaction; answers its key.
  long WriteReceipt(bool isNew, long key);

  core::AutoComplete homeTypeAhead_;
  QString typedName_;
  bool loading_ = false;
};

}  // namespace fenvaro::inkind
