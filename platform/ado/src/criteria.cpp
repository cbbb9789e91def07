// Find and Filter criteria over the rows in hand, and the comparison they and Sort use.

#include "internal.h"

#include <vb/functions.h>

#include <QCollator>
#include <QRegularExpression>

namespace ado::detail {

namespace {

// Strips the blank U+0020 from the end only, so 'ab  ' and 'ab' give the same key while ' ab' and
// a trailing tab stay distinct. A text of blanks alone becomes empty.
QString textKey(const QString& s)
{
    // Trailing blanks do not count in a comparison of texts.
    int n = s.size();
    while (n > 0 && s[n - 1] == u' ')
        --n;
    return s.left(n);
}

// Each thread builds its collator at its first use and keeps it, so a long sort does not set one
// up for every pair and no two threads share one.
const QCollator& collator()
{
    thread_local QCollator c = [] {
        QCollator col(QLocale(QLocale::Arabic));
        col.setCaseSensitivity(Qt::CaseInsensitive);
        return col;
    }();
    return c;
}

// The test on boolIf() is whether the value is a Boolean, not whether it is True, so False counts
// as a number too.
bool numeric(const vb::Variant& v)
{
    return v.isNumber() || v.boolIf();
}

int compareNumbers(const vb::Variant& a, const vb::Variant& b)
{
    // Money and whole numbers compare exactly; anything with a double compares as doubles.
    auto exact = [](const vb::Variant& v, __int128& out) {
        // Whole numbers are raised to the scale of money, so 3 and 3.00 meet as the same integer.
        // The product is taken in 128 bits because a large 64-bit number times the scale would
        // overflow.
        if (auto l = v.longIf()) { out = static_cast<__int128>(*l) * vb::Currency::Scale; return true; }
        if (auto c = v.currencyIf()) { out = c->scaled(); return true; }
        // True counts as -1 and False as 0, as in Visual Basic, so True sorts before False and
        // equals the number -1.
        if (auto b = v.boolIf()) { out = *b ? -vb::Currency::Scale : 0; return true; }
        return false;
    };
    __int128 x, y;
    if (exact(a, x) && exact(b, y))
        return x < y ? -1 : x > y ? 1 : 0;
    const double p = a.toDouble(), q = b.toDouble();
    return p < q ? -1 : p > q ? 1 : 0;
}

} // namespace

// The order of the tests decides the result: blanks first, then two numbers, then dates, then a
// number against numeric text, and plain text last. Each step takes only the pairs it can compare
// and leaves the others to the next.
int compareValues(const vb::Variant& a, const vb::Variant& b)
{
    const bool na = a.isBlank(), nb = b.isBlank();
    if (na || nb)
        return na == nb ? 0 : na ? -1 : 1;
    if (numeric(a) && numeric(b))
        return compareNumbers(a, b);
    // One real date is enough to try this, so a date compares with a text that reads as a date. If
    // the other side does not read as one, the pair falls through to the tests below.
    if (a.dateIf() || b.dateIf()) {
        if (vb::IsDate(a) && vb::IsDate(b)) {
            const QDateTime x = a.toDateTime(), y = b.toDateTime();
            return x < y ? -1 : x > y ? 1 : 0;
        }
    }
    // A text holding a number, compared with a number, compares as a number ('007' = 7).
    if ((numeric(a) && vb::IsNumeric(b)) || (numeric(b) && vb::IsNumeric(a)))
        return compareNumbers(vb::Variant(a.toDouble()), vb::Variant(b.toDouble()));
    const QString x = textKey(a.toString()), y = textKey(b.toString());
    // Texts equal but for letter case and trailing blanks are settled here, before the collator is
    // asked.
    if (x.compare(y, Qt::CaseInsensitive) == 0)
        return 0;
    const int c = collator().compare(x, y);
    if (c != 0)
        return c;
    // The collator may rank two different texts as equal. This second comparison then separates
    // them, so that "=" does not match them and a sort still has an order for them.
    return x.compare(y, Qt::CaseInsensitive);
}

// ---- criteria ------------------------------------------------------------------------------

struct Criteria::Node {
    enum Kind { Compare, And, Or } kind = Compare;
    int column = -1;
    QString op;           // = <> < > <= >= like
    vb::Variant value;
    QRegularExpression like;
    std::unique_ptr<Node> left, right;

