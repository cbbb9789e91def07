#pragma once
// Splits T-SQL text into the tokens the rewriter works on. Only what the rewriter needs is
// told apart; everything else is an operator token carried through unchanged.

#include <QString>
#include <vector>

namespace ado::tsql::detail {

enum class Tok : unsigned char {
    Word,   // keyword or plain identifier
    Quoted, // [bracketed] or "quoted" identifier; `text` is the bare name
    String, // '...' literal; `text` is the literal as written, quotes included, no N prefix
    Number, // 12, 12.5, 1e3 (a number run into a word ends before the word: "5and")
    Op,     // punctuation and operators: ( ) , . = <> <= >= != + - * / % ;
};

struct Token {
    Tok kind = Tok::Op;
    bool spaceBefore = false; // blanks or a comment stood before it in the text
    bool deleted = false;     // dropped by a rewrite
    QString text;
    QString pre, post; // text a rewrite puts around the token
};

// Throws TranslateError on an unclosed quotation mark or bracket.
std::vector<Token> lex(const QString& sql);

// The literal's value: quotes removed, doubled apostrophes made single.
QString stringValue(const Token& t);

} // namespace ado::tsql::detail
