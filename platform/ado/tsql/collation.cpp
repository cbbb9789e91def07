// ARABIC_CI: text compares as SQL Server's Arabic case-insensitive collation does. Letter
// case and trailing blanks do not count; Arabic letters sort in alphabet order (alef with
// or without hamza together, before beh), not in code-point order.

#include "functions.h"
#include "tsql.h"
#include "utf8.h"

#include <QCollator>
#include <QCryptographicHash>
#include <QLocale>
#include <QVarLengthArray>
#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string>

namespace ado::tsql::detail {

QCollator arabicCollator()
{
    QCollator c{QLocale(QLocale::Arabic, QLocale::Egypt)};
    c.setCaseSensitivity(Qt::CaseInsensitive);
    c.setNumericMode(false);
    c.setIgnorePunctuation(false);
    return c;
}

namespace {

// Rank of each printable ASCII character under the collator, equal for equal characters
// ('a' and 'A'). Text made only of these compares rank by rank, which gives the collator's
// own answer without converting the text: most codes, numbers and Latin names.
struct AsciiRanks {
    std::array<unsigned char, 128> rank{};
    AsciiRanks()
    {
        const QCollator c = arabicCollator();
        std::array<char16_t, 95> chars{};
        for (int i = 0; i < 95; ++i)
            chars[i] = static_cast<char16_t>(0x20 + i);
        std::stable_sort(chars.begin(), chars.end(), [&](char16_t a, char16_t b) {
            return c.compare(QStringView(&a, 1), QStringView(&b, 1)) < 0;
        });
        unsigned char r = 1;
        for (int i = 0; i < 95; ++i) {
            if (i > 0 && c.compare(QStringView(&chars[i - 1], 1), QStringView(&chars[i], 1)) != 0)
                ++r;
            rank[chars[i]] = r;
        }
    }
};

const AsciiRanks& asciiRanks()
{
    static const AsciiRanks ranks;
    return ranks;
}

bool printableAscii(const unsigned char* s, int n)
{
    for (int i = 0; i < n; ++i)
        if (s[i] < 0x20 || s[i] > 0x7E)
            return false;
    return true;
}

using Utf16 = QVarLengthArray<char16_t, 256>;

void toUtf16(const unsigned char* s, int n, Utf16& out)
{
    out.clear();
    const unsigned char* end = s + n;
    while (s < end) {
        const char32_t cp = nextCodePoint(s, end);
        if (cp < 0x10000) {
            out.append(static_cast<char16_t>(cp));
        } else {
            out.append(static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10)));
            out.append(static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF)));
        }
    }
}

// One per engine connection: the collator is not shared between threads.
struct ArabicCollation {
    QCollator collator = arabicCollator();
    const AsciiRanks& ranks = asciiRanks();
    Utf16 a, b;

    int compare(const unsigned char* s1, int n1, const unsigned char* s2, int n2)
    {
        n1 = withoutTrailingBlanks(s1, n1);
        n2 = withoutTrailingBlanks(s2, n2);
        if (printableAscii(s1, n1) && printableAscii(s2, n2)) {
            const int n = std::min(n1, n2);
            for (int i = 0; i < n; ++i) {
                const int r1 = ranks.rank[s1[i]], r2 = ranks.rank[s2[i]];
                if (r1 != r2)
                    return r1 < r2 ? -1 : 1;
            }
            return n1 == n2 ? 0 : (n1 < n2 ? -1 : 1);
        }
        toUtf16(s1, n1, a);
        toUtf16(s2, n2, b);
        const int r = collator.compare(QStringView(a.constData(), a.size()),
                                       QStringView(b.constData(), b.size()));
        return r < 0 ? -1 : (r > 0 ? 1 : 0);
    }
};

int compareArabic(void* self, int n1, const void* s1, int n2, const void* s2)
{
    return static_cast<ArabicCollation*>(self)->compare(static_cast<const unsigned char*>(s1), n1,
                                                        static_cast<const unsigned char*>(s2), n2);
}

void destroyArabic(void* self)
{
    delete static_cast<ArabicCollation*>(self);
}

} // namespace

void registerCollation(sqlite3* db)
{
    auto* collation = new ArabicCollation;
    // Unlike its other interfaces, SQLite does not destroy the argument when this fails.
    if (sqlite3_create_collation_v2(db, "ARABIC_CI", SQLITE_UTF8, collation, compareArabic,
                                    destroyArabic) != SQLITE_OK) {
        delete collation;
        throw std::runtime_error(std::string("cannot register ARABIC_CI: ") + sqlite3_errmsg(db));
    }
}

} // namespace ado::tsql::detail

namespace ado::tsql {

QString collationVersion()
{
    static const QString version = [] {
        // The order and the ties of a sample that spans what the collation treats specially:
        // printable ASCII, the Arabic letters and marks, Arabic-Indic digits, letter pairs.
        std::vector<QString> sample;
        for (char16_t c = 0x20; c < 0x7F; ++c)
            sample.emplace_back(QChar(c));
        for (char16_t c = 0x0621; c <= 0x0669; ++c)
            sample.emplace_back(QChar(c));
        for (char16_t c : {u'\u0671', u'\u067E', u'\u0686', u'\u06A4', u'\u06AF', u'\u06CC', u'\u00E9', u'\u00C9'})
            sample.emplace_back(QChar(c));
        for (const char* pair : {"اب", "أب", "ab", "Ab", "a b", "a-b", "10", "9", "ة", "ه", "ى", "ي"})
            sample.push_back(QString::fromUtf8(pair));
        const QCollator c = detail::arabicCollator();
        std::stable_sort(sample.begin(), sample.end(),
                         [&](const QString& a, const QString& b) { return c.compare(a, b) < 0; });
        QCryptographicHash hash(QCryptographicHash::Sha1);
        for (size_t i = 0; i < sample.size(); ++i) {
            const bool tie = i > 0 && c.compare(sample[i - 1], sample[i]) == 0;
            hash.addData((QString(tie ? u'=' : u'<') + sample[i]).toUtf8());
        }
        return QString::fromLatin1(hash.result().toHex().left(16));
    }();
    return version;
}

} // namespace ado::tsql
