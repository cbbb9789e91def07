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
  ado::Recordset rs = core::Conn.Execute(
      QStringLiteral("select Acc_Code from tblAccounts where RltedTblID=%1 and Parent_ID='010204'")
          .arg(ado::sqlText(QStringLiteral("tblDepartment/") + QString::number(depId))));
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
  return QString::number(100.0 - balance.toDouble() / advance.toDouble() * 100.0, 'f', 2);
}

QString CustodyCovers(long depId, const vb::Currency& asked, long ownKey, const QString& refusal) {
  vb::Currency available = CurrentValueOfDepartment(depId).value_or(vb::Currency());
  if (ownKey != 0) {
    ado::Recordset own = core::Conn.Execute(
        QStringLiteral("select h.Dep_ID as Dep_ID, (select sum(m.Donation_Money) from tblTransDetailsMoney m "
                       "where m.Trans_Header_ID=h.Trans_Head_ID) as Taken from tblTransHeaders h where h.Trans_Head_ID=%1")
            .arg(ownKey));
    if (!own.Eof() && !own(QStringLiteral("Dep_ID")).Value().isNull() &&
        own(QStringLiteral("Dep_ID")).toString().toLong() == depId &&
        !own(QStringLiteral("Taken")).Value().isNull())
      available += own(QStringLiteral("Taken")).Value().toCurrency();
  }
  return asked > available ? refusal : QString();
}

QString CustodyNotBelowNothing(long depId, const QString& refusal) {
  return core::MoneyBalanceShort(core::MoneyBalance::Custody, depId) ? refusal : QString();
}

core::GuardedSave SaveCustodyDocument(int kind, const QString& number, long ownKey, long depId, const vb::Currency& asked,
                                      const QString& numberUsed, const QString& noBalance, const std::function<void()>& write) {
  try {
    if (core::Conn.State() != ado::adStateOpen) return {};
    core::BalanceMessages messages;
    messages.custody = noBalance;
    return core::SaveGuardedByBalances(
        [&] {
          if (core::IsRecordExist(QStringLiteral("tblTransHeaders"), QStringLiteral("Trans_Code"), number,
                                  QStringLiteral("Trans_Type=%1 and Trans_Head_ID<>%2").arg(kind).arg(ownKey)) !=
              QLatin1String("false"))
            return numberUsed;
          return CustodyCovers(depId, asked, ownKey, noBalance);
        },
        // Then another balance the document fed (a transfer's receiver that has spent it).
        write, [&] { return CustodyNotBelowNothing(depId, noBalance); }, messages, {numberUsed});
  } catch (const std::exception&) {
    return {};
  }
}

}  // namespace fenvaro::custody
