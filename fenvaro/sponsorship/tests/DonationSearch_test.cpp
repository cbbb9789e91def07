/*
 * These tests check the donation search window against six receipts stored by the fixture: how it
 * is bound to one home, how its filters combine, and how a found row opens its receipt. Each
 * search goes through found(), which presses the find button and returns the receipt numbers as
 * one sorted string, with earlier messages cleared so that a test can also check that none
 * appeared.
 */
#include <gtest/gtest.h>

#include "ReceiptFixture.h"
#include "SponsorWindows.h"
#include "frmHomeIncomeSearch.h"

using namespace fenvaro;
using sponsorship::frmHomeIncomeSearch;

namespace {

class DonationSearchTest : public ReceiptTest {
 protected:
  void SetUp() override {
    ReceiptTest::SetUp();
    sponsorship::RegisterSponsorWindows();
    // Donations of home 2 numbered 5, 7, 30 and 0012, one of home 3, and a sponsorship.
    receipt(QStringLiteral("5"), kHome, kDonor, kAim, QStringLiteral("2026-03-01"));
    receipt(QStringLiteral("7"), kHome, kOtherDonor, kKfalaAim, QStringLiteral("2026-03-02"));
    receipt(QStringLiteral("30"), kHome, kDonor, kAim, QStringLiteral("2026-03-02"));
    receipt(QStringLiteral("0012"), kHome, kDonor, kAim, QStringLiteral("2026-03-04"));
    receipt(QStringLiteral("8"), kOtherHome, kDonor, kAim, QStringLiteral("2026-03-02"));
    // The sponsorship lies in home 2 on the same date as 7 and 30, so it would turn up in their
    // results if the search did not keep to donations.
    receipt(QStringLiteral("9"), kHome, kSponsor, 0, QStringLiteral("2026-03-02"), 20);
  }

  // Writes a header and, for an aim above 0, one money row of 100. The home fills both Dest_ID and
  // Dep_ID, and lastHeader ties the money row to the header just inserted, so the order of the two
  // inserts matters.
  void receipt(const QString& code, long home, long donor, long aim, const QString& date, int kind = 0) {
    exec(QStringLiteral("insert into tblTransHeaders (Trans_Code, Person_ID, Trans_Type, Trans_Date, Dest_ID, Dep_ID) "
                        "values ('%1', %2, %3, '%4', %5, %5)")
             .arg(code)
             .arg(donor)
             .arg(kind)
             .arg(date)
             .arg(home));
    if (aim > 0)
      exec(QStringLiteral("insert into tblTransDetailsMoney (Trans_Header_ID, Donation_Money, Donation_Aim_ID) "
                          "values (%1, 100, %2)")
               .arg(lastHeader())
               .arg(aim));
  }

  frmHomeIncomeSearch& openSearch() {
    auto& f = forms::Form::Instance<frmHomeIncomeSearch>();
    f.Show();
    return f;
  }

