// The bonus a sponsorship receipt of the older receipt screen carries: the set bonus
// value, plus the added amount for a sponsor who pays on time from the start. A sponsor
// earns the addition when the receipt comes within four months of his start date, he has
// one or two other documents, and at least two earlier months followed by this receipt's
// months run month after month.
#pragma once

#include <QDate>
#include <QList>

namespace fenvaro::sponsorship {

struct BonusSettings {
  long value = 0;  // every receipt carries it
  long added = 0;  // added for a sponsor who keeps to the rule
};

struct SponsorHistory {
  QDate recordDate;          // the sponsor's start month; invalid when none is stored
  long otherDocuments = 0;   // his documents of every kind but this receipt
  QList<QDate> paidMonths;   // his months paid on other receipts, in the order they are read
};

// The bonus of a receipt dated `receiptDate` paying `months` (top to bottom).
long SponsorshipBonus(const BonusSettings& settings, const SponsorHistory& sponsor, const QDate& receiptDate,
                      const QList<QDate>& months);

// The months sponsor `person` paid on his sponsorship receipts other than `receiptKey` (0 for
// a new one), in the order they were written. Read through the sponsor's receipts and their
// months' own key alone, never through a view that works out every receipt's shares first:
// a save asks it on a database of a million documents. Throws ado::Error.
QList<QDate> MonthsPaidOnOtherReceipts(long person, long receiptKey);

// Writes the months receipt `receiptKey` pays (inside the save's transaction), each a row of
// its own through one statement kept compiled. Throws ado::Error.
void WriteMonths(long receiptKey, const QList<QDate>& months);

// The same read from the database: the settings from tblBouns (no row: no bonus), the
// sponsor `person` and his documents and months other than receipt `receiptKey` (0 for a
// new one). Throws ado::Error when a statement fails.
long ComputeBonus(long person, long receiptKey, const QDate& receiptDate, const QList<QDate>& months);

}  // namespace fenvaro::sponsorship
