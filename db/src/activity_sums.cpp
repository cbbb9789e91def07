#include <db/database.h>

#include <QStringList>

namespace db {

namespace {

QString quoted(const QString& text) { return QLatin1Char('\'') + text + QLatin1Char('\''); }
QString day(const QDate& d) { return d.toString(QStringLiteral("yyyy-MM-dd")); }
QString month(const QDate& d) { return d.toString(QStringLiteral("yyyy-MM")); }

// The columns every part gives, the months' and the days' alike.
const char* const kNames = "dest_id, Dep_Name, Donation_Aim_ID, Don_Name, Cur_ID, Cur_Name";

QString where(const QString& conditions, const QString& range)
{
    QStringList parts;
    if (!conditions.trimmed().isEmpty())
        parts << QStringLiteral("(") + conditions + QStringLiteral(")");
    if (!range.isEmpty())
        parts << range;
    return parts.isEmpty() ? QString() : QStringLiteral(" WHERE ") + parts.join(QStringLiteral(" AND "));
}

// The sums of `view` (VWEradatMonths or VWEradatDays) whose month or day is in `range`, each
// counted `sign` times.
QString sums(const char* view, const QString& conditions, const QString& range, int sign)
{
    const QString minus = sign < 0 ? QStringLiteral("-") : QString();
    return QStringLiteral("SELECT %1, %2Receipts AS Receipts, %2MoneyTerms AS MoneyTerms, %2Donation_Money AS Donation_Money FROM %3")
               .arg(QString::fromLatin1(kNames), minus, QString::fromLatin1(view)) +
           where(conditions, range);
}

} // namespace

QString activitySumsSql(const QString& conditions, const QDate& from, const QDate& to)
{
    // A date is kept as text ("yyyy-MM-dd", with the time after it when it is not midnight) and
    // the period compares it as text. A month's sums hold the dates whose text begins with its
    // "yyyy-MM", a day's those that begin with its "yyyy-MM-dd" (apart: those with a time after
    // it); a text t is in the months [first, next) exactly when first <= t < next, and in the
    // days [from, to] exactly when from <= its first ten characters <= to. So the period's
    // lines are the whole months', plus the days of the period before `first` or from `next`
    // on, less the days of those months before `from` or after `to` (only a date of no day
    // or of a day past the month's end, which no screen writes), less the dates with a time on
    // `to` itself, which compare after it.
    QStringList parts;
    const bool hasFrom = from.isValid(), hasTo = to.isValid();
    const auto days = [&](const QString& range, int sign) {
        parts << sums("VWEradatDays", conditions, QStringLiteral("Dated = 1 AND ") + range, sign);
    };
    if (!hasFrom && !hasTo) {
        parts << sums("VWEradatMonths", conditions, QString(), 1);
    } else {
        // The whole months: from the month `from` starts on its first day (else the next one)
        // up to, not including, the month after the one `to` ends on its last day (else to's).
        const QDate first = hasFrom ? QDate(from.year(), from.month(), 1).addMonths(from.day() == 1 ? 0 : 1) : QDate();
        const QDate next = hasTo ? QDate(to.year(), to.month(), 1).addMonths(to.day() == to.daysInMonth() ? 1 : 0) : QDate();
        const QString f = day(from), t = day(to), m = month(first), n = month(next);
        if (hasFrom && hasTo && first >= next) {
            // No month whole: the days of the period.
            days(QStringLiteral("TransDay >= %1 AND TransDay <= %2").arg(quoted(f), quoted(t)), 1);
        } else {
            QStringList months = {QStringLiteral("Dated = 1")};
            if (hasFrom)
                months << QStringLiteral("YearMonth >= ") + quoted(m);
            if (hasTo)
                months << QStringLiteral("YearMonth < ") + quoted(n);
            parts << sums("VWEradatMonths", conditions, months.join(QStringLiteral(" AND ")), 1);
            if (hasFrom) {
                if (f < m)  // the days of from's month from `from` on
                    days(QStringLiteral("TransDay >= %1 AND TransDay < %2").arg(quoted(f), quoted(m)), 1);
                else
                    days(QStringLiteral("TransDay >= %1 AND TransDay < %2").arg(quoted(m), quoted(f)), -1);
            }
            if (hasTo) {
                if (n <= t)  // the days of to's month up to `to`
                    days(QStringLiteral("TransDay >= %1 AND TransDay <= %2").arg(quoted(n), quoted(t)), 1);
                else
                    days(QStringLiteral("TransDay > %1 AND TransDay < %2").arg(quoted(t), quoted(n)), -1);
            }
        }
        if (hasTo)
            days(QStringLiteral("TransDay = %1 AND Timed = 1").arg(quoted(t)), -1);
    }
    // The cash-donation pound (12) is the pound (1): its sums are the pound's, under its name.
    return QStringLiteral("SELECT dest_id, min(Dep_Name) AS Dep_Name, Donation_Aim_ID, min(Don_Name) AS Don_Name, "
                          "CASE WHEN Cur_ID = 12 THEN 1 ELSE Cur_ID END AS Cur_ID, "
                          "min(CASE WHEN Cur_ID = 12 THEN (SELECT c.Cur_Name FROM tblCurrencies c WHERE c.Cur_ID = 1) "
                          "ELSE Cur_Name END) AS Cur_Name, sum(Receipts) AS Receipts, "
                          "CASE WHEN sum(MoneyTerms) = 0 THEN NULL ELSE sum(Donation_Money) END AS Donation_Money FROM (") +
           parts.join(QStringLiteral(" UNION ALL ")) +
           QStringLiteral(") r GROUP BY dest_id, Donation_Aim_ID, CASE WHEN Cur_ID = 12 THEN 1 ELSE Cur_ID END "
                          "HAVING sum(Receipts) <> 0");
}

} // namespace db
