/*
 * Works out a first sub-item code from its main code, and reads typed codes as numbers that can be
 * compared, without touching the database.
 */
#include "ItemCodes.h"

#include <cmath>
#include <limits>

namespace fenvaro::inkind {

QString FirstSubItemCode(const QString& mainCode, int sequence) {
  if (mainCode.isEmpty()) return {};
  const int width = static_cast<int>(std::nearbyint(mainCode.size() / 2.0));  // a half goes to the even
  // The width only pads, so 123 at width 2 stays 123 until right() cuts it to 23.
  const QString digits = QStringLiteral("%1").arg(sequence, width, 10, QLatin1Char('0'));
  return mainCode + digits.right(width);
}

std::optional<long> CodeValue(const QString& code) {
  bool ok = false;
  const double value = code.trimmed().toDouble(&ok);
  if (!ok || !std::isfinite(value)) return std::nullopt;
  const double whole = std::nearbyint(value);
  if (whole < std::numeric_limits<std::int32_t>::min() || whole > std::numeric_limits<std::int32_t>::max())
    return std::nullopt;
  return static_cast<long>(whole);
}

}  // namespace fenvaro::inkind
