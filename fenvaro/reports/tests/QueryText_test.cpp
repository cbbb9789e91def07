// The query each report runs, to the blank: for no filter, a filter of one blank and a
// filter as its report form builds it; and what the filter field holds afterwards.
#include <functional>

#include "ClsReport.h"
#include "ReportsFixture.h"

namespace fenvaro::reports::testing {
namespace {

using Call = std::function<void(ClsReport&)>;
// The expansion holds a comma, so one M(...) at the head of a row fills two members at once: the
// method's name as text and a lambda that calls it. Label and call therefore cannot drift apart.
// It fits only methods that can be called without arguments; the reports that need some write both
// members out by hand in the table.
#define M(name) #name, [](ClsReport& r) { r.name(); }

// One row of the table, filled by position, so a new member has to go at the end or every row
// shifts. The expected query is select, fixed, the filter and closing set end to end with nothing
// put between them; every blank must already stand in one of the pieces.
struct QueryCase {
  const char* method;
  Call call;
  // Its trailing blanks count: some rows end in one and some in two, and the comparison is exact.
  const char* select;
  // Goes between select and the filter, and is expected to stay in SQLWhere after the call. How it
  // ends also decides which typical filter the test gives the report.
  const char* fixed;
  // Grouping and ordering. This part is expected in the query but not in SQLWhere afterwards.
  const char* closing = "";
  // True when the fixed clause is expected even though the filter is null. Only ShowAccountRaseid
  // sets it: its unfiltered query still holds " Where AccCode is not null ", while
  // ShowAccountCenter, say, drops its fixed clause in that case.
  bool always = false;
};

// Adjacent literals join with nothing between them, so the break inside "tblCaller_Details." and
// "KnownMethod_ID" adds no blank. The closing of this report begins at GROUP BY without a blank of
// its own; the one at the end here keeps the two apart when there is no filter.
const char* const kKnowning =
    "SELECT COUNT(tblCaller_Details.Caller_ID) AS CountCaller_ID,tblCaller_Details.Dep_ID,tblCaller_Details."
    "KnownMethod_ID, tblDepartment.Dep_Name,tblKnowledgeWay.KnowledgeName FROM tblCaller_Details INNER JOIN "
    "tblKnowledgeWay ON tblCaller_Details.KnownMethod_ID = tblKnowledgeWay.Knowledge_ID INNER JOIN tblDepartment ON "
    "tblCaller_Details.Dep_ID = tblDepartment.Dep_ID ";
// As above, the last blank parts the statement from GROUP BY when the filter is null. The single
// blank after "Product_Name," is part of the expected text too, so tidying the column list makes
// the test fail.
const char* const kProducts =
    "SELECT COUNT(tblCaller_Details.Caller_ID) AS CountCaller_ID,tblCaller_Details.Dep_ID,tblDepartment.Dep_Name,"
    "tblProducts.Product_Name, tblProducts.Product_ID FROM tblCaller_Details INNER JOIN tblDepartment ON "
    "tblCaller_Details.Dep_ID = tblDepartment.Dep_ID INNER JOIN tblProducts ON tblCaller_Details.product_ID = "
    "tblProducts.Product_ID ";

// Built on the first call and kept until the program ends, so the reference returned stays valid
// for both the count and the loop in the test.
const std::vector<QueryCase>& Cases() {
  // The fixed clauses come in two kinds. A bare " Where " or one ending in "and " waits for a
  // condition, while one such as " Where Dep_ID>0 " is complete and needs a conjunction before
  // anything more. Rows whose method takes arguments pass constant ones, and the expected text
  // holds for those values: ShowAccountReview is called with "4", for instance.
  static const std::vector<QueryCase> cases = {
      {M(ShowDonatorAccount), "select distinct * from Kfala_Months ", " Where Donation_Money<>0 and ",
       " ORDER BY Trans_Head_ID, KfalaMonth"},
      {"ShowTotalKfalaRep", [](ClsReport& r) { r.ShowTotalKfalaRep(12, QStringLiteral("عن الفترة ")); },
       "SELECT  max(dayyear), Sum(SumOfkfalavalue_) AS SumOfkfalavalue, DepID, Dep_Name,Sum(SumOfMonthValue_) AS "
       "SumOfMonthValue  ,sum(SumOFPayied_) as SumOFPayied, Sum(SumOfRequest_) as SumOfRequest, Cur_Name From "
       "QryTotalRequest_ColectedKfala   ",
       " where DepID<>0 ", " GROUP BY  DepID,Dep_Name,Cur_ID,Cur_Name order by DepID,Cur_ID "},
      {M(ShowMonthDon), "select * from QryDonatorMonthes ", " Where Person_ID<>0  ", " ORDER BY Trans_Head_ID, KfalaMonth"},
      {"ShowThseelKfalaYearlyRep", [](ClsReport& r) { r.ShowThseelKfalaYearlyRep(QStringLiteral("2010"), {}); },
       "select * from QryKfalaMonthYearly ", " Where ", " ORDER BY DepID, YearThseal, Person_ID, Cur_Name"},
      {M(ShowKnowningMethodRep), kKnowning, " Where ",
       "GROUP BY tblCaller_Details.Dep_ID, tblCaller_Details.KnownMethod_ID,tblDepartment.Dep_Name "
       ",tblKnowledgeWay.KnowledgeName" " ORDER BY tblCaller_Details.Dep_ID, tblCaller_Details.KnownMethod_ID"},
      {M(ShowLinkBookEda3Rep), "SELECT * from rptJunkBook_Eda3 ", " Where ", " ORDER BY Dep_ID, JunkYear, Code_NO, Link_Line"},
      {M(ShowRepEda3atNotLinked), "SELECT * from vwEda3at_NotJunked ", " Where ", " ORDER BY Trans_Head_ID"},
      {M(ShowRepEsalatNotRecorded), "SELECT * from vwDepEsalRange  ", " Where ", " ORDER BY NUM"},
      {M(ShowRepBooksNotLinked), "SELECT * from vwBookNumNotLinked ", " Where ", " ORDER BY Trans_Head_ID"},
      {M(ShowProductsRep), kProducts, " Where ",
       "GROUP BY tblCaller_Details.Dep_ID, tblDepartment.Dep_Name,tblProducts.Product_Name , tblProducts.Product_ID" " ORDER BY tblCaller_Details.Dep_ID, tblProducts.Product_ID"},
      {M(ShowDonatorData), "select * from QryDonatorData ", " Where KfalaValue=0 ", " ORDER BY Person_ID"},
      {M(ShowDonatorDataAfterDate), "select * from vwDonatorDataAfterdate ", " Where KfalaValue=0 ", " ORDER BY Person_ID"},
      {M(ShowDonatorKfalaData), "select * from QryDonatorData ", " Where KfalaValue>0", " ORDER BY Person_ID"},
      {M(ShowBankInfo), "select * from RptVWBankInfo ", " Where ", " ORDER BY Bank_ID, BankBranch_ID, BankBranchAccNoID"},
      {M(ShowRepUnBalance), "select * from RptVwUnBalanceAcount ", " Where Trans_Head_ID<>0 ", " ORDER BY Trans_Head_ID"},
      {M(ShowBankAccountInfo), "select * from RptVWFinalBankBalance ", " Where ", " ORDER BY Bank_ID, BankBranch_ID, BankBranchAccNoID, Cur_ID"},
      {M(ShowDonatDetailsInfo), "select * from RptVWDonatorInfo ", " Where ", " ORDER BY Person_ID"},
      {M(ShowDepartmentInfo), "select * from RptDepartmentInfo ", " Where ", " ORDER BY Dep_ID"},
      {M(ShowDepEmployee), "select * from RptVWDepEmployees ", " Where ", " ORDER BY Emp_ID"},
      {M(ShowSuppInfo), "select * from RptSupplierInfo ", " Where ", " ORDER BY Person_ID"},
      {M(ShowClientInfo), "select * from RptVWClientInfo ", " Where ", " ORDER BY Person_ID"},
      {M(ShowBenefciaryInfo), "select * from RptVWBeneficary ", " Where ", " ORDER BY Person_ID"},
      {M(ShowEradEdaraInfo), "select * from RptVWEradDar ", " Where ", " order by trans_code"},
      {"ShowEradDarInfo", [](ClsReport& r) { r.ShowEradDarInfo(0, false); }, "select * from RptVWEradDar ", " Where ",
       " order by CAST(trans_code AS INTEGER)"},
      {M(ShowVisitingInfo),
       "select v.isvisit,v.donationmoney,1 as Visits,'' as trans_date,v.Dep_ID,v.Dep_Name,v.person_Name,"
       "c.Cur_Name from (select min(isvisit) as isvisit,sum(Donation_Money) as donationmoney,Dep_ID,"
       "min(Dep_Name) as Dep_Name,person_Name,Trans_Date,Cur_ID  from VwVisitSums ",
       " Where Dep_ID>0 and isvisit=1 ",
       " group by Dep_ID,person_Name,Trans_Date,Cur_ID ) v left join tblCurrencies c on c.Cur_ID = v.Cur_ID"
       " order by v.Dep_ID,v.Trans_Date,v.person_Name,v.Cur_ID"},
      {M(ShowTswiaOhdaInfo),
       "select Dep_ID,min(Dep_Code) as Dep_Code,min(Dep_Name) as Dep_Name,sum(Received) as Received,"
       "sum(Spent) as Spent,round(sum(Received)-sum(Spent),4) as Remaining from  vwDepMoneyMoves ",
       " Where Dep_ID>0 ", " group by Dep_ID ORDER BY Dep_ID"},
      {M(ShowVisitingInfoDetails),
       "select isvisit,sum(SumDonationMoney)as donationmoney,trans_date,Dep_ID,Dep_Name,person_Name,Cur_Name  from "
       "VwSumDonationManyVisit ",
       " Where Dep_ID>0 ", " group by Dep_ID,Dep_Name,person_Name,isvisit,trans_date,Cur_Name " " ORDER BY Dep_ID, trans_date, person_Name, isvisit, Cur_Name"},
      {M(ShowEradBankInfo), "select * from RptVWEradBank ", " Where ", " ORDER BY Trans_Head_ID"},
      {M(ShowMoneyGatheringInfo), "select * from RptVWGatheringLicense ", " Where ", " ORDER BY Trans_Head_ID"},
      {M(ShowOtherIncomeInfo), "select * from RptOtherIncome ", " Where ", " ORDER BY Trans_Date, Trans_Head_ID"},
      {M(ShowPermenantLoanInfo), "select * from RptVwLoanPermenant2 ", " Where ", " ORDER BY Dep_ID"},
      {M(ShowIncomeSafeInfo), "select * from RptEradatDep1 ", " Where ", " ORDER BY Trans_Head_ID"},
      {M(ShowMoneyTransferInfo), "select * from RptMoneyTransfair ", " Where ", " ORDER BY Trans_Head_ID"},
      {M(ShowRecievedItemsInfo), "select * from RptStuffIncome ", " Where ", " ORDER BY Trans_Head_ID, Trans_Details_ID"},
      {M(ShowAddedItemsInfo), "select * from RptAddItemToStore ", " Where ", " ORDER BY Trans_Head_ID"},
      {M(ShowAccRep), "select * from tblAccounts  ", " Where ", " ORDER BY Acc_Code"},
      {M(ShowSpendPermissionInfo), "select * from RptSpendPermission ", " Where ", " ORDER BY Trans_Head_ID"},
      {M(ShowItemsNotAddedInfo), "select * from RptItemsNotAdded ", " Where ", " ORDER BY Trans_Head_ID"},
      {M(ShowItemsInStoreInfo), "select * from RptItemsInStore ", " Where ", " ORDER BY Dep_ID, Item_Branched_ID"},
      {M(ShowBankDepositsInfo), "select * from RptInCheckBook ", " Where dep_id<>0 ", " ORDER BY Trans_Head_ID"},
      {M(ShowBankOutcomeInfo), "select * from RptOutCheckBook ", " Where ", " ORDER BY Trans_Head_ID, Trans_Details_ID"},
      {M(ShowDepositsInfo), "select * from RptRepDeposits ", " Where ", " ORDER BY Deposit_ID"},
      {M(ShowExchangeMoneyInfo), "select * from RptExchangeMoney ", " Where ", " ORDER BY Trans_Head_ID"},
      {M(ShowCheqInfo), "select * from RptCheq ", " Where ", " ORDER BY Trans_Head_ID, Trans_Details_ID"},
      {M(ShowCheqInfoDetails), "select * from RptCheqDetails ", " Where ", " ORDER BY Trans_Head_ID, Trans_Details_ID"},
      {M(ShowSafeSpendHomeInfo), "select * from vwDailyMsrofat ", " Where Trans_Head_ID<>0 ", " ORDER BY Trans_Head_ID"},
      {M(ShowSafeSpendDepInfo), "select * from RptPermisionSafeSpendDep ", " Where ", " ORDER BY Trans_Head_ID"},
      {M(ShowTwreedOrderInfo), "select * from RptTwreedOrder ", " Where ", " ORDER BY Trans_Head_ID, Trans_Details_ID"},
      {M(ShowDailyMoneyInfo), "select * from RptDailyMoney  ", " Where Trans_Header_ID<>0  ", " ORDER BY Trans_Header_ID"},
      {M(ShowDailyJournal), "select * from RptDailyJournal  ", " Where Trans_Header_ID<>0  ",
       " order by dailycode, Trans_Date, Trans_Header_ID, Trans_Details_ID"},
      {M(ShowAccountCenter), "select * from VIEWTarvo  ", " Where monytype is not null  ",
       " ORDER BY AccCode, TransDate, LineOrder, monytype"},
      {"ShowAccountReview", [](ClsReport& r) { r.ShowAccountReview(QStringLiteral("4")); },
       "SELECT AccCode,AccName, SUM(FrstDebit) AS FrstDebit,SUM(FrstCredit) AS FrstCredit, SUM(SumCredit) AS "
       "SumCredit,SUM(SumDebit) AS SumDebit, SUM(LastDebit) AS LastDebit, SUM(LastCredit) AS LastCredit From "
       "RptVWAccountBalance1 ",
       " Where AccCode is not null  ", " GROUP BY AccCode,AccName order by AccCode"},
      {M(ShowAccountRaseid), "select * from RptVWAccountBalance1  ", " Where AccCode is not null ", " ORDER BY AccCode", true},
      {M(ShowEradatMsrofat), "select * from RptVWEradatMsrofat  ", " Where monytype is not null  ",
       " ORDER BY TransDate, monytype, AccCode"},
      {M(ShowEtsalatComming), "select * from vwEtsalatComming  ", " Where caller_id is not null  ", " ORDER BY caller_id"},
      {M(ShowEtsalatSending), "select * from vwEtsalatSending  ", " Where caller_id is not null  ", " ORDER BY caller_id"},
      {M(ShowDailyJournalEradat), "select * from RptDailyJournal  ", " Where Trans_Header_ID<>0  ",
       " order by dailycode, Trans_Date, Trans_Header_ID, Trans_Details_ID"},
      {M(ShowDailyJournalMsrofat), "select * from RptDailyJournal  ", " Where Trans_Header_ID<>0  ",
       " order by dailycode, Trans_Date, Trans_Header_ID, Trans_Details_ID"},
      {M(ShowDailyJournalBank), "select * from RptDailyJournal  ", " Where Trans_Header_ID<>0  ",
       " order by dailycode, Trans_Date, Trans_Header_ID, Trans_Details_ID"},
      {M(ShowOstazAccount), "select * from RptOstazAccount3  ", " Where Trans_Header_ID<>0  ",
       " ORDER BY Trans_Date, Trans_Header_ID, Trans_Details_ID"},
      {M(ShowYearlyComparisonInfo), "select * from VWMonthComp ", " Where ", " ORDER BY Dep_ID, RecYear, MonthNum, Cur_ID"},
      {M(ShowMoneyLicenseInfo), "select * from RptMoneyLicense ", " Where ", " ORDER BY Lic_ID, Cur_ID"},
      {M(ShowRevisionBalanceInfo), "select * from VWRevBalance2 ", " Where ", " ORDER BY AccntYear, AccCode"},
      {M(ShowBalanceInfo), "select * from VWBalance ", " Where ",
       " ORDER BY YDate, Side, CASE WHEN AccCode = '' THEN 1 ELSE 0 END, AccCode"},
      {M(ShowIncomesOutcomesInfo), "select * from VWEradatMsrofat2 ", " Where ", " ORDER BY YDate, AccKind, AccCode"},
  };
  return cases;
}
#undef M

class QueryTextTest : public ReportsFixture {};

// Runs every row three times, with a null filter, a single blank and a typical condition, and
// compares both the query text and the SQLWhere left behind. It is the text that is judged, not
// the rows it would return.
TEST_F(QueryTextTest, EveryReportBuildsItsQueryToTheBlank) {
  AddEveryLayout();
  // A row lost or added by accident would otherwise only change what is covered without a failure.
  // Whoever adds a report changes this number along with the table; ASSERT stops the test before
  // any row runs.
  ASSERT_EQ(Cases().size(), 65u);  // with the two whole-statement reports below: all 67
  for (const QueryCase& c : Cases()) {
    const QString select = QString::fromUtf8(c.select), fixed = QString::fromUtf8(c.fixed),
                  closing = QString::fromUtf8(c.closing);
    // A fixed clause that ends in a condition takes a filter that begins with a conjunction.
    const bool open = fixed.endsWith(QLatin1String("Where ")) || fixed.endsWith(QLatin1String("and "));
    // After " Where " the filter is "Dep_ID=5", giving " Where Dep_ID=5". After " Where Dep_ID>0 "
    // it is " and Dep_ID=5", giving " Where Dep_ID>0  and Dep_ID=5" with two blanks. The leading
    // blank is needed for " Where KfalaValue>0", which has none at its end. The endsWith tests are
    // case-sensitive, so a fixed clause ending in "where " or "AND " would be taken for a complete
    // one.
    const QString typical = open ? QStringLiteral("Dep_ID=5") : QStringLiteral(" and Dep_ID=5");
    // Each entry gives the filter set, the query expected and the SQLWhere expected afterwards. A
    // lone blank counts as a filter: it brings in the fixed clause and is itself kept, whereas a
    // null filter leaves the clause out unless the row says always. For ShowDepositsInfo the
    // typical entry gives "select * from RptRepDeposits  Where Dep_ID=5 ORDER BY Deposit_ID" and
    // leaves " Where Dep_ID=5".
    const struct {
      QString filter, query, after;
    } filters[] = {{QString(), select + (c.always ? fixed : QString()) + closing, c.always ? fixed : QString()},
                   {QStringLiteral(" "), select + fixed + QStringLiteral(" ") + closing, fixed + QStringLiteral(" ")},
                   {typical, select + fixed + typical + closing, fixed + typical}};
    for (const auto& f : filters) {
      // A new object for each filter, because the call writes the fixed clause into SQLWhere and
      // nothing of one run may reach the next.
      ClsReport r;
      r.SQLWhere = f.filter;
      c.call(r);
      const QStringList queries = QueriesOf(TakeSteps());
      // front() below must not be called on an empty list, hence ASSERT. It ends the whole test,
      // while the two comparisons after it let the remaining rows run.
      ASSERT_FALSE(queries.isEmpty()) << c.method << " [" << f.filter.toStdString() << "]";
      // Only the first query is compared; a report that runs further ones passes whatever they
      // are.
      EXPECT_EQ(queries.front(), f.query) << c.method << " [" << f.filter.toStdString() << "]";
      // QString's == treats null and empty as equal, so after a null filter either one passes
      // here.
      EXPECT_EQ(r.SQLWhere, f.after) << c.method;
    }
  }
}

// For these two reports SQLWhere is not a condition but the complete statement, so there is no
// select, fixed or closing text to expect and they have no row in the table.
TEST_F(QueryTextTest, TheWholeStatementReportsRunTheirFilterAndNothingWhenItIsEmpty) {
  // Pairs the layout file each report needs with a pointer to its method, so that one loop body
  // serves both.
  const struct {
    const char* layout;
    void (ClsReport::*show)();
  } reports[] = {{"RepDonatorsNotPayied.rpt", &ClsReport::ShowDonKafalaReq},
                 {"RepEradatTypeSum.rpt", &ClsReport::ShowEradatTypeSum}};
  for (const auto& report : reports) {
    // Both reports go through the same assertions; the trace puts the layout's name into a failure
    // message.
    SCOPED_TRACE(report.layout);
    // SQLWhere is left as a new object has it, which is the empty filter of the first run. The
    // same object is used again below with a statement set.
    ClsReport r;
    (r.*report.show)();  // its file is missing as well: still no message
    // No step of any kind may be recorded, which asks more than that no query ran.
    EXPECT_TRUE(TakeSteps().isEmpty());
    EXPECT_TRUE(answer_->Empty());
    // Added only now: the empty run above has to happen while the layout is still missing, or it
    // would not show that the filter is looked at first.
    AddLayout(QString::fromLatin1(report.layout));
    r.SQLWhere = QStringLiteral("select * from tblAccounts where Acc_Code like '01%'");
    (r.*report.show)();
    // Compared with a list of one, so the statement must run exactly once and unchanged; the table
    // test above looks only at the first query.
    EXPECT_EQ(QueriesOf(TakeSteps()), QStringList{r.SQLWhere});
    // The line above compares the query with SQLWhere as it stands after the call, so a change
    // made to both would pass there. Comparing with the literal again catches it.
    EXPECT_EQ(r.SQLWhere, QStringLiteral("select * from tblAccounts where Acc_Code like '01%'"));
  }
}

}  // namespace
}  // namespace fenvaro::reports::testing
