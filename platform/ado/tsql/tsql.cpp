// The rewriter works on tokens, not on a parse tree: the statements it receives are the
// program's own, built by concatenation, and need only local changes to run on the engine:
//   N'..' -> '..'        [name] -> "name"      dbo. / catalog. / catalog.dbo. prefixes dropped
//   SELECT TOP n / TOP (n)      -> LIMIT n at the end of that select
//   isnull -> ifnull, getdate/year/month/day/len/left/right -> the tsql_ functions
//   CONVERT(type, x[, style])   -> tsql_int / tsql_varchar / tsql_datetime / ... (functions.cpp)
//   text column <op> number     -> tsql_num(column) <op> number
//   number-valued <op> '5'      -> ... <op> 5;   date <op> 'text' -> ... <op> tsql_datetime('text')
//   text + text                 -> text || text
//   5and                        -> 5 and
//   a - b (+, -, *, / on numbers) -> tsql_amount(a - b): arithmetic on amounts gives the amount
//   year(d)=y [and month(d)=m], convert(varchar,d,111)='yyyy/MM/dd'  -> a range of d, which
//                                  an index on d serves (d a column that holds dates only);
//                                  a year or a day compared (>= <= > <) -> one end of it
// Anything else reaches the engine as it came.

#include "tsql.h"

#include "functions.h"
#include "lexer.h"

#include <QDate>
#include <algorithm>
#include <optional>

namespace ado::tsql {
using namespace detail;

namespace {

// What a rewrite needs to know of an operand: text, number or date.
enum class Type : unsigned char { Unknown, Text, Number, Date };

// Catalogs that name this one database in the statements the program builds.
const QLatin1StringView kCatalogs[] = {QLatin1StringView("Dresmil_zembrol2010"),
                                       QLatin1StringView("Dresmil_dbzembrol2010")};

bool is(const QString& a, QLatin1StringView b)
{
    return a.size() == b.size() && a.compare(b, Qt::CaseInsensitive) == 0;
}

bool isCatalog(const QString& name)
{
    for (auto c : kCatalogs)
        if (is(name, c))
            return true;
    return false;
}

struct Function {
    QLatin1StringView tsql;
    QLatin1StringView engine;   // empty: keeps its name
    QLatin1StringView postgres; // the server engine's name; empty: keeps its name
    Type result;
};

// The T-SQL functions the program calls and what the engine calls instead.
const Function kFunctions[] = {
    {QLatin1StringView("isnull"), QLatin1StringView("ifnull"), QLatin1StringView("coalesce"), Type::Unknown},
    {QLatin1StringView("getdate"), QLatin1StringView("tsql_getdate"), QLatin1StringView("tsql_getdate"), Type::Date},
    {QLatin1StringView("year"), QLatin1StringView("tsql_year"), QLatin1StringView("tsql_year"), Type::Number},
    {QLatin1StringView("month"), QLatin1StringView("tsql_month"), QLatin1StringView("tsql_month"), Type::Number},
    {QLatin1StringView("day"), QLatin1StringView("tsql_day"), QLatin1StringView("tsql_day"), Type::Number},
    {QLatin1StringView("len"), QLatin1StringView("tsql_len"), QLatin1StringView("tsql_len"), Type::Number},
    {QLatin1StringView("left"), QLatin1StringView("tsql_left"), QLatin1StringView("tsql_left"), Type::Text},
    {QLatin1StringView("right"), QLatin1StringView("tsql_right"), QLatin1StringView("tsql_right"), Type::Text},
    {QLatin1StringView("substring"), QLatin1StringView("substr"), QLatin1StringView("substr"), Type::Text},
    {QLatin1StringView("charindex"), {}, QLatin1StringView("tsql_charindex"), Type::Number},
    {QLatin1StringView("ltrim"), {}, {}, Type::Text},
    {QLatin1StringView("rtrim"), {}, {}, Type::Text},
    {QLatin1StringView("upper"), {}, {}, Type::Text},
    {QLatin1StringView("lower"), {}, {}, Type::Text},
    {QLatin1StringView("replace"), {}, QLatin1StringView("tsql_replace"), Type::Text},
    {QLatin1StringView("count"), {}, {}, Type::Number},
};

struct Operand {
    int first = -1, last = -1;
    Type type = Type::Unknown;
    bool literal = false; // a quoted literal (first == last)
    bool valid() const { return first >= 0; }
};

bool isNumberText(const QString& v)
{
    qsizetype i = 0;
    const qsizetype n = v.size();
    while (i < n && v[i] == u' ')
        ++i;
    if (i < n && (v[i] == u'-' || v[i] == u'+'))
        ++i;
    qsizetype digits = 0;
    while (i < n && v[i].isDigit() && v[i].unicode() < 128) {
        ++i;
        ++digits;
    }
    if (i < n && v[i] == u'.') {
        ++i;
        while (i < n && v[i].isDigit() && v[i].unicode() < 128) {
            ++i;
            ++digits;
        }
    }
    while (i < n && v[i] == u' ')
        ++i;
    return digits > 0 && i == n;
}

class Rewriter {
public:
    Rewriter(const QString& sql, const Schema& schema, Dialect dialect)
        : t_(lex(sql)), schema_(schema), pg_(dialect == Dialect::Postgres)
    {
        matchParens();
        func_.assign(t_.size(), -1);
    }

    Statement run()
    {
        names();
        if (Statement s; exec(s))
            return s;
        dateRanges();
        top();
        functions();
        if (pg_)
            casts();
        operators();
        if (!pg_)
            arithmetic(); // the server holds amounts exactly
        Statement s;
        s.sql = render().toStdString();
        return s;
    }

private:
    std::vector<Token> t_;
    const Schema& schema_;
    const bool pg_; // written for the server engine, else for SQLite
    std::vector<int> match_; // the other parenthesis of a pair, -1 for other tokens
    std::vector<int> caseEnd_; // the other word of a CASE ... END pair, -1 for other tokens
    std::vector<int> func_;  // for a function name: index into kFunctions (or -2: convert)
    std::vector<Type> convertType_;
    QString tail_;

