// The spending report screens: the homes' spending permissions (frmRepHomeSpends) and the
// administrations' (frmRepDepSpends).
#pragma once

#include "ReportParamScreen.h"

namespace fenvaro::reports {

// Both classes build on ReportParamScreen and hold a report's criteria in public controls.
// Filter() is const and returns its result as one text, so calling it leaves the controls and
// chosenHome_ as they were. Form_Load() overrides the base's virtual method, so a call made
// through the base reaches the screen's own version.
class frmRepHomeSpends : public ReportParamScreen {
 public:
  frmRepHomeSpends();

  forms::Label lblCode;
  forms::TextBox txtCode;
  forms::Label lblCodeTo;
  forms::TextBox txtCodeTo;
  forms::Label lblHome;
  forms::DataCombo DCombHome;
  forms::Label lblMsroofID;
  forms::DataCombo DCMsroofID;
  forms::Label lblEmpName;
  forms::DataCombo DCEmpName;
  forms::Label lblRecivier;
  forms::TextBox txtRecivier;
  forms::Label lblPlace;
  forms::DataCombo dcPlace;
  forms::Label lblFrom;
  forms::DTPicker DTPickFrom;
  forms::Label lblTo;
  forms::DTPicker DTPickTo;
  forms::CommandButton cmdShowHomeSpendsRep;
  forms::CommandButton cmdExit;

  QString Filter() const;
  void DCombHome_Click();
  void cmdShowHomeSpendsRep_Click();

 protected:
  void Form_Load() override;

 private:
  // The expense accounts of the chosen home: those named after it under "مصروفات".
  QString ExpenseAccounts() const;
  // Empty until it is first assigned, as a default-built QString is, and separate from the text
  // shown in DCombHome.
  QString chosenHome_;
};

class frmRepDepSpends : public ReportParamScreen {
 public:
  frmRepDepSpends();

  // Members are built in the order declared and destroyed in reverse, so this frame exists before
  // the controls below it and outlives them. Keep a container ahead of whatever is placed in it.
  forms::Frame FrameHomeSpends;
  forms::OptionButton OptTotalHomeSpends;
  forms::OptionButton OptSelectHomeSpends;
  forms::Frame FrameHomeSpendsInfo;
  forms::Label lblCode;
  forms::TextBox txtCode;
  forms::Label lblMsroofID;
  forms::DataCombo DCMsroofID;
  forms::Label lblHomeCode;
  forms::TextBox txtHomeCode;
  forms::Label lblHome;
  forms::DataCombo DCombHome;
  forms::Label lblEmp;
  forms::DataCombo DCEmp;
  forms::Label lblNotes;
  forms::TextBox TxtNotes;
  forms::Label lblGenMang;
  forms::DataCombo DCGenMang;
  forms::Frame Frame2;
  forms::Label lblFrom;
  forms::DTPicker DTPickFrom;
  forms::Label lblTo;
  forms::DTPicker DTPickTo;
  forms::CommandButton cmdShowHomeSpendsRep;

  QString Filter() const;
  void DCombHome_Click();
  void cmdShowHomeSpendsRep_Click();

 protected:
  void Form_Load() override;

 private:
  QString chosenHome_;
};

}  // namespace fenvaro::reports
