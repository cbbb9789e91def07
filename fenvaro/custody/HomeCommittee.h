// A home's committee: the spending of a home in one year and governorate, out of the cheques
// the society handed it for them. What the permission screen's save asks of the database,
// inside its transaction.
#pragma once

#include <QString>
#include <ado/error.h>
#include <vb/variant.h>

namespace fenvaro::custody {

// The kind of a home's spending permission.
constexpr int kHomeSpendingKind = 10;

// The home whose users may choose the governorate of a permission or a cheque; every other
// home's committee spends without one.
constexpr long kHomeWithGovernorates = 51;

inline const QString kNoBalance = QStringLiteral("عفوا رصيد العهدة لايسمح بصرف هذا المبلغ");

struct Committee {
  long home = 0;
  int year = 0;
  long place = 0;  // the governorate, 0 for none
};

// The next committee number of the home in that year: the largest number of its
// permissions dated in the year, plus one ("1" for the first). A number given once stays
// given: a later permission never takes the number of one deleted before it. Throws when the
// numbers cannot be read.
QString NextCommitteeNumber(const Committee& committee);

// The test after a permission's writes, inside their transaction: false when the money rule
// finds the committee's balance (its cheques of the year and governorate less its
// permissions) below nothing, as the database would refuse it when the transaction ends. A
// committee without cheques has been handed nothing to spend. Throws on a failing query.
bool CommitteeBalanceHolds(const Committee& committee);

// True when a follow-up mark (IsSk) is set; Null counts as not followed.
bool IsMarked(const vb::Variant& mark);

// True when the permission of that key is marked followed.
bool IsFollowed(long key);

}  // namespace fenvaro::custody
