// An exchange rate as typed and as stored: local units for one foreign unit, exact to the
// six decimals its columns keep, and the local amount it gives, computed exactly and
// rounded once to the four decimals of money.
#pragma once

#include <QString>
#include <cstdint>
#include <optional>

#include "vb/currency.h"

namespace fenvaro::core {

class Rate {
 public:
  static constexpr std::int64_t Scale = 1000000;

  constexpr Rate() = default;
  static constexpr Rate fromScaled(std::int64_t millionths) {
    Rate r;
    r.units_ = millionths;
    return r;
  }
  // The stored rate read back: the column's number to its six decimals; nothing when it
  // is out of range or not finite.
  static std::optional<Rate> fromDouble(double d);

  constexpr std::int64_t scaled() const { return units_; }
  double toDouble() const { return static_cast<double>(units_) / Scale; }
  // Plain digits, no trailing zeros: "30", "0.123456".
  QString toString() const;

  friend constexpr auto operator<=>(Rate, Rate) = default;

 private:
  std::int64_t units_ = 0;
};

// A rate typed in a box: blanks around it, digits (Arabic-Indic ones too) and a decimal
// point ("." or "٫") followed by at most six decimals. No sign, no separators, nothing
// after it. A rate is above nothing: 0, "-5", "0.1234567" or "1.2.3" read as nothing.
std::optional<Rate> ReadRate(const QString& text);

// amount × rate, exact, rounded once half away from zero to four decimals; nothing when
// the product is too large to be money.
std::optional<vb::Currency> LocalAmountOf(vb::Currency amount, Rate rate);

}  // namespace fenvaro::core
