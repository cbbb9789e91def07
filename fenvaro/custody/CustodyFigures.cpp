/*
 * Answers the custody questions of the cash screens by running one query per call and keeping
 * nothing between calls. CustodyCode turns a department into its account code, which
 * CurrentValueOfCode and AdvanceOfCode then take. A missing row or a Null figure comes back as
 * nothing, not as 0, and the caller decides what that means.
 */
#include "CustodyFigures.h"

#include <ado/quote.h>
#include <ado/recordset.h>


namespace fenvaro::custody {

namespace {

// The first row's column as money; nothing for no row or Null.
std::optional<vb::Currency> FirstAmount(const QString& sql, const char* column) {
  ado::Recordset rs = core::Conn.Execute(sql);
  if (rs.Eof()) return std::nullopt;
  const vb::Variant v = rs(QString::fromLatin1(column)).Value();
  if (v.isNull()) return std::nullopt;
  return v.toCurrency();
}

}  // namespace

QString CustodyCode(long depId) {
  // A department's custody account as the balances' rule reads it (VWCustodyOfAccount).
  ado::Recordset rs = core::Conn.Execute(
      QStringLiteral("select a.Acc_Code from VWCustodyOfAccount c inner join tblAccounts a on a.Acc_ID = c.Acc_ID where c.Dep_ID=%1")
          .arg(depId));
  return rs.Eof() ? QString() : rs(QStringLiteral("Acc_Code")).toString();
}

std::optional<vb::Currency> CurrentValueOfCode(const QString& custodyCode) {
  return FirstAmount(
      QStringLiteral("select CurrentValue from VWDepTotalMoney where Account_Code=%1").arg(ado::sqlText(custodyCode)),
      "CurrentValue");
}

std::optional<vb::Currency> CurrentValueOfDepartment(long depId) {
  return FirstAmount(QStringLiteral("select CurrentValue from VWDepTotalMoney where Dest_ID=%1").arg(depId), "CurrentValue");
}

std::optional<vb::Currency> AdvanceOfCode(const QString& custodyCode) {
  return FirstAmount(
      QStringLiteral("select Donation_Money from VWLoanPermanent where ReciverAcc_ID=%1").arg(ado::sqlText(custodyCode)),
      "Donation_Money");
}

QString SpentPercent(const vb::Currency& balance, const vb::Currency& advance) {
  if (advance == vb::Currency()) return {};
  // A balance of 250 on an advance of 1000 gives 100 - 25 = "75.00"; a balance above the advance,
  // 1200 on 1000, gives "-20.00".
  return QString::number(100.0 - balance.toDouble() / advance.toDouble() * 100.0, 'f', 2);
}

}  // namespace fenvaro::custody