    int size() const { return static_cast<int>(t_.size()); }
    bool op(int i, QLatin1StringView s) const
    {
        return i >= 0 && i < size() && t_[i].kind == Tok::Op && t_[i].text == s;
    }
    bool word(int i, QLatin1StringView s) const
    {
        return i >= 0 && i < size() && t_[i].kind == Tok::Word && is(t_[i].text, s);
    }
    bool name(int i) const
    {
        return i >= 0 && i < size() && (t_[i].kind == Tok::Word || t_[i].kind == Tok::Quoted);
    }
    int next(int i) const
    {
        for (++i; i < size(); ++i)
            if (!t_[i].deleted)
                return i;
        return size();
    }
    int prev(int i) const
    {
        for (--i; i >= 0; --i)
            if (!t_[i].deleted)
                return i;
        return -1;
    }
    void drop(int from, int to) // inclusive
    {
        for (int i = from; i <= to; ++i)
            t_[i].deleted = true;
    }

    // Pairs each opening token with its closing one: the other's index, -1 for other tokens.
    template <typename Opens, typename Closes>
    std::vector<int> pairs(Opens opens, Closes closes) const
    {
        std::vector<int> other(t_.size(), -1);
        std::vector<int> open;
        for (int i = 0; i < size(); ++i) {
            if (opens(i)) {
                open.push_back(i);
            } else if (closes(i) && !open.empty()) {
                other[i] = open.back();
                other[open.back()] = i;
                open.pop_back();
            }
        }
        return other;
    }

    void matchParens()
    {
        match_ = pairs([&](int i) { return op(i, QLatin1StringView("(")); },
                       [&](int i) { return op(i, QLatin1StringView(")")); });
        caseEnd_ = pairs([&](int i) { return word(i, QLatin1StringView("case")); },
                         [&](int i) { return word(i, QLatin1StringView("end")); });
    }

    // Catalog and schema prefixes name the one database: Dresmil_zembrol2010.tblPlaces,
    // dbo.oldcalls, AnyCatalog.dbo.tbl and AnyCatalog..tbl all become the bare table.
    void names()
    {
        for (int i = 0; i < size(); ++i) {
            if (!name(i) || op(i - 1, QLatin1StringView(".")))
                continue;
            std::vector<int> parts{i}; // -1: an empty part ("x..tbl")
            std::vector<int> dots;
            int j = i;
            while (op(j + 1, QLatin1StringView("."))) {
                dots.push_back(j + 1);
                if (name(j + 2)) {
                    parts.push_back(j + 2);
                    j += 2;
                } else if (op(j + 2, QLatin1StringView("."))) {
                    parts.push_back(-1);
                    j += 1;
                } else {
                    break;
                }
            }
            const int total = static_cast<int>(dots.size()) + 1; // parts incl. a trailing '*'
            auto partIs = [&](size_t k, auto pred) {
                return k < parts.size() && (parts[k] < 0 || pred(t_[parts[k]].text));
            };
            size_t d = 0;
            while (total - static_cast<int>(d) >= 2) {
                const bool known = partIs(d, [](const QString& s) {
                    return isCatalog(s) || is(s, QLatin1StringView("dbo"));
                });
                if (known) {
                    ++d;
                    continue;
                }
                if (total - static_cast<int>(d) >= 3 &&
                    partIs(d + 1, [](const QString& s) { return is(s, QLatin1StringView("dbo")); })) {
                    ++d;
                    continue;
                }
                break;
            }
            if (d > 0) {
                const bool space = t_[i].spaceBefore;
                for (size_t k = 0; k < d; ++k) {
                    if (parts[k] >= 0)
                        t_[parts[k]].deleted = true;
                    t_[dots[k]].deleted = true;
                }
                // The remaining name keeps the blank that stood before the whole name.
                const int first = next(dots[d - 1]);
                if (first < size())
                    t_[first].spaceBefore = t_[first].spaceBefore || space;
            }
            i = j;
        }
    }

    // "exec Name a, b" runs a stored procedure of ours: its name and positional arguments.
    bool exec(Statement& s)
    {
        int i = next(-1);
        if (!(word(i, QLatin1StringView("exec")) || word(i, QLatin1StringView("execute"))))
            return false;
        i = next(i);
        if (!name(i))
            throw TranslateError("Incorrect syntax near the keyword 'exec'.");
        int last = i;
        while (op(next(last), QLatin1StringView(".")) && name(next(next(last))))
            last = next(next(last));
        s.kind = Statement::Kind::Exec;
        s.procedure = t_[last].text;
        i = next(last);
        auto bad = [&](int at) {
            return TranslateError(
                QStringLiteral("Incorrect syntax near '%1'.")
                    .arg(at < size() ? t_[at].text : QStringLiteral("end of statement"))
                    .toStdString());
        };
        if (i < size() && op(i, QLatin1StringView(";")) && next(i) == size())
            return true;
        if (i >= size())
            return true;
        for (;;) {
            ExecArg a;
            if ((op(i, QLatin1StringView("-")) || op(i, QLatin1StringView("+"))) && next(i) < size() &&
                t_[next(i)].kind == Tok::Number) {
                a.type = ExecArg::Type::Number;
                a.text = (t_[i].text == u'-' ? QStringLiteral("-") : QString()) + t_[next(i)].text;
                i = next(i);
            } else if (i < size() && t_[i].kind == Tok::Number) {
                a.type = ExecArg::Type::Number;
                a.text = t_[i].text;
            } else if (i < size() && t_[i].kind == Tok::String) {
                a.type = ExecArg::Type::Text;
                a.text = stringValue(t_[i]);
            } else if (word(i, QLatin1StringView("null"))) {
                a.type = ExecArg::Type::Null;
            } else if (i < size() && t_[i].kind == Tok::Word && !t_[i].text.startsWith(u'@')) {
                // SQL Server takes a bare word as a text argument.
                a.type = ExecArg::Type::Text;
                a.text = t_[i].text;
            } else {
                throw bad(i);
            }
            s.args.push_back(std::move(a));
            i = next(i);
            if (i >= size())
                return true;
            if (op(i, QLatin1StringView(";")) && next(i) == size())
                return true;
            if (!op(i, QLatin1StringView(",")))
                throw bad(i);
            i = next(i);
        }
    }

    // The first token after the select at `from` that ends its scope: the parenthesis that
    // closes an enclosing sub-select, the ';' ending the statement, or size() at the end.
    int scopeEnd(int from) const
    {
        for (int j = from + 1; j < size(); ++j) {
            if (op(j, QLatin1StringView("(")) && match_[j] > j)
                j = match_[j];
            else if (op(j, QLatin1StringView(")")) || op(j, QLatin1StringView(";")))
                return j;
        }
        return size();
    }

