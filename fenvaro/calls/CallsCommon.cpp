#include "CallsCommon.h"

#include "Amounts.h"
#include "DataEntryScreen.h"

namespace fenvaro::calls {

long ChosenKey(const forms::DataCombo& combo) {
  return combo.ListIndex() >= 0 ? dataentry::Val(combo.BoundText()) : 0;
}

QString AmountText(vb::Currency amount) {
  QString plain = amount.toString();
  const bool negative = plain.startsWith(u'-');
  if (negative) plain.remove(0, 1);
  const qsizetype point = plain.indexOf(u'.');
  QString whole = point < 0 ? plain : plain.left(point);
  const QString fraction = point < 0 ? QString() : plain.mid(point);
  for (qsizetype i = whole.size() - 3; i > 0; i -= 3) whole.insert(i, u',');
  return (negative ? QStringLiteral("-") : QString()) + whole + fraction;
}

std::optional<vb::Currency> CellAmount(const QString& text) {
  if (text.trimmed().isEmpty()) return std::nullopt;
  return core::ReadAmount(text);
}

}  // namespace fenvaro::calls
