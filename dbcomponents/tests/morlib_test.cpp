/*
 * Checks the Morlib206 helpers: number parsing and printing, bounded string copies, replacement,
 * registry reading, command lines and string collections. Most tests feed literals and compare
 * results, and the number tests run through tables of cases. The string collection tests share
 * SResManager's process-wide state, so they call Initialize before asking for collections and
 * Terminate at the end. One of them also writes .strings files to a temporary folder to see how
 * these combine with registered tables.
 */
#include "morlib.h"

#include <gtest/gtest.h>

#include <fstream>
#include <limits>

#include "testsupport.h"

namespace {

using namespace Morlib206;

// Surrounding blanks and one sign are accepted, anything else makes the whole text fail. The cases
// step one past each 64-bit limit to show that overflow is refused and not wrapped.
TEST(UtilityNumbers, IntegerTextWithBoundsAndOverflow) {
  constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
  constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
  const struct {
    const char16_t* text;
    bool ok;
    int64_t value;
  } cases[] = {
      {u"-7", true, -7},
      {u"  42 ", true, 42},
      {u"+5", true, 5},
      {u"12a", false, 0},
      {u"", false, 0},
      {u" ", false, 0},
      {u"-", false, 0},
      {u"--1", false, 0},
      {u"1 2", false, 0},
      {u"1.5", false, 0},
      {u"\u0661\u0662", false, 0},  // Arabic-Indic digits are not read
      {u"9223372036854775807", true, kMax},
      {u"-9223372036854775808", true, kMin},
      {u"9223372036854775808", false, 0},
      {u"-9223372036854775809", false, 0},
      {u"99999999999999999999999", false, 0},
  };
  for (const auto& c : cases) {
    // The odd starting value reveals any write to the output when parsing fails.
    int64_t v = 12345;
    EXPECT_EQ(StringConvToInteger(c.text, v, kMin, kMax), c.ok);
    EXPECT_EQ(v, c.ok ? c.value : 12345) << "left untouched on failure";
  }
  int64_t v = 0;
  // The bounds are inclusive: 128 lies above 127 and is refused, while -128 equals the lower bound
  // and passes.
  EXPECT_FALSE(StringConvToInteger(u"128", v, -128, 127));
  EXPECT_TRUE(StringConvToInteger(u"-128", v, -128, 127));
  // The last argument is the base: ff is 15 * 16 + 15 = 255.
  EXPECT_TRUE(StringConvToInteger(u"ff", v, 0, 1000, 16));
  EXPECT_EQ(v, 255);
}

TEST(UtilityNumbers, DoubleTextIsLocaleFreeAndStrict) {
  const struct {
    const char16_t* text;
    bool ok;
    double value;
  } cases[] = {
      {u"1.5", true, 1.5},   {u" -2.25e3 ", true, -2250}, {u"+0.1", true, 0.1},
      {u"1,5", false, 0},    {u"abc", false, 0},          {u"1e999", false, 0},
      {u"nan", false, 0},    {u"", false, 0},             {u"1.5x", false, 0},
  };
  for (const auto& c : cases) {
    double d = -1;
    EXPECT_EQ(SWCharStringConv::FromString(c.text, d), c.ok);
    if (c.ok) EXPECT_DOUBLE_EQ(d, c.value);
  }
  for (double x : {0.1, -1234.5678, 1e-300, 123456789012345678.0, 2.0 / 3}) {
    double back = 0;
    ASSERT_TRUE(NeutralString::ToNumber(NeutralString::FromNumber(x), back));
    // An exact comparison on purpose: FromNumber must print enough digits for the same double to
    // be read back, not merely a close one.
    EXPECT_EQ(back, x);
  }
  EXPECT_EQ(SWCharStringConv::ToString(0.5), u"0.5");
  EXPECT_EQ(SWCharStringConv::ToString(int32_t{-42}), u"-42");
  EXPECT_EQ(SWCharStringConv::ToString(uint32_t{255}, 16), u"ff");
  EXPECT_EQ(SWCharStringConv::ToString(int64_t{-9000000000}), u"-9000000000");
}

TEST(UtilityStrings, CopiesAreCutAndTerminatedAndReplacementsDoNotRecurse) {
  // Filled with non-zero characters so that a missing terminator would show.
  char16_t buf[4] = {u'x', u'x', u'x', u'x'};
  // Room for four means three characters and the terminator. The text is cut to "abc" and false
  // reports the loss.
  EXPECT_FALSE(toWChar(u"abcdef", buf, 4));
  EXPECT_EQ(std::u16string(buf), u"abc");
  EXPECT_TRUE(toWChar(u"ab", buf, 4));
  EXPECT_EQ(std::u16string(buf), u"ab");
  // With size 0 there is no room even for a terminator, so the copy reports failure.
  EXPECT_FALSE(toWChar(u"ab", buf, 0));

  SWCharString s = u"a%%b%%";
  // The replacement contains the text being searched for. The scan has to go on behind each
  // inserted piece, or it would find its own output again and never end.
  EXPECT_EQ(SStringHelper::replaceSubString(s, u"%%", u"%%%"), 2u);
  EXPECT_EQ(s, u"a%%%b%%%");
  // An empty search text counts as no match; it would otherwise match at every position.
  EXPECT_EQ(SStringHelper::replaceSubString(s, u"", u"x"), 0u);

  EXPECT_EQ(trim(u"  a b \t"), u"a b");
  EXPECT_EQ(compareNoCase(u"ABC", u"abc"), 0);
  EXPECT_TRUE(SWCharStringCI(u"Table") == SWCharStringCI(u"TABLE"));
}

TEST(UtilityServices, CompanyRegistryReadsBelowTheMakersKey) {
  testsupport::TempRegistry reg(
      "[HKLM\\Software\\Norvane\\Suite 11.0\\Shared]\nCommonFiles=/opt/common/\n");
  CompanyRegistry shared;
  shared.appendKey(u"Shared");
  // Only "Shared" was appended; the maker's and suite's part of the path is there from the start.
  EXPECT_EQ(shared.path(), u"Software\\Norvane\\Suite 11.0\\Shared");
  EXPECT_TRUE(shared.KeyExists());
  EXPECT_EQ(shared.ReadValue(u"CommonFiles"), u"/opt/common/");
  EXPECT_EQ(shared.ReadValue(u"Missing"), u"");
  EXPECT_FALSE(CompanyRegistry().appendKey(u"CER").KeyExists());
}

TEST(UtilityServices, CommandLineKeepsArgumentsApart) {
  CParamLineArgs args;
  args.add(u"java");
  // addSplit breaks at blanks, keeps a quoted group together and drops its quotes, giving two
  // arguments here. The blank text below adds none, while add takes "Main Class" whole, so the
  // total is four.
  args.addSplit(u" -Da=1  \"-Db=two words\" ");
  args.addSplit(u"");
  args.add(u"Main Class");
  ASSERT_EQ(args.args().size(), 4u);
  EXPECT_EQ(args.args()[2], u"-Db=two words");
  // Quotes come back only around arguments that contain a blank.
  EXPECT_EQ(args.commandLine(), u"java -Da=1 \"-Db=two words\" \"Main Class\"");
  EXPECT_EQ(args.argv()[3], "Main Class");
}

TEST(UtilityServices, StringCollectionsFallBackToEnglish) {
  SResManager::RegisterStringTable(u"utility_test", 1033, {{2, u"English two"}, {3, u"three"}});
  SResManager::RegisterStringTable(u"utility_test", 1025, {{2, u"اثنان"}});
  // Ends any earlier initialization, so the null below shows that collections need Initialize. The
  // tables registered above survive this call.
  SResManager::Terminate();
  EXPECT_EQ(SResManager::GetCollection(u"utility_test", u"/x/", nullptr), nullptr);
  ASSERT_TRUE(SResManager::Initialize());
  auto c = SResManager::GetCollection(u"UTILITY_TEST", u"/x/", nullptr);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->getString(2, 1025), u"اثنان");
  // Text 3 exists only under 1033, so asking for 1025 falls back to it. Number 99 is in neither
  // table and gives an empty text.
  EXPECT_EQ(c->getString(3, 1025), u"three");
  EXPECT_EQ(c->getString(2, 1033), u"English two");
  EXPECT_EQ(c->getString(99, 1033), u"");
  EXPECT_EQ(SResManager::GetCollection(u"no_such", u"/x/", nullptr), nullptr);
  SResManager::Terminate();
}

