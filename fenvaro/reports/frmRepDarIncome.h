// The home income report screen: the receipts of the homes (cash donations, department
// incomes, sponsorships) narrowed by up to twenty-two conditions, shown in one of four
// layouts. A user tied to a home sees only that home; a secretary (level 3) only his own
// receipts.
#pragma once

#include "ReportParamScreen.h"
#include "forms/Controls.h"
#include "forms/DTPicker.h"
#include "forms/DataCombo.h"

namespace fenvaro::reports {

class frmRepDarIncome : public ReportParamScreen {
 public:
  frmRepDarIncome();

  // What one click of the request button hands to the launcher.
  struct Request {
    QString sqlWhere;
    QString repDate;
    short layout = 0;  // 1: the layouts with telephone numbers
    bool caller = false;
  };
  Request BuildRequest() const;

  forms::Frame FrameHomeIncome;
  forms::OptionButton OptSelectHomeIncome;
  forms::OptionButton OptTotalHomeIncome;
  forms::Frame FrameHomeIncomeInfo;
  forms::Label lblEsalNum;
  forms::TextBox txtEsalNum;
  forms::Label lblEsalNO2;
  forms::TextBox txtEsalNO2;
  forms::Label lblBookNO;
  forms::TextBox txtBookNO;
  forms::Label lblBeginWith;
  forms::TextBox txtBeginWith;
  forms::Label lbldontBeginWith;
  forms::TextBox txtdontBeginWith;
  forms::Label lblEsalValue;
  forms::TextBox txtEsalValue;
  forms::Label lblEsalValueTo;
  forms::TextBox txtEsalValueTo;
  forms::Label lblHome;
  forms::DataCombo DCombHome;
  forms::Label lblReciever;
  forms::DataCombo DCombReciever;
  forms::Label lblDonatorName;
  forms::DataCombo DCombDonatorName;
  forms::Label lblDonationAim;
  forms::DataCombo DCombDonationAim;
  forms::Label lblCurrency;
  forms::DataCombo DCombCurrency;
  forms::Label lblDonationType;
  forms::ComboBox cmbDonationType;
  forms::Label lblDonCat;
  forms::ComboBox cmbDonCat;
  forms::Label lblTransCodeIN;
  forms::TextBox txtTransCodeIN;
  forms::CommandButton cmdIN;
  forms::CheckBox chkCaller;
  forms::CheckBox chkVisit;
  forms::CheckBox chkMndob;
  forms::Frame FrameKind;
  forms::OptionButton chkAll;
  forms::OptionButton chkErad;
  forms::OptionButton chkKfala;
  forms::OptionButton chkSk;
  forms::CheckBox chkPhone;
  forms::CommandButton cmdShowIncomeRep;
  forms::Frame Frame2;
  forms::Label lblFrom;
  forms::DTPicker DTPickFrom;
  forms::Label lblTo;
  forms::DTPicker DTPickTo;

  void DCombHome_LostFocus();
  void FillAimList();
  void txtEsalValue_KeyUp() { txtEsalValueTo.SetText(txtEsalValue.Text()); }
  void cmdIN_Click();
  void cmdShowIncomeRep_Click();

 protected:
  void Form_Load() override;
};

}  // namespace fenvaro::reports
