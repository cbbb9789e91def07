// What the ledger report screens share: an account chosen through the account picker, the
// start of the fiscal year, and the balances worked out for a period before a report
// reads them.
#pragma once

#include <QDate>
#include <QString>
#include <optional>

#include "forms/Controls.h"

namespace fenvaro::reportforms {

// Shows the account picker for one account; the box takes the code picked and keeps what
// it held when the user leaves without picking.
void PickAccountInto(forms::TextBox& box);

// The first day of the fiscal year that holds `from`: the day and month stored in
// TblYearAccount, in the year of `from`, or of the year before when that day comes after
// `from`; 29 February counts as the 28th in a common year. None when no start is stored.
std::optional<QDate> FiscalYearStart(const QDate& from);

// Has the database work out every account's balances from `from` to `to` (the opening
// figures counted from the start of its fiscal year). On failure the user is told why and
// the answer is false: a report must then not be shown from figures of another request.
bool CollectBalances(const QDate& from, const QDate& to);

// Gathers the lines of an account's statement from `from` to `to` (no end when `to` is not a
// date) with their running balance, and answers its opening debit and credit: its lines dated
// before `from`; none when they cannot be worked out.
struct OpeningFigures {
  QString debit;
  QString credit;
  QDate countedFrom;  // the start of the fiscal year the opening counts from; none when not stored
};
std::optional<OpeningFigures> AccountOpening(const QString& accCode, const QDate& from, const QDate& to);

// What a heading adds to say from when its balances count: "  الأرصدة من dd/MM/yyyy"; empty
// for no date.
QString CountedFromCaption(const QDate& start);

// What a heading adds where the server lets a home's user read her home's journal lines alone:
// "  (حسابات <home> وحدها)", as a parent account then counts her home's accounts under it and no
// other's. Empty where the session reads every home's (an administration's user, user 1, a
// database file).
QString HomeAloneCaption();

// An amount as the reports print it: separators and two decimals.
QString AmountText(const QString& value);

// The messages of the balances.
inline const QString kNoFromDateMessage = QStringLiteral("عفوا يجب تحديد تاريخ بداية البحث ");
inline const QString kNoYearStartMessage = QStringLiteral("عفوا يجب تحديد بداية السنة المالية");
inline const QString kBalancesFailedMessage = QStringLiteral("عفوا تعذر حساب أرصدة الحسابات");
// The statement's lines or opening could not be worked out: not "no data", which would say the
// account did not move.
inline const QString kStatementFailedMessage = QStringLiteral("عفوا تعذر حساب كشف الحساب");

// A message box of these screens: right to left, right aligned, no icon, OK alone.
void Notify(const QString& message);

}  // namespace fenvaro::reportforms
