// The departments and homes: the main administration, the other administrations and the
// homes of the society, each with its code, name, address, phone, type and kind of home.
#pragma once

#include "DataEntryScreen.h"

namespace fenvaro::masterdata {

class frmAddDept : public dataentry::DataEntryScreen {
 public:
  frmAddDept();

  forms::Frame FrameInfo;
  forms::Label lblDeptCode;
  forms::TextBox txtDeptCode;
  forms::Label lblDeptName;
  forms::TextBox txtDeptName;
  forms::Label lblDeptAddress;
  forms::TextBox txtDeptAddress;
  forms::Label lblDeptPhone;
  forms::TextBox txtDeptPhone;
  forms::Frame FrameDeptType;
  forms::OptionButton Opt1;
  forms::OptionButton Opt2;
  forms::ComboBox CboDarType;
  forms::Label lblNotes;
  forms::TextBox txtNotes;

 protected:
  forms::Frame& EntryFrame() override { return FrameInfo; }
  void ShowFields() override;
  void WriteFields() override;
  bool CheckFields() override;
  void NewRecordDefaults() override;
  void FocusFirstField() override;
  void NewRecordCode() override;
  bool DeleteRefused() override;
  void DeleteOwnedRows(long key) override;

 private:
  void Opt1_Click();
  bool IsDeptCodeFree();
  bool IsDeptNameFree();
  // The rows that already hold the typed code (compared as a number) or name.
  QString DeptCodeHolders() const;
  QString DeptNameHolders() const;
};

}  // namespace fenvaro::masterdata
