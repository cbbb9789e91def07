// The one road by which a report reaches the screen: a caller sets the filter (and the
// texts its report takes) and calls one Show method; the method checks the report's file,
// runs its query, hands the rows and texts to the report engine and shows the report in a
// new FrmShowReport.
#pragma once

#include <QString>
#include <functional>

namespace fenvaro::reports {

struct ReportMethod;

class ClsReport {
 public:
  QString SQLWhere;
  QString repTitle;
  QString RepDate;
  QString SQLSubWhere;
  QString SubWhere;
  QString RepGetAccountRasid;
  // Statements that hand a report's parameters to its view (a date, a period, a range),
  // run in one transaction with the first read of the rows, so that no other copy of the
  // program changes the parameters in between. A failing write shows kParameterFailedMessage
  // and no report.
  std::function<void()> WriteBeforeRead;

  // Sponsorship, donor, call and receipt-book reports.
  void ShowDonatorAccount();
  void ShowTotalKfalaRep(short MonthCount, QString repTitle);
  void ShowMonthDon();
  void ShowThseelKfalaYearlyRep(QString repTitle, QString RepType);
  void ShowKnowningMethodRep();
  void ShowLinkBookEda3Rep();
  void ShowRepEda3atNotLinked();
  void ShowRepEsalatNotRecorded();
  void ShowRepBooksNotLinked();
  void ShowProductsRep();
  void ShowDonKafalaReq();
  void ShowDonatorData();
  void ShowDonatorDataAfterDate();
  void ShowDonatorKfalaData();
  void ShowBankInfo();
  void ShowRepUnBalance();
  // Master-data, income, visit and custody reports.
  void ShowBankAccountInfo();
  void ShowDonatDetailsInfo();
  void ShowDepartmentInfo();
  void ShowDepEmployee();
  void ShowSuppInfo();
  void ShowClientInfo();
  void ShowBenefciaryInfo();
  void ShowEradEdaraInfo();
  void ShowEradDarInfo(const short& ShowPhone, const bool& ShowCaller);
  void ShowVisitingInfo();
  void ShowTswiaOhdaInfo();
  void ShowVisitingInfoDetails();
  void ShowEradBankInfo();
  void ShowMoneyGatheringInfo();
  void ShowOtherIncomeInfo();
  // Safe, store, bank and cheque reports.
  void ShowPermenantLoanInfo();
  void ShowIncomeSafeInfo();
  void ShowMoneyTransferInfo();
  void ShowRecievedItemsInfo();
  void ShowAddedItemsInfo();
  void ShowAccRep();
  void ShowSpendPermissionInfo();
  void ShowItemsNotAddedInfo();
  void ShowItemsInStoreInfo();
  void ShowBankDepositsInfo();
  void ShowBankOutcomeInfo();
  void ShowDepositsInfo();
  void ShowExchangeMoneyInfo();
  void ShowCheqInfo();
  void ShowCheqInfoDetails();
  // Spending, journal, account, calls and balance reports.
  void ShowSafeSpendHomeInfo();
  void ShowSafeSpendDepInfo();
  void ShowTwreedOrderInfo();
  void ShowDailyMoneyInfo();
  void ShowDailyJournal();
  void ShowAccountCenter();
  void ShowAccountReview(QString prCodeLen);
  void ShowAccountRaseid();
  void ShowEradatMsrofat();
  void ShowEtsalatComming();
  void ShowEtsalatSending();
  void ShowDailyJournalEradat();
  void ShowDailyJournalMsrofat();
  void ShowDailyJournalBank();
  // The account statement opens with the account's debit and credit before its period.
  void ShowOstazAccount(QString openingDebit, QString openingCredit);
  void ShowOstazAccount();  // opening at 0 / 0
  void ShowYearlyComparisonInfo();
  void ShowMoneyLicenseInfo();
  void ShowRevisionBalanceInfo();
  void ShowBalanceInfo();
  void ShowIncomesOutcomesInfo();
  void ShowEradatTypeSum();

  // Runs one report of the table by its method's name (the report screens of later areas
  // and the tests reach every report this way as well).
  void Show(const char* methodName, const QString& argument1 = {}, const QString& argument2 = {});

  // Tests: every step a run takes on the database and the engine, as a line of text
  // ("query: ...", "title: ...", "formula 2: ...", "data", "subreport X: data",
  // "viewer"), in the order taken. Empty: nothing is traced.
  static void SetTrace(std::function<void(const QString&)> trace);

 private:
  void Run(const ReportMethod& m, const QString& file, const QString& select, const QString& argument1,
           const QString& argument2);
};

// The messages of a run.
inline const QString kMissingFileMessage = QStringLiteral("عفوا ملف التقرير غير موجود");
inline const QString kNoDataMessage = QStringLiteral("عفوا لا توجد بيانات للعرض");
inline const QString kCannotOpenMessage = QStringLiteral("عفوا تعذر فتح ملف التقرير");
inline const QString kParameterFailedMessage = QStringLiteral("لقد فشلت عملية الحفظ");

// Gives the main window its accounts-guide report.
void RegisterReports();

}  // namespace fenvaro::reports
