#pragma once
// The one value type the program's procedures pass around: what a field, a control's value
// or a routine's answer holds. Text is QString; money is vb::Currency; a date is a date and
// time of day without a time zone (the database's and the screen's local time).

#include "vb/currency.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <cstdint>
#include <iosfwd>
#include <variant>

namespace vb {

struct NullValue {
    friend bool operator==(NullValue, NullValue) { return true; }
};
inline constexpr NullValue Null{};

class Variant {
public:
    // The order is the order of the alternatives below.
    enum class Type { Empty, Null, Long, Double, Currency, String, Date, Boolean };

    Variant() = default;
    Variant(NullValue) : v_(NullValue{}) {}
    Variant(int i) : v_(static_cast<std::int64_t>(i)) {}
    Variant(long i) : v_(static_cast<std::int64_t>(i)) {}
    Variant(long long i) : v_(static_cast<std::int64_t>(i)) {}
    Variant(unsigned i) : v_(static_cast<std::int64_t>(i)) {}
    Variant(double d) : v_(d) {}
    Variant(vb::Currency c) : v_(c) {}
    Variant(const QString& s) : v_(s) {}
    Variant(QString&& s) : v_(std::move(s)) {}
    Variant(const char16_t* s) : v_(QString::fromUtf16(s)) {}
    Variant(const char* utf8) : v_(QString::fromUtf8(utf8)) {}
    Variant(QDate d) : v_(naive(d.startOfDay())) {}
    Variant(const QDateTime& dt) : v_(naive(dt)) {}
    Variant(bool b) : v_(b) {}

    static Variant fromCurrency(std::int64_t scaled) { return Variant(vb::Currency::fromScaled(scaled)); }

    Type type() const { return static_cast<Type>(v_.index()); }
    bool isEmpty() const { return type() == Type::Empty; }
    bool isNull() const { return type() == Type::Null; }
    // Empty or Null: what `Trim(v & "") = ""` tests for a field without a value.
    bool isBlank() const;
    bool isNumber() const;

    // The text a value gives when joined to "" (v & ""): Null and Empty give "", numbers plain
    // digits ("12", "0.5", no separators, no ".0"), Booleans "True"/"False", dates dd/MM/yyyy
    // (with " HH:mm:ss" when the time is not midnight).
    QString toString() const;
    // Numeric readings; a text is read whole as a number (Val-like readings are vb::Val).
    // Null and Empty read as 0; text that is not a number throws vb::TypeMismatch.
    double toDouble() const;
    std::int64_t toLongLong() const;
    int toInt() const { return static_cast<int>(toLongLong()); }
    vb::Currency toCurrency() const;
    // Numbers: not zero. Text: "True"/"False" in any letter case, or a number. Null: false.
    bool toBool() const;
    // Dates, and texts CDate accepts; throws vb::TypeMismatch otherwise.
    QDateTime toDateTime() const;
    QDate toDate() const { return toDateTime().date(); }

    const QString* stringIf() const { return std::get_if<QString>(&v_); }
    const std::int64_t* longIf() const { return std::get_if<std::int64_t>(&v_); }
    const double* doubleIf() const { return std::get_if<double>(&v_); }
    const vb::Currency* currencyIf() const { return std::get_if<vb::Currency>(&v_); }
    const QDateTime* dateIf() const { return std::get_if<QDateTime>(&v_); }
    const bool* boolIf() const { return std::get_if<bool>(&v_); }

    // Same type and same value (Null equals Null here; this is identity, not SQL comparison).
    friend bool operator==(const Variant& a, const Variant& b) { return a.v_ == b.v_; }

private:
    static QDateTime naive(const QDateTime& dt);
    std::variant<std::monostate, NullValue, std::int64_t, double, vb::Currency, QString, QDateTime, bool> v_;
};

const char* typeName(Variant::Type t);

// Test output: the type and the text.
void PrintTo(const Variant& v, std::ostream* os);

} // namespace vb
