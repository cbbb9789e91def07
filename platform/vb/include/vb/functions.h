#pragma once
// The conversion functions the procedures rely on, with the language's meaning.

#include "vb/variant.h"

#include <QString>
#include <stdexcept>

namespace vb {

// A conversion that the value cannot take (run-time error 13).
class TypeMismatch : public std::runtime_error {
public:
    TypeMismatch() : std::runtime_error("Type mismatch") {}
};

// The leading number of a text: blanks are skipped anywhere in the number, reading stops at
// the first character that cannot continue it ("12abc" -> 12, "1,500" -> 1, "" -> 0,
// "&H1F" -> 31). Null gives 0.
double Val(const QString& text);
double Val(const Variant& v);

// Blanks (spaces) removed at both ends; Null and Empty give "".
QString Trim(const QString& s);
QString Trim(const Variant& v);
QString LTrim(const QString& s);
QString RTrim(const QString& s);

// True for numbers and for texts that read whole as a number (blanks around allowed, one sign,
// digits with an optional decimal point, an optional exponent). A text with a thousands
// separator is not numeric here ("1,500" is false): callers must never see it as 1 (it is
// refused, not misread). Empty text, Null and dates are not numeric.
bool IsNumeric(const Variant& v);
bool IsNumeric(const QString& s);

// A date from a date, or from a text in one of the forms the program writes: dd/MM/yyyy,
// yyyy/MM/dd, yyyy-MM-dd (each optionally followed by " HH:mm[:ss]"). Throws TypeMismatch.
QDateTime CDate(const Variant& v);
bool IsDate(const Variant& v);

// The value as its text (v & ""), see Variant::toString.
QString CStr(const Variant& v);
double CDbl(const Variant& v);
std::int64_t CLng(const Variant& v);
vb::Currency CCur(const Variant& v);
bool CBool(const Variant& v);

// Formats a date with the pattern letters the program uses: d, dd, m, mm, mmm, mmmm, yy, yyyy,
// h, hh, n, nn, s, ss (m after h is minutes); other characters are copied ("dd/mm/yyyy",
// "yyyy/mm/dd", "mm/dd/yyyy", "yyyy-dd-mm", "hh:nn:ss"). A number formatted with "0", "0.00",
// "#,##0.00" and the like gives that many decimals (half away from zero). Null and Empty
// give "". A text that is not a date or number is returned unchanged.
QString Format(const Variant& v, const QString& pattern);

} // namespace vb