  // The receipt numbers found, in the grid's order, sorted for comparison.
  QString found(frmHomeIncomeSearch& f) {
    answers->Clear();
    f.CmdFind_Click();
    QStringList codes;
    for (int r = 1; r < f.Flex.Rows(); ++r) {
      // Serial numbers must run from 1 without a gap, whatever order the rows come in.
      EXPECT_EQ(f.Flex.TextMatrix(r, QStringLiteral("Ser")), QString::number(r));
      codes << f.Flex.TextMatrix(r, QStringLiteral("Trans_Code"));
    }
    // This sorts as text, so the four donations of home 2 read "0012 30 5 7".
    codes.sort();
    return codes.join(QLatin1Char(' '));
  }
};

TEST_F(DonationSearchTest, AUserOfEveryHomeChoosesAHomeFirst) {
  auto& f = openSearch();
  EXPECT_EQ(f.DCombHome.Text(), QString());
  // Without a home the search lists nothing and asks for one.
  EXPECT_EQ(found(f), QString());
  EXPECT_EQ(lastText(), QStringLiteral("عفوا يرجى تحديد اسم الدار"));
  f.DCombHome.SetBoundText(QString::number(kHome));
  EXPECT_EQ(found(f), QStringLiteral("0012 30 5 7"));
  EXPECT_TRUE(answers->Empty());
  f.DCombHome.SetBoundText(QString::number(kOtherHome));
  EXPECT_EQ(found(f), QStringLiteral("8"));
  // Only homes are offered.
  f.DCombHome.SetBoundText(QStringLiteral("1"));
  // Key 1 is not in the list of homes, so choosing it leaves the box empty.
  EXPECT_EQ(f.DCombHome.Text(), QString());
}

TEST_F(DonationSearchTest, FiltersNarrowTheDonationsOfTheHome) {
  login(kHome, 3, kReceiver);
  auto& f = openSearch();
  // A user tied to one home finds it already chosen and cannot change it.
  EXPECT_FALSE(f.DCombHome.Enabled());
  EXPECT_EQ(f.DCombHome.BoundText(), QString::number(kHome));
  struct Case {
    const char* from;
    const char* to;
    const char16_t* name;
    QDate date;
    long aim;
    const char* codes;
  } const cases[] = {
      {"5", "30", u"", {}, 0, "0012 30 5 7"},  // numbers compare as numbers
      {"6", "", u"", {}, 0, "0012 30 7"},      // "to" is not copied from "from"
      {"", "7", u"", {}, 0, "5 7"},
      {"", "", u"سلوى", {}, 0, "7"},
      {"", "", u"عبد الرحمن ", {}, 0, "0012 30 5"},  // the trailing blank is trimmed
      {"", "", u"o'hara", {}, 0, ""},             // a quote is searched for, not obeyed
      {"", "", u"", QDate(2026, 3, 2), 0, "30 7"},
      {"", "", u"", {}, kKfalaAim, "7"},
      {"10", "", u"", {}, kAim, "0012 30"},
      {"31", "", u"", {}, 0, ""},
  };
  // Every filter is set in each case, since the window is shared and a value left from the case
  // before would narrow the next search. For example, from 10 with aim kAim gives 12 and 30,
  // because 0012 counts as 12.
  for (const Case& c : cases) {
    f.txtEsalNO.SetText(QString::fromLatin1(c.from));
    f.txtEsalNOTo.SetText(QString::fromLatin1(c.to));
    f.TxtPersonName.SetText(QString::fromUtf16(c.name));
    f.DTPick.SetValue(c.date);
    // Aim 0 stands for no choice, so such a case is not narrowed by aim.
    f.DCombDonationAim.SetBoundText(QString::number(c.aim));
    EXPECT_EQ(found(f), QString::fromLatin1(c.codes)) << c.from << "-" << c.to << " " << c.aim;
    EXPECT_TRUE(answers->Empty()) << "no message when nothing is found";
  }
  // The statement itself keeps the user in his home even when the list were changed.
  EXPECT_TRUE(f.SearchStatement().contains(QStringLiteral("Trans_Type=0 and dep_ID=2")));
}

TEST_F(DonationSearchTest, MovingOntoARowShowsTheReceipt) {
  auto& f = openSearch();
  f.DCombHome.SetBoundText(QString::number(kHome));
  f.txtEsalNO.SetText(QStringLiteral("30"));
  f.txtEsalNOTo.SetText(QStringLiteral("30"));
  ASSERT_EQ(found(f), QStringLiteral("30"));
  // Moving to the first data row is what opens the receipt screen; the test never opens it itself.
  f.Flex.SetRow(1);
  auto* receipt = forms::Form::Find<sponsorship::frmKfalaHomeIncome>();
  ASSERT_NE(receipt, nullptr);
  EXPECT_EQ(receipt->txtMoneyDeliveryCode.Text(), QStringLiteral("30"));
  // The receipt opens for reading, not as a new one.
  EXPECT_EQ(receipt->TxtModFlag.Text(), QStringLiteral("R"));
}

}  // namespace
