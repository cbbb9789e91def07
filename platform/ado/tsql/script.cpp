// The database scripts are written once, in the portable form, and run on the server engine
// after a few words of their dialect are mapped to the server's: column types, the key that
// numbers itself, the collations and INSERT OR IGNORE. The scan keeps quoted text, quoted
// names, comments and $$ bodies exactly as written; only the code between them is looked at.

#include "tsql.h"

#include <vector>

namespace ado::tsql {
namespace {

enum class Piece : unsigned char {
    Word,    // letters, digits and '_'
    Punct,   // one other character of code
    Blank,   // white space and comments
    Literal, // '...' text, "..." names and $tag$...$tag$ bodies: never touched
    Bracket, // [name]
};

struct ScriptPiece {
    Piece kind;
    QString text;
};

bool wordChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c.category() == QChar::Mark_NonSpacing;
}

// The tag of a dollar quote starting at i ("$$" or "$name$"), or -1 when none starts there.
qsizetype dollarTagEnd(const QString& s, qsizetype i)
{
    if (s[i] != u'$')
        return -1;
    qsizetype j = i + 1;
    if (j < s.size() && (s[j].isDigit()))
        return -1; // $1: a parameter
    while (j < s.size() && (s[j].isLetterOrNumber() || s[j] == u'_'))
        ++j;
    return j < s.size() && s[j] == u'$' ? j + 1 : -1;
}

std::vector<ScriptPiece> scan(const QString& s)
{
    std::vector<ScriptPiece> out;
    const qsizetype n = s.size();
    qsizetype i = 0;
    auto push = [&](Piece kind, qsizetype from, qsizetype to) {
        if (kind == Piece::Blank && !out.empty() && out.back().kind == Piece::Blank)
            out.back().text += s.mid(from, to - from);
        else
            out.push_back({kind, s.mid(from, to - from)});
    };
    while (i < n) {
        const QChar c = s[i];
        const qsizetype from = i;
        if (c.isSpace()) {
            while (i < n && s[i].isSpace())
                ++i;
            push(Piece::Blank, from, i);
        } else if (c == u'-' && i + 1 < n && s[i + 1] == u'-') {
            while (i < n && s[i] != u'\n')
                ++i;
            push(Piece::Blank, from, i);
        } else if (c == u'/' && i + 1 < n && s[i + 1] == u'*') {
            const qsizetype end = s.indexOf(QLatin1StringView("*/"), i + 2);
            i = end < 0 ? n : end + 2;
            push(Piece::Blank, from, i);
        } else if (c == u'\'' || c == u'"') {
            for (++i; i < n; ++i) {
                if (s[i] == c) {
                    if (i + 1 < n && s[i + 1] == c) {
                        ++i;
                        continue;
                    }
                    ++i;
                    break;
                }
            }
            push(Piece::Literal, from, i);
        } else if (c == u'[') {
            const qsizetype end = s.indexOf(u']', i + 1);
            i = end < 0 ? n : end + 1;
            push(Piece::Bracket, from, i);
        } else if (const qsizetype tagEnd = dollarTagEnd(s, i); tagEnd > 0) {
            const QString tag = s.mid(i, tagEnd - i);
            const qsizetype end = s.indexOf(tag, tagEnd);
            i = end < 0 ? n : end + tag.size();
            push(Piece::Literal, from, i);
        } else if (wordChar(c)) {
            while (i < n && wordChar(s[i]))
                ++i;
            push(Piece::Word, from, i);
        } else {
            ++i;
            push(Piece::Punct, from, i);
        }
    }
    return out;
}

bool same(const QString& a, const char* b)
{
    return a.compare(QLatin1StringView(b), Qt::CaseInsensitive) == 0;
}

// A name in brackets becomes the name the server folds an unquoted one to, so that it means
// the same column whichever way a statement writes it.
QString bracketName(const QString& bracketed)
{
    QString name = bracketed.mid(1, bracketed.size() - (bracketed.endsWith(u']') ? 2 : 1));
    for (QChar& c : name)
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + 32);
    name.replace(u'"', QLatin1StringView("\"\""));
    return u'"' + name + u'"';
}