    bool eval(const RecordData& data, int row) const
    {
        switch (kind) {
        // The right side is not evaluated, and its column not read, when the left side already
        // decides.
        case And: return left->eval(data, row) && right->eval(data, row);
        case Or: return left->eval(data, row) || right->eval(data, row);
        case Compare: break;
        }
        const vb::Variant v = data.store.value(row, column);
        if (op == QLatin1String("like")) {
            // A missing value matches no pattern, not even '%'.
            if (v.isBlank())
                return false;
            return like.match(textKey(v.toString())).hasMatch();
        }
        if (value.isNull()) {
            // "= Null" and "<> Null" test for a missing value.
            if (op == QLatin1String("="))
                return v.isBlank();
            if (op == QLatin1String("<>"))
                return !v.isBlank();
            return false;
        }
        // A missing value fails every comparison with a value, "<>" included: Price <> 5 leaves
        // out the rows without a price.
        if (v.isBlank())
            return false;
        const int c = compareValues(v, value);
        if (op == QLatin1String("="))
            return c == 0;
        if (op == QLatin1String("<>"))
            return c != 0;
        if (op == QLatin1String("<"))
            return c < 0;
        if (op == QLatin1String(">"))
            return c > 0;
        if (op == QLatin1String("<="))
            return c <= 0;
        // Only ">=" is left here, since oper() returns no operator besides those tested above.
        return c >= 0;
    }
};

namespace {

// Reads the text by recursive descent, from orExpr down to primary, which takes a column, an
// operator and a literal. The methods share the position i_, and each leaves it just after what it
// read.
class Parser {
public:
    Parser(const QString& text, const RecordData& data) : s_(text), data_(data) {}

    // Being noreturn, it lets the methods that return a value end in a failure. Building the Error
    // also sets vb::Err().
    [[noreturn]] void fail() const
    {
        throw Error(hr::ArgumentsWrong,
                    QStringLiteral("Arguments are of the wrong type, are out of acceptable range, or are in conflict with one another."));
    }

    void skipBlanks()
    {
        while (i_ < s_.size() && s_[i_].isSpace())
            ++i_;
    }

    bool atEnd()
    {
        skipBlanks();
        return i_ >= s_.size();
    }

    bool keyword(const char* word)
    {
        skipBlanks();
        const QLatin1String w(word);
        if (s_.mid(i_, w.size()).compare(w, Qt::CaseInsensitive) != 0)
            return false;
        const int end = i_ + w.size();
        // The word must end here, so that a name such as "order" is not read as "or". On a
        // mismatch i_ has moved past blanks only, and another word can be tried.
        if (end < s_.size() && (s_[end].isLetterOrNumber() || s_[end] == u'_'))
            return false;
        i_ = end;
        return true;
    }

    // "or" binds more loosely than "and" because each of its sides is a whole andExpr: a=1 or b=2
    // and c=3 groups as a=1 or (b=2 and c=3). With joins false a single comparison is read, and
    // whatever follows is left for the constructor to reject.
    std::unique_ptr<Criteria::Node> orExpr(bool joins)
    {
        auto left = andExpr(joins);
        while (joins && keyword("or")) {
            auto n = std::make_unique<Criteria::Node>();
            n->kind = Criteria::Node::Or;
            n->left = std::move(left);
            n->right = andExpr(joins);
            left = std::move(n);
        }
        return left;
    }

    std::unique_ptr<Criteria::Node> andExpr(bool joins)
    {
        auto left = primary(joins);
        while (joins && keyword("and")) {
            auto n = std::make_unique<Criteria::Node>();
            n->kind = Criteria::Node::And;
            n->left = std::move(left);
            n->right = primary(joins);
            left = std::move(n);
        }
        return left;
    }

