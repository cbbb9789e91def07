// Reading an amount of money as the user typed or pasted it, the same way in every amount
// box and grid cell.
#pragma once

#include <QString>
#include <optional>

#include "vb/currency.h"

namespace fenvaro::core {

// Blanks around it, an optional sign, digits that may be grouped in thousands by "," or "٬"
// ("1,500" is 1500), a decimal point ("." or "٫"); Arabic-Indic digits count. Blank reads as 0.
// Anything else, a misplaced separator ("1,50", "1.500,5"), a fifth decimal that is not 0
// ("0.00001": money keeps four) or an amount beyond 99,999,999,999.9999 either way (see
// Amounts.cpp) reads as nothing: the amount is refused, never read in part or rounded.
std::optional<vb::Currency> ReadAmount(const QString& text);

// The same reading for a box or cell that must hold an amount: blank text is no amount.
std::optional<vb::Currency> ReadFilledAmount(const QString& text);

// An amount as the screens show it: the whole part grouped in thousands by ",", the fraction
// as stored, with at least `minDecimals` places ("1,250.5" or, with 2, "1,250.50").
QString GroupedAmount(vb::Currency amount, int minDecimals = 0);

}  // namespace fenvaro::core