class ScriptMapper {
public:
    explicit ScriptMapper(const QString& script) : p_(scan(script))
    {
        for (int i = 0; i < static_cast<int>(p_.size()); ++i)
            if (p_[i].kind != Piece::Blank)
                sig_.push_back(i);
    }

    QString run()
    {
        for (int k = 0; k < count(); ++k)
            visit(k);
        if (conflictPending_)
            tail_ = QStringLiteral(" ON CONFLICT DO NOTHING");
        QString out;
        for (const ScriptPiece& piece : p_)
            out += piece.text;
        return out + tail_;
    }

private:
    std::vector<ScriptPiece> p_;
    std::vector<int> sig_; // the pieces that are not blank
    int statementStart_ = 0;
    std::vector<QString> parens_; // for each open parenthesis: the word before it
    bool conflictPending_ = false;
    int numberCastEnd_ = -1; // the ')' of the last CAST(x AS <a number type>)
    QString tail_;

    bool numberType(int k) const
    {
        for (const char* t : {"integer", "int", "bigint", "smallint", "numeric", "decimal", "real", "float", "double", "money"})
            if (word(k, t))
                return true;
        return word(k, "precision");
    }

    int count() const { return static_cast<int>(sig_.size()); }
    ScriptPiece& at(int k) { return p_[sig_[k]]; }
    const ScriptPiece& at(int k) const { return p_[sig_[k]]; }
    bool word(int k, const char* w) const
    {
        return k >= 0 && k < count() && at(k).kind == Piece::Word && same(at(k).text, w);
    }
    bool punct(int k, char c) const
    {
        return k >= 0 && k < count() && at(k).kind == Piece::Punct && at(k).text == QLatin1Char(c);
    }
    bool identifier(int k) const
    {
        return k >= 0 && k < count() &&
               (at(k).kind == Piece::Word || at(k).kind == Piece::Bracket ||
                (at(k).kind == Piece::Literal && at(k).text.startsWith(u'"')));
    }
    // Drops a word with the blanks before it (a line break is kept).
    void erase(int k)
    {
        at(k).text.clear();
        const int before = sig_[k] - 1;
        if (before >= 0 && p_[before].kind == Piece::Blank && !p_[before].text.contains(u'\n') &&
            p_[before].text.trimmed().isEmpty())
            p_[before].text.clear();
    }

    // CREATE [TEMP] TABLE or ALTER TABLE: the statement declares columns.
    bool declaresColumns() const
    {
        int k = statementStart_;
        if (word(k, "alter"))
            return word(k + 1, "table");
        if (!word(k, "create"))
            return false;
        ++k;
        if (word(k, "temp") || word(k, "temporary"))
            ++k;
        return word(k, "table");
    }

    // Where a word names a type: after a column's name in a table's declaration, or after AS
    // inside CAST( ).
    bool typePosition(int k) const
    {
        if (word(k - 1, "as"))
            return !parens_.empty() && same(parens_.back(), "cast");
        if (!identifier(k - 1) || !declaresColumns())
            return false;
        if (word(statementStart_, "alter"))
            return word(k - 2, "column") || word(k - 2, "add");
        return parens_.size() == 1 && (punct(k - 2, '(') || punct(k - 2, ','));
    }

    // Drops "(n)" after a type; answers its inside ("50", "max"), empty when there is none.
    QString dropLength(int k)
    {
        if (!punct(k + 1, '('))
            return {};
        QString inside;
        int j = k + 2;
        for (; j < count() && !punct(j, ')'); ++j)
            inside += at(j).text;
        if (j >= count())
            return {};
        for (int e = k + 1; e <= j; ++e)
            erase(e);
        // The parenthesis pair is gone: it must not count as opened.
        skipTo_ = j;
        return inside.trimmed();
    }
    int skipTo_ = -1;