    // SELECT [DISTINCT] TOP n / TOP (n) ... becomes SELECT ... LIMIT n at the end of that
    // select, also in a sub-select.
    void top()
    {
        for (int i = 0; i < size(); ++i) {
            if (!word(i, QLatin1StringView("select")))
                continue;
            int k = next(i);
            if (word(k, QLatin1StringView("distinct")) || word(k, QLatin1StringView("all")))
                k = next(k);
            if (!word(k, QLatin1StringView("top")))
                continue;
            const int m = next(k);
            QString limit;
            int last = m;
            if (op(m, QLatin1StringView("(")) && match_[m] > m) {
                for (int j = m + 1; j < match_[m]; ++j)
                    if (!t_[j].deleted)
                        limit += (limit.isEmpty() ? QString() : QStringLiteral(" ")) + t_[j].text;
                if (match_[m] - m != 2 || t_[m + 1].kind != Tok::Number)
                    limit = u'(' + limit + u')';
                last = match_[m];
            } else if (m < size() && t_[m].kind == Tok::Number) {
                limit = t_[m].text;
            } else {
                throw TranslateError("Incorrect syntax near the keyword 'top'.");
            }
            if (word(next(last), QLatin1StringView("percent")) ||
                word(next(last), QLatin1StringView("with")))
                throw TranslateError("TOP with PERCENT or WITH TIES is not supported.");
            drop(k, last);
            const int end = scopeEnd(i);
            const QString clause = QStringLiteral(" LIMIT ") + limit;
            if (end < size())
                t_[end].pre = clause + t_[end].pre;
            else
                tail_ += clause;
        }
    }

    // A test of one date column, "year(d)=2010", "month(d)='5'" or
    // "convert(varchar, d, 111)='2010/05/03'": which part it tests, the column and the value.
    // A year or a day may be compared as well ("convert(varchar, d, 111) >= '2010/05/03'").
    struct DateTest {
        enum Part { Year, Month, Day } part;
        QString op;     // = >= <= > <
        QString column; // as written for the engine
        QString name;   // the bare column name
        int value = 0;  // year or month
        QDate day;
        int first = -1, last = -1;
    };

    // The column reference starting at i up to the token before `end`: name[.name...].
    bool columnRef(int i, int end, DateTest& t) const
    {
        QString text;
        bool wantName = true;
        for (int j = i; j < end; j = next(j)) {
            if (wantName && name(j)) {
                text += t_[j].kind == Tok::Quoted ? quotedName(t_[j].text) : t_[j].text;
                t.name = t_[j].text;
            } else if (!wantName && op(j, QLatin1StringView("."))) {
                text += u'.';
            } else {
                return false;
            }
            wantName = !wantName;
        }
        t.column = text;
        return !wantName && !text.isEmpty();
    }

    static bool wholeNumber(const Token& tok, int& v)
    {
        bool ok = false;
        if (tok.kind == Tok::Number)
            v = tok.text.toInt(&ok);
        else if (tok.kind == Tok::String)
            v = stringValue(tok).trimmed().toInt(&ok);
        return ok;
    }

    std::optional<DateTest> dateTest(int i) const
    {
        if (i >= size() || t_[i].deleted || t_[i].kind != Tok::Word || op(prev(i), QLatin1StringView(".")))
            return std::nullopt;
        const int paren = next(i);
        if (!op(paren, QLatin1StringView("(")) || match_[paren] < paren)
            return std::nullopt;
        const int close = match_[paren];
        DateTest t;
        t.first = i;
        const int eq = next(close);
        const int val = next(eq);
        if (val >= size())
            return std::nullopt;
        for (const char* o : {"=", ">=", "<=", ">", "<"})
            if (op(eq, QLatin1StringView(o)))
                t.op = QLatin1StringView(o);
        if (t.op.isEmpty())
            return std::nullopt;
        t.last = val;
        if (word(i, QLatin1StringView("year")) || word(i, QLatin1StringView("month"))) {
            t.part = word(i, QLatin1StringView("year")) ? DateTest::Year : DateTest::Month;
            if (!columnRef(next(paren), close, t) || !wholeNumber(t_[val], t.value))
                return std::nullopt;
            if (t.part == DateTest::Year ? (t.value < 1 || t.value > 9998) : (t.value < 1 || t.value > 12 || t.op != u'='))
                return std::nullopt;
        } else if (word(i, QLatin1StringView("convert"))) {
            int j = next(paren);
            if (!(word(j, QLatin1StringView("varchar")) || word(j, QLatin1StringView("nvarchar")) || word(j, QLatin1StringView("char"))))
                return std::nullopt;
            j = next(j);
            if (op(j, QLatin1StringView("(")) && match_[j] > j)
                j = next(match_[j]);
            if (!op(j, QLatin1StringView(",")))
                return std::nullopt;
            int comma = next(j);
            while (comma < close && !op(comma, QLatin1StringView(",")))
                comma = next(comma);
            const int style = next(comma);
            if (comma >= close || style >= close || t_[style].kind != Tok::Number || t_[style].text != QLatin1StringView("111")
                || next(style) != close || !columnRef(next(j), comma, t) || t_[val].kind != Tok::String)
                return std::nullopt;
            const QString text = stringValue(t_[val]);
            t.part = DateTest::Day;
            t.day = QDate::fromString(text, QStringLiteral("yyyy/MM/dd"));
            if (text.size() != 10 || !t.day.isValid() || t.day.year() > 9998)
                return std::nullopt;
        } else {
            return std::nullopt;
        }
        if (!schema_.holdsDates || !schema_.holdsDates(t.name))
            return std::nullopt;
        return t;
    }

    // Where a condition stands alone in a WHERE or ON clause: between these and the next.
    bool conditionStart(int i, bool allowNot) const
    {
        const int p = prev(i);
        return p < 0 || op(p, QLatin1StringView("(")) || word(p, QLatin1StringView("where")) || word(p, QLatin1StringView("and"))
            || word(p, QLatin1StringView("or")) || word(p, QLatin1StringView("on")) || word(p, QLatin1StringView("having"))
            || (allowNot && word(p, QLatin1StringView("not")));
    }
    bool conditionEnd(int last) const
    {
        const int n = next(last);
        return n >= size() || op(n, QLatin1StringView(")")) || op(n, QLatin1StringView(";")) || word(n, QLatin1StringView("and"))
            || word(n, QLatin1StringView("or")) || word(n, QLatin1StringView("order")) || word(n, QLatin1StringView("group"))
            || word(n, QLatin1StringView("having")) || word(n, QLatin1StringView("union"));
    }

