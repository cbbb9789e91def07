#include "Amounts.h"

namespace fenvaro::core {

namespace {
bool IsGroupSeparator(QChar c) { return c == u',' || c == QChar(0x066C); }
}  // namespace

std::optional<vb::Currency> ReadAmount(const QString& text) {
  const QString t = text.trimmed();
  if (t.isEmpty()) return vb::Currency();
  QString plain;
  int i = 0;
  if (t[0] == u'-' || t[0] == u'+') plain += t[i++];
  // The whole part: groups of three digits after the first when separators are used.
  int group = 0;
  bool grouped = false;
  bool digits = false;
  for (; i < t.size(); ++i) {
    const QChar c = t[i];
    if (c.isDigit()) {
      plain += QChar(u'0' + c.digitValue());
      ++group;
      digits = true;
    } else if (IsGroupSeparator(c)) {
      if (group == 0 || (grouped ? group != 3 : group > 3)) return std::nullopt;
      grouped = true;
      group = 0;
    } else {
      break;
    }
  }
  if (grouped && group != 3) return std::nullopt;
  if (i < t.size() && (t[i] == u'.' || t[i] == QChar(0x066B))) {
    plain += u'.';
    for (++i; i < t.size(); ++i) {
      if (!t[i].isDigit()) return std::nullopt;
      plain += QChar(u'0' + t[i].digitValue());
      digits = true;
    }
  }
  if (i != t.size() || !digits) return std::nullopt;
  if (plain.endsWith(u'.')) plain.chop(1);
  return vb::Currency::parse(plain);
}

QString GroupedAmount(vb::Currency amount, int minDecimals) {
  QString plain = amount.toString();
  const bool negative = plain.startsWith(u'-');
  if (negative) plain.remove(0, 1);
  const qsizetype point = plain.indexOf(u'.');
  QString whole = point < 0 ? plain : plain.left(point);
  QString fraction = point < 0 ? QString() : plain.mid(point + 1);
  for (qsizetype i = whole.size() - 3; i > 0; i -= 3) whole.insert(i, u',');
  while (fraction.size() < minDecimals) fraction += u'0';
  return (negative ? QStringLiteral("-") : QString()) + whole + (fraction.isEmpty() ? QString() : u'.' + fraction);
}

}  // namespace fenvaro::core
