// The codes of the documents' columns and the list texts through which screens show and
// choose them. The database refuses a code outside its list.
#pragma once

#include <QString>
#include <QStringList>

namespace fenvaro::ledger {

// tblTransHeaders.Trans_Type: what kind of document a header is.
enum TransType : int {
  HomeCashDonation = 0,     // frmKfalaHomeIncome
  DepartmentIncome = 1,     // frmDeptIncome
  BankIncome = 2,           // FrmBankIncome; Dest_ID always 1
  OtherIncome = 3,          // FrmOtherIncome, through VWTransactions
  MoneyGatheringIncome = 4, // frmMoneyGathering, through VWTransactions
  InKindReceipt = 5,        // frmStuffIncome
  StoreIssue = 6,           // frmSpendPermission
  AdditionToStore = 7,      // frmAddToStore
  OutgoingCheques = 8,      // frmOutCheqBook
  DepartmentSpending = 9,   // FrmPermisionSafeSpendDep
  HomeSpending = 10,        // FrmPermisionSafeSpendHome
  BankDeposit = 11,         // frmInCheqBook
  SupplyOrder = 12,         // FrmTwreedOrder
  JournalEntry = 13,        // FrmDaily
  SafeTransfer = 14,        // FrmMoneyTransfair, through VWTransactions
  CurrencyConversion = 15,  // FrmMoneyExchange
  OpeningBalanceEntry = 16, // FrmDaily
  Inspection = 17,          // frmcheckItems
  HomeSponsorship = 20,     // frmKfalaHomeIncome
};

// tblTransHeaders.MoneyType; the list index of the journal's list is the code.
enum MoneyType : int { Revenues = 0, Expenses = 1, OpeningBalances = 2 };
inline QStringList MoneyTypeList() {
  return {QStringLiteral("إيرادات "), QStringLiteral("مصروفات"), QStringLiteral("رصيد أول المدة")};
}
// How the journal search names a money type.
inline QString MoneyTypeWord(int code) {
  if (code == Revenues) return QStringLiteral("ايرادات");
  if (code == Expenses) return QStringLiteral("مصروفات");
  return QStringLiteral("ارصدة افتتاحية");
}

// tblTransHeaders.TreatType: how goods come or go.
enum TreatType : int { ByDonation = 0, ByPurchase = 1, ByTransfer = 2, InternalUse = 3 };
inline QStringList TreatTypeList() {  // kinds 7 and 17 (list index = code)
  return {QStringLiteral("تبرع"), QStringLiteral("شراء"), QStringLiteral("تحويل")};
}

// tblTransDetailsMoney.Acc_Type: 1 debit (code in ReciverAcc_ID), 0 credit (GiverAcc_ID).
enum AccType : int { Credit = 0, Debit = 1 };

// tblTransHeaders.Reciever_Type of the cheque voucher; list index = code.
enum PayeeKind : int { PayeeDepartment = 0, PayeeSupplier = 1, PayeeStaffBeneficiary = 2, PayeeOtherBeneficiary = 3,
                       PayeeStaffServices = 4, PayeeOtherServices = 5 };
inline QStringList PayeeKindList() {
  return {QStringLiteral("دار / إدارة"),       QStringLiteral("مورد"),
          QStringLiteral("مستفيد من العاملين"), QStringLiteral("مستفيد من  غير العاملين"),
          QStringLiteral("خدمات للعاملين"),     QStringLiteral("خدمات غير العاملين")};
}

// Payment_Type_ID through VWTransactions (money-gathering incomes).
enum PaymentType : int { Cash = 1, Cheques = 2 };

// The grid lists of item status, item unit and bank income type ("#key;name|...").
inline const QString ItemStatusList = QStringLiteral("#3;مستهلك|#2;مستعمل قديم|#1;مستعمل جديد|#0;جديد|");
inline const QString ItemUnitList = QStringLiteral("#3;متر|#2;لتر|#1;كيلو|#0;عدد|");
inline const QString BankIncomeTypeList = QStringLiteral("#1; تبرع|#0;ودائع|");

// tblTransDetailsMoney.ExchangeType of a currency conversion.
enum ExchangeType : int { ConvertedLine = 1, ForeignLine = 2 };

// DonType and Doncat of receipts (list index = code).
inline QStringList DonTypeList() { return {QStringLiteral("صدقة"), QStringLiteral("ذكاة")}; }
inline QStringList DoncatList() {
  return {QStringLiteral("ايتام"), QStringLiteral("اسر فقيرة"), QStringLiteral("ايتام واسر فقيرة")};
}

// tblCurrencies keys the program names: the local currency, and the currency written on
// the money line of cash donations of homes and departments.
inline constexpr int LocalCurrency = 1;
inline constexpr int CashDonationCurrency = 12;

}  // namespace fenvaro::ledger