    // year(d)=y, year(d)=y and month(d)=m (either way round) and convert(varchar,d,111)=
    // 'yyyy/MM/dd' become "d >= from and d < to": dates are held in one ISO form, which sorts
    // as the dates do, so the range means the same and an index on d can serve it.
    void dateRanges()
    {
        for (int i = 0; i < size(); ++i) {
            auto a = dateTest(i);
            if (!a)
                continue;
            QDate from, to;
            int last = a->last;
            auto b = word(next(a->last), QLatin1StringView("and")) ? dateTest(next(next(a->last))) : std::nullopt;
            if (b && a->op == u'=' && b->op == u'=' && b->column.compare(a->column, Qt::CaseInsensitive) == 0
                && ((a->part == DateTest::Year && b->part == DateTest::Month) || (a->part == DateTest::Month && b->part == DateTest::Year))
                && conditionStart(i, false) && conditionEnd(b->last)) {
                const int year = a->part == DateTest::Year ? a->value : b->value;
                const int month = a->part == DateTest::Month ? a->value : b->value;
                from = QDate(year, month, 1);
                to = from.addMonths(1);
                last = b->last;
            } else if (a->part == DateTest::Year && conditionStart(i, true) && conditionEnd(a->last)) {
                from = QDate(a->value, 1, 1);
                to = QDate(a->value + 1, 1, 1);
            } else if (a->part == DateTest::Day && conditionStart(i, true) && conditionEnd(a->last)) {
                from = a->day;
                to = a->day.addDays(1);
            } else {
                continue;
            }
            // The day or year is [from, to): a comparison with it is one end of that range.
            const QString iso = QStringLiteral("yyyy-MM-dd");
            const QString& o = last == a->last ? a->op : QStringLiteral("=");
            if (o == u'=')
                t_[i].text = QStringLiteral("(%1 >= '%2' AND %1 < '%3')").arg(a->column, from.toString(iso), to.toString(iso));
            else if (o == QLatin1StringView(">=") || o == u'>')
                t_[i].text = QStringLiteral("(%1 >= '%2')").arg(a->column, (o == u'>' ? to : from).toString(iso));
            else
                t_[i].text = QStringLiteral("(%1 < '%2')").arg(a->column, (o == u'<' ? from : to).toString(iso));
            t_[i].kind = Tok::Op; // nothing further to rewrite in it
            drop(next(i), last);
            i = last;
        }
    }

    void functions()
    {
        convertType_.assign(t_.size(), Type::Unknown);
        for (int i = 0; i < size(); ++i) {
            if (t_[i].deleted || t_[i].kind != Tok::Word || op(prev(i), QLatin1StringView(".")))
                continue;
            const int paren = next(i);
            if (!op(paren, QLatin1StringView("(")))
                continue;
            if (is(t_[i].text, QLatin1StringView("convert"))) {
                convert(i, paren);
                continue;
            }
            for (int f = 0; f < static_cast<int>(std::size(kFunctions)); ++f) {
                if (is(t_[i].text, kFunctions[f].tsql)) {
                    func_[i] = f;
                    const QLatin1StringView engine = pg_ ? kFunctions[f].postgres : kFunctions[f].engine;
                    if (!engine.isEmpty())
                        t_[i].text = engine;
                    break;
                }
            }
        }
    }

    // CONVERT(type[(n)], expr[, style]) calls the function of the target type, which fails
    // as SQL Server does on text it cannot convert.
    void convert(int i, int paren)
    {
        const int t = next(paren);
        if (t >= size() || t_[t].kind != Tok::Word)
            throw TranslateError("Incorrect syntax near 'convert'.");
        const QString type = t_[t].text.toLower();
        int typeEnd = t;
        QString length;
        if (op(next(t), QLatin1StringView("(")) && match_[next(t)] > 0) {
            const int o = next(t);
            const int lenTok = next(o);
            if (lenTok < match_[o] && t_[lenTok].kind == Tok::Number)
                length = t_[lenTok].text;
            else if (word(lenTok, QLatin1StringView("max")))
                length = QStringLiteral("2147483647");
            typeEnd = match_[o];
        }
        const int comma = next(typeEnd);
        if (!op(comma, QLatin1StringView(",")))
            throw TranslateError("Incorrect syntax near 'convert'.");

        QString fn;
        Type result = Type::Unknown;
        if (type == u"int" || type == u"integer" || type == u"smallint" || type == u"tinyint") {
            fn = QStringLiteral("tsql_int");
            result = Type::Number;
        } else if (type == u"bigint") {
            fn = QStringLiteral("tsql_bigint");
            result = Type::Number;
        } else if (type == u"varchar" || type == u"nvarchar" || type == u"char" ||
                   type == u"nchar" || type == u"text" || type == u"ntext" || type == u"sysname") {
            fn = QStringLiteral("tsql_varchar");
            result = Type::Text;
            // SQL Server gives CONVERT(varchar, ...) thirty characters when no length is named.
            t_[paren].post = (length.isEmpty() ? QStringLiteral("30") : length) + QStringLiteral(", ");
        } else if (type == u"datetime" || type == u"smalldatetime" || type == u"date" ||
                   type == u"datetime2") {
            fn = QStringLiteral("tsql_datetime");
            result = Type::Date;
        } else if (type == u"decimal" || type == u"numeric" || type == u"money" ||
                   type == u"smallmoney" || type == u"float" || type == u"real") {
            fn = QStringLiteral("tsql_numeric");
            result = Type::Number;
        } else if (type == u"bit") {
            fn = QStringLiteral("tsql_bit");
            result = Type::Number;
        } else {
            throw TranslateError(
                QStringLiteral("Type %1 is not a defined system type.").arg(t_[t].text).toStdString());
        }
        t_[i].text = fn;
        func_[i] = -2;
        convertType_[i] = result;
        drop(t, comma);
        if (const int value = next(comma); value < size())
            t_[value].spaceBefore = false; // "convert(int, x)" is "tsql_int(x)"
    }

