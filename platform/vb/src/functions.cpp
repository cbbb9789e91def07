/*
 * Reads numbers and dates out of loosely typed values and writes them back as text by pattern. Val
 * takes whatever number a text starts with, while IsNumeric and the date parser demand that the
 * whole text fits. CDate and IsDate share one parser, so they agree on which texts are dates, and
 * Format relies on both tests before it converts a text. The remaining conversions hand over to
 * the Variant's own readings.
 */
#include "vb/functions.h"

#include <QRegularExpression>
#include <cmath>

namespace vb {

double Val(const QString& text)
{
    // Blanks, tabs and line feeds are skipped anywhere; the number ends at the first character
    // that cannot continue it.
    QString s;
    s.reserve(text.size());
    for (QChar c : text)
        if (c != u' ' && c != u'\t' && c != u'\n' && c != u'\r')
            s.append(c);
    // The prefix test also guarantees that s[1] exists. "&H1F" gives 1 * 16 + 15 = 31 and "&O17"
    // gives 15.
    if (s.startsWith(QLatin1String("&H"), Qt::CaseInsensitive) || s.startsWith(QLatin1String("&O"), Qt::CaseInsensitive)) {
        const int base = s[1].toUpper() == u'H' ? 16 : 8;
        qint64 v = 0;
        for (int i = 2; i < s.size(); ++i) {
            const int d = s[i].isDigit() ? s[i].digitValue()
                : (base == 16 && s[i].toUpper() >= u'A' && s[i].toUpper() <= u'F') ? s[i].toUpper().unicode() - 'A' + 10
                : -1;
            // A digit outside the base ends the number like any other character, so "&O18" reads
            // as 1.
            if (d < 0 || d >= base)
                break;
            v = v * base + d;
        }
        return static_cast<double>(v);
    }
    int i = 0;
    QString num;
    if (i < s.size() && (s[i] == u'-' || s[i] == u'+'))
        num.append(s[i++]);
    bool digits = false;
    while (i < s.size() && s[i].isDigit() && s[i].unicode() < 128) {
        num.append(s[i++]);
        digits = true;
    }
    if (i < s.size() && s[i] == u'.') {
        num.append(s[i++]);
        while (i < s.size() && s[i].isDigit() && s[i].unicode() < 128) {
            num.append(s[i++]);
            digits = true;
        }
    }
    // A lone sign or point is not a number and gives 0.
    if (!digits)
        return 0;
    if (i < s.size() && (s[i] == u'e' || s[i] == u'E' || s[i] == u'd' || s[i] == u'D')) {
        int j = i + 1;
        QString exp = QStringLiteral("e");
        if (j < s.size() && (s[j] == u'-' || s[j] == u'+'))
            exp.append(s[j++]);
        bool expDigits = false;
        while (j < s.size() && s[j].isDigit() && s[j].unicode() < 128) {
            exp.append(s[j++]);
            expDigits = true;
        }
        if (expDigits)
            num.append(exp);
    }
    return num.toDouble();
}

double Val(const Variant& v)
{
    // Numbers skip the detour through text; other values are read from their text, so a date
    // yields its leading day number.
    if (v.isNumber())
        return v.toDouble();
    return Val(v.toString());
}

QString LTrim(const QString& s)
{
    int i = 0;
    while (i < s.size() && s[i] == u' ')
        ++i;
    return s.mid(i);
}

QString RTrim(const QString& s)
{
    int n = s.size();
    while (n > 0 && s[n - 1] == u' ')
        --n;
    return s.left(n);
}

QString Trim(const QString& s)
{
    return LTrim(RTrim(s));
}

QString Trim(const Variant& v)
{
    return Trim(v.toString());
}

bool IsNumeric(const QString& s)
{
    // Anchored at both ends, so one stray character makes the text non-numeric. "5." and ".5"
    // match, "." alone does not.
    static const QRegularExpression re(QStringLiteral(R"(^\s*[-+]?(\d+\.?\d*|\.\d+)([eE][-+]?\d+)?\s*$)"));
    return re.match(s).hasMatch();
}

bool IsNumeric(const Variant& v)
{
    switch (v.type()) {
    case Variant::Type::Long:
    case Variant::Type::Double:
    case Variant::Type::Currency:
    case Variant::Type::Boolean:
        return true;
    case Variant::Type::String:
        return IsNumeric(*v.stringIf());
    default:
        return false;
    }
}

namespace {

// Shared parser for CDate and IsDate; nullopt means the text has no accepted form or names an
// impossible day or time.
std::optional<QDateTime> parseDate(const QString& raw)
{
    const QString s = raw.trimmed();
    // The back-reference \2 demands the same separator twice, so "01/02-2024" is refused.
    static const QRegularExpression re(QStringLiteral(
        R"(^(\d{1,4})([/\-.])(\d{1,2})\2(\d{1,4})(?:[ T](\d{1,2}):(\d{2})(?::(\d{2})(?:\.\d+)?)?\s*([AaPp][Mm])?)?$)"));
    const auto m = re.match(s);
    if (!m.hasMatch())
        return std::nullopt;
    int a = m.captured(1).toInt(), b = m.captured(3).toInt(), c = m.captured(4).toInt();
    QDate date;
    // A first part of four digits means year first; otherwise the day comes first, so "01/02/2024"
    // is 1 February. Two-digit years fall in 2000 to 2099, and a last part of one or three digits
    // leaves the date invalid.
    if (m.captured(1).size() == 4)
        date = QDate(a, b, c); // yyyy/MM/dd and yyyy-MM-dd
    else if (m.captured(4).size() == 4 || m.captured(4).size() == 2)
        date = QDate(m.captured(4).size() == 2 ? 2000 + c : c, b, a); // dd/MM/yyyy
    if (!date.isValid())
        return std::nullopt;
    QTime time(0, 0);
    if (m.capturedLength(5)) {
        int h = m.captured(5).toInt();
        const QString ampm = m.captured(8).toUpper();
        // 12 is the special hour of the half-day clock: "12:30 AM" becomes 00:30, "12:30 PM"
        // stays, and "1:30 PM" becomes 13:30.
        if (ampm == QLatin1String("PM") && h < 12)
            h += 12;
        if (ampm == QLatin1String("AM") && h == 12)
            h = 0;
        // Missing seconds are an empty capture, which toInt reads as 0.
        time = QTime(h, m.captured(6).toInt(), m.captured(7).toInt());
        if (!time.isValid())
            return std::nullopt;
    }
    // UTC has no daylight saving gaps, so each clock time stays exactly as written.
    return QDateTime(date, time, Qt::UTC);
}

} // namespace

// Numbers, Booleans, Null and Empty throw just as unreadable text does.
QDateTime CDate(const Variant& v)
{
    if (auto d = v.dateIf())
        return *d;
    if (auto s = v.stringIf()) {
        if (auto d = parseDate(*s))
            return *d;
    }
    throw TypeMismatch();
}

bool IsDate(const Variant& v)
{
    if (v.dateIf())
        return true;
    if (auto s = v.stringIf())
        return parseDate(*s).has_value();
    return false;
}

QString CStr(const Variant& v)
{
    return v.toString();
}

double CDbl(const Variant& v)
{
    return v.toDouble();
}

std::int64_t CLng(const Variant& v)
{
    return v.toLongLong();
}

vb::Currency CCur(const Variant& v)
{
    return v.toCurrency();
}

bool CBool(const Variant& v)
{
    return v.toBool();
}

namespace {

// Walks the pattern in runs of one repeated letter, in either case; the run length picks the form,
// such as 3, 03, Mar or March for the month.
QString formatDate(const QDateTime& dt, const QString& pattern)
{
    static const char* const monthNames[] = {"January", "February", "March", "April", "May", "June", "July",
                                             "August", "September", "October", "November", "December"};
    QString out;
    // Tells minutes from months: set by an hour run, kept across colons and dropped by anything
    // else. In "hh:mm" the m is minutes, in "hh mm" it is the month.
    bool afterHour = false;
    for (int i = 0; i < pattern.size();) {
        const QChar c = pattern[i].toLower();
        int n = 1;
        while (i + n < pattern.size() && pattern[i + n].toLower() == c)
            ++n;
        auto two = [](int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); };
        const QDate d = dt.date();
        const QTime t = dt.time();
        if (c == u'd') {
            out += n == 1 ? QString::number(d.day()) : two(d.day());
        } else if (c == u'y') {
            out += n <= 2 ? two(d.year() % 100) : QString::number(d.year());
        } else if (c == u'm' && afterHour) {
            out += n == 1 ? QString::number(t.minute()) : two(t.minute());
        } else if (c == u'm') {
            if (n >= 4)
                out += QLatin1String(monthNames[d.month() - 1]);
            else if (n == 3)
                out += QLatin1String(monthNames[d.month() - 1]).left(3);
            else
                out += n == 1 ? QString::number(d.month()) : two(d.month());
        } else if (c == u'h') {
            out += n == 1 ? QString::number(t.hour()) : two(t.hour());
            afterHour = true;
            // Skips the reset at the end of the loop, which would lose the flag just set.
            i += n;
            continue;
        } else if (c == u'n') {
            out += n == 1 ? QString::number(t.minute()) : two(t.minute());
        } else if (c == u's') {
            out += n == 1 ? QString::number(t.second()) : two(t.second());
        } else {
            // Copied from the pattern itself, since c has been lowercased.
            out += pattern.mid(i, n);
            if (c != u':')
                afterHour = false;
            i += n;
            continue;
        }
        afterHour = false;
        i += n;
    }
    return out;
}

QString formatNumber(double value, const QString& pattern)
{
    const int dot = pattern.indexOf(u'.');
    int decimals = 0;
    // Counts the unbroken run of 0 and # after the point; both ask for a shown decimal, so "0.##"
    // also gives two.
    if (dot >= 0)
        for (int i = dot + 1; i < pattern.size() && (pattern[i] == u'0' || pattern[i] == u'#'); ++i)
            ++decimals;
    // Only a comma in the whole part switches on thousands separators.
    const bool grouping = pattern.left(dot < 0 ? pattern.size() : dot).contains(u',');
    // Half away from zero at the shown decimals, via the exact decimal when it is money.
    const double scale = std::pow(10.0, decimals);
    const double rounded = std::round(value * scale) / scale;
    // Formatting the magnitude keeps the sign out of the digit grouping. The sign returns only if
    // the rounded value is below zero, so -0.001 with "0.00" gives "0.00".
    QString s = QString::number(std::fabs(rounded), 'f', decimals);
    if (grouping) {
        int intEnd = s.indexOf(u'.');
        if (intEnd < 0)
            intEnd = s.size();
        // Working leftward keeps the remaining positions valid, and stopping above 0 avoids a
        // leading comma: "123456" gets one at 3 and becomes "123,456".
        for (int k = intEnd - 3; k > 0; k -= 3)
            s.insert(k, u',');
    }
    if (rounded < 0)
        s.prepend(u'-');
    return s;
}

} // namespace

QString Format(const Variant& v, const QString& pattern)
{
    if (v.isBlank())
        return {};
    if (auto d = v.dateIf())
        return formatDate(*d, pattern);
    // The first character alone decides whether the pattern is for numbers or dates.
    const bool numericPattern = !pattern.isEmpty() && (pattern[0] == u'0' || pattern[0] == u'#');
    if (auto s = v.stringIf()) {
        if (numericPattern && IsNumeric(*s))
            return formatNumber(v.toDouble(), pattern);
        // A date text is reformatted only under a non-numeric pattern; a text that does not suit
        // its pattern falls through unchanged.
        if (!numericPattern && IsDate(v))
            return formatDate(CDate(v), pattern);
        return *s;
    }
    if (v.isNumber() && numericPattern) {
        if (auto c = v.currencyIf()) {
            // Money is formatted from its exact decimal, never from a binary double.
            const QString fixed = c->toFixedString();
            return formatNumber(fixed.toDouble(), pattern);
        }
        return formatNumber(v.toDouble(), pattern);
    }
    // Reached by numbers under a date pattern, which come back as plain text.
    return v.toString();
}

} // namespace vb
