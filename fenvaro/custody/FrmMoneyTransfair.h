// A transfer of cash from the safe of one department or home to the safe of another: the
// giving side and the employee who hands the cash over, the receiving side and the employee
// who takes it, the amount, a date, a number and notes. One document of kind 14 written as
// one row of VWTransactions, its money line and both sides' rows linked to the header. A
// transfer is refused beyond what the giving custody holds.
#pragma once

#include "DataEntryScreen.h"
#include "TypeAheads.h"
#include "forms/DTPicker.h"
#include "forms/DataCombo.h"

namespace fenvaro::custody {

class FrmMoneyTransfair : public dataentry::DataEntryScreen {
 public:
  FrmMoneyTransfair();

  forms::Frame FramCtrls;
  forms::Label lblCode;
  forms::TextBox txtCode;
  forms::Label lblDate;
  forms::DTPicker DTPick;
  forms::Label lblDepFrom;
  forms::DataCombo DCDepFrom;
  forms::Label lblDepFromEmp;
  forms::DataCombo DCDepFromEmp;
  forms::CommandButton CmdAddEmp;
  forms::Label lblDepTo;
  forms::DataCombo DCDepTo;
  forms::Label lblDepToEmp;
  forms::DataCombo DCDepToEmp;
  forms::CommandButton CmdAddEmpTo;
  forms::Label lblValue;
  forms::TextBox TxtValue;
  forms::Label lblNotes;
  forms::TextBox txtNotes;
  forms::CommandButton CmdUpdate;

  // What the user's level lets him give and browse (the giving side fixed to his own
  // department, and to himself at level 3).
  void ApplyUserScope();
  // The giving department's custody as VWDepTotalMoney reports it; 0 without a row.
  double GetSafeBalance();
  void CmdUpdate_Click();
  const QString& ScopeFilter() const { return scopeFilter_; }

 protected:
  void Form_Load() override;
  // The activation that follows the loading reads only the staff the loading has not.
  void Form_Activate() override { ReadStaffAgain(FirstActivation()); }
  QString BrowseScope() const override;
  forms::Frame& EntryFrame() override { return FramCtrls; }
  void ShowFields() override;
  void WriteFields() override {}
  bool CheckFields() override;
  bool Fill_Records(bool isNew) override;
  void NewRecordDefaults() override { ApplyUserScope(); }
  void FocusFirstField() override { txtCode.SetFocus(); }
  void NewRecordCode() override;
  // A deleted transfer leaves the last one shown, or an empty screen.
  void AfterStatementDelete() override { ShowLastOrClear(); }

 private:
  void FillEmployees(forms::DataCombo& department, forms::DataCombo& employees);
  // Both sides' staff read again, each choice kept; with `unreadOnly`, a side whose staff have
  // been read since the loading is left as it is.
  void ReadStaffAgain(bool unreadOnly);
  // The transfer's columns from the screen, into its row of the documents' view.

  QString scopeFilter_;
  // Whether the giving and the receiving side's staff have been read since the loading.
  bool givingStaffRead_ = false;
  bool receivingStaffRead_ = false;
  TypeAheads typeAheads_;
};

}  // namespace fenvaro::custody
