/*
 * Checks the wording of amounts against a fixed table, then checks that text which is no amount
 * gets no words. Each table row goes through Words twice, once for the bare number and once with
 * the local currency, so one row pins both wordings of the same input. The refusal test makes the
 * same two calls on bad input and ends with Number just past its range.
 */
#include "AmountInWords.h"

#include <gtest/gtest.h>

using fenvaro::core::AmountInWords;
using fenvaro::core::CurrencyWords;

namespace {

struct Case {
    const char* amount;
    const char* number;   // words without a currency
    const char* withUnit; // words with the local currency
};

// The unit's form follows the last two digits of the count: 250 ends in 50 and takes the form for
// many, while 1500 ends in 00 and takes the singular. A zero whole part is dropped before piastres
// (0.25) but said when there is no currency.
const Case kCases[] = {
    {"0", "صفر", "صفر جنيه"},
    {"1", "واحد", "جنيه واحد"},
    {"2", "اثنان", "جنيهان"},
    {"3", "ثلاثة", "ثلاثة جنيهات"},
    {"11", "أحد عشر", "أحد عشر جنيها"},
    {"25", "خمسة وعشرون", "خمسة وعشرون جنيها"},
    {"100", "مائة", "مائة جنيه"},
    {"250", "مائتان وخمسون", "مائتان وخمسون جنيها"},
    {"1000", "ألف", "ألف جنيه"},
    {"1500", "ألف وخمسمائة", "ألف وخمسمائة جنيه"},
    // Hundredths: the whole part is said as whole first, so that 300.5 never reads as 350.
    {"1500.5", "ألف وخمسمائة صحيح وخمسون من مائة", "ألف وخمسمائة جنيه وخمسون قرشا"},
    {"300.5", "ثلاثمائة صحيح وخمسون من مائة", "ثلاثمائة جنيه وخمسون قرشا"},
    {"300.05", "ثلاثمائة صحيح وخمسة من مائة", "ثلاثمائة جنيه وخمسة قروش"},
    {"12.01", "اثنا عشر صحيح وواحد من مائة", "اثنا عشر جنيها وقرش واحد"},
    {"0.25", "صفر صحيح وخمسة وعشرون من مائة", "خمسة وعشرون قرشا"},
    {"0.5", "صفر صحيح وخمسون من مائة", "خمسون قرشا"},
    {"1000.75", "ألف صحيح وخمسة وسبعون من مائة", "ألف جنيه وخمسة وسبعون قرشا"},
    {"45.10", "خمسة وأربعون صحيح وعشرة من مائة", "خمسة وأربعون جنيها وعشرة قروش"},
    {"2.50", "اثنان صحيح وخمسون من مائة", "جنيهان وخمسون قرشا"},
    {"3000", "ثلاثة آلاف", "ثلاثة آلاف جنيه"},
    {"15000", "خمسة عشر ألفا", "خمسة عشر ألفا جنيه"},
    {"103000", "مائة وثلاثة آلاف", "مائة وثلاثة آلاف جنيه"},
    {"2000000", "مليونان", "مليونان جنيه"},
    {"1250000", "مليون ومائتان وخمسون ألفا", "مليون ومائتان وخمسون ألفا جنيه"},
    {"007", "سبعة", "سبعة جنيهات"},
    {"9.999", "عشرة", "عشرة جنيهات"},  // rounds to the next whole pound
    {"999999999999", "تسعمائة وتسعة وتسعون مليارا وتسعمائة وتسعة وتسعون مليونا وتسعمائة وتسعة وتسعون ألفا وتسعمائة وتسعة وتسعون",
     "تسعمائة وتسعة وتسعون مليارا وتسعمائة وتسعة وتسعون مليونا وتسعمائة وتسعة وتسعون ألفا وتسعمائة وتسعة وتسعون جنيها"},
};

TEST(AmountInWords, SaysAmountsInArabicWithAndWithoutTheCurrency)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.amount);
        const auto plain = AmountInWords::Words(QString::fromUtf8(c.amount));
        // Stops the test at the first row without words, since the next line dereferences the
        // optional.
        ASSERT_TRUE(plain.has_value());
        EXPECT_EQ(plain->toStdString(), c.number);
        const auto unit = AmountInWords::Words(QString::fromUtf8(c.amount), &CurrencyWords::Local());
        ASSERT_TRUE(unit.has_value());
        EXPECT_EQ(unit->toStdString(), c.withUnit);
    }
}

TEST(AmountInWords, RefusesWhatIsNotAnAmount)
{
    // The last three sit just past a limit: one above MaxWhole, a fifth decimal, and a fraction
    // whose rounding to hundredths carries the whole part to 1000000000000.
    for (const char* bad : {"", " ", ".", "-5", "+5", "1,500", "1.2.3", "12a", "1e3", "1000000000000", "0.00001",
                            "999999999999.996"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(AmountInWords::Words(QString::fromUtf8(bad)).has_value());
        EXPECT_FALSE(AmountInWords::Words(QString::fromUtf8(bad), &CurrencyWords::Local()).has_value());
    }
    // Number has no optional to return, so out of range shows as an empty string.
    EXPECT_EQ(AmountInWords::Number(AmountInWords::MaxWhole + 1), QString());
}

} // namespace
