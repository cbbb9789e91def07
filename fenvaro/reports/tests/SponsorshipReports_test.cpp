// The sponsorship reports through the layouts the program ships: a sponsor's yearly account,
// the homes' sponsorships due and collected over a span of months, the yearly collection
// month by month, and the sponsors a home asks payment from.
#include "ClsReport.h"
#include "ReportsFixture.h"

namespace fenvaro::reports::testing {
namespace {

class SponsorshipReportsTest : public ReportsFixture {
 protected:
  // Home 2 has three sponsors: 150 a month from January 2010, 100 from May 2010, and 80 from
  // January until cancelled in May. The first pays April and May together on 3 May (300)
  // and June ahead on 20 May (150); the second pays June and July on 2 July (200).
  void SetUp() override {
    ReportsFixture::SetUp();
    for (const char* name : {"RepDonatorsAccount.rpt", "RepTotalKfala.rpt", "ThseelKfalaYearlyRep.rpt",
                             "RepDonatorsNotPayied.rpt"})
      AddShippedLayout(QString::fromUtf8(name));
    const QString cairo = Scalar(QStringLiteral("select Place_ID from tblPlaces where Place_Name=N'القاهرة'"));
    const QString district = Scalar(QStringLiteral("select Place_ID from tblPlaces where Place_Name=N'شبرا'"));
    Exec(QStringLiteral("insert into tblSuppClientDonator (Person_ID, Person_Code, Person_Name, IsDonator, DepID, "
                        "KfalaValue, RecordDate, ParentPlace_ID, City_ID, Mobile, isDeleted, CancelDate) values "
                        "(9701, '971', N'سامح الكفيل', 1, 2, 150, '2010-01-01', %1, %2, '01005550001', 0, null), "
                        "(9702, '972', N'ليلى الكفيلة', 1, 2, 100, '2010-05-01', null, null, null, null, null), "
                        "(9703, '973', N'ماجد الكفيل', 1, 2, 80, '2010-01-01', null, null, null, 1, '2010-05-15')")
             .arg(cairo, district));
    AddReceipt(9711, 9701, QStringLiteral("301"), QStringLiteral("2010-05-03"), 300, {"2010-04-01", "2010-05-01"});
    AddReceipt(9712, 9701, QStringLiteral("302"), QStringLiteral("2010-05-20"), 150, {"2010-06-01"});
    AddReceipt(9713, 9702, QStringLiteral("303"), QStringLiteral("2010-07-02"), 200, {"2010-06-01", "2010-07-01"});
  }

