// The persons, banks and cheque reports through the layouts the program ships: each kind of
// person in its own list, the banks with their branches and accounts, the balances per
// account and currency, the outgoing cheque vouchers and the homes' bank deposits.
#include "ClsReport.h"
#include "ModDataBase.h"
#include "ReportsFixture.h"

namespace fenvaro::reports::testing {
namespace {

// Fills a test database with persons, banks and bank documents, runs ClsReport methods with a
// filter, and checks which texts the printed report shows and which it leaves out. Each test first
// calls the seeding helper it needs: AddPersons, AddBanks, or AddBankDocuments, which calls both
// of the others before adding documents that refer to their rows by fixed ids. Expected totals are
// worked out from those seeded amounts, so changing one amount or id shifts the figures in several
// tests. Hidden texts matter as much as shown ones: they prove that a report keeps other kinds of
// rows out.
class PersonsBanksReportsTest : public ReportsFixture {
 protected:
  // The base fixture is set up before any layout is added. A test for a further report needs its
  // layout in this list as well.
  void SetUp() override {
    ReportsFixture::SetUp();
    for (const char* name : {"DonationDetailsRep.rpt", "SupplierInfoRpt.rpt", "ClientInfoRep.rpt",
                             "BenefeciaryInfoRep.rpt", "RepDonatorData.rpt", "RepDonatorKfalaData.rpt", "BankInfoRep.rpt", "BankAccountInfoRep.rpt",
                             "OutCheckBook.rpt", "CheqRep.rpt", "RepCheckDetails.rpt", "InCheckBookRep.rpt",
                             "EradBankRep.rpt", "ExchangeMoneyRep.rpt"})
      AddShippedLayout(QString::fromUtf8(name));
  }

  QString Id(const QString& sql) { return Scalar(sql); }

  // Two donors of home 1, a supplier, a customer and a beneficiary; the first donor and
  // the beneficiary live in the same district.
  void AddPersons() {
    Exec(QStringLiteral("insert into tblDonatStatus (DonStatus_ID, DonStatusName) values (901, N'متبرع منتظم')"));
    const QString job = Id(QStringLiteral("select Pos_ID from tblDonPostion where Pos_Name=N'مهندس'"));
    const QString cairo = Id(QStringLiteral("select Place_ID from tblPlaces where Place_Name=N'القاهرة'"));
    // Kept in the member because the beneficiaries' filter is built from it after this call;
    // before AddPersons runs it is empty.
    district_ = Id(QStringLiteral("select Place_ID from tblPlaces where Place_Name=N'شبرا'"));
    Exec(QStringLiteral("insert into tblSuppClientDonator (Person_ID, Person_Code, Person_Name, IsDonator, DepID, "
                        "Pos_ID, ParentPlace_ID, City_ID, DonStatus_ID, CallPrmsion, Mobile, Address) values "
                        "(9001, '501', N'أحمد فؤاد', 1, 1, %1, %2, %3, 901, 1, '01001234567', N'شارع النيل')")
             .arg(job, cairo, district_));
    // Shares the first name أحمد with donor 9001, so the pattern 'أحمد ف%' has to tell the two
    // apart by the second name. The optional columns stay unset, so the list of every donor must
    // also cope with a donor who has no job, place or status.
    Exec(QStringLiteral("insert into tblSuppClientDonator (Person_ID, Person_Code, Person_Name, IsDonator, DepID) "
                        "values (9002, '502', N'أحمد سامى', 1, 1)"));
    Exec(QStringLiteral("insert into tblSuppClientDonator (Person_ID, Person_Code, Person_Name, IsSupp) "
                        "values (9003, '601', N'شركة النور', 1)"));
    Exec(QStringLiteral("insert into tblSuppClientDonator (Person_ID, Person_Code, Person_Name, IsClient) "
                        "values (9004, '701', N'محمود عبد الله', 1)"));
    // Has the same City_ID as donor 9001, so a filter on the district alone matches both persons
    // and only the report's own condition can separate them.
    Exec(QStringLiteral("insert into tblSuppClientDonator (Person_ID, Person_Code, Person_Name, IsBeneficary, "
                        "City_ID) values (9005, '801', N'فاطمة على', 1, %1)").arg(district_));
  }

