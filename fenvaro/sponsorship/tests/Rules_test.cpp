/*
 * Checks the receipt rules as plain functions, with no database or screen. Most tests run a table
 * of inputs with expected answers and print the input on failure, so a broken row can be told from
 * its neighbours.
 */
#include <gtest/gtest.h>

#include "ReceiptRules.h"

using namespace fenvaro::sponsorship;

namespace {

// Fifty numbers share a book, rounded up: 50 is still in book 1, 51 opens book 2, and 999999 falls
// in book 20000. Leading zeros do not count, and an empty number or zero gives book 0.
TEST(ReceiptRules, TheBookHoldsFiftyReceipts) {
  const std::pair<const char*, long> cases[] = {{"", 0}, {"0", 0}, {"1", 1},     {"49", 1},     {"50", 1},
                                                {"51", 2}, {"100", 2}, {"101", 3}, {"000051", 2}, {"999999", 20000}};
  for (const auto& [number, book] : cases) EXPECT_EQ(BookOfReceipt(QString::fromLatin1(number)), book) << number;
}

// Adding one keeps the leading zeros, as in 041 to 042. A number of nines starts again at zeros of
// the same width, so 999 gives 000 and not 1000. An empty number stays empty.
TEST(ReceiptRules, TheNextNumberKeepsTheWidthOfTheLastAndWraps) {
  const std::pair<const char*, const char*> cases[] = {{"", ""},       {"7", "8"},           {"041", "042"},
                                                       {"099", "100"}, {"999", "000"},       {"000123", "000124"},
                                                       {"009999", "010000"}, {"999999", "000000"}};
  for (const auto& [last, next] : cases)
    EXPECT_EQ(NextReceiptNo(QString::fromLatin1(last)), QString::fromLatin1(next)) << last;
}

// The days are counted from the end of the receipt's month, not from its date: 20 March is
// measured from 31 March, so 4 April is four days and passes while 5 April is five and is refused.
TEST(ReceiptRules, AReceiptOfAMonthEndedMoreThanFourDaysBeforeTheServerDateIsLate) {
  struct Case {
    QDate receipt, server;
    bool refused;
  } const cases[] = {
      {QDate(2026, 3, 20), QDate(2026, 4, 4), false},   // the 4th of the next month
      {QDate(2026, 3, 20), QDate(2026, 4, 5), true},    // the 5th
      {QDate(2026, 2, 28), QDate(2026, 3, 4), false},   // a short month ends on the 28th
      {QDate(2025, 12, 31), QDate(2026, 1, 5), true},   // January, December's receipt
      {QDate(2025, 12, 31), QDate(2026, 1, 4), false},
      {QDate(2026, 1, 15), QDate(2026, 3, 3), true},    // two months back on the 3rd
      {QDate(2026, 4, 1), QDate(2026, 4, 30), false},   // the server's own month
      {QDate(2026, 5, 1), QDate(2026, 4, 30), false},   // a later month
      {QDate(2025, 4, 10), QDate(2026, 4, 2), true},    // the same month a year before
  };
  for (const Case& c : cases)
    EXPECT_EQ(IsPastMonthRefused(c.receipt, c.server), c.refused)
        << c.receipt.toString(Qt::ISODate).toStdString() << " on " << c.server.toString(Qt::ISODate).toStdString();
  EXPECT_FALSE(IsHeldToPastMonthRule(QStringLiteral("1")));
  EXPECT_TRUE(IsHeldToPastMonthRule(QStringLiteral("2")));
  EXPECT_TRUE(IsHeldToPastMonthRule(QStringLiteral("3")));
}

// A void name must match as a whole once trimmed, in either spelling of its last letter, while a
// sponsorship aim is found by a word inside the text.
TEST(ReceiptRules, VoidDonorsSponsorshipAimsMonthsAndAmounts) {
  EXPECT_TRUE(IsVoidDonor(QStringLiteral(" لاغى ")));
  EXPECT_TRUE(IsVoidDonor(QStringLiteral("لاغي")));
  EXPECT_FALSE(IsVoidDonor(QStringLiteral("لاغى محمد")));
  EXPECT_TRUE(IsSponsorshipAim(QStringLiteral("كفالة أيتام")));
  EXPECT_TRUE(IsSponsorshipAim(QStringLiteral("اسر مكفالة")));
  EXPECT_FALSE(IsSponsorshipAim(QStringLiteral("صدقة جارية")));
  EXPECT_EQ(MonthText(QDate(2026, 3, 9)), QStringLiteral("مارس/2026"));
  // Commas are dropped where they part groups of three digits, so 1,500 gives 1500 but 1,5 gives
  // nothing. A second point or a lone point also gives an empty text.
  const std::pair<const char*, const char*> amounts[] = {{"150", "150"}, {"1,500", "1500"}, {"2,750.5", "2750.5"}, {" 7 ", "7"}, {"12.5.3", ""}, {"1,5", ""}, {".", ""}, {"", ""}};
  for (const auto& [typed, value] : amounts)
    EXPECT_EQ(AmountValueText(QString::fromLatin1(typed)), QString::fromLatin1(value)) << typed;
}

}  // namespace
