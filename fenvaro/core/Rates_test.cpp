/*
 * Runs the rate reader and the conversion to local money over tables of texts, so that a new case
 * is one more row. Both tests compare the printed value, which fixes the plain form without
 * trailing zeros along with the number. The second test takes its rates through ReadRate, so a
 * fault in the reader shows there too.
 */
#include "Rates.h"

#include <gtest/gtest.h>

namespace {

using fenvaro::core::LocalAmountOf;
using fenvaro::core::Rate;
using fenvaro::core::ReadRate;

TEST(ReadRate, ReadsSixDecimalsAboveNothingOrNothing) {
  struct Case {
    const char* text;
    const char* rate;  // nullptr: refused
  } const cases[] = {
      {"30", "30"},
      {" 47.123456 ", "47.123456"},
      {"0.123456", "0.123456"},
      {"0.000001", "0.000001"},
      {"7.50", "7.5"},
      {"٣٠٫٥", "30.5"},
      {".5", "0.5"},
      {"5.", "5"},
      {"47.1234567", nullptr},
      {"0", nullptr},
      {"0.000000", nullptr},
      {"-5", nullptr},
      {"+5", nullptr},
      {"1,000", nullptr},
      {"1.2.3", nullptr},
      {"30x", nullptr},
      {"", nullptr},
      {".", nullptr},
      {"99999999999999999999", nullptr},
  };
  for (const Case& c : cases) {
    // Decoded as UTF-8 because one row is typed in Arabic-Indic digits; the expected texts are
    // plain Latin digits.
    const auto rate = ReadRate(QString::fromUtf8(c.text));
    if (!c.rate) {
      EXPECT_FALSE(rate) << c.text;
    } else {
      ASSERT_TRUE(rate) << c.text;
      EXPECT_EQ(rate->toString(), QString::fromLatin1(c.rate)) << c.text;
    }
  }
}

// The row 0.0001 × 0.499999 catches rounding twice: the product 0.0000499999 goes to 0, but taken
// first to six decimals it would be 0.000050 and then 0.0001.
TEST(LocalAmountOf, IsTheExactProductRoundedOnceToFourDecimals) {
  struct Case {
    const char* amount;
    const char* rate;
    const char* local;
  } const cases[] = {
      {"1000000", "0.123456", "123456"},
      {"2500.55", "18.35", "45885.0925"},
      {"0.0001", "0.5", "0.0001"},      // half a unit rounds away from nothing
      {"0.0001", "0.499999", "0"},
      {"1.2345", "1.000001", "1.2345"},  // 1.2345012345
      {"123.4567", "47.123456", "5817.7064"},  // 5817.7063703552
      {"900000000000", "1000", "900000000000000"},
  };
  for (const Case& c : cases) {
    const auto amount = vb::Currency::parse(QString::fromLatin1(c.amount));
    const auto rate = ReadRate(QString::fromLatin1(c.rate));
    ASSERT_TRUE(amount && rate) << c.amount << " x " << c.rate;
    const auto local = LocalAmountOf(*amount, *rate);
    ASSERT_TRUE(local) << c.amount << " x " << c.rate;
    EXPECT_EQ(local->toString(), QString::fromLatin1(c.local)) << c.amount << " x " << c.rate;
  }
  // The same 900000000000000 is an accepted result in the last row above, so it is the product, 9
  // followed by twenty zeros, that is refused here.
  EXPECT_FALSE(LocalAmountOf(vb::Currency::fromInt(900000000000000), *ReadRate(QStringLiteral("1000000"))))
      << "too large to be money";
  // A stored rate read back as the column's number keeps its six decimals.
  EXPECT_EQ(Rate::fromDouble(0.123456)->toString(), QStringLiteral("0.123456"));
  EXPECT_EQ(Rate::fromDouble(47.123456)->toString(), QStringLiteral("47.123456"));
}

}  // namespace
