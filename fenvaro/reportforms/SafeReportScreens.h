// The money-gathering licence incomes report, and the safe reports on three pages:
// permanent loans (the advances safe), the income safe and the cash transfers.
#pragma once

#include "ReportParamScreen.h"
#include "forms/Controls.h"
#include "forms/DTPicker.h"
#include "forms/DataCombo.h"
#include "forms/TabControl.h"

namespace fenvaro::reportforms {

// Keep each frame above the controls inside it. Members are constructed in the order they are
// declared here, whatever the order of the initializer list, and a control is handed its frame as
// parent while it is being constructed.
class frmRepMoneyGathering : public reports::ReportParamScreen {
 public:
  frmRepMoneyGathering();

  // Gives the condition for the controls as they stand, without opening the report.
  QString BuildFilter() const;

  forms::Frame FrameMoneyGathering;
  forms::OptionButton OptTotalMoneyGathering;
  forms::OptionButton optSelectMoneyGathering;
  forms::Frame FrameMoneyGatheringInfo;
  forms::Label lblDocumentCode;
  // Matched against Trans_Code; the one field of the six without a list behind it.
  forms::TextBox txtDocumentCode;
  forms::Label lblLicenseCode;
  forms::DataCombo DCombLicenseCode;
  forms::Label lblDonatorName;
  forms::DataCombo DCombDonatorName;
  forms::Label lblDonationAim;
  forms::DataCombo DCombDonationAim;
  forms::Label lblReciever;
  forms::DataCombo DCombReciever;
  forms::Label lblDeptManager;
  forms::DataCombo DCombDeptManager;
  // Its two dates go into the filter under either option.
  forms::Frame Frame2;
  forms::Label lblFrom;
  forms::DTPicker DTPickFrom;
  forms::Label lblTo;
  forms::DTPicker DTPickTo;
  forms::CommandButton cmdShowIncomeRep;

  void cmdShowIncomeRep_Click();

 protected:
  void Form_Load() override;
};

// The order of declaration matters here too, one level deeper: the tab control first, then its
// pages, then each page's outer frame, and the inner frames before their fields.
class frmRepSafe : public reports::ReportParamScreen {
 public:
  frmRepSafe();

  // The filter of each page's request.
  QString LoanFilter() const;
  // Like LoanFilter, takes a department's code and name and no dates.
  QString IncomeFilter() const;
  // Takes the two department names and the period of Frame4.
  QString TransferFilter() const;

  forms::TabControl CTabSafe;
  forms::TabPage pageLoan;
  forms::TabPage pageIncome;
  forms::TabPage pageTransfer;

  forms::Frame FrameSafe;
  forms::OptionButton OptTotalSafe;
  forms::OptionButton OptSelectSafe;
  forms::Frame FrameSafeInfo;
  forms::Label lblDepCode;
  forms::TextBox TxtDepCode;
  forms::Label lblDepName;
  forms::DataCombo DCDepName;
  // Disabled by the constructor, as is Frame3, because the filters of those pages read no dates.
  forms::Frame Frame2;
  forms::Label lblFrom;
  forms::DTPicker DTPickFrom;
  forms::Label lblTo;
  forms::DTPicker DTPickTo;
  forms::CommandButton cmdRepSafeShow;

  forms::Frame FrameIncome;
  forms::OptionButton OptTotalIncome;
  forms::OptionButton OptSelectIncome;
  forms::Frame FrameSafeIncome;
  forms::Label lblIncomeDepCode;
  forms::TextBox txtIncomeDepCode;
  forms::Label lblIncomeDepName;
  forms::DataCombo DCombIncomeDepName;
  forms::Frame Frame3;
  forms::Label lblIncomeFrom;
  forms::DTPicker DTPickIncomeFrom;
  forms::Label lblIncomeTo;
  forms::DTPicker DTPickIncomeTo;
  forms::CommandButton cmdIncomeRepShow;

  forms::Frame FrameTransferMoney;
  forms::OptionButton OptTotalTransfer;
  forms::OptionButton OptSelectTransfer;
  forms::Frame FrameTransMoney;
  forms::Label lblTransferFrom;
  forms::DataCombo DCombTransferFrom;
  forms::Label lblTransferTo;
  forms::DataCombo DCombTransferTo;
  // The period that TransferFilter reads, so this frame is not disabled along with Frame2 and
  // Frame3.
  forms::Frame Frame4;
  forms::Label lblTransFrom;
  forms::DTPicker DTPickTransFrom;
  forms::Label lblTransTo;
  forms::DTPicker DTPickTransTo;
  forms::CommandButton cmdRepTransferShow;

  void cmdRepSafeShow_Click();
  void cmdIncomeRepShow_Click();
  void cmdRepTransferShow_Click();

 protected:
  void Form_Load() override;
};

}  // namespace fenvaro::reportforms
