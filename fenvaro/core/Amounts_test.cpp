#include "Amounts.h"

#include <gtest/gtest.h>

namespace {

using fenvaro::core::ReadAmount;

TEST(ReadAmount, ReadsAnAmountWholeOrNotAtAll) {
  struct Case {
    const char* text;
    const char* amount;  // nullptr: refused
  } const cases[] = {
      {"", "0"},
      {"   ", "0"},
      {"1500", "1500"},
      {" 12.5 ", "12.5"},
      {"1,500", "1500"},
      {"1,234,567.25", "1234567.25"},
      {"١٬٥٠٠٫٧٥", "1500.75"},
      {"-1,000", "-1000"},
      {".5", "0.5"},
      {"7.", "7"},
      {"1,50", nullptr},
      {"1,5000", nullptr},
      {",500", nullptr},
      {"1,,500", nullptr},
      {"1500,", nullptr},
      {"1.500,5", nullptr},
      {"7x", nullptr},
      {"1 500", nullptr},
      {".", nullptr},
      {"-", nullptr},
      {"99999999999999999999", nullptr},
      // Four places and no more, unless what follows is nought: never rounded unseen.
      {"0.0001", "0.0001"},
      {"0.00001", nullptr},
      {"1.23456", nullptr},
      {"2.50000", "2.5"},
      {"٠٫٠٠٠٠٩", nullptr},
      // Up to the largest amount a box takes, either way; past it (up to the money type's
      // own limit and beyond) refused, never cut.
      {"99,999,999,999.9999", "99999999999.9999"},
      {"-99999999999.9999", "-99999999999.9999"},
      {"100,000,000,000", nullptr},
      {"-100000000000", nullptr},
      {"922337203685477.5807", nullptr},
      {"922,337,203,685,477.58", nullptr},
  };
  for (const Case& c : cases) {
    const auto read = ReadAmount(QString::fromUtf8(c.text));
    if (!c.amount) {
      EXPECT_FALSE(read.has_value()) << c.text;
      continue;
    }
    ASSERT_TRUE(read.has_value()) << c.text;
    EXPECT_EQ(*read, *vb::Currency::parse(QString::fromLatin1(c.amount))) << c.text;
  }
}

}  // namespace

namespace {

TEST(ReadFilledAmount, ABlankBoxIsNoAmountAndTheRestReadsAsAnyAmount) {
  using fenvaro::core::ReadFilledAmount;
  for (const char* blank : {"", "   "}) EXPECT_FALSE(ReadFilledAmount(QString::fromLatin1(blank)).has_value()) << blank;
  EXPECT_FALSE(ReadFilledAmount(QStringLiteral("1,50")).has_value());
  EXPECT_EQ(ReadFilledAmount(QStringLiteral(" 1,500.5 ")), vb::Currency::parse(QStringLiteral("1500.5")));
  EXPECT_EQ(ReadFilledAmount(QStringLiteral("0")), vb::Currency());
}

}  // namespace
