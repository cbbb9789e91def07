/*
 * Cuts SQL text into tokens in one pass from left to right, looking at most a few characters
 * ahead. Each turn of the loop in lex tests the character at the current position against one kind
 * of token after another, and the branch that matches moves the position past what it took. Blanks
 * and comments yield no token; they only set a flag that the next token carries as spaceBefore.
 * Unclosed strings, quoted names and block comments throw TranslateError, while a character no
 * branch knows becomes an operator. String tokens keep their quotes, and stringValue later takes
 * the value out of them.
 */
#include "lexer.h"

#include "tsql.h"

namespace ado::tsql::detail {
namespace {

// Besides letters and the underscore, @ and # may open a word, so variables and temporary table
// names come out as a single token.
bool isWordStart(QChar c)
{
    return c.isLetter() || c == u'_' || c == u'@' || c == u'#';
}

// Non-spacing marks are accepted so that a word written with combining marks, such as Arabic vowel
// signs, is not broken apart.
bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'@' || c == u'#' || c == u'$' ||
           c.category() == QChar::Mark_NonSpacing;
}

// ASCII digits only; digits of other scripts can continue a word but do not start a number.
bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

QString excerpt(const QString& sql, qsizetype from)
{
    return sql.mid(from, 40);
}

} // namespace

std::vector<Token> lex(const QString& sql)
{
    std::vector<Token> out;
    out.reserve(static_cast<size_t>(sql.size() / 4 + 4));
    const qsizetype n = sql.size();
    const QChar* s = sql.constData();
    qsizetype i = 0;
    bool space = false;

    // Makes a token from the source range [from, to) and clears the pending blank flag, which
    // belongs to the first token after the gap only.
    auto push = [&](Tok kind, qsizetype from, qsizetype to) {
        Token t;
        t.kind = kind;
        t.spaceBefore = space;
        t.text = QString(s + from, to - from);
        out.push_back(std::move(t));
        space = false;
    };

    while (i < n) {
        const QChar c = s[i];
        if (c.isSpace()) {
            space = true;
            ++i;
            continue;
        }
        // Both comment tests have to come before the operator step, which would otherwise emit the
        // marks as minus, slash and star. The line end itself is left for the blank test above.
        if (c == u'-' && i + 1 < n && s[i + 1] == u'-') {
            while (i < n && s[i] != u'\n')
                ++i;
            space = true;
            continue;
        }
        if (c == u'/' && i + 1 < n && s[i + 1] == u'*') {
            const qsizetype end = sql.indexOf(QLatin1String("*/"), i + 2);
            if (end < 0)
                throw TranslateError("Missing end comment mark '*/'.");
            i = end + 2;
            space = true;
            continue;
        }
        // Has to be decided before the word branch, or N'abc' would become the word N followed by
        // a string.
        const bool national = (c == u'N' || c == u'n') && i + 1 < n && s[i + 1] == u'\'';
        if (c == u'\'' || national) {
            // Starting at the quote drops the N prefix from the token's text.
            const qsizetype from = national ? i + 1 : i;
            qsizetype j = from + 1;
            for (;;) {
                if (j >= n)
                    throw TranslateError(
                        QStringLiteral("Unclosed quotation mark after the character string '%1'.")
                            .arg(excerpt(sql, from + 1))
                            .toStdString());
                // Two quotes in a row are an apostrophe inside the literal, so the scan steps over
                // both; a single one ends it. The token keeps them doubled, as written.
                if (s[j] == u'\'') {
                    if (j + 1 < n && s[j + 1] == u'\'') {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            push(Tok::String, from, j + 1);
            i = j + 1;
            continue;
        }
        if (c == u'[' || c == u'"') {
            const QChar close = c == u'[' ? u']' : u'"';
            // The name is collected character by character because a doubled closing mark stands
            // for one: [a]]b] gives a]b. Its text is thus no slice of the source, so push cannot
            // be used and the blank flag is handled here.
            QString name;
            qsizetype j = i + 1;
            for (;;) {
                if (j >= n)
                    throw TranslateError(
                        QStringLiteral("Unclosed quotation mark after the character string '%1'.")
                            .arg(excerpt(sql, i + 1))
                            .toStdString());
                if (s[j] == close) {
                    if (j + 1 < n && s[j + 1] == close) {
                        name += close;
                        j += 2;
                        continue;
                    }
                    break;
                }
                name += s[j];
                ++j;
            }
            Token t;
            t.kind = Tok::Quoted;
            t.spaceBefore = space;
            t.text = std::move(name);
            out.push_back(std::move(t));
            space = false;
            i = j + 1;
            continue;
        }
        if (isDigit(c) || (c == u'.' && i + 1 < n && isDigit(s[i + 1]))) {
            qsizetype j = i;
            while (j < n && isDigit(s[j]))
                ++j;
            if (j < n && s[j] == u'.') {
                ++j;
                while (j < n && isDigit(s[j]))
                    ++j;
            }
            // An exponent only when digits follow: "1e5" is a number, "5else" is 5 then else.
            if (j + 1 < n && (s[j] == u'e' || s[j] == u'E')) {
                // k looks ahead while j stays put, so if no digit follows the e and its optional
                // sign, the number ends before the e.
                qsizetype k = j + 1;
                if (k < n && (s[k] == u'+' || s[k] == u'-'))
                    ++k;
                if (k < n && isDigit(s[k])) {
                    j = k;
                    while (j < n && isDigit(s[j]))
                        ++j;
                }
            }
            push(Tok::Number, i, j);
            i = j;
            continue;
        }
        if (isWordStart(c)) {
            qsizetype j = i + 1;
            while (j < n && isWordChar(s[j]))
                ++j;
            push(Tok::Word, i, j);
            i = j;
            continue;
        }
        // Only the listed pairs form one token; other punctuation goes out one character at a
        // time.
        qsizetype len = 1;
        if (i + 1 < n) {
            const QChar d = s[i + 1];
            if ((c == u'<' && (d == u'=' || d == u'>')) || (c == u'>' && d == u'=') ||
                (c == u'!' && (d == u'=' || d == u'<' || d == u'>')) || (c == u'|' && d == u'|'))
                len = 2;
        }
        push(Tok::Op, i, i + len);
        i += len;
    }
    return out;
}

// Meant for String tokens only, as the first and last characters are cut without a look at them.
// 'it''s' gives it's, and '' gives an empty string.
QString stringValue(const Token& t)
{
    QString v = t.text.mid(1, t.text.size() - 2);
    v.replace(QLatin1String("''"), QLatin1String("'"));
    return v;
}

} // namespace ado::tsql::detail
