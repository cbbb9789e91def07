/*
 * Converts a bank account's foreign money into local money, stored as one header in
 * tblTransHeaders and two lines in tblTransDetailsMoney. The choice of bank narrows the branches,
 * the branch narrows the accounts, and account and currency together give the balance shown.
 * CalcExchangeValue reads the amount and rate boxes into amount_, rate_ and local_; CheckFields
 * refreshes and tests these three, and WriteRecord dereferences them, so a save must come after a
 * check that passed. Fill_Records runs the number test and the writes as one guarded save and puts
 * the recordset back in order when it is refused.
 */
#include "FrmMoneyExchange.h"

#include <ado/quote.h>

#include "Amounts.h"
#include "BankDocuments.h"
#include "BankLists.h"
#include "LoginState.h"
#include "ModDataBase.h"
#include "ModFormUtils.h"

namespace fenvaro::deposits {

namespace {

const QString kBalanceShort = QStringLiteral("عفوا الرصيد الحالى لا يسمح بتحويل كل هذ المبلغ");
const QString kNumberTaken = QStringLiteral("عفوا لقد سبق تسجيل هذا الكود من قبل");
const QString kNoRate = QStringLiteral("عفوا يرجى إدخال سعر الصرف");
const QString kNoAmount = QStringLiteral("عفوا يرجى إدخال قيمة التحويل");
const QString kAmountNoNumber = QStringLiteral("عفوا قيمة التحويل المكتوبة ليست رقما: اكتبها بالأرقام وحدها");
constexpr int kNoIcon = 0;

dataentry::ScreenSettings settingsMoneyExchange() {
  dataentry::ScreenSettings s;
  s.screenId = 36;
  // The same type 15 stands as kConversion in WriteFields and as a literal in NewRecordCode and
  // NumberTaken. All of them must agree, or saved conversions would drop out of this list or out
  // of the numbering.
  s.source = QStringLiteral("select * from tblTransHeaders where Trans_Type=15 ");
  s.keyColumn = QStringLiteral("Trans_Head_ID");
  s.undo = dataentry::UndoVariant::B;
  s.opening = dataentry::Opening::Empty;
  s.afterSave = dataentry::AfterSave::Browse;
  return s;
}

// KeyOf answers 0 for an empty choice; the column then gets null, not a key of 0.
vb::Variant KeyOrNull(long key) { return key == 0 ? vb::Variant(vb::Null) : vb::Variant(key); }

}  // namespace

FrmMoneyExchange::FrmMoneyExchange()
    : DataEntryScreen(QStringLiteral("FrmMoneyExchange"), settingsMoneyExchange()),
      FramCtrl(*this, QStringLiteral("FramCtrl")),
      lblCode(FramCtrl, QStringLiteral("lblCode"), QStringLiteral("رقم التحويل :")),
      txtCode(FramCtrl, QStringLiteral("txtCode")),
      lblDate(FramCtrl, QStringLiteral("lblDate"), QStringLiteral("تحريرا فى :")),
      DTPick(FramCtrl, QStringLiteral("DTPick")),
      lblBankCode(FramCtrl, QStringLiteral("lblBankCode"), QStringLiteral("كود البنك :")),
      txtBankCode(FramCtrl, QStringLiteral("txtBankCode")),
      lblBankName(FramCtrl, QStringLiteral("lblBankName"), QStringLiteral("إسم البنك:")),
      DCBankName(FramCtrl, QStringLiteral("DCBankName")),
      lblBranchCode(FramCtrl, QStringLiteral("lblBranchCode"), QStringLiteral("كود فرع البنك :")),
      txtBankBranchCode(FramCtrl, QStringLiteral("txtBankBranchCode")),
      lblBranch(FramCtrl, QStringLiteral("lblBranch"), QStringLiteral("فرع البنك :")),
      DCombBankBranch(FramCtrl, QStringLiteral("DCombBankBranch")),
      lblAccount(FramCtrl, QStringLiteral("lblAccount"), QStringLiteral("رقم الحساب:")),
      DCBankAccount(FramCtrl, QStringLiteral("DCBankAccount")),
      lblCurrency(FramCtrl, QStringLiteral("lblCurrency"), QStringLiteral("نوع العملة :")),
      DCombCurrency(FramCtrl, QStringLiteral("DCombCurrency")),
      lblRasied(FramCtrl, QStringLiteral("lblRasied"), QStringLiteral("الرصيد الحالى")),
      txtRasied(FramCtrl, QStringLiteral("txtRasied")),
      lblValue(FramCtrl, QStringLiteral("lblValue"), QStringLiteral("المبلغ المحول:")),
      TxtValue(FramCtrl, QStringLiteral("TxtValue")),
      lblExchang(FramCtrl, QStringLiteral("lblExchang"), QStringLiteral("سعر الصرف:")),
      TxtExchang(FramCtrl, QStringLiteral("TxtExchang")),
      lblExchangeValue(FramCtrl, QStringLiteral("lblExchangeValue"), QStringLiteral("بالمصرى")),
      TxtExchangeValue(FramCtrl, QStringLiteral("TxtExchangeValue")),
      lblMoneyMean(FramCtrl, QStringLiteral("lblMoneyMean"), QStringLiteral("التفقيط:")),
      TxtMoneyMean(FramCtrl, QStringLiteral("TxtMoneyMean")),
      lblNotes(FramCtrl, QStringLiteral("lblNotes"), QStringLiteral("ملاحظات :")),
      txtNotes(FramCtrl, QStringLiteral("txtNotes")),
      CmdUpdate(*this, QStringLiteral("CmdUpdate"), QStringLiteral("تحديث")) {
  SetCaption(QStringLiteral("تحويل عملة أرصدة البنوك"));
  CmdSearch.SetVisible(false);
  // These three boxes are filled from the balance query and the calculation, so nothing is typed
  // into them.
  txtRasied.SetLocked(true);
  TxtExchangeValue.SetLocked(true);
  TxtMoneyMean.SetLocked(true);
  // Amounts and the rate stand right, under one another, as figures are read.
  for (forms::TextBox* box : {&txtRasied, &TxtValue, &TxtExchang, &TxtExchangeValue}) box->SetAlignment(forms::vbRightJustify);
  // The conversion's number is stored as typed: Arabic-Indic digits are read as 0-9.
  core::FilterInput(txtCode, core::kCode);
  core::FilterInput(txtBankCode, core::kCode);
  core::FilterInput(txtBankBranchCode, core::kCode);
  core::AmountBox(TxtValue);
  core::RateBox(TxtExchang);
  // The handlers cascade: a bank refills the branches, a branch refills the accounts, and a change
  // in any of the four lists ends in ShowBalance. The amount and rate boxes both lead to
  // CalcExchangeValue.
  DCBankName.Change += [this] { BankChosen(); };
  DCombBankBranch.Change += [this] { BranchChosen(); };
  DCBankAccount.Change += [this] { ShowBalance(); };
  DCombCurrency.Change += [this] { ShowBalance(); };
  TxtValue.Change += [this] { CalcExchangeValue(); };
  TxtExchang.Change += [this] { CalcExchangeValue(); };
  // A typed code selects its bank at each key released. An emptied box is passed over, so clearing
  // the code does not by itself drop the bank chosen.
  txtBankCode.KeyUp += [this](int&, int) {
    if (!txtBankCode.Text().trimmed().isEmpty())
      DCBankName.SetBoundText(banks::KeyOfCode(QStringLiteral("tblBank"), "Bank_Code", "Bank_ID", txtBankCode.Text().trimmed()));
  };
  // The branch code is looked up only within the chosen bank, so an equal code at another bank is
  // not picked up.
  txtBankBranchCode.KeyUp += [this](int&, int) {
    if (!txtBankBranchCode.Text().trimmed().isEmpty())
      DCombBankBranch.SetBoundText(banks::KeyOfCode(QStringLiteral("tblBankBranch"), "BankBranch_Code", "BankBranch_ID",
                                                    txtBankBranchCode.Text().trimmed(),
                                                    QStringLiteral("Bank_ID=%1").arg(banks::KeyOf(DCBankName))));
  };
  CmdUpdate.Click += [this] { CmdUpdate_Click(); };
  // The amount in words is read whole, for an amount of millions too.
  core::MakeRoomForAmountWords(TxtMoneyMean);
  FramCtrl.Arrange(
      "lblCode txtCode lblDate DTPick\n"
      "lblBankCode txtBankCode lblBankName DCBankName\n"
      "lblBranchCode txtBankBranchCode lblBranch DCombBankBranch\n"
      "lblAccount DCBankAccount lblCurrency DCombCurrency\n"
      "lblRasied txtRasied lblValue TxtValue\n"
      "lblExchang TxtExchang lblExchangeValue TxtExchangeValue\n"
      "lblMoneyMean TxtMoneyMean:3\n"
      "lblNotes txtNotes:3");
  ArrangeScreen(QStringLiteral("FramCtrl"), QStringLiteral("CmdUpdate"));
  TabOrder({&txtCode, &DTPick, &txtBankCode, &DCBankName, &txtBankBranchCode, &DCombBankBranch, &DCBankAccount,
            &DCombCurrency, &TxtValue, &TxtExchang, &txtNotes});
}

void FrmMoneyExchange::Form_Load() {
  DTPick.SetValue(core::ServerDate());
  // The lists are filled before the base class loads, since a list can show a choice only from the
  // rows it holds.
  CmdUpdate_Click();
  DataEntryScreen::Form_Load();
}

// Runs each time the window becomes active again, so entries added in another window meanwhile
// appear without a click on CmdUpdate.
void FrmMoneyExchange::Form_Activate() { CmdUpdate_Click(); }

// The lists again, each keeping its choice: a bank or currency added elsewhere is offered.
void FrmMoneyExchange::CmdUpdate_Click() {
  // All four choices are read before the first list is touched, because refilling the banks can
  // already empty the lists that depend on them.
  const QString bank = DCBankName.BoundText(), branch = DCombBankBranch.BoundText();
  const QString account = DCBankAccount.BoundText(), currency = DCombCurrency.BoundText();
  banks::FillList(DCBankName, QStringLiteral("select Bank_ID,Bank_Name from tblBank "), "Bank_ID", "Bank_Name");
  // The order bank, branch, account matters: BankChosen refills the branches and clears the
  // accounts, and BranchChosen refills the accounts, so a choice put back earlier would be lost.
  if (!bank.isEmpty()) DCBankName.SetBoundText(bank);
  if (!branch.isEmpty()) DCombBankBranch.SetBoundText(branch);
  if (!account.isEmpty()) DCBankAccount.SetBoundText(account);
  banks::FillList(DCombCurrency, QStringLiteral("select Cur_ID,Cur_Name from tblCurrencies where cur_ID>1"), "Cur_ID",
                  "Cur_Name");
  if (!currency.isEmpty()) DCombCurrency.SetBoundText(currency);
}

void FrmMoneyExchange::BankChosen() {
  const long bank = banks::KeyOf(DCBankName);
  banks::FillList(DCombBankBranch,
                  QStringLiteral("select BankBranch_ID,BankBranch_Name from tblBankBranch where Bank_ID=%1").arg(bank),
                  "BankBranch_ID", "BankBranch_Name");
  // The old accounts belong to a branch of the former bank; the list stays empty until a branch is
  // chosen.
  DCBankAccount.Clear();
  // With no bank chosen the code box is left as it is, so a code still being typed is not wiped
  // out.
  if (bank != 0)
    txtBankCode.SetText(banks::LookUp(QStringLiteral("select Bank_Code from tblBank where Bank_ID=%1").arg(bank), "Bank_Code"));
  ShowBalance();
}

void FrmMoneyExchange::BranchChosen() {
  const long branch = banks::KeyOf(DCombBankBranch);
  // With no branch chosen the key is 0, and the query then asks for the accounts of branch 0.
  banks::FillList(DCBankAccount,
                  QStringLiteral("select BankBranchAccNoID,BankBranchAccNo from tblBankAccountNo where BankBranch_ID=%1")
                      .arg(branch),
                  "BankBranchAccNoID", "BankBranchAccNo");
  if (branch != 0)
    txtBankBranchCode.SetText(banks::LookUp(
        QStringLiteral("select BankBranch_Code from tblBankBranch where BankBranch_ID=%1").arg(branch), "BankBranch_Code"));
  ShowBalance();
}

vb::Currency FrmMoneyExchange::GetBankBalance() {
  const long account = banks::KeyOf(DCBankAccount), currency = banks::KeyOf(DCombCurrency);
  // Without both an account and a currency there is no balance to ask for, and the answer is zero
  // without a query.
  if (account == 0 || currency == 0) return {};
  ado::Recordset rs = core::Conn.Execute(
      QStringLiteral("select Total_Balance from VWFinalBankBalance where Bank_Account_ID=%1 and Currency_Type_ID=%2")
          .arg(account)
          .arg(currency));
  // An account with no row in the view, or with a null total, counts as a balance of zero.
  return rs.Eof() || rs.Fields(0).isNull() ? vb::Currency() : rs.Fields(0).Value().toCurrency();
}

void FrmMoneyExchange::ShowBalance() {
  try {
    // A zero balance and an unknown one look different: zero is shown as an amount with two
    // decimals, while a failed query leaves the box blank. The error stops here, so that choosing
    // from a list does not fail with it.
    txtRasied.SetText(core::GroupedAmount(GetBankBalance(), 2));
  } catch (const std::exception&) {
    txtRasied.SetText(QString());
  }
}

// The local amount as it will be stored, and its words; nothing while the amount or the
// rate is no number.
void FrmMoneyExchange::CalcExchangeValue() {
  amount_ = core::ReadFilledAmount(TxtValue.Text());
  rate_ = core::ReadRate(TxtExchang.Text());
  // LocalAmountOf can itself give nothing, so local_ may be empty although both boxes were read;
  // CheckFields tests for that case separately.
  local_ = amount_ && rate_ ? core::LocalAmountOf(*amount_, *rate_) : std::nullopt;
  if (!local_) {
    TxtExchangeValue.SetText(QString());
    TxtMoneyMean.SetText(QString());
    return;
  }
  const vb::Currency local = *local_;
  TxtExchangeValue.SetText(core::GroupedAmount(local, 2));  // shown grouped; the save computes it again
  // Words are written only for an amount above zero; at zero or below the figure is shown and the
  // words stay empty.
  TxtMoneyMean.SetText(local > vb::Currency() ? banks::AmountWords(local.toString()) + QStringLiteral(" جنيه مصرى")
                                                : QString());
}

void FrmMoneyExchange::NewRecordCode() {
  try {
    ado::Recordset rs = core::Conn.Execute(
        QStringLiteral("select max(%1) from tblTransHeaders where Trans_Type=15")
            .arg(core::WholeNumberSql(QStringLiteral("Trans_Code"))));
    // With 41 as the largest number the next is 42; with no conversion stored, max is null and the
    // first is 1. This is only a proposal: another copy may take the number before the save, which
    // is why NumberTaken is asked again then.
    const long largest = rs.Eof() || rs.Fields(0).isNull() ? 0 : rs.Fields(0).Value().toString().toLong();
    txtCode.SetText(QString::number(largest + 1));
  } catch (const std::exception&) {
    // When the query fails the box is left empty for a number to be typed, and CheckFields refuses
    // the save until there is one.
    txtCode.SetText(QString());
  }
}

void FrmMoneyExchange::ShowFields() {
  ado::Recordset& rs = FormRecordset();
  TxtID.SetText(rs("Trans_Head_ID").toString());
  txtCode.SetText(rs("Trans_Code").toString());
  DTPick.SetValue(banks::DateOf(rs("Trans_Date").Value()));
  txtNotes.SetText(rs("HeadNotes").toString());
  // Of the two lines only the foreign one carries a rate, so the test for a non-null ExchangeValue
  // picks it and leaves the local one out.
  ado::Recordset line = core::Conn.Execute(
      QStringLiteral("select * from tblTransDetailsMoney where ExchangeValue is not null and Trans_Header_ID=%1")
          .arg(ShownKey()));
  if (!line.Eof()) {
    // Set from the outside in, bank before branch before account, because each choice loads the
    // list from which the next is taken.
    DCBankName.SetBoundText(line("Bank_ID").toString());
    DCombBankBranch.SetBoundText(line("Bank_Branch_ID").toString());
    DCBankAccount.SetBoundText(line("Bank_Account_ID").toString());
    DCombCurrency.SetBoundText(line("Currency_Type_ID").toString());
    // Grouped as every amount is shown; the fraction stays as stored, so an edit saved
    // unchanged stores the same amount.
    TxtValue.SetText(core::GroupedAmount(line("Donation_Money").Value().toCurrency(), 2));
    const vb::Variant rate = line("ExchangeValue").Value();
    // The stored double goes back through Rate, so the box shows the rate as Rate writes it and
    // not the digits of a raw double.
    const auto stored = rate.isNull() ? std::nullopt : core::Rate::fromDouble(rate.toDouble());
    TxtExchang.SetText(stored ? stored->toString() : QString());
  }
  // The local amount is not read from its stored line but calculated again from the amount and
  // rate just shown.
  CalcExchangeValue();
}

QString FrmMoneyExchange::NumberTaken() {
  const QString code = txtCode.Text().trimmed();
  if (code.isEmpty()) return {};
  // The record on the screen is left out of the count, so an edit that keeps its own number is not
  // refused. Conversions alone are counted; other transaction types may use the same number.
  ado::Recordset rs = core::Conn.Execute(
      QStringLiteral("select count(*) from tblTransHeaders where Trans_Type=15 and Trans_Code=%1 and Trans_Head_ID<>%2")
          .arg(ado::sqlText(code))
          .arg(ShownKey()));
  return rs.Fields(0).Value().toLongLong() > 0 ? kNumberTaken : QString();
}

bool FrmMoneyExchange::CheckFields() {
  if (txtCode.Text().isEmpty()) return Refuse(QStringLiteral("عفوا يرجى إدخال رقم التحويل"), &txtCode, kNoIcon);
  try {
    // An early test, to name the number before the other fields are asked for. The one that
    // decides is made again inside the guarded save.
    if (const QString taken = NumberTaken(); !taken.isEmpty()) return Refuse(taken, &txtCode, kNoIcon);
  } catch (const std::exception&) {
    // If the number cannot be tested the save stops here, since a failed query says nothing about
    // whether it is free.
    return Refuse(dataentry::text::SaveFailed);
  }
  if (banks::KeyOf(DCBankName) == 0) return Refuse(QStringLiteral("عفوا يرجى إدخال أسم البنك"), &DCBankName, kNoIcon);
  if (banks::KeyOf(DCombBankBranch) == 0)
    return Refuse(QStringLiteral("عفوا يرجى إدخال أسم الفرع"), &DCombBankBranch, kNoIcon);
  if (banks::KeyOf(DCBankAccount) == 0)
    return Refuse(QStringLiteral("عفوا يرجى إدخال رقم الحساب"), &DCBankAccount, kNoIcon);
  if (banks::KeyOf(DCombCurrency) == 0)
    return Refuse(QStringLiteral("عفوا يرجى إدخال أسم العملة"), &DCombCurrency, kNoIcon);
  // Brings amount_, rate_ and local_ up to date with the text now in the boxes, so that
  // WriteRecord stores what was checked here.
  CalcExchangeValue();
  // The amount converted and the rate are above nothing: a sign typed in either would turn
  // the conversion round and add to the account what it takes from it.
  if (!amount_ && !TxtValue.Text().trimmed().isEmpty()) return Refuse(kAmountNoNumber, &TxtValue, kNoIcon);
  // Letters in the box were answered above with their own message; an empty box, 0 and a negative
  // amount all end here.
  if (!amount_ || *amount_ <= vb::Currency()) return Refuse(kNoAmount, &TxtValue, kNoIcon);
  if (!rate_) return Refuse(kNoRate, &TxtExchang, kNoIcon);
  // Both boxes were read, yet they give no local amount. WriteRecord would dereference an empty
  // local_, so the save must not go on.
  if (!local_) return Refuse(kNoAmount, &TxtValue, kNoIcon);
  return true;
}

void FrmMoneyExchange::WriteFields() {
  ado::Recordset& rs = FormRecordset();
  rs("Trans_Code") = TextOrNull(txtCode.Text());
  rs("Trans_Date") = DTPick.Value().isValid() ? vb::Variant(DTPick.Value()) : vb::Variant(vb::Null);
  rs("User_ID") = vb::Variant(core::CurrentUserID.toLong());
  // Puts the record under the type this screen's own query selects by; without it the conversion
  // would not be found again.
  rs("Trans_Type") = vb::Variant(kConversion);
  rs("HeadNotes") = TextOrNull(txtNotes.Text());
}

// The header, then its two lines: the foreign amount going out at its rate, the local
// amount coming in. An edit first takes back its own lines.
void FrmMoneyExchange::WriteRecord(bool isNew) {
  // Both old lines go and both are written anew, so an edit never has to match a stored line with
  // its new values. The guarded save holds the delete and the inserts together.
  core::Conn.Execute(QStringLiteral("delete from tblTransDetailsMoney where Trans_Header_ID=%1").arg(ShownKey()));
  DataEntryScreen::WriteRecord(isNew);
  // The key is read only after the header is written, since WriteFields does not set it and the
  // lines of a new conversion need it.
  const long key = FormRecordset()("Trans_Head_ID").toString().toLong();
  ado::Recordset m;
  // The recordset serves only to add rows; the filter on header 0 keeps the stored lines of other
  // conversions from being loaded.
  m.Open(QStringLiteral("select * from tblTransDetailsMoney where Trans_Header_ID=0"), core::Conn, ado::adOpenKeyset,
         ado::adLockPessimistic, ado::adCmdText);
  // Type 2 is the foreign line, with amount_, the chosen currency and the rate; type 1 is the
  // local line, with local_, currency 1 and a null rate. For both the amount is stored without a
  // sign of its own, so ExchangeType tells out from in.
  for (int exchangeType : {2, 1}) {
    const bool foreign = exchangeType == 2;
    m.AddNew();
    m("Trans_Header_ID") = vb::Variant(key);
    m("Donation_Money") = vb::Variant(foreign ? *amount_ : *local_);
    m("Bank_ID") = KeyOrNull(banks::KeyOf(DCBankName));
    m("Bank_Branch_ID") = KeyOrNull(banks::KeyOf(DCombBankBranch));
    m("Bank_Account_ID") = KeyOrNull(banks::KeyOf(DCBankAccount));
    // Key 1 is the local currency, which the currency list does not offer, so the two lines cannot
    // carry the same currency.
    m("Currency_Type_ID") = vb::Variant(foreign ? banks::KeyOf(DCombCurrency) : 1L);
    // The rate's six decimals: the nearest double, which the column keeps to six places.
    m("ExchangeValue") = foreign ? vb::Variant(rate_->toDouble()) : vb::Variant(vb::Null);
    m("ExchangeType") = vb::Variant(exchangeType);
    m.Update();
  }
}

// The number is tested before the writes and the balance after them, in the one
// transaction that holds the write lock: two copies converting at once cannot both take
// the same money. The database refuses a transaction that overdraws the account as well.
bool FrmMoneyExchange::Fill_Records(bool isNew) {
  if (!ConnOpen()) {
    Say(dataentry::text::SaveFailed);
    return false;
  }
  core::GuardedSave result;
  // Tells an error apart from a refusal: a refusal arrives as text in result, while an error
  // brings none and gets the general message.
  bool failed = false;
  try {
    core::BalanceMessages messages;
    messages.bank = kBalanceShort;
    // The rule's mark names the balance the conversion leaves short: its own account's, or the
    // one its stored pounds, once paid out, would leave short.
    result = core::SaveGuardedByBalances([this] { return NumberTaken(); }, [&] { WriteRecord(isNew); }, {}, messages,
                                         {kNumberTaken});
  } catch (const ado::Error& e) {
    // The database's own refusal arrives as an error whose description contains the balance
    // message. It is turned into the same refusal as the one from the guarded save, so the user
    // reads one text for both.
    if (e.description().contains(kBalanceShort))
      result.refusal = kBalanceShort;
    else
      failed = true;
  } catch (const std::exception&) {
    failed = true;
  }
  ado::Recordset& rs = FormRecordset();
  if (!result.saved) {
    try {
      // A pending edit has to be cancelled first, as the recordset still holds the values that
      // were not saved.
      if (rs.EditMode() != ado::adEditNone) rs.CancelUpdate();
      rs.Requery();
      // Goes back to the record on the screen. A key of 0 means there is none to return to.
      if (ShownKey() != 0) {
        rs.Find(QStringLiteral("Trans_Head_ID=%1").arg(ShownKey()));
        // If that record is gone the search ends past the last row, and the last record becomes
        // current instead. In an empty recordset Eof and BOF are both true and there is nothing to
        // move to.
        if (rs.Eof() && !rs.BOF()) rs.MoveLast();
      }
    } catch (const std::exception&) {
    }
    // A number already taken is refused with txtCode as its control; a short balance is refused
    // with none.
    if (failed)
      Say(dataentry::text::SaveFailed);
    else
      Refuse(result.refusal, result.refusal == kNumberTaken ? static_cast<forms::Control*>(&txtCode) : nullptr, kNoIcon);
    return false;
  }
  // The save has already succeeded here, so a failure to read the key back must not be reported as
  // a failed save.
  try {
    TxtID.SetText(rs("Trans_Head_ID").toString());
  } catch (const std::exception&) {
  }
  Say(dataentry::text::Saved);
  // The conversion has changed the account's balance, so the figure on the screen is fetched
  // again.
  ShowBalance();
  return true;
}

}  // namespace fenvaro::deposits
