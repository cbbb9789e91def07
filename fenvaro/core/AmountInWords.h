// An amount of money in Arabic words, as receipts and vouchers print it beside the figures.
#pragma once

#include <QString>

#include <cstdint>
#include <optional>

namespace fenvaro::core {

// How a currency is named after a count: the whole unit and the hundredth part, each in the
// forms Arabic counting needs (one, two, three to ten, eleven and above).
struct CurrencyWords {
    QString one;      // جنيه
    QString two;      // جنيهان
    QString few;      // جنيهات (3 to 10)
    QString many;     // جنيها (11 to 99)
    QString fracOne;  // قرش
    QString fracTwo;  // قرشان
    QString fracFew;  // قروش
    QString fracMany; // قرشا

    // The local currency, the pound and its piastres.
    static const CurrencyWords& Local();
};

class AmountInWords {
public:
    // The largest whole part that has words: just under a thousand milliards.
    static constexpr std::int64_t MaxWhole = 999'999'999'999;

    // The words of `amount` (plain digits with an optional decimal point, up to four
    // decimals; the fraction is said in hundredths, rounded half up). Without a currency the
    // words name only the number ("ألف وخمسمائة"; 300.5 as "ثلاثمائة صحيح وخمسون من مائة"); with one,
    // the count and its unit ("ألف وخمسمائة جنيه وخمسون قرشا").
    // nullopt for what is not an amount: empty or signed text, letters, separators, a second
    // point, or more than MaxWhole. Callers show no words then.
    static std::optional<QString> Words(const QString& amount, const CurrencyWords* currency = nullptr);

    // The words of a whole number from 0 to MaxWhole ("صفر" for 0); empty beyond.
    static QString Number(std::int64_t n);
};

} // namespace fenvaro::core