    // CAST(x AS type) on the server: SQL Server's types it has not (money as the server's
    // own money type would be a different thing); a date or a bit converts as CONVERT does; a
    // whole number is read as the embedded engine reads it (a text that is no number is 0,
    // where the server would fail the statement), by a function an index can be made over.
    void casts()
    {
        for (int i = 0; i < size(); ++i) {
            const int paren = next(i);
            if (!word(i, QLatin1StringView("cast")) || op(prev(i), QLatin1StringView(".")) ||
                !op(paren, QLatin1StringView("(")) || match_[paren] < paren)
                continue;
            int as = -1;
            for (int j = next(paren); j < match_[paren]; j = next(j)) {
                if (op(j, QLatin1StringView("(")) && match_[j] > j)
                    j = match_[j];
                else if (word(j, QLatin1StringView("as")))
                    as = j;
            }
            const int type = next(as);
            if (as < 0 || type >= match_[paren] || t_[type].kind != Tok::Word)
                continue;
            const QString name = t_[type].text.toLower();
            const int length = next(type);
            const bool sized = op(length, QLatin1StringView("(")) && match_[length] > length;
            auto replaceType = [&](const QString& with, bool dropLength) {
                t_[type].text = with;
                if (sized && dropLength)
                    drop(length, match_[length]);
            };
            auto asFunction = [&](QLatin1StringView fn, Type result) {
                t_[i].text = fn;
                func_[i] = -2;
                convertType_[i] = result;
                const int last = sized ? match_[length] : type;
                drop(as, last);
                for (int j = as; j <= last; ++j)
                    t_[j].spaceBefore = false; // "cast(x as bit)" is "tsql_bit(x)"
            };
            if (name == u"money" || name == u"smallmoney")
                replaceType(QStringLiteral("NUMERIC(19,4)"), true);
            else if ((name == u"nvarchar" || name == u"nchar") && sized && word(next(length), QLatin1StringView("max")))
                replaceType(QStringLiteral("TEXT"), true);
            else if (name == u"nvarchar" || name == u"nchar")
                replaceType(QStringLiteral("VARCHAR"), false);
            else if (name == u"ntext")
                replaceType(QStringLiteral("TEXT"), true);
            else if (name == u"tinyint")
                replaceType(QStringLiteral("SMALLINT"), true);
            else if (name == u"int" || name == u"integer" || name == u"bigint")
                asFunction(QLatin1StringView("tsql_cast_int"), Type::Number);
            else if (name == u"bit")
                asFunction(QLatin1StringView("tsql_bit"), Type::Number);
            else if (name == u"datetime" || name == u"smalldatetime" || name == u"datetime2")
                asFunction(QLatin1StringView("tsql_datetime"), Type::Date);
        }
    }

    Type functionType(int nameTok) const
    {
        if (func_[nameTok] == -2)
            return convertType_[nameTok];
        return kFunctions[func_[nameTok]].result;
    }

    Type columnType(int tok) const
    {
        const QString& column = t_[tok].text;
        if (schema_.isTextColumn && schema_.isTextColumn(column))
            return Type::Text;
        if (schema_.isDateColumn && schema_.isDateColumn(column))
            return Type::Date;
        return Type::Unknown;
    }

    // "x in (1, 2)": a text x against numbers compares as numbers, a number-valued x against
    // quoted numbers likewise.
    void inList(int at)
    {
        const int open = next(at);
        if (!op(open, QLatin1StringView("(")) || match_[open] < open)
            return;
        const Operand l = leftOperand(at);
        if (!l.valid())
            return;
        bool numbers = true, texts = true;
        for (int j = next(open); j < match_[open]; j = next(j)) {
            const bool comma = op(j, QLatin1StringView(","));
            const bool sign = op(j, QLatin1StringView("-")) || op(j, QLatin1StringView("+"));
            numbers = numbers && (comma || sign || t_[j].kind == Tok::Number);
            texts = texts && (comma || t_[j].kind == Tok::String);
        }
        if (l.type == Type::Text && !l.literal && numbers) {
            asNumber(l);
        } else if (l.type == Type::Number && texts) {
            for (int j = next(open); j < match_[open]; j = next(j))
                if (t_[j].kind == Tok::String)
                    literalAsNumber({j, j, Type::Text, true});
        } else if (texts) {
            for (int j = next(open); j < match_[open]; j = next(j))
                if (t_[j].kind == Tok::String)
                    dropTrailingBlanks(j);
        }
    }

    // The operand before an operator; "x not between", "x not in" skip the NOT.
    Operand leftOperand(int at) const
    {
        int j = prev(at);
        if (word(j, QLatin1StringView("not")))
            j = prev(j);
        Operand o;
        if (j < 0)
            return o;
        const Token& t = t_[j];
        if (op(j, QLatin1StringView(")"))) {
            const int open = match_[j];
            if (open < 0)
                return o;
            const int f = prev(open);
            if (f >= 0 && func_[f] != -1) {
                o = {f, j, functionType(f), false};
            } else {
                o = {open, j, Type::Unknown, false};
            }
        } else if (t.kind == Tok::Number) {
            o = {j, j, Type::Number, false};
        } else if (t.kind == Tok::String) {
            o = {j, j, Type::Text, true};
        } else if (name(j)) {
            int first = j;
            while (op(prev(first), QLatin1StringView(".")) && name(prev(prev(first))))
                first = prev(prev(first));
            o = {first, j, columnType(j), false};
        }
        return o;
    }

    Operand rightOperand(int at) const
    {
        const int j = next(at);
        Operand o;
        if (j >= size())
            return o;
        const Token& t = t_[j];
        if ((op(j, QLatin1StringView("-")) || op(j, QLatin1StringView("+"))) && next(j) < size() &&
            t_[next(j)].kind == Tok::Number) {
            o = {j, next(j), Type::Number, false};
        } else if (op(j, QLatin1StringView("("))) {
            if (match_[j] > j)
                o = {j, match_[j], Type::Unknown, false};
        } else if (t.kind == Tok::Number) {
            o = {j, j, Type::Number, false};
        } else if (t.kind == Tok::String) {
            o = {j, j, Type::Text, true};
        } else if (name(j)) {
            const int paren = next(j);
            if (func_[j] != -1 && op(paren, QLatin1StringView("(")) && match_[paren] > paren) {
                o = {j, match_[paren], functionType(j), false};
            } else {
                int last = j;
                while (op(next(last), QLatin1StringView(".")) && name(next(next(last))))
                    last = next(next(last));
                o = {j, last, columnType(last), false};
            }
        }
        return o;
    }

