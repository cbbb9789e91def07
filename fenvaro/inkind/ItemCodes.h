// The codes of the in-kind catalogue: main items and sub-items are numbered under the
// account whose key is kItemsAccount, a sub-item's code beginning with its main item's.
#pragma once

#include <QString>
#include <optional>

namespace fenvaro::inkind {

// The account whose code begins every item code.
inline constexpr long kItemsAccount = 90;

// The first sub-item code under a main code: the main code followed by `sequence` written
// with w digits (zeros on the left, cut to the last w digits), w being half the main code's
// length rounded to a whole number with a half going to the even neighbour (4 and 5
// characters give 2 digits, 6 give 3, 7 give 4, 1 gives none). An empty main code gives "".
QString FirstSubItemCode(const QString& mainCode, int sequence);

// A code read as a signed 32-bit whole number, as the duplicate test compares codes ("0012"
// is 12); nothing when the text is no number or the number does not fit.
std::optional<long> CodeValue(const QString& code);

}  // namespace fenvaro::inkind
