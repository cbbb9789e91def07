// The basic-data report screen: nine reports on the organisation's basic data (bank
// balances, banks, employees, homes and departments, donors, suppliers, beneficiaries,
// customers, money-gathering licences), each with its option pair, filter frame and button.
#pragma once

#include <memory>
#include <vector>

#include "ReportParamScreen.h"
#include "forms/TabControl.h"

namespace fenvaro::reports {

class frmRepBasicData : public ReportParamScreen {
 public:
  frmRepBasicData();

 private:
  std::vector<std::unique_ptr<forms::Label>> labels_;

 public:
  forms::TabControl SSTab;
  forms::TabPage tabBanks, tabDepts, tabDonators, tabSupp, tabBenifit, tabCustomers, tabMoneyGathering;

  // Banks: the bank balances and the banks.
  forms::Frame FrameBanks;
  forms::Frame frameBankBalance;
  forms::OptionButton optTotalBankBalance, optPartBankBalance;
  forms::Frame frameBankSelect;
  forms::DataCombo DCombBank;
  forms::CheckBox chkSelectBankBranch;
  forms::DataCombo DCombBankBranch;
  forms::CheckBox chkSelectBankAcc;
  forms::DataCombo DCombBankAccount;
  forms::CommandButton cmdDispBankBalance;
  forms::Frame frameBanksGeneral;
  forms::OptionButton optAllBank, optPartBanks;
  forms::Frame FramePartBank;
  forms::DataCombo DCBankName;
  forms::CommandButton cmdDispBankGeneral;

  // Homes and departments: their employees and themselves.
  forms::Frame FrameDeptGeneral;
  forms::Frame FrameEmployees;
  forms::OptionButton OptEmployeesTotal, OptSelectEmployees;
  forms::Frame FrameSelectEmployees;
  forms::DataCombo DCombEmployeesDep;
  forms::CheckBox chkSelectEmployees;
  forms::DataCombo DCombEmployee;
  forms::CommandButton cmdDispEmployeesRep;
  forms::Frame FrameDepts;
  forms::OptionButton OptDeptTotals, OptSelectDep;
  forms::Frame FrameSelectDept;
  forms::DataCombo DCombHome;
  forms::CommandButton cmdDispDepRep;

  // Donors.
  forms::Frame FrameDonators;
  forms::OptionButton OptDonatorTotals, OptSelectDonators;
  forms::Frame FrameSelectDonators;
  forms::DataCombo DCombDonatorsCode, DCombDonatorName, DCJobs, DCGovern, DCCity, DCKnownVisible, DCKnownAudio,
      DCKnownReading, DCDonatNtur, DCDonatStatus;
  forms::ComboBox CmbCallPrmsion;
  forms::CommandButton cmdDispDonatorsRep;

  // Suppliers.
  forms::Frame FrameSuppRep;
  forms::OptionButton OptTotalSupp, OptSelectSupp;
  forms::Frame FrameSupp;
  forms::DataCombo DCombSuppCode, DCombSuppName, DCombSuppJob, DCombSuppGovern, DCombCity, DCKnowVisible, DCKnowAudio,
      DCKnowRead;
  forms::CommandButton cmdShowSuppRep;

  // Beneficiaries.
  forms::Frame FrameBenifit;
  forms::OptionButton OptTotalBenifit, OptSelectBenifit;
  forms::Frame FrameBenifitInfo;
  forms::DataCombo DCombBenifitCode, DComboBenifitName, DComboBenifitJob, DComboBenifitGovern, DComboBenifitCity,
      DComboVisible, DComboAudio, DComboRead;
  forms::CommandButton cmdBenifitRep;

  // Customers.
  forms::Frame FrameCustomers;
  forms::OptionButton OptTotalCust, OptSelectCust;
  forms::Frame FrameCustInfo;
  forms::DataCombo DComboCustCode, DComboCustName, DComboCustJob, DComboCustGovern, DComboCustCity, DComboCustVisible,
      DComboCustAudio, DComboCustRead;
  forms::CommandButton cmdCustomersRep;

  // Money-gathering licences.
  forms::Frame FrameMoneyGathering;
  forms::OptionButton OptTotalLicenses, OptSelectLicense;
  forms::Frame FrameMoneyGatheringInfo;
  forms::DataCombo DCombLisenceNo;
  forms::DTPicker DTPickFrom, DTPickTo;
  forms::CommandButton cmdLicenseRep;

  // The filter each button hands over.
  QString BankBalanceFilter() const;
  QString BanksFilter() const;
  QString EmployeesFilter() const;
  QString DepartmentsFilter() const;
  QString DonatorsFilter() const;
  QString SuppliersFilter() const;
  QString BeneficiariesFilter() const;
  QString CustomersFilter() const;
  QString LicensesFilter() const;

  void DCombBank_Click();
  void DCombBankBranch_Click();
  void DCombEmployeesDep_Click();
  void DCGovern_Click();
  void DCombLisenceNo_Click();

 protected:
  void Form_Load() override;

 private:
  // One person tab: its role test and its controls (the last three on the donors' tab alone).
  struct PersonTab {
    const char* role;  // the person table's flag of the tab's kind
    forms::OptionButton* select;
    forms::DataCombo *code, *name, *job, *govern, *city, *visible, *audio, *read;
    forms::DataCombo *nature = nullptr, *status = nullptr;
    forms::ComboBox* call = nullptr;
  };
  PersonTab donors_, suppliers_, beneficiaries_, customers_;

  QString PersonFilter(const PersonTab& tab) const;
  void FillPersonLists(const PersonTab& tab);
  void Label(forms::Container& parent, const forms::Control& control, const QString& caption);
  // Runs `chosen` on a combo's Click and whenever the row chosen in it changes.
  void OnChoice(forms::DataCombo& combo, std::function<void()> chosen);
};

}  // namespace fenvaro::reports