    void wrap(const Operand& o, QLatin1StringView fn)
    {
        t_[o.first].pre = fn + QStringLiteral("(") + t_[o.first].pre;
        t_[o.last].post += u')';
    }

    // A text value read as a number. The server fails the statement on text that is no
    // number, as SQL Server does.
    void asNumber(const Operand& o)
    {
        if (!pg_)
            return wrap(o, QLatin1StringView("tsql_num"));
        t_[o.first].pre = QStringLiteral("CAST(") + t_[o.first].pre;
        t_[o.last].post += QStringLiteral(" AS NUMERIC)");
    }

    // Text equality ignores trailing blanks. The server's collation does not, so a literal
    // compared with text loses its own; stored text is compared as it was stored.
    void dropTrailingBlanks(int i)
    {
        if (!pg_ || t_[i].kind != Tok::String)
            return;
        QString v = stringValue(t_[i]);
        qsizetype n = v.size();
        while (n > 0 && v[n - 1] == u' ')
            --n;
        if (n == v.size())
            return;
        v.truncate(n);
        v.replace(u'\'', QLatin1StringView("''"));
        t_[i].text = u'\'' + v + u'\'';
    }

    // A quoted literal compared with a number: SQL Server converts it to a number (and fails
    // the statement when it is not one; tsql_int does the same at run time).
    void literalAsNumber(const Operand& o)
    {
        Token& t = t_[o.first];
        const QString v = stringValue(t);
        if (isNumberText(v)) {
            t.text = v.trimmed();
            t.kind = Tok::Number;
        } else
            wrap(o, QLatin1StringView("tsql_int"));
    }

    // One comparison: a text value against a number compares as numbers ('007' = 7); a
    // quoted number against a number-valued expression (month(d)='5') likewise; a quoted
    // date against a date is read as a date.
    void compare(const Operand& l, const Operand& r, bool mayWrapLeft)
    {
        if (!l.valid() || !r.valid())
            return;
        if (l.type == Type::Text && !l.literal && r.type == Type::Number) {
            if (mayWrapLeft)
                asNumber(l);
        } else if (r.type == Type::Text && !r.literal && l.type == Type::Number) {
            asNumber(r);
        } else if (l.type == Type::Number && r.literal) {
            literalAsNumber(r);
        } else if (r.type == Type::Number && l.literal) {
            if (mayWrapLeft)
                literalAsNumber(l);
        } else if (l.type == Type::Date && r.literal) {
            wrap(r, QLatin1StringView("tsql_datetime"));
        } else if (r.type == Type::Date && l.literal) {
            if (mayWrapLeft)
                wrap(l, QLatin1StringView("tsql_datetime"));
        }
    }

    // '+' joins text when its operands are text, as SQL Server decides by their types.
    bool concatenates(const Operand& l, const Operand& r) const
    {
        if (!l.valid() || !r.valid())
            return false;
        auto plainText = [&](const Operand& o) {
            return o.type == Type::Text && (!o.literal || !isNumberText(stringValue(t_[o.first])));
        };
        if (l.type == Type::Text && r.type == Type::Text)
            return true;
        if (l.type == Type::Text && r.type == Type::Unknown)
            return plainText(l);
        if (r.type == Type::Text && l.type == Type::Unknown)
            return plainText(r);
        return false;
    }

    // Arithmetic of a text value and a number: SQL Server reads the text as a number (SQLite
    // does by itself).
    void numbersOfText(const Operand& l, const Operand& r)
    {
        if (l.type == Type::Text && !l.literal && r.type == Type::Number)
            asNumber(l);
        else if (r.type == Type::Text && !r.literal && l.type == Type::Number)
            asNumber(r);
    }

    // LIKE on the server: its collation that ignores letter case cannot serve LIKE, so the
    // value is matched under a deterministic one with ILIKE, which ignores letter case too.
    // A number is matched as its text. A pattern with SQL Server's [abc] / [a-z] / [^abc]
    // classes becomes a regular expression, which has them.
    void like(int at)
    {
        const bool negated = word(prev(at), QLatin1StringView("not"));
        const Operand l = leftOperand(at);
        const QString collate = QStringLiteral(" COLLATE \"und-x-icu\"");
        if (l.valid() && (l.type == Type::Number || l.type == Type::Unknown) && !l.literal) {
            t_[l.first].pre = QStringLiteral("CAST(") + t_[l.first].pre;
            t_[l.last].post += QStringLiteral(" AS TEXT)") + collate;
        } else if (l.valid()) {
            t_[l.last].post += collate;
        } else {
            t_[negated ? prev(at) : at].pre += collate.mid(1) + u' ';
        }
        const int pattern = next(at);
        int escapeAt = -1;
        QChar escape;
        if (word(next(pattern), QLatin1StringView("escape")) && next(next(pattern)) < size() &&
            t_[next(next(pattern))].kind == Tok::String) {
            escapeAt = next(pattern);
            const QString e = stringValue(t_[next(escapeAt)]);
            if (e.size() == 1)
                escape = e[0];
        }
        if (pattern < size() && t_[pattern].kind == Tok::String && stringValue(t_[pattern]).contains(u'[')) {
            t_[at].text = QStringLiteral("~*");
            if (negated) {
                t_[at].text = QStringLiteral("!~*");
                t_[prev(at)].deleted = true;
            }
            QString re = likeToRegex(stringValue(t_[pattern]), escape);
            re.replace(u'\'', QLatin1StringView("''"));
            t_[pattern].text = u'\'' + re + u'\'';
            if (escapeAt >= 0)
                drop(escapeAt, next(escapeAt));
            return;
        }
        t_[at].text = QStringLiteral("ILIKE");
        // The server reads a backslash in a pattern as an escape; SQL Server has none unless named.
        if (escapeAt < 0 && pattern < size() && t_[pattern].kind == Tok::String && t_[pattern].text.contains(u'\\')) {
            t_[pattern].post += QStringLiteral(" ESCAPE ''");
            return;
        }
        if (!negated && escapeAt < 0 && pattern < size() && t_[pattern].kind == Tok::String)
            likeRange(l, pattern);
    }