    std::unique_ptr<Criteria::Node> primary(bool joins)
    {
        skipBlanks();
        if (joins && i_ < s_.size() && s_[i_] == u'(') {
            ++i_;
            auto n = orExpr(joins);
            skipBlanks();
            if (i_ >= s_.size() || s_[i_] != u')')
                fail();
            ++i_;
            return n;
        }
        auto n = std::make_unique<Criteria::Node>();
        // These three calls must stay in this order, as each reads on from where the last one
        // stopped.
        n->column = column();
        n->op = oper();
        n->value = literal();
        if (n->op == QLatin1String("like")) {
            // Escaping comes first so that a dot or a bracket in the pattern stands for itself;
            // the escaped wildcards are then turned into ".*". 'ab%' becomes ab\% and then ^ab.*$,
            // which matches the whole value, not a part of it.
            QString pattern = QRegularExpression::escape(textKey(n->value.toString()));
            pattern.replace(QLatin1String("\\%"), QLatin1String(".*")).replace(QLatin1String("\\*"), QLatin1String(".*"));
            pattern.replace(QLatin1String("%"), QLatin1String(".*"));
            n->like = QRegularExpression(u'^' + pattern + u'$',
                                         QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
        }
        return n;
    }

    int column()
    {
        skipBlanks();
        QString name;
        if (i_ < s_.size() && s_[i_] == u'[') {
            const int end = s_.indexOf(u']', i_);
            if (end < 0)
                fail();
            name = s_.mid(i_ + 1, end - i_ - 1);
            i_ = end + 1;
        } else {
            while (i_ < s_.size() && (s_[i_].isLetterOrNumber() || s_[i_] == u'_' || s_[i_] == u'.'))
                name.append(s_[i_++]);
        }
        // A qualifier before the last dot is dropped: Items.Price is looked up as Price.
        const int dot = name.lastIndexOf(u'.');
        if (dot >= 0)
            name = name.mid(dot + 1);
        const int c = data_.indexOf(name);
        if (c < 0)
            fail();
        return c;
    }

    QString oper()
    {
        skipBlanks();
        if (keyword("like"))
            return QStringLiteral("like");
        if (keyword("is")) {
            const bool neg = keyword("not");
            // "is null" reads as "= null"; the literal that follows is Null.
            return neg ? QStringLiteral("<>") : QStringLiteral("=");
        }
        // The two-character operators come first; otherwise "<=5" would be read as "<" and the
        // literal would start at "=".
        static const char* const ops[] = {"<>", "<=", ">=", "=", "<", ">"};
        for (const char* op : ops) {
            const QLatin1String o(op);
            if (s_.mid(i_, o.size()) == o) {
                i_ += o.size();
                return QString(o);
            }
        }
        fail();
    }

    vb::Variant literal()
    {
        skipBlanks();
        if (i_ >= s_.size())
            fail();
        const QChar q = s_[i_];
        if (q == u'\'' || q == u'#') {
            QString out;
            ++i_;
            for (;;) {
                if (i_ >= s_.size())
                    fail();
                if (s_[i_] == q) {
                    // A doubled quote inside a text stands for one quote: 'it''s' gives it's. A
                    // date between # signs has no such form and ends at the next #.
                    if (q == u'\'' && i_ + 1 < s_.size() && s_[i_ + 1] == u'\'') {
                        out.append(q);
                        i_ += 2;
                        continue;
                    }
                    ++i_;
                    break;
                }
                out.append(s_[i_++]);
            }
            if (q == u'#') {
                const vb::Variant d(out);
                if (!vb::IsDate(d))
                    fail();
                return vb::Variant(vb::CDate(d));
            }
            return vb::Variant(out);
        }
        if (keyword("null"))
            return vb::Variant(vb::Null);
        // Digits, points and signs are gathered in whatever order they come; IsNumeric then
        // decides whether they make a number.
        QString num;
        while (i_ < s_.size() && (s_[i_].isDigit() || s_[i_] == u'.' || s_[i_] == u'-' || s_[i_] == u'+'))
            num.append(s_[i_++]);
        if (num.isEmpty() || !vb::IsNumeric(num))
            fail();
        if (!num.contains(u'.'))
            return vb::Variant(num.toLongLong());
        // A number with a decimal point is held as money where it can be, so that compareNumbers
        // matches it exactly against money and whole numbers; otherwise it is a Double.
        if (auto c = vb::Currency::parse(num))
            return vb::Variant(*c);
        return vb::Variant(num.toDouble());
    }

private:
    QString s_;
    const RecordData& data_;
    int i_ = 0;
};

} // namespace

// The tree keeps column numbers, not names, and no reference to the text or the data. The rows
// later given to matches() must therefore have the same columns in the same order.
Criteria::Criteria(const QString& text, const RecordData& data, bool allowJoins)
{
    Parser p(text, data);
    root_ = p.orExpr(allowJoins);
    // Text left over after a complete expression is an error, not ignored.
    if (!p.atEnd())
        p.fail();
}

// Defined here, where Node is complete, because the header only declares it and unique_ptr needs
// the full type to delete it.
Criteria::~Criteria() = default;
Criteria::Criteria(Criteria&&) noexcept = default;

// The row is a row number of the store, not a position in a cursor's order, and deleted rows are
// not skipped here. A Criteria that has been moved from has no tree and must not be asked.
bool Criteria::matches(const RecordData& data, int row) const
{
    return root_->eval(data, row);
}

} // namespace ado::detail
