// Cheque collection: the cheques of an outgoing voucher, called up by its number, each
// ticked when the payee has cashed it.
#pragma once

#include "forms/Controls.h"
#include "forms/FlexGrid.h"
#include "ModFormUtils.h"
#include "forms/Form.h"

namespace fenvaro::banks {

class frmCheq : public forms::Form {
 public:
  frmCheq();

  forms::Frame FrameInfo;
  forms::Label lblDocNo;
  forms::TextBox TxtCode;
  forms::TextBox TxtID;
  forms::FlexGrid FlexGrid;
  forms::CommandButton CmdSave;
  forms::CommandButton CmdUpdate;
  forms::CommandButton CmdExit;

  void CmdSave_Click();
  void CmdUpdate_Click();
  bool HasUnsavedTicks() const { return unsavedTicks_; }

 protected:
  void Form_Load() override;
  void Form_Activate() override;

 private:
  void LoadSlipCheques(const QString& number);
  void SaveChequePayments();
  void NumberChequeRows();

  bool unsavedTicks_ = false;
  bool loading_ = false;
  core::UnsavedWork unsaved_{*this, [this] { return unsavedTicks_; }, [this] { CmdSave_Click(); }};
};

}  // namespace fenvaro::banks
