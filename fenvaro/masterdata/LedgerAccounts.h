// The ledger accounts that belong to records of other tables (a supplier, a time deposit):
// made by the record's first save under a fixed parent, renamed by every later save.
#pragma once

#include <QString>

namespace fenvaro::ledger {

// Makes sure the account linked to `related` ("tblSuppClientDonator/12") exists under the
// parent code and carries `name`. Runs on the program's connection, inside the caller's
// transaction; any failure is thrown (ado::Error) so that the caller's save rolls back.
// A parent whose 99 two-digit codes are all taken gets no new account: the refusal is an
// ado::Error whose description tells the user.
void EnsureLedgerAccount(const QString& related, const QString& name, const QString& parentCode, int level);

// The next free code under a parent: the parent's code followed by the largest two-digit
// suffix plus one ("01" for the first child). Throws ado::Error when "99" is taken.
QString NextChildAccountCode(const QString& parentCode);

// The refusal a full parent gives.
QString ParentFullMessage(const QString& parentCode);

}  // namespace fenvaro::ledger
