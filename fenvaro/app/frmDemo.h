// A window with one of each control, in Arabic and right to left, while the main window
// is being written.
#pragma once

#include "AutoComplete.h"
#include "forms/Controls.h"
#include "forms/DTPicker.h"
#include "forms/DataCombo.h"
#include "forms/FlexGrid.h"
#include "forms/Form.h"
#include "forms/Menu.h"
#include "forms/TabControl.h"
#include "forms/TreeView.h"

namespace fenvaro::app {

// Controls are members built in declaration order, before the constructor body runs, so the body
// can already arrange them and attach events. Each one takes its parent by reference, so a parent
// must stay declared above its children.
class frmDemo : public forms::Form {
 public:
  frmDemo();

  // The first argument sets the nesting: the form itself for a top-level menu, another item for an
  // entry beneath it.
  forms::MenuItem mnuFile{*this, "mnuFile", "ملف"};
  forms::MenuItem mnuNew{mnuFile, "mnuNew", "جديد"};
  forms::MenuItem mnuSep1{mnuFile, "mnuSep1", "-"};
  forms::MenuItem mnuExit{mnuFile, "mnuExit", "خروج"};
  forms::MenuItem mnuReports{*this, "mnuReports", "التقارير"};
  forms::MenuItem mnuAccounts{mnuReports, "mnuAccounts", "دليل الحسابات"};

  // Must precede the labels and inputs down to txtNotes, which are all built inside it.
  forms::Frame fraData{*this, "fraData", "بيانات المتبرع"};
  forms::Label lblName{fraData, "lblName", "الاسم"};
  forms::TextBox txtName{fraData, "txtName"};
  forms::Label lblDep{fraData, "lblDep", "الدار"};
  forms::DataCombo DCDepartment{fraData, "DCDepartment"};
  forms::Label lblDate{fraData, "lblDate", "التاريخ"};
  forms::DTPicker dtpDate{fraData, "dtpDate"};
  forms::Label lblKind{fraData, "lblKind", "نوع التبرع"};
  forms::ComboBox cboKind{fraData, "cboKind"};
  forms::Label lblAmount{fraData, "lblAmount", "المبلغ"};
  forms::TextBox txtAmount{fraData, "txtAmount"};
  forms::OptionButton OptCash{fraData, "OptCash", "نقدي"};
  forms::OptionButton OptCheque{fraData, "OptCheque", "شيك"};
  forms::CheckBox chkReceipt{fraData, "chkReceipt", "طباعة إيصال"};
  forms::Label lblNotes{fraData, "lblNotes", "ملاحظات"};
  forms::TextBox txtNotes{fraData, "txtNotes", true};

  // Three levels depend on this order: the tab control, then its pages, then the grid and tree
  // that sit on them.
  forms::TabControl SSTab1{*this, "SSTab1"};
  forms::TabPage pageDetails{SSTab1, "تفاصيل الإيصال"};
  forms::TabPage pageAccounts{SSTab1, "شجرة الحسابات"};
  forms::FlexGrid FlexDetails{pageDetails, "FlexDetails"};
  forms::TreeView tvAccounts{pageAccounts, "tvAccounts"};

  forms::CommandButton cmdFirst{*this, "cmdFirst"};
  forms::CommandButton cmdPrevious{*this, "cmdPrevious"};
  forms::CommandButton cmdNext{*this, "cmdNext"};
  forms::CommandButton cmdLast{*this, "cmdLast"};
  forms::CommandButton cmdNew{*this, "cmdNew", "جديد"};
  forms::CommandButton cmdSave{*this, "cmdSave", "حفظ"};
  forms::CommandButton cmdDelete{*this, "cmdDelete", "حذف"};
  forms::CommandButton cmdExit{*this, "cmdExit", "خروج"};

 protected:
  void Form_Load() override;
  void Form_QueryUnload(int& Cancel, int UnloadMode) override;

 private:
  // These run through the lambdas attached in the constructor; New and Exit are each reached from
  // both a button and a menu item.
  void cmdNew_Click();
  void cmdSave_Click();
  void cmdDelete_Click();
  void cmdExit_Click();
  void txtName_KeyPress(int& KeyAscii);
  void txtAmount_KeyPress(int& KeyAscii);
  void FlexDetails_AfterEdit(int Row, int Col);

  // Declared last, so it is destroyed first, while DCDepartment, the control it is attached to in
  // Form_Load, still exists.
  core::AutoComplete acDepartment;
};

}  // namespace fenvaro::app
