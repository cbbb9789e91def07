/*
 * GoogleTest cases that pin down the Visual Basic-style conversions, text functions, currency
 * arithmetic and error state of namespace vb. Many walk a table of inputs and expected results and
 * print the input or pattern on failure, so one bad row does not hide the others. The cases build
 * their own values; only the last one touches state that outlives a call, the current error, and
 * it clears that again.
 */
#include <vb/err.h>
#include <vb/functions.h>
#include <vb/variant.h>

#include <gtest/gtest.h>

using vb::Variant;

TEST(VbText, NumbersPrintAsPlainDigits)
{
    struct Case { Variant v; const char* text; };
    // fromScaled counts ten-thousandths, so -22500 is -2.25. 1e15 is the first power of ten too
    // long for fifteen digits and so needs an exponent.
    const Case cases[] = {
        {Variant(42), "42"},
        {Variant(-7LL), "-7"},
        {Variant(1000.0), "1000"},
        {Variant(0.1), "0.1"},
        {Variant(1234567.0), "1234567"},
        {Variant(2.5), "2.5"},
        {Variant(1e15), "1E+15"},
        {Variant(vb::Currency::fromScaled(10000000)), "1000"},
        {Variant(vb::Currency::fromScaled(1000)), "0.1"},
        {Variant(vb::Currency::fromScaled(-22500)), "-2.25"},
        {Variant(true), "True"},
        {Variant(false), "False"},
        {Variant(vb::Null), ""},
        {Variant(), ""},
        {Variant(QDate(2009, 3, 1)), "01/03/2009"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.v.toString(), QString::fromUtf8(c.text)) << c.text;
}

TEST(VbText, ValReadsTheLeadingNumber)
{
    struct Case { const char* in; double out; };
    // Blanks between digits are skipped, so "  3 4 5" gives 345, while a comma ends the number.
    // The adjacent literals "0" "41" join to "041", which must read as decimal 41. "&H1F" is 1 *
    // 16 + 15 = 31.
    const Case cases[] = {
        {"12abc", 12}, {"  3 4 5", 345}, {"1,500", 1}, {"", 0}, {"abc", 0}, {"0" "41", 41},
        {"-2.5x", -2.5}, {"&H1F", 31}, {"1e3", 1000}, {"0", 0}, {".5", 0.5},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(vb::Val(QString::fromUtf8(c.in)), c.out) << c.in;
    EXPECT_EQ(vb::Val(Variant(vb::Null)), 0);
}

TEST(VbText, IsNumericRefusesSeparatorsAndBlanks)
{
    struct Case { const char* in; bool numeric; };
    const Case cases[] = {
        {"12", true}, {" 12 ", true}, {"-3.5", true}, {"1e3", true}, {".5", true},
        {"1,500", false}, {"", false}, {" ", false}, {"12a", false}, {"1.2.3", false}, {"--1", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(vb::IsNumeric(QString::fromUtf8(c.in)), c.numeric) << c.in;
    EXPECT_FALSE(vb::IsNumeric(Variant(vb::Null)));
    EXPECT_TRUE(vb::IsNumeric(Variant(3.5)));
}

TEST(VbText, TrimRemovesBlanksOnly)
{
    EXPECT_EQ(vb::Trim(QStringLiteral("  ab c  ")), QStringLiteral("ab c"));
    EXPECT_EQ(vb::Trim(Variant(vb::Null)), QString());
}

TEST(VbDate, CDateReadsTheProgramsForms)
{
    // With the year last the day comes first: this is 1 March, not 3 January.
    EXPECT_EQ(vb::CDate(Variant("01/03/2009")).date(), QDate(2009, 3, 1));
    EXPECT_EQ(vb::CDate(Variant("2009/03/01")).date(), QDate(2009, 3, 1));
    // QDateTime compares instants, so the expected value has to be in UTC too, or the result would
    // depend on the zone of the machine.
    EXPECT_EQ(vb::CDate(Variant("2009-03-01 10:20:30")), QDateTime(QDate(2009, 3, 1), QTime(10, 20, 30), Qt::UTC));
    // An impossible day must throw and not roll over into March.
    EXPECT_THROW(vb::CDate(Variant("31/02/2009")), vb::TypeMismatch);
    EXPECT_THROW(vb::CDate(Variant("hello")), vb::TypeMismatch);
    EXPECT_FALSE(vb::IsDate(Variant("2009-13-01")));
}

TEST(VbDate, FormatGivesTheDateTextsThePartsUse)
{
    // Month 3 and minute 5 differ, so a pattern that mixes up months and minutes shows in the
    // result.
    const Variant d(QDateTime(QDate(2009, 3, 7), QTime(14, 5, 9)));
    struct Case { const char* pattern; const char* out; };
    // "mm" is the month in a date but the minutes after "hh", while "nn" gives the minutes in
    // "hh:nn:ss".
    const Case cases[] = {
        {"dd/mm/yyyy", "07/03/2009"}, {"yyyy/mm/dd", "2009/03/07"}, {"mm/dd/yyyy", "03/07/2009"},
        {"yyyy-dd-mm", "2009-07-03"}, {"yyyy-mm-dd", "2009-03-07"}, {"hh:nn:ss", "14:05:09"},
        {"hh:mm", "14:05"}, {"d/m/yy", "7/3/09"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(vb::Format(d, QString::fromUtf8(c.pattern)), QString::fromUtf8(c.out)) << c.pattern;
    EXPECT_EQ(vb::Format(Variant("2009-03-07"), QStringLiteral("dd/mm/yyyy")), QStringLiteral("07/03/2009"));
    EXPECT_EQ(vb::Format(Variant(vb::Null), QStringLiteral("dd/mm/yyyy")), QString());
}

TEST(VbNumber, FormatNumbers)
{
    EXPECT_EQ(vb::Format(Variant(12.345), QStringLiteral("0.00")), QStringLiteral("12.35"));
    EXPECT_EQ(vb::Format(Variant(1234567.5), QStringLiteral("#,##0.00")), QStringLiteral("1,234,567.50"));
    // 25 scaled is 0.0025, a tie at three decimals: it goes up to 0.003, where half to even would
    // give 0.002.
    EXPECT_EQ(vb::Format(Variant(vb::Currency::fromScaled(25)), QStringLiteral("0.000")), QStringLiteral("0.003"));
}

TEST(VbCurrency, ExactAndRounded)
{
    vb::Currency sum;
    const auto tenth = *vb::Currency::parse(QStringLiteral("0.10"));
    // Binary doubles would drift over ten thousand additions of 0.1; scaled integers add 1000 each
    // time and reach exactly 10000000.
    for (int i = 0; i < 10000; ++i)
        sum += tenth;
    EXPECT_EQ(sum, vb::Currency::fromInt(1000));
    EXPECT_EQ(sum.toFixedString(), QStringLiteral("1000.0000"));
    // 1.23455 is 12345.5 ten-thousandths and becomes 12346. The negative case must mirror it, so
    // the sign does not change the size.
    EXPECT_EQ(vb::Currency::parse(QStringLiteral("1.23455"))->scaled(), 12346);
    EXPECT_EQ(vb::Currency::parse(QStringLiteral("-1.23455"))->scaled(), -12346);
    EXPECT_FALSE(vb::Currency::parse(QStringLiteral("1,500")));
    EXPECT_FALSE(vb::Currency::parse(QStringLiteral("")));
    EXPECT_EQ(vb::Currency::fromDouble(0.1)->scaled(), 1000);
    // 30000 * 3333 = 99990000, and dividing by the scale of 10000 leaves 9999.
    EXPECT_EQ((*vb::Currency::parse(QStringLiteral("3")) * *vb::Currency::parse(QStringLiteral("0.3333"))).scaled(), 9999);
    EXPECT_EQ(Variant(QStringLiteral("1500.25")).toCurrency().scaled(), 15002500);
    EXPECT_THROW(Variant(QStringLiteral("1,500")).toCurrency(), vb::TypeMismatch);
}

TEST(VbConversions, BooleansAndNull)
{
    EXPECT_TRUE(Variant(QStringLiteral("True")).toBool());
    EXPECT_FALSE(Variant(QStringLiteral("false")).toBool());
    EXPECT_TRUE(Variant(1).toBool());
    EXPECT_FALSE(Variant(vb::Null).toBool());
    // Neither of the two accepted words, so it goes on to the numeric reading, which throws.
    EXPECT_THROW(Variant(QStringLiteral("maybe")).toBool(), vb::TypeMismatch);
    EXPECT_EQ(Variant(QStringLiteral(" 12 ")).toLongLong(), 12);
    EXPECT_THROW(Variant(QStringLiteral("12abc")).toDouble(), vb::TypeMismatch);
}

TEST(VbErr, CurrentErrorIsSetAndCleared)
{
    // Err() has to give the same object on each of these calls, as what one call sets is read back
    // through the next.
    vb::Err().set(-2147217873, QStringLiteral("refused"), QStringLiteral("src"));
    EXPECT_EQ(vb::Err().Number, -2147217873);
    vb::Err().Clear();
    EXPECT_EQ(vb::Err().Number, 0);
    EXPECT_TRUE(vb::Err().Description.isEmpty());
}