  // A bank with two branches (the first with two account numbers, the second with none)
  // and a bank without branches.
  void AddBanks() {
    Exec(QStringLiteral("insert into tblBank (Bank_ID, Bank_Code, Bank_Name) values "
                        "(9101, '91', N'بنك الأمل'), (9102, '92', N'بنك بلا فروع')"));
    // Branch 9111 has the code '9101', the same digits as its bank's Bank_ID. The documents refer
    // to ids, not to these codes.
    Exec(QStringLiteral("insert into tblBankBranch (BankBranch_ID, Bank_ID, BankBranch_Code, BankBranch_Name) values "
                        "(9111, 9101, '9101', N'فرع الدقى'), (9112, 9101, '9102', N'فرع شبرا')"));
    Exec(QStringLiteral("insert into tblBankAccountNo (BankBranchAccNoID, BankBranch_ID, BankBranchAccNo, Acc_Code) "
                        "values (9121, 9111, 'ACC-77', '910101'), (9122, 9111, 'ACC-88', '910102')"));
  }

  // Extra columns go in more and their values in values, in the same order and number, as raw SQL;
  // leave both empty or fill both. Each arg call fills the lowest placeholder left, so the chain
  // must keep the order: columns, id, code, kind, values. With "Dep_ID" and "1" the insert gains
  // ", Dep_ID" in its column list and ", 1" at the end of its values.
  void AddDocument(int id, int kind, const QString& code, const QString& more = {}, const QString& values = {}) {
    Exec(QStringLiteral("insert into tblTransHeaders (Trans_Head_ID, Trans_Code, Trans_Date, Trans_Type%1) "
                        "values (%2, '%3', '2010-05-03', %4%5)")
             .arg(more.isEmpty() ? QString() : QStringLiteral(", ") + more)
             .arg(id).arg(code).arg(kind)
             .arg(values.isEmpty() ? QString() : QStringLiteral(", ") + values));
  }
  // Bank 9101 and branch 9111 are fixed, so the account must be one of that branch, 9121 or 9122.
  // An empty cheque number is stored as null, otherwise it is quoted here. The payed text goes in
  // as it stands, so it must be valid SQL such as 1 or null.
  void AddLine(int header, int account, int currency, double amount, const QString& cheque = {},
               const QString& payed = QStringLiteral("null")) {
    Exec(QStringLiteral("insert into tblTransDetailsMoney (Trans_Header_ID, Bank_ID, Bank_Branch_ID, Bank_Account_ID, "
                        "Currency_Type_ID, Donation_Money, Cheq_No, IsPayed) values (%1, 9101, 9111, %2, %3, %4, %5, %6)")
             .arg(header).arg(account).arg(currency).arg(amount)
             .arg(cheque.isEmpty() ? QStringLiteral("null") : QStringLiteral("'") + cheque + QLatin1Char('\''), payed));
  }

