// The rules of a home receipt that need no window: its book, the number proposed after the
// last one, the past-month rule, the void receipt, the months as the grid shows them.
#pragma once

#include <QDate>
#include <QString>

namespace fenvaro::sponsorship {

// The receipt book (50 receipts each) holding a receipt number: 1 to 50 book 1, 51 to 100
// book 2; an empty or zero number gives 0.
long BookOfReceipt(const QString& receiptNo);

// The number proposed for the next new receipt: the last number saved plus one, as wide as
// the last one (its leading zeros kept, wrapping to zeros past the largest); empty while
// no receipt was saved.
QString NextReceiptNo(const QString& lastNo);

// Whether a receipt dated `receipt` comes too late for a user below the general managers:
// the server date lies more than four days after the end of the receipt's month.
bool IsPastMonthRefused(const QDate& receipt, const QDate& server);

// Whether a user of this security level is held to the past-month rule (levels 2 and 3).
bool IsHeldToPastMonthRule(const QString& secLevel);

// A void receipt is taken from the donor named "لاغى" (or "لاغي"): it needs no aim, type
// or category.
bool IsVoidDonor(const QString& donorName);

// A donation may not carry a sponsorship aim: any aim whose name holds "كفال".
bool IsSponsorshipAim(const QString& aimName);

// A month as the months grid shows it: the Arabic month name, "/", the year ("مارس/2026").
QString MonthText(const QDate& month);

// An amount as typed, read whole as every amount box reads it, written as plain digits
// ("1,500" is "1500"); empty when the box is blank or holds no amount ("12.5.3", "1,5").
QString AmountValueText(const QString& typed);

}  // namespace fenvaro::sponsorship