  void AddReceipt(int id, int person, const QString& code, const QString& date, double amount,
                  std::initializer_list<const char*> months) {
    Exec(QStringLiteral("insert into tblTransHeaders (Trans_Head_ID, Trans_Code, Trans_Date, Trans_Type, Dest_ID, Dep_ID, "
                        "Person_ID, Donation_Money) values (%1, '%2', '%3', 20, 2, 2, %4, %5)")
             .arg(id).arg(code, date).arg(person).arg(amount));
    for (const char* m : months)
      Exec(QStringLiteral("insert into tblTransKfalaMonthDetails (TransHead_ID, KfalaMonth) values (%1, '%2')")
               .arg(id).arg(QString::fromUtf8(m)));
  }
};

TEST_F(SponsorshipReportsTest, ASponsorsAccountListsEachMonthPaidThatYearWithItsShareOfTheReceipt) {
  const QStringList texts = Shown(&ClsReport::ShowDonatorAccount,
                                  QStringLiteral("DepID<>0  and DepID=2 and YearThseal=2010 and Person_ID=9701"));
  for (const char* s : {"سامح الكفيل", "971", "دار الامل", "301", "302", "4", "5", "6", "450.00"})
    EXPECT_TRUE(texts.contains(QString::fromUtf8(s))) << s;
  EXPECT_EQ(texts.count(QStringLiteral("150.00")), 4);  // the monthly sponsorship and three months
  EXPECT_TRUE(texts.contains(QStringLiteral("3")));     // months paid
  EXPECT_FALSE(texts.contains(QStringLiteral("ليلى الكفيلة")));
  EXPECT_FALSE(texts.contains(QStringLiteral("300.00")));
}

TEST_F(SponsorshipReportsTest, TheTotalsOfAHomeSetDueAgainstCollectedForTheMonthsAsked) {
  ClsReport r;
  r.SQLWhere = QStringLiteral(" and DepID=2 and dayyear >= '2010-04-01' and dayyear <= '2010-05-01'");
  r.ShowTotalKfalaRep(2, QStringLiteral("عن الفترة 04/2010 : 05/2010"));
  const QStringList texts = ShownTexts();
  ASSERT_FALSE(texts.isEmpty()) << answer_->Texts().join(u'|').toStdString();
  EXPECT_TRUE(texts.contains(QStringLiteral("تقرير مجمع الكفالات عن الفترة 04/2010 : 05/2010")));
  EXPECT_TRUE(texts.contains(QStringLiteral("2")));  // the months asked for
  EXPECT_TRUE(texts.contains(QStringLiteral("دار الامل")));
  EXPECT_FALSE(texts.contains(QStringLiteral("دار الرحمة")));
  // Due: April 150 + 80, May 150 + 100 (the third sponsor was cancelled in May).
  EXPECT_EQ(texts.count(QStringLiteral("480.00")), 2);
  // Paid for April and May: 300; received in those months: 300 + 150 paid ahead for June.
  EXPECT_EQ(texts.count(QStringLiteral("300.00")), 2);
  EXPECT_EQ(texts.count(QStringLiteral("450.00")), 2);
  EXPECT_EQ(texts.count(QStringLiteral("180.00")), 2);
}

TEST_F(SponsorshipReportsTest, TheYearlyCollectionPutsEachSponsorsMonthsInTheirColumnsWithTheHomesTotals) {
  ClsReport r;
  r.SQLWhere = QStringLiteral("DepID<>0  and DepID=2 and YearThseal=2010");
  r.ShowThseelKfalaYearlyRep(QStringLiteral("2010"), QString());
  const QStringList texts = ShownTexts();
  ASSERT_FALSE(texts.isEmpty()) << answer_->Texts().join(u'|').toStdString();
  EXPECT_TRUE(texts.contains(QStringLiteral("تقرير الكفالات السنوى لعام 2010")));
  for (const char* s : {"سامح الكفيل", "ليلى الكفيلة", "450.00", "200.00", "250.00", "650.00", "يونيو"})
    EXPECT_TRUE(texts.contains(QString::fromUtf8(s))) << s;
  EXPECT_FALSE(texts.contains(QStringLiteral("ماجد الكفيل")));  // paid nothing that year
}

TEST_F(SponsorshipReportsTest, TheSponsorsDueListShowsWhereToReachThemAndTheirLastMonthPaid) {
  ClsReport r;
  r.SQLWhere = QStringLiteral(" SELECT * From QryDonatorData where KfalaValue>0 and LastMonthPaied is not null "
                              "and DepID =2 and Person_ID between 9701 and 9703");
  r.ShowDonKafalaReq();
  const QStringList texts = ShownTexts();
  ASSERT_FALSE(texts.isEmpty()) << answer_->Texts().join(u'|').toStdString();
  for (const char* s : {"سامح الكفيل", "ليلى الكفيلة", "القاهرة", "شبرا", "01005550001", "01/01/2010", "250.00"})
    EXPECT_TRUE(texts.contains(QString::fromUtf8(s))) << s;
  EXPECT_FALSE(texts.contains(QStringLiteral("ماجد الكفيل")));  // never paid
  EXPECT_TRUE(texts.contains(QStringLiteral("01/06/2010")));
  EXPECT_TRUE(texts.contains(QStringLiteral("01/07/2010")));
}

// The statement its search builds for May 2010 (its dates written as the database reads
// them): sponsors recorded by the month's first day who did not pay it and paid some month
// after the cut-off nine months back.
TEST_F(SponsorshipReportsTest, TheSponsorsDueForAMonthAreThoseWhoDidNotPayIt) {
  ClsReport r;
  r.SQLWhere = QStringLiteral(" SELECT * From QryDonatorData where person_id not in(select person_Id from QryDonMonthKfala  "
                              " where MonthYear='05/2010') and convert(smalldatetime,RecordDate)<='2010-05-01' and "
                              "LastMonthPaied is not null and convert(smalldatetime,LastMonthPaied)>'2009-08-03'  and DepID =2");
  r.ShowDonKafalaReq();
  const QStringList texts = ShownTexts();
  ASSERT_FALSE(texts.isEmpty()) << answer_->Texts().join(u'|').toStdString();
  EXPECT_TRUE(texts.contains(QStringLiteral("ليلى الكفيلة")));
  EXPECT_FALSE(texts.contains(QStringLiteral("سامح الكفيل")));  // paid May
  EXPECT_FALSE(texts.contains(QStringLiteral("ماجد الكفيل")));  // never paid
}

}  // namespace
}  // namespace fenvaro::reports::testing

namespace fenvaro::reports::testing {
namespace {

// The first sponsor pays August in dollars: his pounds and his dollars are summed apart.
TEST_F(SponsorshipReportsTest, APaymentInAnotherCurrencyIsSummedApartBesideItsName) {
  AddReceipt(9714, 9701, QStringLiteral("304"), QStringLiteral("2010-08-02"), 200, {"2010-08-01"});
  Exec(QStringLiteral("update tblTransHeaders set Currency_Type_ID=2 where Trans_Head_ID=9714"));
  const QString dollars = QStringLiteral("دولار أمريكى");
  struct Case {
    const char* what;
    void (ClsReport::*method)();
    QString filter;
  };
  const Case cases[] = {
      {"a sponsor's account", &ClsReport::ShowDonatorAccount,
       QStringLiteral("DepID<>0  and DepID=2 and YearThseal=2010 and Person_ID=9701")},
      {"the yearly collection", nullptr, QStringLiteral(" DepID=2 and YearThseal=2010 and Person_ID=9701")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ClsReport r;
    r.SQLWhere = c.filter;
    if (c.method) (r.*c.method)();
    else r.ShowThseelKfalaYearlyRep(QStringLiteral("2010"), QString());
    const QStringList texts = ShownTexts();
    ASSERT_FALSE(texts.isEmpty()) << answer_->Texts().join(u'|').toStdString();
    const qsizetype pounds = texts.indexOf(QStringLiteral("450.00")), dollar = texts.lastIndexOf(QStringLiteral("200.00"));
    ASSERT_GE(pounds, 0);
    ASSERT_GE(dollar, 0);
    EXPECT_EQ(texts.value(dollar + 1), dollars) << texts.join(u'|').toStdString();
    EXPECT_FALSE(texts.contains(QStringLiteral("650.00")));
  }
}

}  // namespace
}  // namespace fenvaro::reports::testing
