#pragma once
// Small UTF-8 helpers for the engine functions, which see text as the engine holds it.

#include <cstddef>

namespace ado::tsql::detail {

// Decodes the code point at `p` (before `end`) and advances `p`; a bad byte gives U+FFFD.
inline char32_t nextCodePoint(const unsigned char*& p, const unsigned char* end)
{
    const unsigned char c = *p++;
    if (c < 0x80)
        return c;
    int extra;
    char32_t cp;
    if ((c & 0xE0) == 0xC0) {
        extra = 1;
        cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
        extra = 2;
        cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
        extra = 3;
        cp = c & 0x07;
    } else {
        return 0xFFFD;
    }
    for (int k = 0; k < extra; ++k) {
        if (p >= end || (*p & 0xC0) != 0x80)
            return 0xFFFD;
        cp = (cp << 6) | (*p++ & 0x3F);
    }
    return cp;
}

// The byte length of the first `chars` characters of `s` (all of it when shorter).
inline int bytesOfChars(const unsigned char* s, int bytes, long long chars)
{
    int i = 0;
    while (i < bytes && chars > 0) {
        ++i;
        while (i < bytes && (s[i] & 0xC0) == 0x80)
            ++i;
        --chars;
    }
    return i;
}

inline long long countChars(const unsigned char* s, int bytes)
{
    long long n = 0;
    for (int i = 0; i < bytes; ++i)
        if ((s[i] & 0xC0) != 0x80)
            ++n;
    return n;
}

inline int withoutTrailingBlanks(const unsigned char* s, int bytes)
{
    while (bytes > 0 && s[bytes - 1] == ' ')
        --bytes;
    return bytes;
}

} // namespace ado::tsql::detail
