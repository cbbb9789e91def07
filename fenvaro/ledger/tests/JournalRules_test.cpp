// The journal's rules without a window: exact amounts and totals, the line check, the
// order of the save's checks, the amount keys, the month label and the monthly number;
// and the chart's code change carried to exactly the accounts below.
#include <gtest/gtest.h>

#include <map>

#include "AccountCodes.h"
#include "JournalRules.h"

using namespace fenvaro::ledger;

namespace {
// The parse result is dereferenced without a test, so pass only text that Currency can read; plain
// digits with a point, as in "1234.5", are enough here.
vb::Currency Money(const char* text) { return *vb::Currency::parse(QString::fromLatin1(text)); }
}  // namespace

TEST(JournalAmounts, TotalsAreExactToTheLastPieceOfMoney) {
  // A thousand lines of 0.10 on each side add up to exactly 100, not to a rounded double.
  std::vector<JournalLine> lines(1000, JournalLine{QStringLiteral("5"), QStringLiteral("0.1"), {}});
  // The credit side spells the same amount as "0.10" where the debit side has "0.1", so equal
  // totals also show that a trailing zero makes no difference.
  for (int i = 0; i < 1000; ++i) lines.push_back({QStringLiteral("6"), {}, QStringLiteral("0.10")});
  const Totals t = ComputeTotals(lines);
  EXPECT_TRUE(t.readable);
  EXPECT_EQ(t.debit, Money("100"));
  EXPECT_EQ(t.credit, Money("100"));
  EXPECT_EQ(TotalText(t.debit), QStringLiteral("100.00"));
  // The text form pads to two decimals and groups thousands, while the totals themselves are
  // compared as Currency values, apart from any formatting.
  EXPECT_EQ(TotalText(Money("1234.5")), QStringLiteral("1,234.50"));
  // An amount pasted with its thousands is counted whole.
  const Totals pasted = ComputeTotals({{QStringLiteral("5"), QStringLiteral("1,500"), {}}});
  EXPECT_EQ(pasted.debit, Money("1500"));
}

// Each case gives the lines, the problem expected and the line it is reported on. Lines count from
// 1 as on the screen; 0 goes with no problem, or with one that belongs to no single line, such as
// an entry without accounts. Wholly empty lines are passed over, and a cell holding only blanks
// counts as empty. A comma must stand before three digits: "1,500" is read as 1500, "1,50" is
// refused.
TEST(JournalLines, TheLineCheckRefusesWhatCouldNotBeStoredAsShown) {
  const QString acc = QStringLiteral("7");
  struct Case {
    const char* name;
    std::vector<JournalLine> lines;
    LineProblem problem;
    int line;
  } cases[] = {
      {"no lines", {}, LineProblem::NoAccountLine, 0},
      {"lines without account or amount", {{}, {}}, LineProblem::NoAccountLine, 0},
      {"balanced pair", {{acc, "10", ""}, {acc, "", "10"}}, LineProblem::None, 0},
      {"empty line between", {{acc, "10", ""}, {}, {acc, "", "10"}}, LineProblem::None, 0},
      {"account without amount", {{acc, "10", ""}, {acc, " ", ""}}, LineProblem::AccountWithoutAmount, 2},
      {"both amounts on one line", {{acc, "10", "10"}}, LineProblem::BothAmounts, 1},
      {"amount without account", {{acc, "10", ""}, {"", "", "10"}}, LineProblem::AmountWithoutAccount, 2},
      {"amount too large", {{acc, "99999999999999999999", ""}}, LineProblem::UnreadableAmount, 1},
      {"amounts pasted with thousands", {{acc, "1,500", ""}, {acc, "", "1,500.25"}}, LineProblem::None, 0},
      {"a misplaced separator", {{acc, "10", ""}, {acc, "", "1,50"}}, LineProblem::UnreadableAmount, 2},
      {"text after the number", {{acc, "7x", ""}}, LineProblem::UnreadableAmount, 1},
      {"blanks on the debit side of a credit line", {{acc, "10", ""}, {acc, "   ", "10"}}, LineProblem::None, 0},
  };
  for (const Case& c : cases) {
    const LineCheck got = CheckLines(c.lines);
    // EXPECT rather than ASSERT lets the remaining cases run after a mismatch, and the case name
    // tells which one failed.
    EXPECT_EQ(got.problem, c.problem) << c.name;
    EXPECT_EQ(got.line, c.line) << c.name;
  }
}

// An entry is its number, its lines and the chosen money type, where -1 means none chosen and 0 is
// a valid choice. The flag stands for the user's yes to storing an unbalanced entry: debit 10
// against credit 4 stops at Unbalanced without it and goes on to the money type with it.
TEST(JournalSave, ChecksStopTheSaveInTheirOrder) {
  const QString acc = QStringLiteral("7");
  const std::vector<JournalLine> balanced{{acc, "10", ""}, {acc, "", "10"}};
  const std::vector<JournalLine> unbalanced{{acc, "10", ""}, {acc, "", "4"}};
  const std::vector<JournalLine> zero{{acc, "0", ""}, {acc, "", "0"}};
  struct Case {
    const char* name;
    EntryInput entry;
    bool yes;
    SaveStop stop;
  } cases[] = {
      // Every check fails here: the number is asked for first.
      {"no number", {"  ", {}, -1}, false, SaveStop::NoNumber},
      {"incomplete lines before zero total", {"1", {{acc, "", ""}}, -1}, false, SaveStop::IncompleteLines},
      {"zero before balance", {"1", zero, -1}, false, SaveStop::NoValue},
      {"unbalanced before money type", {"1", unbalanced, -1}, false, SaveStop::Unbalanced},
      {"unbalanced accepted, money type missing", {"1", unbalanced, -1}, true, SaveStop::NoMoneyType},
      {"balanced, money type missing", {"1", balanced, -1}, false, SaveStop::NoMoneyType},
      {"unbalanced accepted", {"1", unbalanced, 1}, true, SaveStop::Go},
      {"complete", {"1", balanced, 0}, false, SaveStop::Go},
  };
  // Cases that stop early also lack a money type, so moving that check forward would change their
  // result.
  for (const Case& c : cases) EXPECT_EQ(CheckEntry(c.entry, c.yes).stop, c.stop) << c.name;
}

