/*
 * Finds the call centre's office of a home, remembers it in HomeOfficeID and cancels calls by
 * office and phone.
 */
#include "HomeOffice.h"

#include <ado/quote.h>
#include <ado/recordset.h>

#include "ModDataBase.h"

namespace fenvaro::persons {

QString HomeOfficeID;

long OfficeOfHome(long home) {
  ado::Recordset rs;
  rs.Open(QStringLiteral("select * from [vwGetOfficeID] where dovekid=") + QString::number(home), core::Conn,
          ado::adOpenForwardOnly, ado::adLockReadOnly, ado::adCmdText);
  const long office = rs.Eof() ? 0 : rs("officeid").Value().toLongLong();
  rs.Close();
  return office;
}

void LoadHomeOfficeId(long home) {
  if (home <= 0) return;
  try {
    const long office = OfficeOfHome(home);
    // A home without an office must not inherit the office of the home chosen before.
    HomeOfficeID = office > 0 ? QString::number(office) : QString();
  } catch (const std::exception&) {
  }
}

void CancelOldCalls(long home, const QString& phoneHome, const QString& mobile) {
  // Asked for afresh: HomeOfficeID follows the home last chosen, which need not be the home being
  // saved.
  const QString office = QString::number(OfficeOfHome(home));
  for (const QString& phone : {phoneHome, mobile}) {
    if (phone.isEmpty()) continue;
    // Matches the phone as exact text. The same number in both boxes runs the update twice, with
    // the same result.
    core::Conn.Execute(QStringLiteral("update oldcalls set isCanceled=1 where officeid=") + office +
                       QStringLiteral(" and Phone=") + ado::sqlText(phone));
  }
}

}  // namespace fenvaro::persons
