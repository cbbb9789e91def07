// Money is stored as the engine's REAL, always the double nearest to an amount of at most four
// decimals (every write goes through the data layer's conversion or an SQL literal such as
// 150.25). Such doubles are not exact, so the engine's own sum() would drift: 10,000 times 0.1
// adds up to 1000.0000000001588. Here sum() and total() add every term that is an amount of
// at most four decimals as an exact count of 1/10000 and answer the double nearest to the
// exact total, which reads back as the exact vb::Currency and compares equal to the literal
// of that total (sum(x) = 1000 holds). Terms with more decimals (rates, ratios) make the sum
// fall back to a compensated floating-point sum. Whole-number sums stay integers.

#include "money_sum.h"

#include <sqlite3.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace ado::sqlite {

namespace {

struct SumState {
    bool any;
    bool allInt;
    bool exact;
    bool overflow;
    __int128 intSum;
    __int128 scaled;
    double sum;   // Kahan-Babuska compensated
    double comp;
};

void addDouble(SumState* s, double x)
{
    const double t = s->sum + x;
    if (std::fabs(s->sum) >= std::fabs(x))
        s->comp += (s->sum - t) + x;
    else
        s->comp += (x - t) + s->sum;
    s->sum = t;
}

void accumulate(SumState* s, sqlite3_value* v, int sign)
{
    int type = sqlite3_value_numeric_type(v);
    if (type == SQLITE_NULL)
        return;
    s->any = true;
    if (type == SQLITE_INTEGER) {
        const sqlite3_int64 i = sqlite3_value_int64(v);
        s->intSum += static_cast<__int128>(i) * sign;
        s->scaled += static_cast<__int128>(i) * 10000 * sign;
        addDouble(s, static_cast<double>(i) * sign);
        return;
    }
    s->allInt = false;
    const double x = sqlite3_value_double(v);
    addDouble(s, x * sign);
    if (!s->exact)
        return;
    const double scaled = x * 10000.0;
    if (!std::isfinite(scaled) || std::fabs(scaled) > 9.0e15) {
        s->exact = false;
        return;
    }
    const auto units = static_cast<long long>(std::llround(scaled));
    // The term is an amount of at most four decimals when the division gives it back.
    if (static_cast<double>(units) / 10000.0 != x) {
        s->exact = false;
        return;
    }
    s->scaled += static_cast<__int128>(units) * sign;
}

// The engine's aggregate memory is 8-byte aligned; the 128-bit counters need 16.
SumState* state(sqlite3_context* ctx, bool create)
{
    void* raw = sqlite3_aggregate_context(ctx, create ? static_cast<int>(sizeof(SumState) + 16) : 0);
    if (!raw)
        return nullptr;
    const auto p = (reinterpret_cast<std::uintptr_t>(raw) + 15) & ~static_cast<std::uintptr_t>(15);
    return reinterpret_cast<SumState*>(p);
}

void step(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    auto* s = state(ctx, true);
    if (!s)
        return sqlite3_result_error_nomem(ctx);
    if (!s->any && !s->allInt && !s->exact) {
        s->allInt = true;
        s->exact = true;
    }
    accumulate(s, argv[0], 1);
}

void inverse(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    auto* s = state(ctx, true);
    if (s)
        accumulate(s, argv[0], -1);
}

void result(sqlite3_context* ctx, bool total)
{
    auto* s = state(ctx, false);
    if (!s || !s->any) {
        if (total)
            sqlite3_result_double(ctx, 0.0);
        else
            sqlite3_result_null(ctx);
        return;
    }
    if (s->allInt && !total) {
        if (s->intSum > INT64_MAX || s->intSum < INT64_MIN)
            return sqlite3_result_error(ctx, "integer overflow", -1);
        return sqlite3_result_int64(ctx, static_cast<sqlite3_int64>(s->intSum));
    }
    if (s->exact && s->scaled <= (static_cast<__int128>(1) << 62) && s->scaled >= -(static_cast<__int128>(1) << 62)) {
        // Whole part and four-decimal part divided separately: the nearest double to the total.
        const auto units = static_cast<long long>(s->scaled);
        if (llabs(units) < (1LL << 53))
            return sqlite3_result_double(ctx, static_cast<double>(units) / 10000.0);
        const long long whole = units / 10000, frac = units % 10000;
        return sqlite3_result_double(ctx, static_cast<double>(whole) + static_cast<double>(frac) / 10000.0);
    }
    sqlite3_result_double(ctx, s->sum + s->comp);
}

void finalSum(sqlite3_context* ctx) { result(ctx, false); }
void finalTotal(sqlite3_context* ctx) { result(ctx, true); }

} // namespace

void registerExactSum(sqlite3* db)
{
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    sqlite3_create_window_function(db, "sum", 1, flags, nullptr, step, finalSum, finalSum, inverse, nullptr);
    sqlite3_create_window_function(db, "total", 1, flags, nullptr, step, finalTotal, finalTotal, inverse, nullptr);
}

} // namespace ado::sqlite
