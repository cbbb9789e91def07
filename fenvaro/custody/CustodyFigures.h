// A department's custody as the spending permission and the transfer between safes read
// it: the custody account's code, the money in it now and its permanent advance, each read
// through the database's views, and the one test every save of these screens makes inside
// its transaction.
#pragma once

#include <QString>
#include <functional>
#include <optional>

#include <ado/recordset.h>

#include "ModDataBase.h"

#include "vb/currency.h"

namespace fenvaro::custody {

// The code of the department's custody account (its account under "010204"); "" for none.
QString CustodyCode(long depId);

// CurrentValue of VWDepTotalMoney for the custody account's code, or for the department
// that holds the custody; nothing when the view has no row (or a Null figure).
std::optional<vb::Currency> CurrentValueOfCode(const QString& custodyCode);
std::optional<vb::Currency> CurrentValueOfDepartment(long depId);
// Donation_Money of VWLoanPermanent for the custody account's code; nothing without a row.
std::optional<vb::Currency> AdvanceOfCode(const QString& custodyCode);

// The share of the advance already spent, "0.00": 100 - balance / advance * 100; "" when
// the advance is 0.
QString SpentPercent(const vb::Currency& balance, const vb::Currency& advance);

// The test of a save that takes `asked` out of the custody of department `depId`, made
// inside the save's transaction: the money the custody holds now, plus what the stored
// document `ownKey` (0 for a new one) took out of that same custody, must cover `asked`.
// A document moved to another department gives nothing back to the new one. Answers ""
// when it does, else `refusal`.
QString CustodyCovers(long depId, const vb::Currency& asked, long ownKey, const QString& refusal);

// The test after the writes: "" unless the money rule finds the department's custody below
// what it allows (below nothing, or below the figure an older book left it at); then
// `refusal`.
QString CustodyNotBelowNothing(long depId, const QString& refusal);

// A document of `kind` that takes `asked` out of the custody of department `depId`, saved so
// that no two documents of the kind share a number and no custody goes below nothing, also
// when several copies of the program save at once: inside one transaction the number is
// tested (`numberUsed` answered when another document of the kind holds it), then the
// custody (`noBalance`), then `write` writes and the custody is read back. Not saved: the
// refusal, or an empty one for a failure (everything rolled back).
core::GuardedSave SaveCustodyDocument(int kind, const QString& number, long ownKey, long depId, const vb::Currency& asked,
                                      const QString& numberUsed, const QString& noBalance, const std::function<void()>& write);

}  // namespace fenvaro::custody
