/*
 * Converts rates between double, text and whole millionths, and applies a rate to an amount.
 * Working in whole units leaves a single rounding at the end of a conversion; input that does not
 * fit gives nullopt.
 */
#include "Rates.h"

#include <cmath>
#include <limits>

namespace fenvaro::core {

std::optional<Rate> Rate::fromDouble(double d) {
  if (!std::isfinite(d)) return std::nullopt;
  const double scaled = std::round(d * static_cast<double>(Scale));
  if (std::fabs(scaled) >= 9.0e18) return std::nullopt;
  return fromScaled(static_cast<std::int64_t>(scaled));
}

QString Rate::toString() const {
  const std::int64_t whole = units_ / Scale;
  std::int64_t fraction = units_ % Scale;
  QString text = QString::number(whole);
  // Integer division loses the sign below one: -500000 gives whole 0, so the minus is put back by
  // hand and the text becomes "-0.5".
  if (units_ < 0 && whole == 0) text = QStringLiteral("-0");
  if (fraction == 0) return text;
  if (fraction < 0) fraction = -fraction;
  QString decimals = QStringLiteral("%1").arg(fraction, 6, 10, QLatin1Char('0'));
  while (decimals.endsWith(u'0')) decimals.chop(1);
  return text + u'.' + decimals;
}

std::optional<Rate> ReadRate(const QString& text) {
  const QString t = text.trimmed();
  std::int64_t units = 0;
  int i = 0;
  bool digits = false;
  auto addDigit = [&](QChar c) {
    // Leaves room for the largest digit, 9, before multiplying, so the new value cannot overflow.
    if (units > (std::numeric_limits<std::int64_t>::max() - 9) / 10) return false;
    units = units * 10 + c.digitValue();
    digits = true;
    return true;
  };
  for (; i < t.size() && t[i].isDigit(); ++i)
    if (!addDigit(t[i])) return std::nullopt;
  int decimals = 0;
  if (i < t.size() && (t[i] == u'.' || t[i] == QChar(0x066B))) {
    for (++i; i < t.size() && t[i].isDigit(); ++i, ++decimals) {
      if (decimals == 6) return std::nullopt;
      if (!addDigit(t[i])) return std::nullopt;
    }
  }
  if (i != t.size() || !digits) return std::nullopt;
  // Pads to millionths: "3.75" arrives as 375 with two decimals and leaves as 3750000.
  for (; decimals < 6; ++decimals) {
    if (units > std::numeric_limits<std::int64_t>::max() / 10) return std::nullopt;
    units *= 10;
  }
  if (units <= 0) return std::nullopt;
  return Rate::fromScaled(units);
}

std::optional<vb::Currency> LocalAmountOf(vb::Currency amount, Rate rate) {
  // 1/10000s times 1/1000000s: the product in 1/10^10s, back to 1/10000s.
  const __int128 product = static_cast<__int128>(amount.scaled()) * rate.scaled();
  const __int128 half = Rate::Scale / 2;
  // Halves round away from zero; the sign is set aside because division truncates. 10.0050 at 3.75
  // makes 375187.5 units and becomes 37.5188.
  const __int128 units = product >= 0 ? (product + half) / Rate::Scale : -((-product + half) / Rate::Scale);
  if (units > std::numeric_limits<std::int64_t>::max() || units < std::numeric_limits<std::int64_t>::min())
    return std::nullopt;
  return vb::Currency::fromScaled(static_cast<std::int64_t>(units));
}

}  // namespace fenvaro::core
