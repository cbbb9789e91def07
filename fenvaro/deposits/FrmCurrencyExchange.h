// The exchange rates of the currencies other than the local one: for a currency, its rate
// on a date. Several rates of one currency may share a date.
#pragma once

#include "DataEntryScreen.h"
#include "forms/DTPicker.h"

namespace fenvaro::deposits {

class FrmCurrencyExchange : public dataentry::DataEntryScreen {
 public:
  FrmCurrencyExchange();

  forms::Frame FramData;
  forms::Label lblCurrency;
  forms::DataCombo DCCurrency;
  forms::Label lblDate;
  forms::DTPicker DTDate;
  forms::Label lblPrice;
  forms::TextBox TxtPriceExc;
  forms::TextBox TxtSearch;

  // Shows the first rate whose Cur_Code is the number; none found empties the screen.
  void FindRateByCode(const QString& number);

 protected:
  forms::Frame& EntryFrame() override { return FramData; }
  void ShowFields() override;
  void WriteFields() override;
  bool CheckFields() override;
  void FocusFirstField() override { DCCurrency.SetFocus(); }
  void OpenSearch() override { FindRateByCode(TxtSearch.Text()); }
  void StateChanged(const QString& state) override;
  void Form_Load() override;
};

}  // namespace fenvaro::deposits
