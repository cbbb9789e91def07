#include "AmountInWords.h"

#include <QRegularExpression>
#include <QStringList>

namespace fenvaro::core {

namespace {

const char16_t* const kOnes[] = {u"", u"واحد", u"اثنان", u"ثلاثة", u"أربعة", u"خمسة", u"ستة", u"سبعة", u"ثمانية", u"تسعة",
                                 u"عشرة", u"أحد عشر", u"اثنا عشر", u"ثلاثة عشر", u"أربعة عشر", u"خمسة عشر", u"ستة عشر",
                                 u"سبعة عشر", u"ثمانية عشر", u"تسعة عشر"};
const char16_t* const kTens[] = {u"", u"", u"عشرون", u"ثلاثون", u"أربعون", u"خمسون", u"ستون", u"سبعون", u"ثمانون", u"تسعون"};
const char16_t* const kHundreds[] = {u"", u"مائة", u"مائتان", u"ثلاثمائة", u"أربعمائة", u"خمسمائة", u"ستمائة", u"سبعمائة",
                                     u"ثمانمائة", u"تسعمائة"};

const QString kAnd = QStringLiteral(" و");

// 1 to 999: hundreds first, then the units before the tens ("خمسة وعشرون").
QString Below1000(int n)
{
    QStringList parts;
    if (n >= 100)
        parts << QString::fromUtf16(kHundreds[n / 100]);
    const int rest = n % 100;
    if (rest > 0 && rest < 20)
        parts << QString::fromUtf16(kOnes[rest]);
    else if (rest >= 20) {
        if (rest % 10)
            parts << QString::fromUtf16(kOnes[rest % 10]) + kAnd + QString::fromUtf16(kTens[rest / 10]);
        else
            parts << QString::fromUtf16(kTens[rest / 10]);
    }
    return parts.join(kAnd);
}

struct Noun {
    const char16_t* one;
    const char16_t* two;
    const char16_t* few;
    const char16_t* many;
};

// A count followed by the counted noun: one and two are the noun alone ("ألف", "ألفان"),
// 3 to 10 take the plural, 11 to 99 the accusative singular, round hundreds the singular;
// the last two digits decide for larger counts.
QString Counted(std::int64_t count, const QString& one, const QString& two, const QString& few, const QString& many)
{
    if (count == 1)
        return one;
    if (count == 2)
        return two;
    const int lastTwo = static_cast<int>(count % 100);
    const QString number = AmountInWords::Number(count);
    if (lastTwo >= 3 && lastTwo <= 10)
        return number + u' ' + few;
    if (lastTwo >= 11)
        return number + u' ' + many;
    return number + u' ' + one;
}

QString Counted(std::int64_t count, const Noun& noun)
{
    return Counted(count, QString::fromUtf16(noun.one), QString::fromUtf16(noun.two), QString::fromUtf16(noun.few),
                   QString::fromUtf16(noun.many));
}

const Noun kThousand{u"ألف", u"ألفان", u"آلاف", u"ألفا"};
const Noun kMillion{u"مليون", u"مليونان", u"ملايين", u"مليونا"};
const Noun kMilliard{u"مليار", u"ملياران", u"مليارات", u"مليارا"};

// A currency count: the unit follows the number, and one and two follow the noun
// ("جنيه واحد", "جنيهان").
QString CurrencyCount(std::int64_t count, const QString& one, const QString& two, const QString& few, const QString& many)
{
    if (count == 1)
        return one + u' ' + QString::fromUtf16(kOnes[1]);
    if (count == 0)
        return AmountInWords::Number(0) + u' ' + one;
    return Counted(count, one, two, few, many);
}

} // namespace

const CurrencyWords& CurrencyWords::Local()
{
    static const CurrencyWords local{QStringLiteral("جنيه"), QStringLiteral("جنيهان"), QStringLiteral("جنيهات"),
                                     QStringLiteral("جنيها"), QStringLiteral("قرش"), QStringLiteral("قرشان"),
                                     QStringLiteral("قروش"), QStringLiteral("قرشا")};
    return local;
}

QString AmountInWords::Number(std::int64_t n)
{
    if (n < 0 || n > MaxWhole)
        return {};
    if (n == 0)
        return QStringLiteral("صفر");
    QStringList parts;
    const std::int64_t milliards = n / 1'000'000'000;
    const std::int64_t millions = n / 1'000'000 % 1000;
    const std::int64_t thousands = n / 1000 % 1000;
    const int units = static_cast<int>(n % 1000);
    if (milliards)
        parts << Counted(milliards, kMilliard);
    if (millions)
        parts << Counted(millions, kMillion);
    if (thousands)
        parts << Counted(thousands, kThousand);
    if (units)
        parts << Below1000(units);
    return parts.join(kAnd);
}

std::optional<QString> AmountInWords::Words(const QString& amount, const CurrencyWords* currency)
{
    const QString text = amount.trimmed();
    const int point = text.indexOf(u'.');
    const QString whole = point < 0 ? text : text.left(point);
    const QString frac = point < 0 ? QString() : text.mid(point + 1);
    if (whole.isEmpty() && frac.isEmpty())
        return std::nullopt;
    for (const QString& digits : {whole, frac})
        for (QChar c : digits)
            if (c < u'0' || c > u'9')
                return std::nullopt;
    if (frac.size() > 4)
        return std::nullopt;
    // Leading zeros do not count towards the size limit ("000012" is 12).
    const QString significant = QString(whole).remove(QRegularExpression(QStringLiteral("^0+")));
    if (significant.size() > 12)
        return std::nullopt;
    std::int64_t n = significant.isEmpty() ? 0 : significant.toLongLong();
    // Hundredths, rounded half up on the third decimal.
    const QString four = (frac + QStringLiteral("0000")).left(4);
    int hundredths = four.left(2).toInt();
    if (four.mid(2).toInt() >= 50)
        ++hundredths;
    if (hundredths == 100) {
        hundredths = 0;
        ++n;
    }
    if (n > MaxWhole)
        return std::nullopt;

    QString words;
    if (currency) {
        if (n > 0 || hundredths == 0)
            words = CurrencyCount(n, currency->one, currency->two, currency->few, currency->many);
        if (hundredths > 0) {
            const QString fraction = CurrencyCount(hundredths, currency->fracOne, currency->fracTwo, currency->fracFew,
                                                   currency->fracMany);
            words = words.isEmpty() ? fraction : words + kAnd + fraction;
        }
        return words;
    }
    words = Number(n);
    // The whole part is marked as whole before the hundredths: "ثلاثمائة وخمسون من مائة" would
    // read as three hundred and fifty hundredths, or as 350, but never as 300.50.
    if (hundredths > 0)
        words += QStringLiteral(" صحيح") + kAnd + Number(hundredths) + QStringLiteral(" من مائة");
    return words;
}

} // namespace fenvaro::core
