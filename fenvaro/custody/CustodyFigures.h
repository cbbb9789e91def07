// A department's custody as the spending permission and the transfer between safes read
// it: the custody account's code, the money in it now and its permanent advance, each read
// through the database's views.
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

}  // namespace fenvaro::custody