TEST(UtilityServices, AStringsFileBesideTheDriverAddsTranslations) {
  testsupport::TempDir dir("strings");
  SResManager::RegisterStringTable(u"strings_test", 1033, {{2, u"Unable"}, {3, u"three"}});
  // The file mixes a byte order mark, a comment, both kinds of line ending and two malformed
  // lines; the reader must skip what it cannot use and keep the rest. The escaped \\n reaches the
  // file as two characters and is read as a line break.
  std::ofstream(dir.path() / "strings_test.strings", std::ios::binary)
      << "\xEF\xBB\xBF; translations\r\n"
         "[1025]\r\n"
         "2=\xD8\xAA\xD8\xB9\xD8\xB0\xD8\xB1\r\n"
         "4=line one\\nline two\n"
         "[1033]\n"
         "3=THREE\n"
         "x=skipped\n"
         "no equals sign\n";
  std::ofstream(dir.path() / "file_only.strings") << "[1033]\n7=seven\n";
  SResManager::Initialize();
  const std::u16string folder = fromMBCS(dir.path().string());
  auto c = SResManager::GetCollection(u"strings_test", folder, nullptr);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->getString(2, 1025), u"\u062A\u0639\u0630\u0631");
  EXPECT_EQ(c->getString(2, 1033), u"Unable");
  // The file wins over the registered table number by number: 3 is replaced, while 2 under 1033
  // keeps its registered text.
  EXPECT_EQ(c->getString(3, 1033), u"THREE");
  EXPECT_EQ(c->getString(4, 1025), u"line one\nline two");
  auto fileOnly = SResManager::GetCollection(u"file_only", folder, nullptr);
  ASSERT_NE(fileOnly, nullptr);
  // A file alone is enough to make a collection, and the fallback to 1033 works for it as well.
  EXPECT_EQ(fileOnly->getString(7, 1025), u"seven");
  EXPECT_EQ(SResManager::GetCollection(u"nothing_here", folder, nullptr), nullptr);
  SResManager::Terminate();
}

}  // namespace
