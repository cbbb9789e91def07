// LIKE as SQL Server's case-insensitive collations match it: '%' any run, '_' one character,
// [abc] / [a-z] / [^abc] one character of a class ("[%]" is a literal percent sign), letter
// case ignored for every script, trailing blanks of the text ignored, and an optional ESCAPE
// character.

#include "functions.h"
#include "utf8.h"

#include <QChar>
#include <sqlite3.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace ado::tsql::detail {
namespace {

constexpr char32_t kNoEscape = 0xFFFFFFFF;

char32_t fold(char32_t c)
{
    if (c < 0x80)
        return (c >= 'A' && c <= 'Z') ? c + 32 : c;
    return QChar::toCaseFolded(c);
}

void decode(const unsigned char* s, int n, std::vector<char32_t>& out)
{
    out.clear();
    const unsigned char* end = s + n;
    while (s < end)
        out.push_back(fold(nextCodePoint(s, end)));
}

// The index of the ']' closing the class that opens at `open`, or 0 when there is none.
size_t classEnd(const std::vector<char32_t>& p, size_t open)
{
    for (size_t k = open + 2; k < p.size(); ++k) // "[]...]": the first ']' is a member
        if (p[k] == U']')
            return k;
    return 0;
}

bool inClass(const std::vector<char32_t>& p, size_t from, size_t to, char32_t c)
{
    bool negate = false;
    if (from < to && p[from] == U'^') {
        negate = true;
        ++from;
    }
    bool found = false;
    for (size_t k = from; k < to && !found; ++k) {
        if (k + 2 < to && p[k + 1] == U'-') {
            found = c >= p[k] && c <= p[k + 2];
            k += 2;
        } else {
            found = c == p[k];
        }
    }
    return found != negate;
}

bool match(const std::vector<char32_t>& p, const std::vector<char32_t>& t, char32_t escape)
{
    size_t pi = 0, ti = 0;
    size_t starP = std::string::npos, starT = 0;
    while (ti < t.size()) {
        bool step = false;
        if (pi < p.size()) {
            const char32_t c = p[pi];
            if (c == escape && pi + 1 < p.size()) {
                if (p[pi + 1] == t[ti]) {
                    pi += 2;
                    ++ti;
                    step = true;
                }
            } else if (c == U'%') {
                starP = ++pi;
                starT = ti;
                continue;
            } else if (c == U'_') {
                ++pi;
                ++ti;
                step = true;
            } else if (c == U'[' && classEnd(p, pi)) {
                const size_t end = classEnd(p, pi);
                if (inClass(p, pi + 1, end, t[ti])) {
                    pi = end + 1;
                    ++ti;
                    step = true;
                }
            } else if (c == t[ti]) {
                ++pi;
                ++ti;
                step = true;
            }
        }
        if (step)
            continue;
        if (starP == std::string::npos)
            return false;
        pi = starP;
        ti = ++starT;
    }
    while (pi < p.size() && p[pi] == U'%')
        ++pi;
    return pi == p.size();
}

// like(pattern, text[, escape]): the engine's argument order for "text LIKE pattern".
void like(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    for (int i = 0; i < argc; ++i)
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL)
            return sqlite3_result_null(ctx);
    char32_t escape = kNoEscape;
    if (argc == 3) {
        const auto* e = sqlite3_value_text(argv[2]);
        const int n = sqlite3_value_bytes(argv[2]);
        const unsigned char* p = e;
        if (n == 0 || (nextCodePoint(p, e + n), p != e + n)) {
            static const char msg[] = "The invalid escape character has been specified in a LIKE predicate.";
            return sqlite3_result_error(ctx, msg, -1);
        }
        p = e;
        escape = fold(nextCodePoint(p, e + n));
    }
    thread_local std::vector<char32_t> pattern, text;
    decode(sqlite3_value_text(argv[0]), sqlite3_value_bytes(argv[0]), pattern);
    decode(sqlite3_value_text(argv[1]), sqlite3_value_bytes(argv[1]), text);
    bool matched = match(pattern, text, escape);
    // Trailing blanks of the text do not count ('abc  ' LIKE 'abc'); those of the pattern do.
    if (!matched && !text.empty() && text.back() == U' ') {
        while (!text.empty() && text.back() == U' ')
            text.pop_back();
        matched = match(pattern, text, escape);
    }
    sqlite3_result_int(ctx, matched);
}

} // namespace

void registerLike(sqlite3* db)
{
    for (int args : {2, 3})
        if (sqlite3_create_function_v2(db, "like", args, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, like,
                                       nullptr, nullptr, nullptr) != SQLITE_OK)
            throw std::runtime_error(std::string("cannot register LIKE: ") + sqlite3_errmsg(db));
}

} // namespace ado::tsql::detail
