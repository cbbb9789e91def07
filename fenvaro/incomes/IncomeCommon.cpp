/*
 * Turns typed numbers into values and SQL conditions for the income screens: WholeNumber reads the
 * text, and SameNumber matches a number against a column that stores it as text.
 */
#include "IncomeCommon.h"

#include <cmath>

#include <QStringList>
#include <ado/quote.h>

#include "BankLists.h"
#include "DataEntryScreen.h"

namespace fenvaro::incomes {

std::optional<long> WholeNumber(const QString& text) {
  if (!dataentry::IsNumber(text)) return std::nullopt;
  bool ok = false;
  const double value = text.trimmed().toDouble(&ok);
  if (!ok) return std::nullopt;
  const double rounded = std::round(value);
  // Tested before the cast, because a double too large for long has no defined conversion.
  if (rounded > 2147483647.0 || rounded < -2147483648.0) return std::nullopt;
  return static_cast<long>(rounded);
}

QString SameNumber(const QString& column, long n) {
  const QString digits = QString::number(n < 0 ? -n : n);
  const QString sign = n < 0 ? QStringLiteral("-") : QString();
  QStringList forms;
  // Zero to eight leading zeros: 7 matches '7' up to '000000007'.
  for (int zeros = 0; zeros <= 8; ++zeros) forms << ado::sqlText(sign + QString(zeros, u'0') + digits);
  return column + QStringLiteral(" IN (") + forms.join(u',') + u')';
}

vb::Variant KeyOrNull(long key) { return key != 0 ? vb::Variant(static_cast<long long>(key)) : vb::Variant(vb::Null); }

QString LookUp(const QString& sql, const char* column) { return banks::LookUp(sql, column); }

}  // namespace fenvaro::incomes
