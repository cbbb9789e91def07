/*
 * Answers a permission save's questions from tblTransHeaders and the shared money rule: the next
 * number, whether the balance holds, and whether a permission is followed. Each call queries
 * afresh and keeps no state.
 */
#include "HomeCommittee.h"

#include <QDate>
#include <ado/quote.h>
#include <ado/recordset.h>

#include "DataEntryScreen.h"
#include "ModDataBase.h"

namespace fenvaro::custody {

QString NextCommitteeNumber(const Committee& committee) {
  const QString next = core::GetNewID(
      QStringLiteral("tblTransHeaders"), QStringLiteral("Trans_Code"),
      QStringLiteral("Trans_Type=%1 and Dep_ID=%2 and Trans_Date >= %3 and Trans_Date < %4")
          .arg(kHomeSpendingKind)
          .arg(committee.home)
          .arg(ado::sqlDate(QDate(committee.year, 1, 1)), ado::sqlDate(QDate(committee.year + 1, 1, 1))));
  // An empty answer means failure, so the save cannot continue with a blank number.
  if (next.isEmpty()) throw ado::Error(ado::hr::Fail, QStringLiteral("The committee's numbers cannot be read."));
  return next;
}

bool CommitteeBalanceHolds(const Committee& committee) {
  return !core::MoneyBalanceShort(core::MoneyBalance::Committee, committee.home, committee.year, committee.place);
}

bool IsMarked(const vb::Variant& mark) { return !mark.isBlank() && mark.toDouble() != 0; }

bool IsFollowed(long key) {
  ado::Recordset rs =
      core::Conn.Execute(QStringLiteral("select IsSk from tblTransHeaders where Trans_Head_ID=%1").arg(key));
  // Eof is tested before the field is read; an unknown key counts as not followed.
  return !rs.Eof() && IsMarked(rs("IsSk").Value());
}


}  // namespace fenvaro::custody
