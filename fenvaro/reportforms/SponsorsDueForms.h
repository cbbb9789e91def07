// The sponsors who owe the sponsorship of a month (65) and the sponsorship months collected
// (66): each searches into its grid first and prints the same search.
#pragma once

#include <memory>
#include <vector>

#include "AutoComplete.h"
#include "OperationsReportForm.h"
#include "forms/FlexGrid.h"

namespace fenvaro::reportforms {

class FrmRepHomeIncom : public OperationsReportForm {
 public:
  FrmRepHomeIncom();

  // The whole query of a search for the month the screen holds; empty when no month is
  // chosen.
  QString BuildQuery() const;

  forms::Label lblHome;
  forms::DataCombo DCombHome;
  forms::Label lblLastMonth;
  forms::DTPicker DTLastMonth;
  forms::Label lblGovern;
  forms::DataCombo DCGovern;
  forms::Label lblCity;
  forms::DataCombo DCCity;
  forms::Label lblAddress;
  forms::TextBox TxtAddress;
  forms::FlexGrid Flex;
  forms::Label lblSelectedCaption;
  forms::Label lblSelected;
  forms::CommandButton CmdFind;
  forms::CommandButton CmdShow;
  forms::CommandButton CmdExit;

  // True when the search ran (a month was chosen).
  bool CmdFind_Click();
  void CmdShow_Click();

 protected:
  void Form_Load() override;

 private:
  QString query_;
  std::vector<std::unique_ptr<core::AutoComplete>> typeAheads_;
};

class FrmRepDonIncome : public OperationsReportForm {
 public:
  FrmRepDonIncome();

  // The filter of a search with its ordering; the ordering chosen last stays when the list
  // shows none.
  QString BuildFilter();

  forms::Label lblArrange;
  forms::ComboBox cmbArrange;
  forms::Label lblHome;
  forms::DataCombo DCombHome;
  forms::Label lblReciever;
  forms::DataCombo DCombReciever;
  forms::Label lblDonationAim;
  forms::DataCombo DCombDonationAim;
  forms::Label lblLastMonth;
  forms::DTPicker DTLastMonth;
  forms::Label lblPick;
  forms::DTPicker DTPick;
  forms::Label lblPersonName;
  forms::TextBox TxtPersonName;
  forms::CheckBox ChkNewKfala;
  forms::FlexGrid Flex;
  forms::CommandButton CmdFind;
  forms::CommandButton CmdShow;
  forms::CommandButton CmdExit;

  void CmdFind_Click();
  void CmdShow_Click();
  const QString& Filter() const { return filter_; }

 protected:
  void Form_Load() override;

 private:
  QString order_;
  QString filter_;
  std::vector<std::unique_ptr<core::AutoComplete>> typeAheads_;
};

inline const QString kNoMonth = QStringLiteral("عفوا يرجى تحديد شهر الكفالة");

}  // namespace fenvaro::reportforms
