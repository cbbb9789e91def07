// What the income screens share: reading typed numbers and amounts one way, the amount in
// words, the look-ups of a person's code, and the type-ahead of their lists.
#pragma once

#include <QString>
#include <memory>
#include <optional>
#include <vector>
#include <vb/variant.h>

#include "AutoComplete.h"
#include "BankLists.h"
#include "forms/DataCombo.h"

namespace fenvaro::incomes {

// A typed number read as a whole number: the number rounded to the nearest integer ("007"
// is 7, "7.6" is 8); nothing for text that is no number or lies beyond 32 bits, so that a
// number is refused with a message rather than read in part.
std::optional<long> WholeNumber(const QString& text);

// The words of a typed amount, as the bank documents show them.
using banks::AmountWords;

// A condition that a document number column holds the number `n`: written plainly ("7")
// or with leading zeros ("007"), as number boxes keep digits. Numbers compare as numbers
// while the database can still look the number up by its index.
QString SameNumber(const QString& column, long n);

// A key for a column: Null for 0 (no choice).
vb::Variant KeyOrNull(long key);

// The first row's column of `sql` ("" when none or when the query fails).
QString LookUp(const QString& sql, const char* column);

using core::AttachTypeAhead;

}  // namespace fenvaro::incomes
