// The supply order report screen: the orders placed with suppliers, narrowed by order
// number, supplier, home and item, and a period.
#pragma once

#include "ReportParamScreen.h"

namespace fenvaro::reports {

class frmRepTwreed : public ReportParamScreen {
 public:
  frmRepTwreed();

  forms::Frame FrameImport;
  forms::OptionButton OptTotalImports;
  forms::OptionButton OptSelectImports;
  forms::Frame FrameImportsInfo;
  forms::Label lblCode;
  forms::TextBox txtCode;
  forms::Label lblSuppCode;
  forms::TextBox txtSuppCode;
  forms::Label lblSupplier;
  forms::DataCombo DCSupplier;
  forms::Label lblDestDep;
  forms::DataCombo DCDestDep;
  forms::Label lblStoreMainItems;
  forms::DataCombo DCombStoreMainItems;
  forms::Label lblStoreBranchedItems;
  forms::DataCombo DCombStoreBranchedItems;
  forms::Frame Frame2;
  forms::Label lblFrom;
  forms::DTPicker DTPickFrom;
  forms::Label lblTo;
  forms::DTPicker DTPickTo;
  forms::CommandButton cmdShowImportsRep;

  QString Filter() const;
  void DCombStoreMainItems_Click();
  void cmdShowImportsRep_Click();

 protected:
  void Form_Load() override;
};

}  // namespace fenvaro::reports