  // Deposits (kind 11): 1000 and 35 (in dollars) by home 1's employee, 100 with no home;
  // cheque voucher 31 (kind 8) to the supplier: 250 collected and 120 not; voucher 32 to
  // home 1: 60 on the second account; a bank income (kind 2) of 500 from the first donor;
  // 10 dollars converted (kind 15) at 30.5 into 305 pounds.
  void AddBankDocuments() {
    AddPersons();
    AddBanks();
    Exec(QStringLiteral("insert into tblEmployees (Emp_ID, Emp_Code, Emp_Name, Emp_Position, Dep_ID) "
                        "values (9301, '89991', N'سعيد المودع', 1, 1)"));
    AddDocument(9201, 11, QStringLiteral("0501"), QStringLiteral("Dep_ID"), QStringLiteral("1"));
    AddLine(9201, 9121, 1, 1000);
    // The only row that ties employee 9301 to a document; the deposits test looks for his name
    // beside deposit 0501.
    Exec(QStringLiteral("insert into tblDetailsDep (Trans_Header_ID, Dep_Employee_ID) values (9201, 9301)"));
    AddDocument(9204, 11, QStringLiteral("0502"), QStringLiteral("Dep_ID"), QStringLiteral("1"));
    AddLine(9204, 9121, 2, 35);
    // No Dep_ID is given, which makes 0503 the deposit without a home.
    AddDocument(9205, 11, QStringLiteral("0503"));
    AddLine(9205, 9122, 1, 100);
    // The payee sits in a different column by receiver type: type 1 with Reciever_ID for the
    // supplier here, type 0 with Dest_ID for the home in voucher 32.
    AddDocument(9202, 8, QStringLiteral("31"), QStringLiteral("Reciever_Type, Reciever_ID"), QStringLiteral("1, 9003"));
    AddLine(9202, 9121, 1, 250, QStringLiteral("1001"), QStringLiteral("1"));
    // IsPayed stays null rather than 0, so a filter IsPayed=1 must drop this cheque and the
    // details report must still call it unpaid.
    AddLine(9202, 9121, 1, 120, QStringLiteral("1002"));
    AddDocument(9203, 8, QStringLiteral("32"), QStringLiteral("Reciever_Type, Dest_ID"), QStringLiteral("0, 1"));
    AddLine(9203, 9122, 1, 60, QStringLiteral("1003"));
    AddDocument(9206, 2, QStringLiteral("41"));
    // Written out because AddLine has no place for the income type and the donor.
    Exec(QStringLiteral("insert into tblTransDetailsMoney (Trans_Header_ID, Bank_ID, Bank_Branch_ID, Bank_Account_ID, "
                        "Currency_Type_ID, Donation_Money, Cheq_No, Bank_Income_Type, Donator_ID) "
                        "values (9206, 9101, 9111, 9121, 1, 500, '7001', 1, 9001)"));
    AddDocument(9207, 15, QStringLiteral("51"));
    // One document with two lines on the same account: 10 dollars leave it and 10 × 30.5 = 305
    // pounds enter it. The rate is stored on the dollar line only.
    Exec(QStringLiteral("insert into tblTransDetailsMoney (Trans_Header_ID, Bank_ID, Bank_Branch_ID, Bank_Account_ID, "
                        "Currency_Type_ID, Donation_Money, ExchangeType, ExchangeValue) values "
                        "(9207, 9101, 9111, 9121, 2, 10, 2, 30.5), (9207, 9101, 9111, 9121, 1, 305, 1, null)"));
  }

