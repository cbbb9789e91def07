#include "vb/variant.h"

#include "vb/functions.h"

#include <cmath>
#include <stdexcept>
#include <ostream>

namespace vb {

// Relabels rather than converts: 14:05 in a local zone becomes 14:05 UTC, so the instant may
// change while the reading stays.
QDateTime Variant::naive(const QDateTime& dt)
{
    // Dates carry no zone: keep the wall-clock reading, and let no daylight-saving gap move it.
    return QDateTime(dt.date(), dt.time(), Qt::UTC);
}

bool Variant::isBlank() const
{
    return isEmpty() || isNull();
}

bool Variant::isNumber() const
{
    switch (type()) {
    case Type::Long:
    case Type::Double:
    case Type::Currency:
        return true;
    default:
        return false;
    }
}

namespace {

QString doubleText(double d)
{
    // Negative zero compares equal to 0 as well, so it prints without a sign.
    if (d == 0)
        return QStringLiteral("0");
    // Fifteen significant digits, as a double prints as text; whole numbers without ".0".
    QString s = QString::number(d, 'g', 15);
    // With 15 digits, 'g' switches to exponent form at 1e15, giving "1e+15", which becomes "1E+15"
    // here. The sign is inserted only if it is missing.
    const int e = s.indexOf(u'e');
    if (e >= 0) {
        s[e] = u'E';
        if (s.size() > e + 1 && s[e + 1] != u'-' && s[e + 1] != u'+')
            s.insert(e + 1, u'+');
    }
    return s;
}

QString dateText(const QDateTime& dt)
{
    // Midnight stands for "no time", so a date with an explicit 00:00:00 prints as the bare date.
    if (dt.time() == QTime(0, 0))
        return dt.date().toString(QStringLiteral("dd/MM/yyyy"));
    return dt.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
}

} // namespace

QString Variant::toString() const
{
    switch (type()) {
    case Type::Empty:
    case Type::Null:
        return {};
    case Type::Long:
        return QString::number(std::get<std::int64_t>(v_));
    case Type::Double:
        return doubleText(std::get<double>(v_));
    case Type::Currency:
        return std::get<vb::Currency>(v_).toString();
    case Type::String:
        return std::get<QString>(v_);
    case Type::Date:
        return dateText(std::get<QDateTime>(v_));
    case Type::Boolean:
        return std::get<bool>(v_) ? QStringLiteral("True") : QStringLiteral("False");
    }
    return {};
}

namespace {
double dateSerial(const QDateTime& dt)
{
    // Days since 30 December 1899, the fraction being the time of day.
    static const QDate epoch(1899, 12, 30);
    // Noon on 1 January 1900 gives 2 + 43200000 / 86400000 = 2.5.
    return static_cast<double>(epoch.daysTo(dt.date())) + dt.time().msecsSinceStartOfDay() / 86400000.0;
}

double textNumber(const QString& s)
{
    if (!IsNumeric(s))
        throw TypeMismatch();
    bool ok = false;
    const double d = s.trimmed().toDouble(&ok);
    if (!ok)
        throw TypeMismatch();
    return d;
}
} // namespace

double Variant::toDouble() const
{
    switch (type()) {
    case Type::Empty:
    case Type::Null:
        return 0;
    case Type::Long:
        return static_cast<double>(std::get<std::int64_t>(v_));
    case Type::Double:
        return std::get<double>(v_);
    case Type::Currency:
        return std::get<vb::Currency>(v_).toDouble();
    case Type::String:
        return textNumber(std::get<QString>(v_));
    case Type::Date:
        return dateSerial(std::get<QDateTime>(v_));
    case Type::Boolean:
        // True is -1 in Visual Basic, so toLongLong, which comes through here, also gives -1.
        return std::get<bool>(v_) ? -1 : 0;
    }
    return 0;
}

std::int64_t Variant::toLongLong() const
{
    switch (type()) {
    case Type::Long:
        return std::get<std::int64_t>(v_);
    case Type::Currency: {
        // Half to even, as integer conversion rounds.
        const std::int64_t u = std::get<vb::Currency>(v_).scaled();
        // A scaled value of 25000 is 2.5 and gives 2, while 35000 is 3.5 and gives 4.
        return static_cast<std::int64_t>(std::nearbyint(static_cast<long double>(u) / Currency::Scale));
    }
    default: {
        const double d = toDouble();
        // The limit lies just under 2^63, about 9.22e18, because casting a double outside the
        // 64-bit range is undefined. NaN and infinities are caught by isfinite.
        if (!std::isfinite(d) || std::fabs(d) > 9.2e18)
            throw std::overflow_error("Overflow");
        return static_cast<std::int64_t>(std::nearbyint(d));
    }
    }
}

vb::Currency Variant::toCurrency() const
{
    switch (type()) {
    case Type::Empty:
    case Type::Null:
        return {};
    case Type::Long: {
        const std::int64_t whole = std::get<std::int64_t>(v_);
        // Dividing the limits avoids overflowing in the test itself: whole times Scale must still
        // fit in 64 bits.
        if (whole > INT64_MAX / Currency::Scale || whole < INT64_MIN / Currency::Scale)
            throw std::overflow_error("Overflow");
        return Currency::fromInt(whole);
    }
    case Type::Currency:
        return std::get<vb::Currency>(v_);
    case Type::String: {
        const QString t = std::get<QString>(v_).trimmed();
        // The direct parse comes first because it keeps decimal digits exact; only text it refuses
        // goes through a double.
        if (auto c = Currency::parse(t))
            return *c;
        if (auto c = Currency::fromDouble(textNumber(t)))
            return *c;
        throw TypeMismatch();
    }
    default:
        if (auto c = Currency::fromDouble(toDouble()))
            return *c;
        throw std::overflow_error("Overflow");
    }
}

bool Variant::toBool() const
{
    switch (type()) {
    case Type::Empty:
    case Type::Null:
        return false;
    case Type::Boolean:
        return std::get<bool>(v_);
    case Type::Long:
        return std::get<std::int64_t>(v_) != 0;
    case Type::Currency:
        return std::get<vb::Currency>(v_).scaled() != 0;
    case Type::String: {
        const QString t = std::get<QString>(v_).trimmed();
        // The two words must be tried before the number, since textNumber would throw on them.
        // Anything else that is not numeric, blank text included, throws too.
        if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
            return true;
        if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
            return false;
        return textNumber(t) != 0;
    }
    default:
        return toDouble() != 0;
    }
}

QDateTime Variant::toDateTime() const
{
    if (auto d = dateIf())
        return *d;
    // CDate must not call back here for a value that dateIf refuses, or the two would recurse
    // without end.
    return CDate(*this);
}

const char* typeName(Variant::Type t)
{
    switch (t) {
    case Variant::Type::Empty: return "Empty";
    case Variant::Type::Null: return "Null";
    case Variant::Type::Long: return "Long";
    case Variant::Type::Double: return "Double";
    case Variant::Type::Currency: return "Currency";
    case Variant::Type::String: return "String";
    case Variant::Type::Date: return "Date";
    case Variant::Type::Boolean: return "Boolean";
    }
    return "?";
}

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Variant.
// A failed assertion then shows a value as, for example, Currency(2.5).
void PrintTo(const Variant& v, std::ostream* os)
{
    *os << typeName(v.type()) << "(" << v.toString().toStdString() << ")";
}

} // namespace vb
