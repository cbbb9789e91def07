#include "Amounts.h"

namespace fenvaro::core {

namespace {
// The largest amount one box takes: far beyond any document a society writes, and small
// enough that the running sums and report totals, kept exactly in 64-bit ten-thousandths (up
// to 922,337,203,685,477.5807), hold over nine thousand such amounts before they could
// overflow. The money type's own limit would let a single amount overflow the first sum it
// joins.
constexpr vb::Currency kLargestAmount = vb::Currency::fromScaled(999999999999999);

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
    int places = 0;
    for (++i; i < t.size(); ++i) {
      if (!t[i].isDigit()) return std::nullopt;
      // Money keeps four places: a fifth that is not 0 would be rounded away unseen.
      if (++places > 4 && t[i].digitValue() != 0) return std::nullopt;
      plain += QChar(u'0' + t[i].digitValue());
      digits = true;
    }
  }
  if (i != t.size() || !digits) return std::nullopt;
  if (plain.endsWith(u'.')) plain.chop(1);
  const auto amount = vb::Currency::parse(plain);
  if (!amount || *amount > kLargestAmount || *amount < -kLargestAmount) return std::nullopt;
  return amount;
}

std::optional<vb::Currency> ReadFilledAmount(const QString& text) {
  if (text.trimmed().isEmpty()) return std::nullopt;
  return ReadAmount(text);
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
