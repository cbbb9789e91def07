/*
 * Serves the ledger screens with database work and heading texts. CollectBalances first asks
 * FiscalYearStart where the year begins, then has a stored procedure work out the figures;
 * AccountOpening runs another procedure and reads its answer. Database errors are caught here and
 * come back as false or an empty optional, and only CollectBalances tells the user itself.
 */
#include "LedgerReportSupport.h"

#include <ado/quote.h>
#include <ado/recordset.h>
#include <vb/functions.h>

#include "ModDataBase.h"
#include "forms/MsgBox.h"
#include "frmGetAccountCode.h"

namespace fenvaro::reportforms {

void Notify(const QString& message) {
  forms::MsgBox(message, forms::vbOKOnly | forms::vbMsgBoxRtlReading | forms::vbMsgBoxRight);
}

// The code is read after the modal picker has closed.
void PickAccountInto(forms::TextBox& box) {
  ledger::frmGetAccountCode picker;
  picker.CreateList = false;
  picker.ShowModal();
  if (!picker.AccCode().isEmpty()) box.SetText(picker.AccCode());
}

// With 1 July stored, 15 March 2024 gives 1 July 2023, as 1 July 2024 is later, while 1 July 2024
// gives itself. A failed read answers none, just as a missing date does.
std::optional<QDate> FiscalYearStart(const QDate& from) {
  QDate stored;
  try {
    ado::Recordset rs;
    rs.Open(QStringLiteral("select * from TblYearAccount"), core::Conn, ado::adOpenForwardOnly, ado::adLockReadOnly,
            ado::adCmdText);
    if (!rs.Eof()) stored = rs.Fields(0).Value().toDate();
  } catch (const std::exception&) {
    return std::nullopt;
  }
  if (!stored.isValid() || !from.isValid()) return std::nullopt;
  auto inYear = [&](int year) {
    // Capping the day at the month's length keeps the date valid: a stored 29 February becomes 28
    // in 2023.
    const int day = std::min(stored.day(), QDate(year, stored.month(), 1).daysInMonth());
    return QDate(year, stored.month(), day);
  };
  const QDate start = inYear(from.year());
  return start <= from ? start : inYear(from.year() - 1);
}

bool CollectBalances(const QDate& from, const QDate& to) {
  const std::optional<QDate> start = FiscalYearStart(from);
  // An unset `from` or a failed read ends here too.
  if (!start) {
    Notify(kNoYearStartMessage);
    return false;
  }
  const QString iso = QStringLiteral("yyyy-MM-dd");
  try {
    core::Conn.Execute(QStringLiteral("exec ColectBalanceReviewData '") + start->toString(iso) + QStringLiteral("','") +
                       from.toString(iso) + QStringLiteral("','") + to.toString(iso) + QStringLiteral("'"));
  } catch (const std::exception&) {
    Notify(kBalancesFailedMessage);
    return false;
  }
  return true;
}

std::optional<OpeningFigures> AccountOpening(const QString& accCode, const QDate& from, const QDate& to) {
  // Zeros stand when the procedure returns no row or a null figure.
  OpeningFigures f{QStringLiteral("0"), QStringLiteral("0"), QDate()};
  try {
    // The period's lines are gathered, and the figures before it answered, by the procedure.
    QString exec = QStringLiteral("exec ColectAccountStatement ") + ado::sqlText(accCode.trimmed()) +
                   QStringLiteral(", '") + from.toString(QStringLiteral("yyyy-MM-dd")) + u'\'';
    // Without an end date the third argument is left out altogether.
    if (to.isValid()) exec += QStringLiteral(", '") + to.toString(QStringLiteral("yyyy-MM-dd")) + u'\'';
    ado::Recordset rs = core::Conn.Execute(exec);
    if (!rs.Eof()) {
      if (!rs.Fields(0).Value().isNull()) f.debit = rs.Fields(0).Value().toString();
      if (!rs.Fields(1).Value().isNull()) f.credit = rs.Fields(1).Value().toString();
      // The third column is optional. Ten characters keep the date and drop a time behind it.
      if (rs.Fields().Count() > 2 && !rs.Fields(2).Value().isNull())
        f.countedFrom = QDate::fromString(rs.Fields(2).Value().toString().left(10), QStringLiteral("yyyy-MM-dd"));
    }
  } catch (const std::exception&) {
    return std::nullopt;
  }
  return f;
}

QString CountedFromCaption(const QDate& start) {
  return start.isValid() ? QStringLiteral("  الأرصدة من ") + start.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

QString HomeAloneCaption() {
  const QString home = core::HomeReadAlone();
  return home.isEmpty() ? QString() : QStringLiteral("  (حسابات %1 وحدها)").arg(home);
}

QString AmountText(const QString& value) { return vb::Format(vb::Variant(value.toDouble()), QStringLiteral("#,##0.00")); }

}  // namespace fenvaro::reportforms
