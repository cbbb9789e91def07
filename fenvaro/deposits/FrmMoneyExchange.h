// The conversion of money a bank account holds in a foreign currency into the local one:
// one document with two money lines on the account, the foreign amount going out at its
// rate and the local amount it yields coming in. An amount above the account's balance in
// that currency is refused, also when several copies of the program convert at once.
#pragma once

#include <vb/currency.h>

#include <optional>

#include "DataEntryScreen.h"
#include "Rates.h"
#include "forms/DTPicker.h"

namespace fenvaro::deposits {

inline constexpr int kConversion = 15;

class FrmMoneyExchange : public dataentry::DataEntryScreen {
 public:
  FrmMoneyExchange();

  forms::Frame FramCtrl;
  forms::Label lblCode;
  forms::TextBox txtCode;
  forms::Label lblDate;
  forms::DTPicker DTPick;
  forms::Label lblBankCode;
  forms::TextBox txtBankCode;
  forms::Label lblBankName;
  forms::DataCombo DCBankName;
  forms::Label lblBranchCode;
  forms::TextBox txtBankBranchCode;
  forms::Label lblBranch;
  forms::DataCombo DCombBankBranch;
  forms::Label lblAccount;
  forms::DataCombo DCBankAccount;
  forms::Label lblCurrency;
  forms::DataCombo DCombCurrency;
  forms::Label lblRasied;
  forms::TextBox txtRasied;
  forms::Label lblValue;
  forms::TextBox TxtValue;
  forms::Label lblExchang;
  forms::TextBox TxtExchang;
  forms::Label lblExchangeValue;
  forms::TextBox TxtExchangeValue;
  forms::Label lblMoneyMean;
  forms::TextBox TxtMoneyMean;
  forms::Label lblNotes;
  forms::TextBox txtNotes;
  forms::CommandButton CmdUpdate;

  void CmdUpdate_Click();
  void CalcExchangeValue();
  // The balance of the chosen account in the chosen currency, as the bank balances show it.
  vb::Currency GetBankBalance();

 protected:
  forms::Frame& EntryFrame() override { return FramCtrl; }
  void ShowFields() override;
  void WriteFields() override;
  bool CheckFields() override;
  void FocusFirstField() override { txtCode.SetFocus(); }
  void NewRecordCode() override;
  bool Fill_Records(bool isNew) override;
  void WriteRecord(bool isNew) override;
  void Form_Load() override;
  void Form_Activate() override;

 private:
  void BankChosen();
  void BranchChosen();
  void ShowBalance();
  QString NumberTaken();

  // What the amount and rate boxes hold, read once as typed: an amount of money, a rate of
  // six decimals, and the local amount they give (nothing while one of them is no number).
  std::optional<vb::Currency> amount_;
  std::optional<core::Rate> rate_;
  std::optional<vb::Currency> local_;
};

}  // namespace fenvaro::deposits
