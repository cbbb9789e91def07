// The rules of a journal entry that need no window and no database: the amounts the user
// typed as exact money (read as every amount box reads them), the two totals, the check of the lines, the order of the
// checks a save makes before it writes, the key rule of amount cells, and the monthly number.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "vb/currency.h"

namespace fenvaro::ledger {

// The money types in list order; the index is the stored MoneyType code.
QStringList MoneyTypeItems();
inline constexpr int kOpeningBalanceMoneyType = 2;
// Document kinds of a journal entry (Trans_Type).
inline constexpr int kJournalKind = 13;
inline constexpr int kOpeningBalanceKind = 16;
// The kind an entry of this money type is saved as.
int JournalKindFor(int moneyType);
// How the search list names a money type.
QString MoneyTypeWord(int moneyType);
// Account types of a journal line (Acc_Type).
inline constexpr int kDebitLine = 1;
inline constexpr int kCreditLine = 0;

// One grid line as the user left it: the account key and the two amount texts.
struct JournalLine {
  QString account;
  QString debit;
  QString credit;
};

struct Totals {
  vb::Currency debit;
  vb::Currency credit;
  bool readable = true;  // false when an amount could not be read as money
};
// Both totals over every line, with or without an account.
Totals ComputeTotals(const std::vector<JournalLine>& lines);
// A total as its box shows it: grouped in thousands, the fraction as summed ("1,500.75", "0.25").
QString TotalText(vb::Currency amount);

enum class LineProblem {
  None,
  NoAccountLine,         // no line names an account
  AccountWithoutAmount,  // a line names an account and holds no amount
  BothAmounts,           // a line holds a debit and a credit amount
  AmountWithoutAccount,  // a line holds an amount and names no account
  UnreadableAmount,      // an amount is no amount of money, or too large to be one
};
struct LineCheck {
  LineProblem problem = LineProblem::None;
  int line = 0;  // 1-based line of the problem, 0 when it is not one line's
};
// The lines are complete when at least one names an account and every line that holds
// anything names one account with exactly one amount.
LineCheck CheckLines(const std::vector<JournalLine>& lines);

// What a save checks before it asks the database, in the order it asks.
enum class SaveStop {
  Go,
  NoNumber,
  IncompleteLines,
  NoValue,
  Unbalanced,  // a question: the save goes on when the user answers Yes
  NoMoneyType,
};
struct EntryInput {
  QString number;
  std::vector<JournalLine> lines;
  int moneyType = -1;  // -1: none chosen
};
struct SaveCheck {
  SaveStop stop = SaveStop::Go;
  LineCheck lines;  // for IncompleteLines
};
// The first check that stops the save; Unbalanced is reported only when `unbalancedAccepted`
// is false, so a caller that got Yes asks again with true and goes on.
SaveCheck CheckEntry(const EntryInput& entry, bool unbalancedAccepted);

// Whether a key typed into an amount cell is kept: digits and one ".", Backspace and Enter.
bool AmountKeyAccepted(const QString& textBeingEdited, int keyAscii);

// The month label beside the number: "/" + the money type's index (nothing when none is
// chosen) + the month number.
QString MonthLabel(int moneyType, int month);

// The next number of a month from the largest number stored (Null or empty reads as 0).
QString NextDailyNumber(const QString& largestStored);

}  // namespace fenvaro::ledger
