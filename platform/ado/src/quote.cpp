/*
 * Turns values into the literal text that goes into an SQL statement: quoted text, ISO dates,
 * plain numbers, 1 or 0, or null. sqlValue picks the form by the variant's type and hands text and
 * dates to the same helpers that can be called directly.
 */
#include "ado/quote.h"

namespace ado {

QString sqlTextBody(const QString& text)
{
    QString s = text;
    // O'Brien becomes O''Brien, so the quote stays part of the literal rather than ending it.
    s.replace(u'\'', QStringLiteral("''"));
    // A NUL would end the text early in the engine; it has no place in typed text.
    s.remove(QChar(u'\0'));
    return s;
}

QString sqlText(const QString& text)
{
    return QStringLiteral("N'") + sqlTextBody(text) + u'\'';
}

QString sqlContains(const QString& text)
{
    return QStringLiteral("N'%") + sqlTextBody(text) + QStringLiteral("%'");
}

QString isoDateText(const QDateTime& dt)
{
    // Midnight counts as no time at all, so such a value gives its date part alone.
    if (dt.time() == QTime(0, 0))
        return dt.date().toString(QStringLiteral("yyyy-MM-dd"));
    return dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QString sqlDate(const QDate& date)
{
    return u'\'' + date.toString(QStringLiteral("yyyy-MM-dd")) + u'\'';
}

QString sqlDate(const QDateTime& dateTime)
{
    return u'\'' + isoDateText(dateTime) + u'\'';
}

QString sqlValue(const vb::Variant& v)
{
    using T = vb::Variant::Type;
    switch (v.type()) {
    case T::Empty:
    case T::Null:
        return QStringLiteral("null");
    case T::Long:
    case T::Double:
    case T::Currency:
        return v.toString();
    case T::Boolean:
        return *v.boolIf() ? QStringLiteral("1") : QStringLiteral("0");
    case T::Date:
        return sqlDate(*v.dateIf());
    case T::String:
        return sqlText(*v.stringIf());
    }
    return QStringLiteral("null");
}

} // namespace ado