    void mapType(int k)
    {
        ScriptPiece& w = at(k);
        if (same(w.text, "money") || same(w.text, "smallmoney")) {
            w.text = QStringLiteral("NUMERIC(19,4)");
        } else if (same(w.text, "nvarchar") || same(w.text, "varchar") || same(w.text, "nchar")) {
            if (!punct(k + 1, '('))
                w.text = QStringLiteral("VARCHAR");
            else if (const QString n = dropLength(k); same(n, "max"))
                w.text = QStringLiteral("TEXT");
            else
                w.text = QStringLiteral("VARCHAR(%1)").arg(n);
        } else if (same(w.text, "ntext")) {
            w.text = QStringLiteral("TEXT");
        } else if (same(w.text, "bit")) {
            w.text = QStringLiteral("flag");
        } else if (same(w.text, "tinyint")) {
            w.text = QStringLiteral("SMALLINT");
        } else if (same(w.text, "real") || same(w.text, "float")) {
            dropLength(k);
            w.text = QStringLiteral("DOUBLE PRECISION");
        } else if (same(w.text, "double")) {
            if (!word(k + 1, "precision"))
                w.text = QStringLiteral("DOUBLE PRECISION");
        } else if (same(w.text, "integer") && word(k + 1, "primary") && word(k + 2, "key")) {
            // SQLite numbers such a key itself; the server does with an identity.
            w.text = QStringLiteral("INTEGER GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY");
            erase(k + 1);
            erase(k + 2);
            if (word(k + 3, "autoincrement"))
                erase(k + 3);
        }
    }

    void visit(int k)
    {
        if (k <= skipTo_)
            return;
        ScriptPiece& piece = at(k);
        switch (piece.kind) {
        case Piece::Bracket:
            piece.text = bracketName(piece.text);
            return;
        case Piece::Literal:
        case Piece::Blank:
            return;
        case Piece::Punct:
            if (piece.text == u'(') {
                parens_.push_back(k > 0 && at(k - 1).kind == Piece::Word ? at(k - 1).text : QString());
            } else if (piece.text == u')') {
                if (!parens_.empty() && same(parens_.back(), "cast") && numberType(k - 1))
                    numberCastEnd_ = k;
                if (!parens_.empty())
                    parens_.pop_back();
            } else if (piece.text == u';' && parens_.empty()) {
                if (conflictPending_)
                    piece.text = QStringLiteral(" ON CONFLICT DO NOTHING;");
                conflictPending_ = false;
                statementStart_ = k + 1;
            }
            return;
        case Piece::Word:
            break;
        }
        if (same(piece.text, "collate") && k - 1 == numberCastEnd_ && numberCastEnd_ >= 0) {
            // SQLite lets an index collate a number; the server has no collation for one.
            erase(k);
            if (k + 1 < count())
                erase(k + 1);
            skipTo_ = k + 1;
            return;
        }
        if (word(k - 1, "collate")) {
            if (same(piece.text, "arabic_ci") || same(piece.text, "nocase"))
                piece.text = QStringLiteral("arabic_ci");
            else if (same(piece.text, "binary"))
                piece.text = QStringLiteral("\"C\"");
            return;
        }
        if (k == statementStart_ && same(piece.text, "insert") && word(k + 1, "or") && word(k + 2, "ignore")) {
            erase(k + 1);
            erase(k + 2);
            conflictPending_ = true;
            return;
        }
        if (k == statementStart_ && same(piece.text, "create") && word(k + 1, "view") && word(k + 2, "if") &&
            word(k + 3, "not") && word(k + 4, "exists")) {
            // The server has no "if not exists" for a view; a script runs once on a database.
            piece.text = QStringLiteral("CREATE OR REPLACE");
            for (int e = k + 2; e <= k + 4; ++e)
                erase(e);
            return;
        }
        if (same(piece.text, "like")) {
            // The server refuses LIKE under a collation that ignores letter case; ILIKE under
            // a deterministic one ignores it as well.
            piece.text = QStringLiteral("ILIKE");
            ScriptPiece& before = word(k - 1, "not") ? at(k - 1) : piece;
            before.text.prepend(QStringLiteral("COLLATE \"und-x-icu\" "));
            return;
        }
        if (typePosition(k))
            mapType(k);
    }
};

} // namespace

QString scriptForPostgres(const QString& script)
{
    return ScriptMapper(script).run();
}

} // namespace ado::tsql