    // A column matched with a pattern of a fixed beginning ("name LIKE N'Ahmed%'") is also
    // between that beginning and the beginning followed by U+FFFF, which sorts after every
    // character, under the collation that ignores letter case: an index of the column finds
    // the few names that begin so instead of the pattern being tried on every name. Whatever
    // ILIKE matches lies in that range (letter case aside, a text begins with what it begins
    // with), so the range only lets the index serve; it is written inside parentheses with the
    // match, so that a NOT before the column still denies the match alone.
    void likeRange(const Operand& l, int pattern)
    {
        if (!l.valid() || l.literal || l.type != Type::Text || !name(l.last))
            return;
        const QString p = stringValue(t_[pattern]);
        qsizetype fixed = 0;
        while (fixed < p.size() && p[fixed] != u'%' && p[fixed] != u'_')
            ++fixed;
        if (fixed == 0)
            return;
        QString column;
        for (int i = l.first; i <= l.last; ++i)
            if (!t_[i].deleted)
                column += t_[i].kind == Tok::Quoted ? quotedName(t_[i].text) : t_[i].text;
        QString from = p.left(fixed);
        from.replace(u'\'', QLatin1StringView("''"));
        const QString ci = QStringLiteral(" COLLATE public.arabic_ci");
        t_[l.first].pre.prepend(u'(');
        t_[pattern].post += QStringLiteral(" AND ") + column + QStringLiteral(" >= '") + from + u'\'' + ci + QStringLiteral(" AND ") + column +
                            QStringLiteral(" < '") + from + QChar(0xFFFF) + u'\'' + ci + u')';
    }

    // A LIKE pattern as a regular expression over the whole text: '%' any run, '_' one
    // character, [..] a class ("[%]" a percent sign), `escape` makes the next character plain.
    static QString likeToRegex(const QString& p, QChar escape)
    {
        auto plain = [](QChar c) {
            static const QString special = QStringLiteral("\\.^$|()*+?{}[]");
            return special.contains(c) ? QStringLiteral("\\") + c : QString(c);
        };
        QString re = QStringLiteral("^");
        for (qsizetype i = 0; i < p.size(); ++i) {
            const QChar c = p[i];
            if (!escape.isNull() && c == escape && i + 1 < p.size()) {
                re += plain(p[++i]);
            } else if (c == u'%') {
                re += QStringLiteral(".*");
            } else if (c == u'_') {
                re += u'.';
            } else if (c == u'[') {
                qsizetype end = p.indexOf(u']', i + 2); // "[]...]": the first ']' is a member
                if (end < 0) {
                    re += plain(c);
                    continue;
                }
                QString cls = QStringLiteral("[");
                qsizetype k = i + 1;
                if (p[k] == u'^') {
                    cls += u'^';
                    ++k;
                }
                for (; k < end; ++k) {
                    const QChar m = p[k];
                    if (m == u'-' && k > i + 1 && k + 1 < end)
                        cls += u'-';
                    else if (m == u'\\' || m == u'[' || m == u']' || m == u'^' || m == u'-')
                        cls += QStringLiteral("\\") + m;
                    else
                        cls += m;
                }
                re += cls + u']';
                i = end;
            } else {
                re += plain(c);
            }
        }
        return re + u'$';
    }

    void operators()
    {
        int depth = 0;
        int setDepth = -1; // inside UPDATE ... SET at this depth, '=' assigns
        for (int i = 0; i < size(); ++i) {
            Token& t = t_[i];
            if (t.deleted)
                continue;
            if (t.kind == Tok::Word) {
                if (is(t.text, QLatin1StringView("set")))
                    setDepth = depth;
                else if (depth == setDepth &&
                         (is(t.text, QLatin1StringView("where")) || is(t.text, QLatin1StringView("from"))))
                    setDepth = -1;
                else if (is(t.text, QLatin1StringView("in")))
                    inList(i);
                else if (pg_ && is(t.text, QLatin1StringView("like")))
                    like(i);
                else if (is(t.text, QLatin1StringView("between"))) {
                    const Operand l = leftOperand(i);
                    const Operand low = rightOperand(i);
                    compare(l, low, true);
                    if (low.valid() && word(next(low.last), QLatin1StringView("and")))
                        compare(l, rightOperand(next(low.last)), false);
                }
                continue;
            }
            if (t.kind != Tok::Op)
                continue;
            const QString& o = t.text;
            if (o == u'(') {
                ++depth;
            } else if (o == u')') {
                --depth;
            } else if (o == u';') {
                setDepth = -1;
            } else if (o == u'+' || o == u'-' || o == u'*' || o == u'/') {
                const Operand l = leftOperand(i), r = rightOperand(i);
                if (o == u'+' && concatenates(l, r))
                    t.text = QStringLiteral("||");
                else if (pg_ && l.valid() && r.valid() && !unarySign(i))
                    numbersOfText(l, r);
            } else if (o == u'=' || o == u'<' || o == u'>' || o == QLatin1StringView("<=") ||
                       o == QLatin1StringView(">=") || o == QLatin1StringView("<>") ||
                       o == QLatin1StringView("!=") || o == QLatin1StringView("!<") ||
                       o == QLatin1StringView("!>")) {
                if (o == QLatin1StringView("!<"))
                    t.text = QStringLiteral(">=");
                else if (o == QLatin1StringView("!>"))
                    t.text = QStringLiteral("<=");
                if (o == u'=' && depth == setDepth)
                    continue;
                const Operand l = leftOperand(i), r = rightOperand(i);
                compare(l, r, true);
                if (o == u'=' || o == QLatin1StringView("<>") || o == QLatin1StringView("!=")) {
                    if (l.literal && r.type != Type::Number && r.type != Type::Date)
                        dropTrailingBlanks(l.first);
                    if (r.literal && l.type != Type::Number && l.type != Type::Date)
                        dropTrailingBlanks(r.first);
                }
            }
        }
    }

    // ---- arithmetic ----------------------------------------------------------------------
    // Amounts are held as doubles, so a difference of two amounts is off by a rounding error
    // (1000.10 - 999.90 is 0.20000000000004547) and would not equal the amount it means.
    // Every arithmetic expression becomes tsql_amount(expression), which answers the amount.

    bool arithmeticOp(int i) const
    {
        return op(i, QLatin1StringView("+")) || op(i, QLatin1StringView("-")) || op(i, QLatin1StringView("*"))
            || op(i, QLatin1StringView("/"));
    }

