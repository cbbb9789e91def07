#pragma once
// Date texts as SQL Server reads and writes them, over the one ISO form the database holds.

#include <optional>
#include <string>
#include <string_view>

namespace ado::tsql::detail {

struct DateTime {
    int year = 1900, month = 1, day = 1;
    int hour = 0, minute = 0, second = 0, millisecond = 0;
};

enum class DateParse { Ok, BadText, OutOfRange };

// Reads a date text. `style` is the CONVERT style that names the layout (101 month first,
// 103 day first, 111 year first, 112 yyyymmdd...); 0 takes what SQL Server takes without a
// style under its default (English) settings: ISO yyyy-mm-dd, yyyy/mm/dd, yyyymmdd, and
// m/d/yyyy with the month first. A time of day may follow.
DateParse parseDate(std::string_view text, int style, DateTime& out);

// Days since 1900-01-01, the number SQL Server gives a datetime.
DateTime fromSerial(double days);

// The stored form: "yyyy-MM-dd" at midnight, else "yyyy-MM-dd HH:mm:ss" (".fff" only when
// there are milliseconds). A date alone sorts before the same day with a time.
std::string toIso(const DateTime& d);

// The text of CONVERT(varchar, date, style); nullopt for a style that has no date layout.
std::optional<std::string> formatStyle(const DateTime& d, int style);

} // namespace ado::tsql::detail
