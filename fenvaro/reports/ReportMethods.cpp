#include "ReportMethods.h"

#include <cstring>
#include <stdexcept>
#include <utility>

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
  // Under its title, whose accounts the page counts where its caller says so (a home's user on
  // the server); the period is not printed.
  ReportMethod unBalance = plain("ShowRepUnBalance", "RptUnbalanceAcc.rpt", "select * from RptVwUnBalanceAcount ",
                                 " Where Trans_Head_ID<>0 ");
  unBalance.settingsBeforeData = true;
  unBalance.settings = {kF1Title};
  m.push_back(unBalance);

  // Master-data, income, visit and custody reports.
  m.push_back(plain("ShowBankAccountInfo", "BankAccountInfoRep.rpt", "select * from RptVWFinalBankBalance "));
  m.push_back(plain("ShowDonatDetailsInfo", "DonationDetailsRep.rpt", "select * from RptVWDonatorInfo "));
  m.push_back(plain("ShowDepartmentInfo", "DepartmentInfoRep.rpt", "select * from RptDepartmentInfo "));
  m.push_back(plain("ShowDepEmployee", "DepEmployeesRep.rpt", "select * from RptVWDepEmployees "));
  m.push_back(plain("ShowSuppInfo", "SupplierInfoRpt.rpt", "select * from RptSupplierInfo "));
  m.push_back(plain("ShowClientInfo", "ClientInfoRep.rpt", "select * from RptVWClientInfo "));
  m.push_back(plain("ShowBenefciaryInfo", "BenefeciaryInfoRep.rpt", "select * from RptVWBeneficary "));
  // Its file is the homes' income layout (names found without regard to letter case): the
  // title says these are the administrations' incomes.
  m.push_back({"ShowEradEdaraInfo", "EraddarRep.rpt", "select * from RptVWEradDar ", kWhere, " order by trans_code", false,
               {{true, 0, S::Fixed, "تقرير إيرادات الإدارات"}}});
  // File and view chosen by the arguments (see ClsReport::ShowEradDarInfo). The receipts
  // come in the order of their numbers as numbers, the order of an index of the receipts: the
  // first page of every home's receipts of every year shows without sorting them all first.
  m.push_back({"ShowEradDarInfo", "EradDarRep.rpt", "select * from RptVWEradDar ", kWhere,
               " order by CAST(trans_code AS INTEGER)", true, {kF1Date}});
  // The visit reports sum per currency too: one day's pounds and dollars are two lines.
  // A row per home, donor and day (a visit kept beside the documents is one already, so the
  // engine groups the kept rows and never reads the receipts); the home's count of visits and
  // its sums are the report's own. A currency's name is its key's alone.
  m.push_back({"ShowVisitingInfo", "VisitingCountRep.rpt",
               "select v.isvisit,v.donationmoney,1 as Visits,'' as trans_date,v.Dep_ID,v.Dep_Name,v.person_Name,"
               "c.Cur_Name from (select min(isvisit) as isvisit,sum(Donation_Money) as donationmoney,Dep_ID,"
               "min(Dep_Name) as Dep_Name,person_Name,Trans_Date,Cur_ID  from VwVisitSums ",
               " Where Dep_ID>0 and isvisit=1 ",
               " group by Dep_ID,person_Name,Trans_Date,Cur_ID ) v left join tblCurrencies c on c.Cur_ID = v.Cur_ID"
               " order by v.Dep_ID,v.Trans_Date,v.person_Name,v.Cur_ID",
               true, {kF1Date}});
  // The settlement's title keeps its name before the period its screen asks for.
  // What each home still holds is added up to the last day its screen asks for.
  m.push_back({"ShowTswiaOhdaInfo", "RepTswiaCheckData.rpt",
               "select Dep_ID,min(Dep_Code) as Dep_Code,min(Dep_Name) as Dep_Name,sum(Received) as Received,"
               "sum(Spent) as Spent,round(sum(Received)-sum(Spent),4) as Remaining from  vwDepMoneyMoves ",
               " Where Dep_ID>0 ", " group by Dep_ID", true,
               {kF1Date, {true, 0, S::RepTitle, "تسوية العهدة "}},
               // Each home's cheques and spending are read as its page is laid out.
               // A home's cheques as it received them, its spending permission by permission.
               {{"RepSubCheckData.rpt", "select * from  vwDep_Debits Where Dep_ID>0 ", false, true, "Rec_ID"},
                {"RepSubTswiaData.rpt", "select * from  vwDepMsrofatDatasum Where Dep_ID>0 ", true, true,
                 "Trans_Head_ID, Msroof_ID"}}});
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
  // The columns that end each statement's order (see ReportMethod::order).
  const std::pair<const char*, const char*> orders[] = {
      {"ShowMonthDon", "Trans_Head_ID, KfalaMonth"},
      {"ShowKnowningMethodRep", "tblCaller_Details.Dep_ID, tblCaller_Details.KnownMethod_ID"},
      {"ShowLinkBookEda3Rep", "Dep_ID, JunkYear, Code_NO, Link_Line"},
      {"ShowRepEda3atNotLinked", "Trans_Head_ID"},
      {"ShowRepBooksNotLinked", "Trans_Head_ID"},
      {"ShowProductsRep", "tblCaller_Details.Dep_ID, tblProducts.Product_ID"},
      {"ShowBankInfo", "Bank_ID, BankBranch_ID, BankBranchAccNoID"},
      {"ShowRepUnBalance", "Trans_Head_ID"},
      {"ShowBankAccountInfo", "Bank_ID, BankBranch_ID, BankBranchAccNoID, Cur_ID"},
      {"ShowDonatDetailsInfo", "Person_ID"},
      {"ShowDepartmentInfo", "Dep_ID"},
      {"ShowDepEmployee", "Emp_ID"},
      {"ShowSuppInfo", "Person_ID"},
      {"ShowClientInfo", "Person_ID"},
      {"ShowBenefciaryInfo", "Person_ID"},
      {"ShowTswiaOhdaInfo", "Dep_ID"},
      {"ShowVisitingInfoDetails", "Dep_ID, trans_date, person_Name, isvisit, Cur_Name"},
      {"ShowEradBankInfo", "Trans_Head_ID"},
      {"ShowMoneyGatheringInfo", "Trans_Head_ID"},
      {"ShowPermenantLoanInfo", "Dep_ID"},
      {"ShowMoneyTransferInfo", "Trans_Head_ID"},
      {"ShowRecievedItemsInfo", "Trans_Head_ID, Trans_Details_ID"},
      {"ShowAddedItemsInfo", "Trans_Head_ID"},
      {"ShowSpendPermissionInfo", "Trans_Head_ID"},
      {"ShowItemsNotAddedInfo", "Trans_Head_ID"},
      {"ShowBankDepositsInfo", "Trans_Head_ID"},
      {"ShowBankOutcomeInfo", "Trans_Head_ID, Trans_Details_ID"},
      {"ShowDepositsInfo", "Deposit_ID"},
      {"ShowExchangeMoneyInfo", "Trans_Head_ID"},
      {"ShowCheqInfo", "Trans_Head_ID, Trans_Details_ID"},
      {"ShowCheqInfoDetails", "Trans_Head_ID, Trans_Details_ID"},
      {"ShowSafeSpendHomeInfo", "Trans_Head_ID"},
      {"ShowSafeSpendDepInfo", "Trans_Head_ID"},
      {"ShowTwreedOrderInfo", "Trans_Head_ID, Trans_Details_ID"},
      {"ShowEtsalatComming", "caller_id"},
      {"ShowEtsalatSending", "caller_id"},
      {"ShowMoneyLicenseInfo", "Lic_ID, Cur_ID"},
      {"ShowRepEsalatNotRecorded", "NUM"},
      {"ShowDonatorData", "Person_ID"},
      {"ShowDonatorDataAfterDate", "Person_ID"},
      {"ShowDonatorKfalaData", "Person_ID"},
      {"ShowAccRep", "Acc_Code"},
      {"ShowItemsInStoreInfo", "Dep_ID, Item_Branched_ID"},
      {"ShowIncomeSafeInfo", "Trans_Head_ID"},
      {"ShowDailyMoneyInfo", "Trans_Header_ID"},
      // A sponsor's months receipt by receipt, as the months of the sponsorship report.
      {"ShowDonatorAccount", "Trans_Head_ID, KfalaMonth"},
      {"ShowThseelKfalaYearlyRep", "DepID, YearThseal, Person_ID, Cur_Name"},
      {"ShowAccountCenter", "AccCode, TransDate, LineOrder, monytype"},
      {"ShowAccountRaseid", "AccCode"},
      {"ShowEradatMsrofat", "TransDate, monytype, AccCode"},
      // The statement's lines in the order its balance runs.
      {"ShowOstazAccount", "Trans_Date, Trans_Header_ID, Trans_Details_ID"},
      {"ShowYearlyComparisonInfo", "Dep_ID, RecYear, MonthNum, Cur_ID"},
      {"ShowRevisionBalanceInfo", "AccntYear, AccCode"},
      // The surplus of the year (no account) closes its side.
      {"ShowBalanceInfo", "YDate, Side, CASE WHEN AccCode = '' THEN 1 ELSE 0 END, AccCode"},
      {"ShowIncomesOutcomesInfo", "YDate, AccKind, AccCode"},
      // A department's incomes by date, as the engine gave them by its index.
      {"ShowOtherIncomeInfo", "Trans_Date, Trans_Head_ID"},
  };
  for (const auto& [name, order] : orders)
    for (ReportMethod& r : m)
      if (std::strcmp(r.name, name) == 0) r.order = order;
  // The journals of one kind take the entries in the order of the whole journal.
  for (const char* name : {"ShowDailyJournalEradat", "ShowDailyJournalMsrofat", "ShowDailyJournalBank"})
    for (ReportMethod& r : m)
      if (std::strcmp(r.name, name) == 0) r.closing = journal.closing;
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