    static bool keyword(const QString& w)
    {
        static const char* const kWords[] = {"and", "or", "not", "where", "on", "having", "select", "when", "then",
                                             "else", "end", "case", "in", "exists", "as", "by", "from", "join",
                                             "set", "values", "between", "like", "is", "null", "distinct", "all",
                                             "union", "top", "group", "order", "into", "update", "delete", "insert",
                                             "inner", "left", "right", "outer", "cross", "with", "asc", "desc"};
        for (const char* k : kWords)
            if (is(w, QLatin1StringView(k)))
                return true;
        return false;
    }

    // A plain column or identifier: a word that is no keyword, or a quoted name.
    bool identifier(int i) const
    {
        return i >= 0 && i < size() && !t_[i].deleted
            && (t_[i].kind == Tok::Quoted || (t_[i].kind == Tok::Word && !keyword(t_[i].text)));
    }

    // The first token of the operand that ends at `last`, -1 when it is none (a keyword, a
    // CASE expression, punctuation).
    int operandStart(int last) const
    {
        if (last < 0 || t_[last].deleted)
            return -1;
        int first = -1;
        if (t_[last].kind == Tok::Number || t_[last].kind == Tok::String) {
            first = last;
        } else if (word(last, QLatin1StringView("end")) && caseEnd_[last] >= 0 && caseEnd_[last] < last) {
            first = caseEnd_[last];
        } else if (op(last, QLatin1StringView(")"))) {
            if (match_[last] < 0 || match_[last] > last)
                return -1;
            first = match_[last];
            const int f = prev(first);
            if (identifier(f) && !op(prev(f), QLatin1StringView(".")))
                first = f; // a function call
        } else if (identifier(last)) {
            first = last;
            while (op(prev(first), QLatin1StringView(".")) && identifier(prev(prev(first))))
                first = prev(prev(first));
        } else {
            return -1;
        }
        return first;
    }

    // The last token of the operand that starts at `first`, -1 when it is none.
    int operandEnd(int first) const
    {
        if (first >= size())
            return -1;
        if (t_[first].kind == Tok::Number || t_[first].kind == Tok::String)
            return first;
        if (op(first, QLatin1StringView("(")))
            return match_[first] > first ? match_[first] : -1;
        if (word(first, QLatin1StringView("case")))
            return caseEnd_[first] > first ? caseEnd_[first] : -1;
        if (!identifier(first))
            return -1;
        const int paren = next(first);
        if (op(paren, QLatin1StringView("(")))
            return match_[paren] > paren ? match_[paren] : -1;
        int last = first;
        while (op(next(last), QLatin1StringView(".")) && identifier(next(next(last))))
            last = next(next(last));
        return last;
    }

    // A sign that stands before an operand rather than between two.
    bool unarySign(int i) const
    {
        if (!op(i, QLatin1StringView("-")) && !op(i, QLatin1StringView("+")))
            return false;
        const int p = prev(i);
        if (word(p, QLatin1StringView("end")) && caseEnd_[p] >= 0)
            return false; // after a CASE expression
        return p < 0 || (t_[p].kind == Tok::Op && !op(p, QLatin1StringView(")"))) || (t_[p].kind == Tok::Word && keyword(t_[p].text));
    }

    void arithmetic()
    {
        // The expressions wrapped so far: the operators of one chain wrap it once, and
        // arithmetic inside an operand (a CASE, a parenthesis) is wrapped on its own too, as
        // it may be compared there.
        std::vector<std::pair<int, int>> wrapped;
        for (int i = 0; i < size(); ++i) {
            if (t_[i].deleted || !arithmeticOp(i) || unarySign(i))
                continue;
            // Leftwards over operands joined by arithmetic operators.
            int first = operandStart(prev(i));
            if (first < 0)
                continue;
            for (;;) {
                int before = prev(first);
                if (unarySign(before)) {
                    first = before;
                    before = prev(first);
                }
                if (before < 0 || !arithmeticOp(before) || unarySign(before))
                    break;
                const int earlier = operandStart(prev(before));
                if (earlier < 0)
                    break;
                first = earlier;
            }
            // Rightwards likewise.
            int last = -1;
            for (int at = i;;) {
                int start = next(at);
                if (unarySign(start))
                    start = next(start);
                const int end = operandEnd(start);
                if (end < 0)
                    break;
                last = end;
                if (!arithmeticOp(next(end)))
                    break;
                at = next(end);
            }
            if (last < 0 || std::find(wrapped.begin(), wrapped.end(), std::pair(first, last)) != wrapped.end())
                continue;
            t_[first].pre = QStringLiteral("tsql_amount(") + t_[first].pre;
            t_[last].post += u')';
            wrapped.emplace_back(first, last);
        }
    }

    // A bracketed or quoted name as the engine reads it. The server folds a bare name to
    // lower case and keeps a quoted one: a quoted name is written as the bare one would be,
    // as SQL Server ignores its case.
    QString quotedName(QString n) const
    {
        n.replace(u'"', QLatin1StringView("\"\""));
        if (pg_)
            for (QChar& c : n)
                if (c >= u'A' && c <= u'Z')
                    c = QChar(c.unicode() + 32);
        return u'"' + n + u'"';
    }

    static bool wordish(QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'"'; }

    QString render() const
    {
        QString out;
        bool pendingSpace = false;
        for (const Token& t : t_) {
            if (t.deleted) {
                pendingSpace = pendingSpace || t.spaceBefore;
                continue;
            }
            QString body = t.pre;
            if (t.kind == Tok::Quoted) {
                body += quotedName(t.text);
            } else {
                body += t.text;
            }
            body += t.post;
            bool space = t.spaceBefore || pendingSpace;
            // "5and": a number run into a word is two tokens and needs the blank back.
            if (!space && !out.isEmpty() && !body.isEmpty() && wordish(out.back()) &&
                wordish(body.front()))
                space = true;
            if (space && !out.isEmpty())
                out += u' ';
            out += body;
            pendingSpace = false;
        }
        out += tail_;
        return out;
    }
};

} // namespace

Statement translate(const QString& tsql, const Schema& schema)
{
    return Rewriter(tsql, schema, Dialect::Sqlite).run();
}

Statement translate(const QString& tsql, const Schema& schema, Dialect dialect)
{
    return Rewriter(tsql, schema, dialect).run();
}

void registerFunctions(sqlite3* db)
{
    registerScalarFunctions(db);
    registerCollation(db);
    registerLike(db);
}

} // namespace ado::tsql
