// The employees of the main administration and of every home: code, name, position,
// address, phone, the department or home, notes. A home user keeps his home's staff only.
#pragma once

#include "AutoComplete.h"
#include "DataEntryScreen.h"
#include "forms/DataCombo.h"

namespace fenvaro::masterdata {

class frmDeptEmployees : public dataentry::DataEntryScreen {
 public:
  frmDeptEmployees();

  forms::Frame FrameEmpInfo;
  forms::Label lblEmpCode;
  forms::TextBox txtEmpCode;
  forms::Label lblEmpName;
  forms::TextBox txtEmpName;
  forms::Label lblEmpPosition;
  forms::DataCombo DCombEmpPosition;
  forms::Label lblEmpAddress;
  forms::TextBox txtEmpAddress;
  forms::Label lblEmpPhone;
  forms::TextBox txtEmpPhone;
  forms::Label lblNotes;
  forms::TextBox txtNotes;
  forms::Frame FrameDeptInfo;
  forms::Label lblDeptCode;
  forms::DataCombo DCombDeptCode;
  forms::Label lblDeptName;
  forms::DataCombo DCombDeptName;
  forms::CommandButton cmdDeptName;
  forms::CommandButton CmdUpdate;

  void CmdUpdate_Click();

 protected:
  forms::Frame& EntryFrame() override { return FrameEmpInfo; }
  void Form_Load() override;
  void Show_Record() override;
  void ShowFields() override;
  void WriteFields() override;
  bool CheckFields() override;
  void FocusFirstField() override { txtEmpCode.SetFocus(); }
  void NewRecordCode() override;
  bool DeleteAllowed(long key) override;
  void OpenSearch() override;

 private:
  void FillLists();
  void DeptCodeChosen();
  void DeptNameChosen();
  void cmdDeptName_Click();
  bool IsEmpCodeFree();
  bool IsEmpNameFree();
  // The rows that already hold the typed code (compared as a number), or the name in the
  // chosen department.
  QString EmpCodeHolders() const;
  QString EmpNameHolders() const;
  bool CanDeleteEmployee(long key);

  bool coupling_ = false;
  core::AutoComplete positionTypeAhead_;
  core::AutoComplete deptNameTypeAhead_;
};

}  // namespace fenvaro::masterdata
