// The home-income report in its four layouts (receipts in the numeric order of their
// numbers, the period caption, the phones and the caller where the layout shows them) and
// the sponsorship collection, one row per paid month.
#include "ClsReport.h"
#include "ReportsFixture.h"

namespace fenvaro::reports::testing {
namespace {

class HomeIncomeReportsTest : public ReportsFixture {
 protected:
  void SetUp() override {
    ReportsFixture::SetUp();
    for (const char* name : {"EradDarRep.rpt", "EradDarRepPhone.rpt", "EradDarCallerRep.rpt", "EradDarCallerPhoneRep.rpt",
                             "RepDonIncome.rpt"})
      AddShippedLayout(QString::fromUtf8(name));
    Exec(QStringLiteral("insert into tblEmployees (Emp_ID, Emp_Code, Emp_Name, Emp_Position, Dep_ID) "
                        "values (9401, '89992', N'منى المتصلة', 1, 1)"));
    Exec(QStringLiteral("insert into tblSuppClientDonator (Person_ID, Person_Code, Person_Name, IsDonator, DepID, Mobile) "
                        "values (9402, '901', N'كريم المتبرع', 1, 1, '01112223334')"));
    // Receipts 10 and 9 of home 1, entered in that order.
    for (const auto& [id, code, amount] : {std::tuple{9411, "10", 40}, std::tuple{9412, "9", 60}}) {
      Exec(QStringLiteral("insert into tblTransHeaders (Trans_Head_ID, Trans_Code, Trans_Date, Trans_Type, Dest_ID, "
                          "Person_ID, Dest_Caller_ID) values (%1, '%2', '2010-05-03', 0, 1, 9402, 9401)")
               .arg(id).arg(QString::fromUtf8(code)));
      Exec(QStringLiteral("insert into tblTransDetailsMoney (Trans_Header_ID, Donation_Money) values (%1, %2)")
               .arg(id).arg(amount));
    }
  }
};

TEST_F(HomeIncomeReportsTest, EachLayoutListsTheReceiptsByNumberWithTheColumnsItWasChosenFor) {
  struct Case {
    short phone;
    bool caller;
  };
  for (const Case& c : {Case{0, false}, Case{1, false}, Case{0, true}, Case{1, true}}) {
    SCOPED_TRACE(QStringLiteral("phone %1 caller %2").arg(c.phone).arg(c.caller).toStdString());
    ClsReport r;
    r.SQLWhere = QStringLiteral("Trans_Head_ID in (9411, 9412)");
    r.RepDate = QStringLiteral("عن الفترة من 01/05/2010 الى 31/05/2010");
    r.ShowEradDarInfo(c.phone, c.caller);
    const QStringList texts = ShownTexts();
    ASSERT_FALSE(texts.isEmpty()) << answer_->Texts().join(u'|').toStdString();
    EXPECT_TRUE(texts.contains(r.RepDate));
    EXPECT_LT(texts.indexOf(QStringLiteral("9")), texts.indexOf(QStringLiteral("10")));
    EXPECT_TRUE(texts.contains(QStringLiteral("100.00")));  // the receipts' total
    EXPECT_EQ(texts.contains(QStringLiteral("01112223334")), c.phone == 1);
    EXPECT_EQ(texts.contains(QStringLiteral("منى المتصلة")), c.caller);
  }
}

TEST_F(HomeIncomeReportsTest, TheSponsorshipCollectionListsEachPaidMonthOfTheChosenSponsor) {
  Exec(QStringLiteral("insert into tblSuppClientDonator (Person_ID, Person_Code, Person_Name, IsDonator, DepID, "
                      "KfalaValue) values (9403, '902', N'هدى الكفيلة', 1, 1, 120)"));
  Exec(QStringLiteral("insert into tblTransHeaders (Trans_Head_ID, Trans_Code, Trans_Date, Trans_Type, Dep_ID, "
                      "Person_ID, Donation_Money) values (9421, '77', '2010-05-03', 20, 1, 9403, 300)"));
  Exec(QStringLiteral("insert into tblTransKfalaMonthDetails (TransHead_ID, KfalaMonth) values "
                      "(9421, '2010-04-01'), (9421, '2010-05-01')"));
  ClsReport r;
  r.SQLWhere = QStringLiteral(" and Person_ID=9403");
  r.ShowMonthDon();
  const QStringList texts = ShownTexts();
  ASSERT_FALSE(texts.isEmpty()) << answer_->Texts().join(u'|').toStdString();
  EXPECT_EQ(texts.count(QStringLiteral("هدى الكفيلة")), 2);
  EXPECT_TRUE(texts.contains(QStringLiteral("4/2010")));
  EXPECT_TRUE(texts.contains(QStringLiteral("5/2010")));
  // What the receipt took in for each month, in its currency (none named: the pound), not the
  // pledge nor the whole receipt on each month.
  EXPECT_EQ(texts.count(QStringLiteral("150.00")), 2);
  EXPECT_EQ(texts.count(Scalar(QStringLiteral("select Cur_Name from tblCurrencies where Cur_ID = 1"))), 2);
  EXPECT_FALSE(texts.contains(QStringLiteral("300.00")));
  EXPECT_FALSE(texts.contains(QStringLiteral("120.00")));
  EXPECT_FALSE(texts.contains(QStringLiteral("كريم المتبرع")));
}

}  // namespace
}  // namespace fenvaro::reports::testing
