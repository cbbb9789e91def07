// The journal search: by number, contained or exact, and by money type; each entry moved
// to is shown on the journal entry screen; the shared connection waits at most 100 s after.
#include "FrmDaily.h"
#include "FrmDailySearch.h"
#include "LedgerFixture.h"
#include "ModDataBase.h"
#include "forms/Keyboard.h"

namespace fenvaro::ledger::testing {
namespace {

using JournalSearch = LedgerFixture;

// Row 0 holds the headings, so reading starts at row 1. Sorting makes the result independent of
// grid order, but it compares text: "10" comes before "5", and duplicate numbers are kept.
QStringList Numbers(const FrmDailySearch& s) {
  QStringList n;
  for (int r = 1; r < s.FlexSearch.Rows(); ++r) n << s.FlexSearch.TextMatrix(r, QStringLiteral("DailyCode"));
  n.sort();
  return n;
}

TEST_F(JournalSearch, FindsByContainedOrExactNumberAndByMoneyType) {
  const QDate d(2026, 5, 1);
  for (const char* n : {"1", "10", "21", "5"}) StoreEntry(QString::fromLatin1(n), d, 1);
  // A second entry numbered "1", differing only in money type, so that only the type filter can
  // tell the two apart.
  StoreEntry(QStringLiteral("1"), d, 2);
  forms::Form::Open<FrmDaily>();
  FrmDailySearch search;
  search.Load();
  search.SearchEntries();
  EXPECT_EQ(Numbers(search).size(), 5);

  const struct {
    const char* number;
    bool exact;
    // List index to select; -1 selects nothing and leaves entries of both types in the result.
    int moneyType;
    // Must be written in the text order that Numbers returns, or the comparison fails.
    QStringList found;
  } cases[] = {
      {"1", false, -1, {"1", "1", "10", "21"}},
      {"1", true, -1, {"1", "1"}},
      {"1", true, 2, {"1"}},
      {"", false, 1, {"1", "10", "21", "5"}},
      {"7", false, -1, {}},
  };
  // One form serves all the cases, so each sets all three criteria again; otherwise a filter would
  // carry over from the case before.
  for (const auto& c : cases) {
    search.TxtDlyNo1.SetText(QString::fromLatin1(c.number));
    search.ChkSearch.SetValue(c.exact ? forms::vbChecked : forms::vbUnchecked);
    search.CmbMoneyType.SetListIndex(c.moneyType);
    search.SearchEntries();
    EXPECT_EQ(Numbers(search), c.found) << c.number << " " << c.exact << " " << c.moneyType;
  }
  // Number, exact match and type together leave one entry, so row 1 is certain to be the type 2
  // one.
  search.TxtDlyNo1.SetText(QStringLiteral("1"));
  search.ChkSearch.SetValue(forms::vbChecked);
  search.CmbMoneyType.SetListIndex(2);
  search.SearchEntries();
  EXPECT_EQ(search.FlexSearch.TextMatrix(1, QStringLiteral("MoneyType")), QStringLiteral("ارصدة افتتاحية"));
  EXPECT_EQ(core::Conn.CommandTimeout(), FrmDailySearch::kCommandTimeout);
}

TEST_F(JournalSearch, EnterInTheNumberRunsTheSearch) {
  StoreEntry(QStringLiteral("21"), QDate(2026, 5, 1), 1);
  forms::Form::Open<FrmDaily>();
  FrmDailySearch search;
  search.Show();
  forms::keyboard::Type(search.TxtDlyNo1, QStringLiteral("21"));
  forms::keyboard::Press(search.TxtDlyNo1, Qt::Key_Return);
  EXPECT_EQ(Numbers(search), QStringList{QStringLiteral("21")});
}

TEST_F(JournalSearch, EveryEntryMovedToIsShownOnTheJournal) {
  const long long a = StoreEntry(QStringLiteral("3"), QDate(2026, 5, 1), 1, QStringLiteral("30"));
  const long long b = StoreEntry(QStringLiteral("13"), QDate(2026, 6, 1), 0, QStringLiteral("130"));
  auto& daily = forms::Form::Open<FrmDaily>();
  // Registered before CmdSearch_Click because the search opens modally inside that call, and these
  // steps run while it is open.
  answers->OnModal([&](forms::Form& f) {
    auto& s = dynamic_cast<FrmDailySearch&>(f);
    s.TxtDlyNo1.SetText(QStringLiteral("3"));
    s.SearchEntries();
    // The heading plus two entries, since "3" is also contained in "13". A failed ASSERT leaves
    // only this lambda, not the whole test.
    ASSERT_EQ(s.FlexSearch.Rows(), 3);
    for (int row = 1; row <= 2; ++row) {
      s.FlexSearch.Select(row, 1);
      const QString id = s.FlexSearch.TextMatrix(row, QStringLiteral("Trans_Head_ID"));
      EXPECT_EQ(daily.TxtID.Text(), id);
      EXPECT_EQ(daily.TxtDlyNo1.Text(), s.FlexSearch.TextMatrix(row, QStringLiteral("DailyCode")));
      // The expected total is chosen by ID, so either entry may come first in the grid.
      EXPECT_EQ(daily.TxtMdeenTotal.Text(), id == QString::number(a) ? QStringLiteral("30.00") : QStringLiteral("130.00"));
    }
    s.CmdExit_Click();
  });
  daily.CmdSearch_Click();
  EXPECT_EQ(answers->ModalsShown(), QStringList{QStringLiteral("FrmDailySearch")});
  EXPECT_EQ(daily.TxtModFlag.Text(), QString());  // shown in browsing, not editable
  EXPECT_FALSE(daily.CmdSave.Enabled());
  // The last row selected stays on the journal after the search closes; which entry that is
  // depends on the grid order.
  EXPECT_TRUE(daily.TxtID.Text() == QString::number(a) || daily.TxtID.Text() == QString::number(b));
}

}  // namespace
}  // namespace fenvaro::ledger::testing
