// The spending permission of a department of the administration: cash paid from the
// department's custody to a person, signed by three officials, one expense type and one or
// more amounts. Stored as a document of kind 9: its header, the issuing side's row and one
// money line per line of the grid. A permission is refused when the custody does not cover
// it; the screen shows the custody's balance, its permanent advance and the share spent.
#pragma once

#include "DataEntryScreen.h"
#include "TypeAheads.h"
#include <optional>
#include "forms/DTPicker.h"
#include "forms/DataCombo.h"
#include "forms/FlexGrid.h"
#include "vb/currency.h"

namespace fenvaro::custody {

class FrmPermisionSafeSpendDep : public dataentry::DataEntryScreen {
 public:
  FrmPermisionSafeSpendDep();

  forms::Frame FramCtrls;
  forms::Label lblCode;
  forms::TextBox txtCode;
  forms::Label lblDate;
  forms::DTPicker DTDate;
  forms::Label lblHomeCode;
  forms::TextBox txtHomeCode;
  forms::Label lblHome;
  forms::DataCombo DCombHome;
  forms::CommandButton cmdAddDept;
  forms::Label lblEmp;
  forms::DataCombo DCEmp;
  forms::CommandButton CmdAddEmp;
  forms::Label lblAccEmp;
  forms::DataCombo DCAccEmp;
  forms::CommandButton CmdAddAcc;
  forms::Label lblMonyMang;
  forms::DataCombo DCMonyMang;
  forms::CommandButton CmdAddMonyMang;
  forms::Label lblGenMang;
  forms::DataCombo DCGenMang;
  forms::CommandButton CmdAddGenMang;
  forms::Label lblMsroof;
  forms::DataCombo DCMsroofID;
  forms::CommandButton CmdAddMsroof;
  forms::Label lblNotes;
  forms::TextBox TxtNotes;
  forms::FlexGrid Flex;
  forms::CommandButton CmdAddBranch;
  forms::CommandButton CmdDelBranch;
  forms::Label lblTotal;
  forms::TextBox TxtTotal;
  forms::Label lblOldValue;
  forms::TextBox TxtOldValue;
  forms::Label lblCurValue;
  forms::TextBox TxtCurValue;
  forms::Label lblLoanPerm;
  forms::TextBox TxtLoanPerm;
  forms::Label lblPrcent;
  forms::TextBox TxtPrcent;
  forms::Label lblPrcentSign;
  forms::CommandButton CmdUpdate;

  void CmdUpdate_Click();
  void DCombHome_Change();
  void txtHomeCode_KeyUp();
  void LoadCustodyBalance();
  void CmdAddBranch_Click();
  void CmdDelBranch_Click();
  void SumSpendingLines();

  // The financial manager's title, as his caption and his message name him.
  static const QString kFinancialManager;

 protected:
  void Form_Load() override;
  // The activation that follows the loading finds the departments just read.
  void Form_Activate() override { ReadListsAgain(FirstActivation()); }
  forms::Frame& EntryFrame() override { return FramCtrls; }
  void ShowFields() override;
  void WriteFields() override {}
  bool CheckFields() override;
  bool Fill_Records(bool isNew) override;
  void NewRecordDefaults() override;
  void FocusFirstField() override { txtCode.SetFocus(); }
  void NewRecordCode() override;
  void StateChanged(const QString& state) override;
  // The custody's figures as the saved permission left them.
  void AfterSaved(bool /*isNew*/) override { LoadCustodyBalance(); }
  // A deleted permission leaves the last one shown, or an empty screen.
  void AfterStatementDelete() override { ShowLastOrClear(); }

 private:
  // Every list read again, each choice kept; the departments not when they have just been read.
  void ReadListsAgain(bool departmentsJustRead);
  void FillStaff(long dep);
  void RenumberLines();
  // The lines' amounts added up; nothing when a line holds text that is no amount.
  std::optional<vb::Currency> LinesTotal() const;

  bool typingCode_ = false;
  TypeAheads typeAheads_;
};

}  // namespace fenvaro::custody
