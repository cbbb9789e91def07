#include "ReportMethods.h"

#include <cstring>
#include <stdexcept>

namespace fenvaro::reports {

namespace {

using S = TextSource;
constexpr const char* kWhere = " Where ";
const ReportSetting kTitle{true, 0, S::RepTitle, ""};
const ReportSetting kF1Date{false, 1, S::RepDate, ""};
const ReportSetting kF1Title{false, 1, S::RepTitle, ""};
const ReportSetting kF2Date{false, 2, S::RepDate, ""};

ReportMethod plain(const char* name, const char* file, const char* select, const char* fixed = kWhere) {
  return {name, file, select, fixed};
}

// The journal, account and calls reports: title and period in formula fields 1 and 2,
// set before the rows.
ReportMethod titled(const char* name, const char* file, const char* select, const char* fixed,
                    std::vector<ReportSetting> more = {}) {
  ReportMethod m{name, file, select, fixed};
  m.settingsBeforeData = true;
  m.settings = {kF1Title, kF2Date};
  m.settings.insert(m.settings.end(), more.begin(), more.end());
  return m;
}

std::vector<ReportMethod> Build() {
  std::vector<ReportMethod> m;
  // Sponsorship, donor, call and receipt-book reports: their texts follow the rows.
  m.push_back(plain("ShowDonatorAccount", "RepDonatorsAccount.rpt", "select distinct * from Kfala_Months ",
                    " Where Donation_Money<>0 and "));
  m.push_back({"ShowTotalKfalaRep", "RepTotalKfala.rpt",
               "SELECT  max(dayyear), Sum(SumOfkfalavalue_) AS SumOfkfalavalue, "
               "DepID, Dep_Name,Sum(SumOfMonthValue_) AS SumOfMonthValue "
               " ,sum(SumOFPayied_) as SumOFPayied, Sum(SumOfRequest_) as SumOfRequest, Cur_Name"
               " From QryTotalRequest_ColectedKfala   ",
               // Amounts of two currencies are two lines, never one sum.
               " where DepID<>0 ", " GROUP BY  DepID,Dep_Name,Cur_ID,Cur_Name order by DepID,Cur_ID ", false,
               {{true, 0, S::Argument2, "تقرير مجمع الكفالات "}, {false, 1, S::Argument1, ""}}});
  m.push_back(plain("ShowMonthDon", "RepDonIncome.rpt", "select * from QryDonatorMonthes ", " Where Person_ID<>0  "));
  m.push_back({"ShowThseelKfalaYearlyRep", "ThseelKfalaYearlyRep.rpt", "select * from QryKfalaMonthYearly ", kWhere, "",
               false, {{true, 0, S::Argument1, "تقرير الكفالات السنوى لعام "}}});
  m.push_back({"ShowKnowningMethodRep", "KnowingMethodRep.rpt",
               "SELECT COUNT(tblCaller_Details.Caller_ID) AS CountCaller_ID,"
               "tblCaller_Details.Dep_ID,tblCaller_Details.KnownMethod_ID, tblDepartment.Dep_Name,"
               "tblKnowledgeWay.KnowledgeName FROM tblCaller_Details INNER JOIN tblKnowledgeWay ON "
               "tblCaller_Details.KnownMethod_ID = tblKnowledgeWay.Knowledge_ID INNER JOIN "
               "tblDepartment ON tblCaller_Details.Dep_ID = tblDepartment.Dep_ID ",
               kWhere,
               "GROUP BY tblCaller_Details.Dep_ID, tblCaller_Details.KnownMethod_ID,"
               "tblDepartment.Dep_Name ,tblKnowledgeWay.KnowledgeName",
               false, {kTitle}});
  m.push_back({"ShowLinkBookEda3Rep", "LinkBook_Eda3.rpt", "SELECT * from rptJunkBook_Eda3 ", kWhere, "", false, {kTitle}});
  // The deposits not linked carry the period their screen asks for as title, as the others do.
  m.push_back({"ShowRepEda3atNotLinked", "repEda3at_NotJunked.rpt", "SELECT * from vwEda3at_NotJunked ", kWhere, "",
               false, {kTitle}});
  m.push_back({"ShowRepEsalatNotRecorded", "RepEsalatDepNotRecorded.rpt", "SELECT * from vwDepEsalRange  ", kWhere, "",
               false, {kTitle}});
  m.push_back({"ShowRepBooksNotLinked", "repBooks_NotJunked.rpt", "SELECT * from vwBookNumNotLinked ", kWhere, "",
               false, {kTitle}});
  m.push_back({"ShowProductsRep", "ProductsRep.rpt",
               "SELECT COUNT(tblCaller_Details.Caller_ID) AS CountCaller_ID,"
               "tblCaller_Details.Dep_ID,tblDepartment.Dep_Name,tblProducts.Product_Name, "
               "tblProducts.Product_ID FROM tblCaller_Details INNER JOIN "
               "tblDepartment ON tblCaller_Details.Dep_ID = tblDepartment.Dep_ID INNER JOIN "
               "tblProducts ON tblCaller_Details.product_ID = tblProducts.Product_ID ",
               kWhere,
               "GROUP BY tblCaller_Details.Dep_ID, tblDepartment.Dep_Name,"
               "tblProducts.Product_Name , tblProducts.Product_ID",
               false, {kTitle}});
  ReportMethod whole{"ShowDonKafalaReq", "RepDonatorsNotPayied.rpt", "", ""};
  whole.wholeStatement = true;
  m.push_back(whole);
  m.push_back(plain("ShowDonatorData", "RepDonatorData.rpt", "select * from QryDonatorData ", " Where KfalaValue=0 "));
  m.push_back(plain("ShowDonatorDataAfterDate", "RepDonatorData.rpt", "select * from vwDonatorDataAfterdate ",
                    " Where KfalaValue=0 "));
  m.push_back(plain("ShowDonatorKfalaData", "RepDonatorKfalaData.rpt", "select * from QryDonatorData ",
                    " Where KfalaValue>0"));
  m.push_back(plain("ShowBankInfo", "BankInfoRep.rpt", "select * from RptVWBankInfo "));
  m.push_back(plain("ShowRepUnBalance", "RptUnbalanceAcc.rpt", "select * from RptVwUnBalanceAcount ",
                    " Where Trans_Head_ID<>0 "));

  // Master-data, income, visit and custody reports.
  m.push_back(plain("ShowBankAccountInfo", "BankAccountInfoRep.rpt", "select * from RptVWFinalBankBalance "));
  m.push_back(plain("ShowDonatDetailsInfo", "DonationDetailsRep.rpt", "select * from RptVWDonatorInfo "));
  m.push_back(plain("ShowDepartmentInfo", "DepartmentInfoRep.rpt", "select * from RptDepartmentInfo "));
  m.push_back(plain("ShowDepEmployee", "DepEmployeesRep.rpt", "select * from RptVWDepEmployees "));
  m.push_back(plain("ShowSuppInfo", "SupplierInfoRpt.rpt", "select * from RptSupplierInfo "));
  m.push_back(plain("ShowClientInfo", "ClientInfoRep.rpt", "select * from RptVWClientInfo "));
  m.push_back(plain("ShowBenefciaryInfo", "BenefeciaryInfoRep.rpt", "select * from RptVWBeneficary "));
  m.push_back({"ShowEradEdaraInfo", "EraddarRep.rpt", "select * from RptVWEradDar ", kWhere, " order by trans_code"});
  // File and view chosen by the arguments (see ClsReport::ShowEradDarInfo). The receipts
  // come in the order of their numbers as numbers, the order of an index of the receipts: the
  // first page of every home's receipts of every year shows without sorting them all first.
  m.push_back({"ShowEradDarInfo", "EradDarRep.rpt", "select * from RptVWEradDar ", kWhere,
               " order by CAST(trans_code AS INTEGER)", true, {kF1Date}});
  // The visit reports sum per currency too: one day's pounds and dollars are two lines.
  // The visits count shows per home and currency only, so the engine counts them there: the
  // report reads a line per home and currency, not one per donor and day (10,000 for one home
  // over its years). A visit (a home's receipts of one day, currency and donor's name) is a
  // row of the visits kept beside the documents, so the engine counts rows and never compares
  // names; a currency's name is its key's alone, so the rows are counted by key first.
  m.push_back({"ShowVisitingInfo", "VisitingCountRep.rpt",
               "select min(v.isvisit) as isvisit,sum(v.donationmoney) as donationmoney,sum(v.Visits) as Visits,"
               "'' as trans_date,v.Dep_ID,min(v.Dep_Name) as Dep_Name,c.Cur_Name from (select min(isvisit) as isvisit"
               ",sum(Donation_Money) as donationmoney,count(*) as Visits,Dep_ID,min(Dep_Name) as Dep_Name,Cur_ID"
               "  from VwVisitSums ",
               " Where Dep_ID>0 and isvisit=1 ",
               " group by Dep_ID,Cur_ID ) v left join tblCurrencies c on c.Cur_ID = v.Cur_ID group by v.Dep_ID,c.Cur_Name",
               true, {kF1Date}});
  // The settlement's title keeps its name before the period its screen asks for.
  m.push_back({"ShowTswiaOhdaInfo", "RepTswiaCheckData.rpt", "select * from  vwDepData ", " Where Dep_ID>0 ", "", true,
               {kF1Date, {true, 0, S::RepTitle, "تسوية العهدة "}},
               {{"RepSubCheckData.rpt", "select * from  vwDep_Debits Where Dep_ID>0 ", false},
                {"RepSubTswiaData.rpt", "select * from  vwDepMsrofatDatasum Where Dep_ID>0 ", true}}});
  m.push_back({"ShowVisitingInfoDetails", "VisitingCountRepDetails.rpt",
               "select isvisit,sum(SumDonationMoney)as donationmoney,trans_date"
               ",Dep_ID,Dep_Name,person_Name,Cur_Name  from VwSumDonationManyVisit ",
               " Where Dep_ID>0 ", " group by Dep_ID,Dep_Name,person_Name,isvisit,trans_date,Cur_Name ", true,
               {kF1Date}});
  m.push_back(plain("ShowEradBankInfo", "EradBankRep.rpt", "select * from RptVWEradBank "));
  m.push_back(plain("ShowMoneyGatheringInfo", "GatheringLicenseRep.rpt", "select * from RptVWGatheringLicense "));
  ReportMethod otherIncome = plain("ShowOtherIncomeInfo", "OtherIncomeRep.rpt", "select * from RptOtherIncome ");
  otherIncome.orderedByEngine = true;
  m.push_back(otherIncome);

  // Safe, store, bank and cheque reports.
  m.push_back(plain("ShowPermenantLoanInfo", "PermenantLoanRep.rpt", "select * from RptVwLoanPermenant2 "));
  m.push_back(plain("ShowIncomeSafeInfo", "EradDepRep.rpt", "select * from RptEradatDep1 "));
  m.push_back(plain("ShowMoneyTransferInfo", "MoneyTransferRep.rpt", "select * from RptMoneyTransfair "));
  m.push_back(plain("ShowRecievedItemsInfo", "StuffIncomeRep.rpt", "select * from RptStuffIncome "));
  m.push_back(plain("ShowAddedItemsInfo", "AddItemsToStoreRep.rpt", "select * from RptAddItemToStore "));
  m.push_back(plain("ShowAccRep", "RepAcc.rpt", "select * from tblAccounts  "));
  m.push_back(plain("ShowSpendPermissionInfo", "SpendPermissionRep.rpt", "select * from RptSpendPermission "));
  m.push_back(plain("ShowItemsNotAddedInfo", "ItemsNotAddedRep.rpt", "select * from RptItemsNotAdded "));
  m.push_back(plain("ShowItemsInStoreInfo", "ItemsInStoreRep.rpt", "select * from RptItemsInStore "));
  m.push_back(plain("ShowBankDepositsInfo", "InCheckBookRep.rpt", "select * from RptInCheckBook ", " Where dep_id<>0 "));
  ReportMethod bankOutcome = plain("ShowBankOutcomeInfo", "OutCheckBook.rpt", "select * from RptOutCheckBook ");
  bankOutcome.orderedByEngine = true;
  m.push_back(bankOutcome);
  m.push_back(plain("ShowDepositsInfo", "DepositsRep.rpt", "select * from RptRepDeposits "));
  m.push_back(plain("ShowExchangeMoneyInfo", "ExchangeMoneyRep.rpt", "select * from RptExchangeMoney "));
  m.push_back(plain("ShowCheqInfo", "CheqRep.rpt", "select * from RptCheq "));
  m.push_back(plain("ShowCheqInfoDetails", "RepCheckDetails.rpt", "select * from RptCheqDetails "));

  // Spending, journal, account, calls and balance reports: their texts go before the rows.
  ReportMethod homeSpends = plain("ShowSafeSpendHomeInfo", "RepDailyMsrofat.rpt", "select * from vwDailyMsrofat ",
                                  " Where Trans_Head_ID<>0 ");
  homeSpends.settingsBeforeData = true;
  homeSpends.settings = {kF1Date};
  m.push_back(homeSpends);
  m.push_back(plain("ShowSafeSpendDepInfo", "SafeSpendDepRep.rpt", "select * from RptPermisionSafeSpendDep "));
  m.push_back(plain("ShowTwreedOrderInfo", "TwreedOrderRep.rpt", "select * from RptTwreedOrder "));
  m.push_back(plain("ShowDailyMoneyInfo", "DailyMoneyRep.rpt", "select * from RptDailyMoney  ",
                    " Where Trans_Header_ID<>0  "));
  ReportMethod journal = titled("ShowDailyJournal", "RepDailyJournal.rpt", "select * from RptDailyJournal  ",
                                " Where Trans_Header_ID<>0  ");
  // Entries may share a number (each kind of entry is numbered on its own within a month):
  // such entries come by date, then as entered, and each one's lines together in their order,
  // on every engine.
  journal.closing = " order by dailycode, Trans_Date, Trans_Header_ID, Trans_Details_ID";
  m.push_back(journal);
  m.push_back(titled("ShowAccountCenter", "RptMovmentCenter.rpt", "select * from VIEWTarvo  ",
                     " Where monytype is not null  "));
  ReportMethod review = titled("ShowAccountReview", "RptVwAccountReview.rpt",
                               "SELECT AccCode,AccName, SUM(FrstDebit) AS FrstDebit,"
                               "SUM(FrstCredit) AS FrstCredit, SUM(SumCredit) AS SumCredit,"
                               "SUM(SumDebit) AS SumDebit, SUM(LastDebit) AS LastDebit, "
                               "SUM(LastCredit) AS LastCredit "
                               "From RptVWAccountBalance1 ",
                               " Where AccCode is not null  ", {{false, 3, S::Argument1, ""}});
  review.closing = " GROUP BY AccCode,AccName order by AccCode";
  m.push_back(review);
  ReportMethod raseid = titled("ShowAccountRaseid", "RptVwAccountRasied.rpt", "select * from RptVWAccountBalance1  ",
                               " Where AccCode is not null ");
  raseid.alwaysFixed = true;
  m.push_back(raseid);
  m.push_back(titled("ShowEradatMsrofat", "RptEradatMsrofat.rpt", "select * from RptVWEradatMsrofat  ",
                     " Where monytype is not null  "));
  m.push_back(titled("ShowEtsalatComming", "RepEtsalatComming.rpt", "select * from vwEtsalatComming  ",
                     " Where caller_id is not null  "));
  m.push_back(titled("ShowEtsalatSending", "RepEtsalatSending.rpt", "select * from vwEtsalatSending  ",
                     " Where caller_id is not null  "));
  m.push_back(titled("ShowDailyJournalEradat", "RepDailyJournalEradat.rpt", "select * from RptDailyJournal  ",
                     " Where Trans_Header_ID<>0  "));
  m.push_back(titled("ShowDailyJournalMsrofat", "RepDailyJournalMsrofat.rpt", "select * from RptDailyJournal  ",
                     " Where Trans_Header_ID<>0  "));
  m.push_back(titled("ShowDailyJournalBank", "RepDailyJournalBank.rpt", "select * from RptDailyJournal  ",
                     " Where Trans_Header_ID<>0  "));
  m.push_back(titled("ShowOstazAccount", "RepOstazAccount.rpt", "select * from RptOstazAccount3  ",
                     " Where Trans_Header_ID<>0  ", {{false, 3, S::Argument1, ""}, {false, 4, S::Argument2, ""}}));
  m.push_back(plain("ShowYearlyComparisonInfo", "MonthCompRep.rpt", "select * from VWMonthComp "));
  m.push_back(plain("ShowMoneyLicenseInfo", "MoneyLicenseRep.rpt", "select * from RptMoneyLicense "));
  m.push_back(plain("ShowRevisionBalanceInfo", "RevissionBalance.rpt", "select * from VWRevBalance2 "));
  m.push_back(plain("ShowBalanceInfo", "BalanceRep.rpt", "select * from VWBalance "));
  m.push_back(plain("ShowIncomesOutcomesInfo", "EradatMsrofatRep.rpt", "select * from VWEradatMsrofat2 "));
  // The engine sums each home's activities per currency: the report reads a line per sum,
  // not every donation of the period. The statement is the caller's (db::activitySumsSql):
  // it reads the period's whole months from the sums kept per month.
  ReportMethod typeSum{"ShowEradatTypeSum", "RepEradatTypeSum.rpt", "", ""};
  typeSum.wholeStatement = true;
  typeSum.settingsBeforeData = true;
  typeSum.settings = {kF1Title};
  m.push_back(typeSum);
  return m;
}

}  // namespace

const std::vector<ReportMethod>& ReportMethods() {
  static const std::vector<ReportMethod> methods = Build();
  return methods;
}

const ReportMethod& ReportMethodNamed(const char* name) {
  for (const ReportMethod& m : ReportMethods())
    if (std::strcmp(m.name, name) == 0) return m;
  throw std::logic_error(std::string("no report method ") + name);
}

}  // namespace fenvaro::reports
