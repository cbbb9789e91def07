/*
 * Edits exchange rates, one row of tblCurrencyExchange at a time, on top of DataEntryScreen:
 * ShowFields moves the current row into the controls, CheckFields tests them and WriteFields moves
 * them back into the same recordset. WriteFields needs a CheckFields that has passed, because it
 * dereferences the rate read from the text. FindRateByCode moves the current row of that recordset
 * too, and shows what it finds.
 */
#include "FrmCurrencyExchange.h"

#include "Amounts.h"
#include "Rates.h"
#include "BankLists.h"
#include "LoginState.h"
#include "ModDataBase.h"
#include "ModFormUtils.h"

namespace fenvaro::deposits {

namespace {
dataentry::ScreenSettings settingsCurrencyExchange() {
  dataentry::ScreenSettings s;
  s.source = QStringLiteral("select * from tblCurrencyExchange");
  s.keyColumn = QStringLiteral("Exc_ID");
  s.undo = dataentry::UndoVariant::B;
  s.opening = dataentry::Opening::NewAtOnce;
  s.afterSave = dataentry::AfterSave::Browse;
  s.searchNeedsRight = false;
  return s;
}
}  // namespace

FrmCurrencyExchange::FrmCurrencyExchange()
    : DataEntryScreen(QStringLiteral("FrmCurrencyExchange"), settingsCurrencyExchange()),
      FramData(*this, QStringLiteral("FramData")),
      lblCurrency(FramData, QStringLiteral("lblCurrency"), QStringLiteral("العملة")),
      DCCurrency(FramData, QStringLiteral("DCCurrency")),
      lblDate(FramData, QStringLiteral("lblDate"), QStringLiteral("التاريخ")),
      DTDate(FramData, QStringLiteral("DTDate")),
      lblPrice(FramData, QStringLiteral("lblPrice"), QStringLiteral("سعر الصرف")),
      TxtPriceExc(FramData, QStringLiteral("TxtPriceExc")),
      TxtSearch(*this, QStringLiteral("TxtSearch")) {
  SetCaption(QStringLiteral("أسعار صرف العملات"));
  CmdSearch.SetCaption(QStringLiteral("بحث"));
  core::RateBox(TxtPriceExc);
  core::FilterInput(TxtSearch, core::kCode);
  DTDate.SetTag(QStringLiteral("not"));
  FramData.Arrange("lblCurrency DCCurrency\nlblDate DTDate\nlblPrice TxtPriceExc");
  ArrangeScreen(QStringLiteral("FramData"), QStringLiteral("TxtSearch"));
  TabOrder({&DCCurrency, &DTDate, &TxtPriceExc});
}

void FrmCurrencyExchange::Form_Load() {
  // Cur_ID 1 is the local currency, so the list offers only the keys above it.
  banks::FillList(DCCurrency, QStringLiteral("select Cur_ID,Cur_Name  from tblCurrencies where Cur_ID>1"), "Cur_ID",
                  "Cur_Name");
  DTDate.SetValue(QDate::currentDate());
  DataEntryScreen::Form_Load();
}

void FrmCurrencyExchange::StateChanged(const QString& state) {
  // A search moves the recordset's current row, so its box and button work only in the browsing
  // state "R".
  const bool browsing = state == QStringLiteral("R");
  TxtSearch.SetEnabled(browsing);
  CmdSearch.SetEnabled(browsing);
}

void FrmCurrencyExchange::ShowFields() {
  ado::Recordset& rs = FormRecordset();
  TxtID.SetText(rs("Exc_ID").toString());
  DCCurrency.SetBoundText(rs("Cur_ID").toString());
  DTDate.SetValue(banks::DateOf(rs("Exc_Date").Value()));
  const vb::Variant rate = rs("Exc_value").Value();
  // A null rate, or a stored value that gives no Rate, leaves the box empty.
  const auto stored = rate.isNull() ? std::nullopt : core::Rate::fromDouble(rate.toDouble());
  TxtPriceExc.SetText(stored ? stored->toString() : QString());
}

bool FrmCurrencyExchange::CheckFields() {
  // KeyOf gives 0 while no currency is chosen.
  if (banks::KeyOf(DCCurrency) == 0) return Refuse(QStringLiteral("عفوا يرجئ إدخال اسم العملة"), &DCCurrency, 0);
  // A rate that is no number above nothing of six decimals at most is no rate: it is asked
  // for again, never stored in part or rounded.
  if (!core::ReadRate(TxtPriceExc.Text()))
    return Refuse(QStringLiteral("عفوا يرجئ إدخال سعر الصرف"), &TxtPriceExc, 0);
  return true;
}

void FrmCurrencyExchange::WriteFields() {
  ado::Recordset& rs = FormRecordset();
  rs("Cur_ID") = vb::Variant(banks::KeyOf(DCCurrency));
  rs("Exc_Date") = vb::Variant(DTDate.Value());
  // The nearest double to the six decimals typed, which the column keeps to six places.
  rs("Exc_value") = vb::Variant(core::ReadRate(TxtPriceExc.Text())->toDouble());
  rs("Usr_ID") = vb::Variant(core::CurrentUserID.toLong());
}

void FrmCurrencyExchange::FindRateByCode(const QString& number) {
  try {
    // Read afresh, so that the search finds the rates as they are stored now.
    ado::Recordset& rs = FormRecordset();
    rs.Requery();
    // MoveFirst fails on an empty recordset, hence the count. Find looks from the current row
    // onward, so it must begin at the first row.
    if (rs.RecordCount() != 0) rs.MoveFirst();
    rs.Find(QStringLiteral("Cur_Code=%1").arg(dataentry::Val(number)));
    if (!rs.Eof()) {
      Show_Record();
    } else {
      // A miss leaves the cursor past the last row; the requery brings it back before the controls
      // are emptied.
      rs.Requery();
      core::ClearControls(*this);
    }
  } catch (const std::exception&) {
  }
  // Reached after a hit, a miss and a caught error alike, so the screen ends in "R" each time.
  TxtModFlag.SetText(QStringLiteral("R"));
}

}  // namespace fenvaro::deposits
