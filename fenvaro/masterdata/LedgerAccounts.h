// The ledger accounts that belong to records of other tables (a supplier, a time deposit):
// made by the record's first save under a fixed parent, renamed by every later save.
#pragma once

#include <QString>

namespace fenvaro::ledger {

// Makes sure the account linked to `related` ("tblSuppClientDonator/12") exists under the
// parent code and carries `name`. Runs on the program's connection, inside the caller's
// transaction (which must be the save's immediate one, so that two saves never choose the
// same code); any failure is thrown (ado::Error) so that the caller's save rolls back.
void EnsureLedgerAccount(const QString& related, const QString& name, const QString& parentCode, int level);

// The next free code under a parent: the parent's code followed by the suffix after the
// largest one in use ("01" for the first child).
//
// The first 99 children take two digits, "01" to "99". Later children take wider suffixes
// that start with pairs of zeros, which no narrower suffix does: "000100" to "009999", then
// "0000010000" to "0000999999", and so on. So no child's code is the beginning of another
// child's code: a code's subtree, found by its leading digits, holds only its own
// descendants, and every child still sorts after its parent and before the parent's next
// sibling. A code another account already holds, or one that would begin or be begun by
// another account's code, is passed over.
QString NextChildAccountCode(const QString& parentCode);

// The refusal a parent gives when no code is left under it.
QString ParentFullMessage(const QString& parentCode);

}  // namespace fenvaro::ledger