  QString district_;
};

TEST_F(PersonsBanksReportsTest, EachPersonsReportListsItsOwnKindAlone) {
  AddPersons();
  using Case = ShownCase;
  // The cases pick persons by position in this array, so its order must stay: two donors,
  // supplier, customer, beneficiary.
  const QString everyone[] = {QStringLiteral("أحمد فؤاد"), QStringLiteral("أحمد سامى"), QStringLiteral("شركة النور"),
                              QStringLiteral("محمود عبد الله"), QStringLiteral("فاطمة على")};
  // The cases without a filter, and the one by district, name no kind of person; there the report
  // itself must restrict the list.
  const Case cases[] = {
      {"donors by name", &ClsReport::ShowDonatDetailsInfo,
       QStringLiteral("IsDonator=1 and Person_Name like N'أحمد ف%'"),
       {everyone[0], QStringLiteral("مهندس"), QStringLiteral("القاهرة"), QStringLiteral("شبرا"),
        QStringLiteral("متبرع منتظم"), QStringLiteral("لا"), QStringLiteral("شارع النيل")},
       {everyone[1], everyone[2], everyone[4]}},
      {"every donor", &ClsReport::ShowDonatDetailsInfo, QString(), {everyone[0], everyone[1]},
       {everyone[2], everyone[3], everyone[4]}},
      {"suppliers, no filter", &ClsReport::ShowSuppInfo, QString(), {everyone[2]},
       {everyone[0], everyone[3], everyone[4]}},
      {"customers, no filter", &ClsReport::ShowClientInfo, QString(), {everyone[3]},
       {everyone[0], everyone[2], everyone[4]}},
      {"beneficiaries of a district the first donor shares", &ClsReport::ShowBenefciaryInfo,
       QStringLiteral("City_ID=") + district_, {everyone[4]}, {everyone[0], everyone[3]}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ExpectShown(Shown(c.method, c.filter), c.shown, c.hidden);
  }
}

TEST_F(PersonsBanksReportsTest, DonorDataAndSponsorDataSplitTheHomesDonorsBySponsorship) {
  AddPersons();
  // Two sponsors make the total differ from each single value: 150 + 75 = 225.
  Exec(QStringLiteral("insert into tblSuppClientDonator (Person_ID, Person_Code, Person_Name, IsDonator, DepID, "
                      "KfalaValue, RecordDate) values (9006, '503', N'سامية الكفيلة', 1, 1, 150, '2010-01-01'), "
                      "(9007, '504', N'نادية الكفيلة', 1, 1, 75, '2010-02-01')"));
  QStringList texts = Shown(&ClsReport::ShowDonatorData, QStringLiteral("  and DepID=1"));
  EXPECT_TRUE(texts.contains(QStringLiteral("أحمد فؤاد")));  // no sponsorship: stored as nothing
  EXPECT_FALSE(texts.contains(QStringLiteral("سامية الكفيلة")));
  EXPECT_FALSE(texts.contains(QStringLiteral("شركة النور")));

  // Limits the list to the persons seeded here, so that no other sponsor in the database can
  // change the 225.00 total.
  texts = Shown(&ClsReport::ShowDonatorKfalaData, QStringLiteral("  and Person_ID>9000"));
  EXPECT_TRUE(texts.contains(QStringLiteral("سامية الكفيلة")));
  EXPECT_TRUE(texts.contains(QStringLiteral("150.00")));
  EXPECT_TRUE(texts.contains(QStringLiteral("225.00")));  // the sponsorships' total
  EXPECT_FALSE(texts.contains(QStringLiteral("أحمد فؤاد")));
}

// Joins that demand a match would lose the branch without accounts and the bank without branches;
// these checks catch that.
TEST_F(PersonsBanksReportsTest, TheBanksReportShowsBranchesWithOrWithoutAccountsAndBanksWithoutBranches) {
  AddBanks();
  QStringList texts = Shown(&ClsReport::ShowBankInfo, QStringLiteral("Bank_ID=9101"));
  for (const char* s : {"بنك الأمل", "فرع الدقى", "ACC-77", "ACC-88", "فرع شبرا"})
    EXPECT_TRUE(texts.contains(QString::fromUtf8(s))) << s;
  EXPECT_FALSE(texts.contains(QStringLiteral("بنك بلا فروع")));
  texts = Shown(&ClsReport::ShowBankInfo, QStringLiteral("Bank_ID=9102"));
  EXPECT_TRUE(texts.contains(QStringLiteral("بنك بلا فروع")));
}

TEST_F(PersonsBanksReportsTest, BankBalancesAreNettedPerAccountAndCurrency) {
  AddBankDocuments();
  const QStringList texts = Shown(&ClsReport::ShowBankAccountInfo, QStringLiteral("Bank_ID=9101"));
  // Cheque 1002 is deducted although it is not collected: 1805 - 250 - 120 = 1435. Counting
  // collected cheques alone would give 1,555.00.
  EXPECT_TRUE(texts.contains(QStringLiteral("1,435.00")));  // 1000, 500 and 305 in, 250 and 120 out
  EXPECT_TRUE(texts.contains(QStringLiteral("40.00")));     // 100 in, 60 out
  // 35 deposited less 10 converted.
  EXPECT_TRUE(texts.contains(QStringLiteral("25.00")));     // the same account in dollars, apart
  // The sum of 1435 pounds and 25 dollars, which would appear if the currencies were added
  // together.
  EXPECT_FALSE(texts.contains(QStringLiteral("1,460.00")));
  // One pound line for each of the two accounts; the dollar line belongs to the first account
  // only.
  EXPECT_EQ(texts.count(QStringLiteral("جنيه مصرى")), 2);
  EXPECT_EQ(texts.count(QStringLiteral("دولار أمريكى")), 1);
}

TEST_F(PersonsBanksReportsTest, ChequeReportsShowTheVouchersPayeesAndCollectedMarks) {
  AddBankDocuments();
  QStringList texts = Shown(&ClsReport::ShowBankOutcomeInfo, QStringLiteral("Trans_Code like '31%'"));
  // 370.00 is the voucher's total, 250 + 120, with the uncollected cheque included.
  for (const char* s : {"شركة النور", "1001", "1002", "370.00", "فرع الدقى", "ACC-77"})
    EXPECT_TRUE(texts.contains(QString::fromUtf8(s))) << s;
  EXPECT_FALSE(texts.contains(QStringLiteral("1003")));

  texts = Shown(&ClsReport::ShowCheqInfo, QStringLiteral("IsPayed=1"));
  EXPECT_TRUE(texts.contains(QStringLiteral("1001")));
  EXPECT_TRUE(texts.contains(QStringLiteral("تم الصرف")));
  EXPECT_FALSE(texts.contains(QStringLiteral("1002")));

  const QString home = Scalar(QStringLiteral("select Dep_Name from tblDepartment where Dep_ID=1"));
  // The pattern takes in cheques 1001 to 1003 of both vouchers but not 7001, the donor's cheque.
  // The home's name is expected as the payee of voucher 32.
  texts = Shown(&ClsReport::ShowCheqInfoDetails, QStringLiteral(" Cheq_No is not null  and Cheq_No like '100%'"));
  for (const QString& s : {QStringLiteral("1001"), QStringLiteral("1002"), QStringLiteral("1003"), home,
                           QStringLiteral("لم يصرف")})
    EXPECT_TRUE(texts.contains(s)) << s.toStdString();
}

TEST_F(PersonsBanksReportsTest, BankIncomesAndConversionsShowTheirOwnDocumentsAlone) {
  AddBankDocuments();
  QStringList texts = Shown(&ClsReport::ShowEradBankInfo, QStringLiteral("Bank_ID=9101"));
  for (const char* s : {"41", "أحمد فؤاد", "تبرع", "7001", "500.00", "ACC-77"})
    EXPECT_TRUE(texts.contains(QString::fromUtf8(s))) << s;
  // A cheque, a deposit and a conversion on the same bank and account: the bank filter lets them
  // through, so the report must choose by kind of document.
  for (const char* s : {"1001", "0501", "305.00"}) EXPECT_FALSE(texts.contains(QString::fromUtf8(s))) << s;

  // The filter matches the dollar line, yet the 305 pounds must be shown with it.
  texts = Shown(&ClsReport::ShowExchangeMoneyInfo, QStringLiteral("Cur_Name like N'دولار%'"));
  EXPECT_TRUE(texts.contains(QStringLiteral("10.00")));
  EXPECT_TRUE(texts.contains(QStringLiteral("30.5")));
  EXPECT_EQ(texts.count(QStringLiteral("305.00")), 2);  // the conversion and the total
  EXPECT_FALSE(texts.contains(QStringLiteral("500.00")));
}

TEST_F(PersonsBanksReportsTest, DepositsAreReportedByHomeAndWithoutHomeOnlyWhenNoFilterIsGiven) {
  AddBankDocuments();
  struct Case {
    QString filter;
    bool homeless;
  };
  // An empty filter and a single space are different requests: the first includes the deposit
  // without a home, the second does not. Trimming the filter on its way to the report would merge
  // the two cases.
  for (const Case& c : {Case{QString(), true}, Case{QStringLiteral(" "), false},
                        Case{QStringLiteral(" and dep_id=1"), false}}) {
    SCOPED_TRACE(c.filter.toStdString());
    const QStringList texts = Shown(&ClsReport::ShowBankDepositsInfo, c.filter);
    EXPECT_TRUE(texts.contains(QStringLiteral("0501")));
    EXPECT_TRUE(texts.contains(QStringLiteral("سعيد المودع")));
    // Accepts the amount with or without a thousands separator.
    EXPECT_TRUE(texts.contains(QStringLiteral("1,000.00")) || texts.contains(QStringLiteral("1000.00")));
    // Checks both directions: 0503 must appear when homeless is true and must be absent otherwise.
    EXPECT_EQ(texts.contains(QStringLiteral("0503")), c.homeless);
  }
}

}  // namespace
}  // namespace fenvaro::reports::testing
