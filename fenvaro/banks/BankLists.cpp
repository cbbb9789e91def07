/*
 * Fills the bank screens' pick lists and fetches single values through the shared connection
 * core::Conn; with that closed, FillList leaves the combo as it is and look-ups give an empty
 * text. KeyOfCode and CodeIsWhole both build a statement and pass it through LookUp, so a failed
 * query looks to them like no row. FillListOf hands over to FillList once an owner is chosen.
 */
#include "BankLists.h"

#include <ado/quote.h>
#include <ado/recordset.h>

#include "Amounts.h"
#include "AmountInWords.h"
#include "BankDocuments.h"
#include "DataEntryScreen.h"
#include "LookupCombo.h"
#include "ModDataBase.h"

namespace fenvaro::banks {

namespace {
bool ConnOpen() { return core::Conn.State() == ado::adStateOpen; }
// The condition is appended with AND, so the statement in front of it must already have its where
// clause.
QString AndExtra(const QString& extra) { return extra.isEmpty() ? QString() : QStringLiteral(" AND ") + extra; }
}  // namespace

void FillList(forms::DataCombo& combo, const QString& sql, const char* key, const char* shown) {
  if (!ConnOpen()) return;
  try {
    combo.SetBoundColumn(QString::fromLatin1(key));
    combo.SetListField(QString::fromLatin1(shown));
    // A long list (the persons) is read as it is shown, in the order of its keys; a short
    // one whole, in one pass.
    if (auto rows = core::LongListRowsOf(sql, QString::fromLatin1(key), QString::fromLatin1(shown), false, core::Conn)) {
      combo.SetRowSource(std::move(rows));
    } else {
      ado::Recordset rs;
      rs.setCursorLocation(ado::adUseClient);
      rs.Open(sql, core::Conn, ado::adOpenKeyset, ado::adLockPessimistic, ado::adCmdText);
      core::SetRowSource(combo, rs);
    }
    // Emptied after the new rows are in, so a key chosen from the previous list cannot stay
    // selected in this one.
    combo.SetBoundText(QString());
    combo.SetText(QString());
  } catch (const std::exception& e) {
    core::TellReadFailure(e);
  }
}

void FillListOf(long owner, forms::DataCombo& combo, const QString& sql, const char* key, const char* shown) {
  if (owner != 0) return FillList(combo, sql, key, shown);
  if (!ConnOpen()) return;
  combo.SetBoundColumn(QString::fromLatin1(key));
  combo.SetListField(QString::fromLatin1(shown));
  combo.Clear();
}

QString LookUp(const QString& sql, const char* column) {
  if (!ConnOpen()) return {};
  try {
    ado::Recordset rs = core::Conn.Execute(sql);
    return rs.Eof() ? QString() : rs(QString::fromLatin1(column)).toString();
  } catch (const std::exception&) {
    return {};
  }
}

QString KeyOfCode(const QString& table, const char* codeColumn, const char* keyColumn, const QString& code,
                  const QString& extra) {
  const QString key = LookUp(QStringLiteral("select * from %1 where %2=%3").arg(table, QLatin1String(codeColumn), ado::sqlText(code)) +
                                 AndExtra(extra),
                             keyColumn);
  return key.isEmpty() ? QStringLiteral("0") : key;
}

bool CodeIsWhole(const QString& table, const char* codeColumn, const QString& code, const QString& extra) {
  // With just codes 1 and 12 stored, typing 1 counts one row (12) and gives false; typing 12
  // counts none and gives true. A failed count reads as 0 and so gives true as well.
  const QString longer = LookUp(QStringLiteral("select count(*) as n from %1 where %2 like N'%3%' and %2<>%4")
                                        .arg(table, QLatin1String(codeColumn), ado::sqlTextBody(code), ado::sqlText(code)) +
                                    AndExtra(extra),
                                "n");
  return longer.toLongLong() == 0;
}

QDate DateOf(const vb::Variant& value) {
  // Null and Empty are caught before the conversion; a value that will not convert also ends as a
  // null date.
  if (value.isNull() || value.isEmpty()) return {};
  try {
    return value.toDate();
  } catch (const std::exception&) {
    return {};
  }
}

long KeyOf(const forms::DataCombo& combo) { return dataentry::Val(combo.BoundText()); }

QString AmountWords(const QString& typed) {
  const auto amount = core::ReadFilledAmount(typed);
  if (!amount) return {};
  return core::AmountInWords::Words(amount->toString()).value_or(QString());
}

}  // namespace fenvaro::banks
