// The number test every numbered document screen makes before its save.
#pragma once

#include <QString>

namespace fenvaro::dataentry {

// The warning a screen shows, once its save's transaction has ended, when the document's
// number is already taken.
inline const QString VoucherCodeUsedMessage = QStringLiteral("عفوا كود الايصال مدخل من قبل");

// Whether a document of kind `transType` other than `ownKey` (0 for a new one) already
// bears `code`. Numbers compare as whole numbers ("0012" is 12) over every document of the
// kind, whatever its home, store or date; a stored number that is no number never makes the
// test fail. True also when the test cannot be made (a closed connection, a failing query),
// so that no save goes on unchecked. Shows nothing: it runs inside the save's transaction
// (core::SaveNumbered / core::SaveGuarded), and the screen shows VoucherCodeUsedMessage after.
bool IsVoucherCodeUsed(int transType, long ownKey, long code);

}  // namespace fenvaro::dataentry
