#pragma once
// The one way typed text becomes part of a statement: as a literal that no apostrophe, "--"
// or ";" in it can end early. Every routine and screen that puts a value into SQL text uses
// these (or Command parameters); none writes quotes around typed text itself.

#include <vb/variant.h>

#include <QDate>
#include <QString>

namespace ado {

// N'text' with every apostrophe doubled: sqlText("O'Brien") is N'O''Brien'.
QString sqlText(const QString& text);
// The inside of a quoted literal (apostrophes doubled, no quotes), for a LIKE pattern the
// caller frames itself: "Name like N'%" + sqlTextBody(typed) + "%'".
QString sqlTextBody(const QString& text);
// A LIKE pattern that finds the text anywhere: sqlContains("O'B") is N'%O''B%'.
QString sqlContains(const QString& text);
// A value as a literal: null, plain digits for numbers, 1/0 for Booleans, a date as
// 'yyyy-MM-dd' (with ' HH:mm:ss' when the time is not midnight), text as sqlText.
QString sqlValue(const vb::Variant& value);
// A date as the database holds it: 'yyyy-MM-dd', or 'yyyy-MM-dd HH:mm:ss' when it has a time.
QString sqlDate(const QDate& date);
QString sqlDate(const QDateTime& dateTime);

// The stored text of a date (without quotes); the one ISO form of the database.
QString isoDateText(const QDateTime& dateTime);

} // namespace ado