TEST(JournalKeys, AnAmountTakesDigitsAndOnePoint) {
  EXPECT_TRUE(AmountKeyAccepted(QStringLiteral("12"), '.'));
  // The text already holds a point, so a second is refused, while the digit on the next line still
  // passes.
  EXPECT_FALSE(AmountKeyAccepted(QStringLiteral("12.5"), '.'));
  EXPECT_TRUE(AmountKeyAccepted(QStringLiteral("12.5"), '7'));
  EXPECT_FALSE(AmountKeyAccepted(QStringLiteral(""), 'a'));
  EXPECT_FALSE(AmountKeyAccepted(QStringLiteral(""), '-'));
  EXPECT_TRUE(AmountKeyAccepted(QStringLiteral("1.5"), 8));  // Backspace
}

TEST(JournalHeader, MonthLabelKindAndNextNumber) {
  // The label joins the money type and the month as text, so 1 and 5 give "/15"; with -1, no type
  // chosen, only the month follows the slash.
  EXPECT_EQ(MonthLabel(1, 5), QStringLiteral("/15"));
  EXPECT_EQ(MonthLabel(-1, 12), QStringLiteral("/12"));
  EXPECT_EQ(JournalKindFor(2), 16);
  EXPECT_EQ(JournalKindFor(0), 13);
  EXPECT_EQ(JournalKindFor(1), 13);
  EXPECT_EQ(NextDailyNumber({}), QStringLiteral("1"));
  // The number is raised as a number, not as text, so 9 is followed by 10.
  EXPECT_EQ(NextDailyNumber(QStringLiteral("9")), QStringLiteral("10"));
  EXPECT_EQ(NextDailyNumber(QStringLiteral("10")), QStringLiteral("11"));
  EXPECT_EQ(MoneyTypeWord(2), QStringLiteral("ارصدة افتتاحية"));
  EXPECT_EQ(MoneyTypeWord(7), QStringLiteral("ارصدة افتتاحية"));
}

TEST(AccountCodes, ACodeChangeReachesTheSubtreeAndNothingBeside) {
  // "1" and "12" are both top-level; "12"'s children have parent codes starting with "1".
  const std::vector<AccountRow> chart{
      {1, "1", ""},     {2, "101", "1"},     {3, "10101", "101"}, {4, "12", ""},
      {5, "1201", "12"}, {6, "120101", "1201"}, {7, "2", ""},      {8, "10111", "101"},
  };
  // Descendants are found through their parent codes, not by a shared prefix: 101 hangs under 1,
  // then 10101 and 10111 under 101. The renamed account itself is not among the changes, which
  // leaves three.
  const auto changes = SubtreeRecode(chart, QStringLiteral("1"), QStringLiteral("3"));
  std::map<long long, std::pair<QString, QString>> byId;
  for (const auto& c : changes) byId[c.id] = {c.code, c.parent};
  ASSERT_EQ(byId.size(), 3u);
  EXPECT_EQ(byId[2], std::make_pair(QStringLiteral("301"), QStringLiteral("3")));
  EXPECT_EQ(byId[3], std::make_pair(QStringLiteral("30101"), QStringLiteral("301")));
  // Only the leading old code changes; the later "1"s of the code stay.
  EXPECT_EQ(byId[8], std::make_pair(QStringLiteral("30111"), QStringLiteral("301")));
  // count() looks without inserting, whereas operator[] would add an empty entry for a missing id.
  EXPECT_FALSE(byId.count(5));
  EXPECT_FALSE(byId.count(6));

  // No rows come back for an account without children, nor for a code changed to itself.
  EXPECT_TRUE(SubtreeRecode(chart, QStringLiteral("2"), QStringLiteral("9")).empty());
  EXPECT_TRUE(SubtreeRecode(chart, QStringLiteral("1"), QStringLiteral("1")).empty());
  // A loop in the parent codes is walked once.
  const std::vector<AccountRow> loop{{1, "5", "501"}, {2, "501", "5"}};
  // Account 501 is reached from 5, and 5 again from 501, so here the starting account is among the
  // changes too.
  EXPECT_EQ(SubtreeRecode(loop, QStringLiteral("5"), QStringLiteral("6")).size(), 2u);
}

TEST(AccountCodes, ChildSuffix) {
  // The suffix is cut as text, which keeps its leading zero; with an empty parent the whole code
  // is the suffix.
  EXPECT_EQ(ChildSuffix(QStringLiteral("010204"), QStringLiteral("0102")), QStringLiteral("04"));
  EXPECT_EQ(ChildSuffix(QStringLiteral("41"), QString()), QStringLiteral("41"));
}
