// The report screens of the department and other incomes: the administrations' receipts
// (frmRepEradEdara), the other incomes by decision (frmRepOtherStuff) and the homes'
// donations summed by activity (frmRepEradatTypeSum).
#pragma once

#include "ReportParamScreen.h"

namespace fenvaro::reports {

class frmRepEradEdara : public ReportParamScreen {
 public:
  frmRepEradEdara();

  forms::Frame FrameHomeIncome;
  forms::OptionButton OptTotalHomeIncome;
  forms::OptionButton OptSelectHomeIncome;
  forms::Frame FrameHomeIncomeInfo;
  forms::Label lblEsalNum;
  forms::TextBox txtEsalNum;
  forms::Label lblEsalNO2;
  forms::TextBox txtEsalNO2;
  forms::Label lblHome;
  forms::DataCombo DCombHome;
  forms::Label lblDonatorName;
  forms::DataCombo DCombDonatorName;
  forms::Label lblDonationAim;
  forms::DataCombo DCombDonationAim;
  forms::Label lblReciever;
  forms::DataCombo DCombReciever;
  forms::Label lblDeptManager;
  forms::DataCombo DCombDeptManager;
  forms::Frame Frame2;
  forms::Label lblFrom;
  forms::DTPicker DTPickFrom;
  forms::Label lblTo;
  forms::DTPicker DTPickTo;
  forms::CommandButton cmdShowIncomeRep;

  QString Filter() const;
  void DCombHome_LostFocus();
  void cmdShowIncomeRep_Click();

 protected:
  void Form_Load() override;
};

class frmRepOtherStuff : public ReportParamScreen {
 public:
  frmRepOtherStuff();

  forms::Frame FrameOtherIncome;
  forms::OptionButton OptTotalStuffIncome;
  forms::OptionButton OptSelectOtherIncome;
  forms::Frame FrameOtherIncomeInfo;
  forms::Label lblCode;
  forms::TextBox TxtCode;
  forms::Label lblDonatorCode;
  forms::TextBox txtDonatorCode;
  forms::Label lblDonatorName;
  forms::DataCombo DCombDonatorName;
  forms::Label lblDepCode;
  forms::TextBox TxtDepCode;
  forms::Label lblDepName;
  forms::DataCombo DCDepName;
  forms::Label lblDepEmp;
  forms::DataCombo DCDepEmp;
  forms::Label lblDepMang;
  forms::DataCombo DCDepMang;
  forms::Frame Frame2;
  forms::Label lblFrom;
  forms::DTPicker DTPickFrom;
  forms::Label lblTo;
  forms::DTPicker DTPickTo;
  forms::CommandButton cmdShowOtherIncomeRep;

  QString Filter() const;
  void cmdShowOtherIncomeRep_Click();

 protected:
  void Form_Load() override;
};

class frmRepEradatTypeSum : public ReportParamScreen {
 public:
  frmRepEradatTypeSum();

  forms::Frame FrameOtherIncome;
  forms::Frame FrameOtherIncomeInfo;
  forms::Label lblDepName;
  forms::DataCombo DCDepName;
  forms::Label lblDonationAim;
  forms::DataCombo DCombDonationAim;
  forms::Frame Frame2;
  forms::Label lblFrom;
  forms::DTPicker DTPickFrom;
  forms::Label lblTo;
  forms::DTPicker DTPickTo;
  forms::CommandButton cmdShowOtherIncomeRep;

  // The choices of home and activity as a condition on the donations (the period goes to the
  // statement apart), and the period caption the request hands over as the title.
  QString Filter() const;
  QString Title() const { return PeriodCaption(DTPickFrom, DTPickTo); }
  void cmdShowOtherIncomeRep_Click();

 protected:
  void Form_Load() override;

 private:
  QString home_;  // the home of a user tied to one: he reports on it alone
};

}  // namespace fenvaro::reports
