/*
 * Holds the journal's rules apart from its screens: money type texts, totals, the checks before a
 * save, the filter for amount keys and the entry numbers. The functions work on their arguments
 * alone and report problems as values, leaving messages and questions to the caller. CheckEntry is
 * the main path: it runs CheckLines first and uses ComputeTotals only once the lines have passed.
 */
#include "JournalRules.h"

#include "Amounts.h"

#include <cstdint>
#include <limits>

namespace fenvaro::ledger {

// A text's position is its stored money type (0, 1, 2), so reordering the list would change the
// meaning of saved entries.
QStringList MoneyTypeItems() {
  // The first text ends in a blank, as the list has always shown it.
  return {QStringLiteral("إيرادات "), QStringLiteral("مصروفات"), QStringLiteral("رصيد أول المدة")};
}

int JournalKindFor(int moneyType) {
  return moneyType == kOpeningBalanceMoneyType ? kOpeningBalanceKind : kJournalKind;
}

// These words are spelled differently from the list's texts, so the two can't be matched by
// comparing strings.
QString MoneyTypeWord(int moneyType) {
  switch (moneyType) {
    case 0: return QStringLiteral("ايرادات");
    case 1: return QStringLiteral("مصروفات");
    default: return QStringLiteral("ارصدة افتتاحية");
  }
}

Totals ComputeTotals(const std::vector<JournalLine>& lines) {
  Totals t;
  for (const JournalLine& l : lines) {
    const auto d = core::ReadAmount(l.debit);
    const auto c = core::ReadAmount(l.credit);
    if (!d || !c) {
      t.readable = false;
      continue;
    }
    // Checked before adding: once either total has passed a quarter of the 64-bit range, further
    // lines are left out and the result is marked unreadable.
    const auto limit = vb::Currency::fromScaled(std::numeric_limits<std::int64_t>::max() / 4);
    if (t.debit > limit || t.credit > limit) {
      t.readable = false;
      continue;
    }
    t.debit += *d;
    t.credit += *c;
  }
  return t;
}

QString TotalText(vb::Currency amount) { return core::GroupedAmount(amount, 2); }

namespace {
bool Blank(const QString& s) { return s.trimmed().isEmpty(); }
}  // namespace

LineCheck CheckLines(const std::vector<JournalLine>& lines) {
  bool anyAccount = false;
  for (size_t i = 0; i < lines.size(); ++i) {
    const JournalLine& l = lines[i];
    const int line = static_cast<int>(i) + 1;
    const bool hasDebit = !Blank(l.debit);
    const bool hasCredit = !Blank(l.credit);
    if (hasDebit && !core::ReadAmount(l.debit)) return {LineProblem::UnreadableAmount, line};
    if (hasCredit && !core::ReadAmount(l.credit)) return {LineProblem::UnreadableAmount, line};
    if (Blank(l.account)) {
      // A line with an amount and no account would be counted in the totals yet never
      // stored, so a balanced screen would store an unbalanced entry.
      if (hasDebit || hasCredit) return {LineProblem::AmountWithoutAccount, line};
      continue;
    }
    anyAccount = true;
    if (!hasDebit && !hasCredit) return {LineProblem::AccountWithoutAmount, line};
    // Only one side of such a line could be stored, while both were counted.
    if (hasDebit && hasCredit) return {LineProblem::BothAmounts, line};
  }
  if (!anyAccount) return {LineProblem::NoAccountLine, 0};
  return {};
}

SaveCheck CheckEntry(const EntryInput& entry, bool unbalancedAccepted) {
  SaveCheck r;
  if (entry.number.trimmed().isEmpty()) {
    r.stop = SaveStop::NoNumber;
    return r;
  }
  r.lines = CheckLines(entry.lines);
  if (r.lines.problem != LineProblem::None) {
    r.stop = SaveStop::IncompleteLines;
    return r;
  }
  const Totals t = ComputeTotals(entry.lines);
  // Catches lines whose amounts were typed as 0: CheckLines lets them through because the cell
  // isn't blank.
  if (t.debit + t.credit == vb::Currency()) {
    r.stop = SaveStop::NoValue;
    return r;
  }
  // Debit 100 against credit 90 stops here until the caller passes unbalancedAccepted; the money
  // type is still checked after that.
  if (t.debit != t.credit && !unbalancedAccepted) {
    r.stop = SaveStop::Unbalanced;
    return r;
  }
  if (entry.moneyType < 0) {
    r.stop = SaveStop::NoMoneyType;
    return r;
  }
  return r;
}

bool AmountKeyAccepted(const QString& textBeingEdited, int keyAscii) {
  if (keyAscii == 8 || keyAscii == 13) return true;
  if (keyAscii >= '0' && keyAscii <= '9') return true;
  if (keyAscii == '.') return !textBeingEdited.contains(u'.');
  return false;
}

// Type 1 in month 5 gives "/15"; with no type chosen (negative) it is "/5".
QString MonthLabel(int moneyType, int month) {
  return QStringLiteral("/") + (moneyType >= 0 ? QString::number(moneyType) : QString()) + QString::number(month);
}

// "41" gives "42". Text that can't be read as an amount counts as 0, so numbering starts at 1; the
// division drops any fraction.
QString NextDailyNumber(const QString& largestStored) {
  const auto largest = core::ReadAmount(largestStored);
  const std::int64_t whole = largest ? largest->scaled() / vb::Currency::Scale : 0;
  return QString::number(whole + 1);
}

}  // namespace fenvaro::ledger
