#include <db/database.h>

#include <QStringList>

namespace db {

namespace {

QString quoted(const QString& text) { return QLatin1Char('\'') + text + QLatin1Char('\''); }
QString day(const QDate& d) { return d.toString(QStringLiteral("yyyy-MM-dd")); }
QString month(const QDate& d) { return d.toString(QStringLiteral("yyyy-MM")); }

// The columns every part gives, the sums' and the lines' alike.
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

// The lines of VWEradat dated in `range`, each counted `sign` times.
QString lines(const QString& conditions, const QString& range, int sign)
{
    const QString s = QString::number(sign);
    return QStringLiteral("SELECT %1, %2 AS Receipts, CASE WHEN Donation_Money IS NULL THEN 0 ELSE %2 END AS MoneyTerms, "
                          "%3Donation_Money AS Donation_Money FROM VWEradat")
               .arg(QString::fromLatin1(kNames), s, sign < 0 ? QStringLiteral("-") : QString()) +
           where(conditions, range);
}

} // namespace

QString activitySumsSql(const QString& conditions, const QDate& from, const QDate& to)
{
    // A date is kept as text ("yyyy-MM-dd", with the time after it when it is not midnight) and
    // the period compares it as text; a month's sums hold the dates whose text begins with the
    // month's "yyyy-MM", which are exactly the texts t with "yyyy-MM" <= t < the next month's
    // "yyyy-MM". So the period's lines are those of the months [first, next) from the sums,
    // plus the period's lines before `first` or from `next` on, less the months' lines before
    // `from` or after `to`: the days a period cuts off its first and last month, a time of day
    // on its last day, and nothing else.
    QStringList parts;
    const bool hasFrom = from.isValid(), hasTo = to.isValid();
    if (!hasFrom && !hasTo) {
        parts << QStringLiteral("SELECT %1, Receipts, MoneyTerms, Donation_Money FROM VWEradatMonths").arg(QString::fromLatin1(kNames)) +
                     where(conditions, QString());
    } else {
        // The whole months: from the month `from` starts on its first day (else the next one)
        // up to, not including, the month after the one `to` ends on its last day (else to's).
        const QDate first = hasFrom ? QDate(from.year(), from.month(), 1).addMonths(from.day() == 1 ? 0 : 1) : QDate();
        const QDate next = hasTo ? QDate(to.year(), to.month(), 1).addMonths(to.day() == to.daysInMonth() ? 1 : 0) : QDate();
        if (hasFrom && hasTo && first >= next) {
            // No month whole: the lines of the period.
            parts << lines(conditions, QStringLiteral("Trans_Date >= %1 AND Trans_Date <= %2").arg(quoted(day(from)), quoted(day(to))), 1);
        } else {
            QStringList months = {QStringLiteral("Dated = 1")};
            if (hasFrom)
                months << QStringLiteral("YearMonth >= ") + quoted(month(first));
            if (hasTo)
                months << QStringLiteral("YearMonth < ") + quoted(month(next));
            parts << QStringLiteral("SELECT %1, Receipts, MoneyTerms, Donation_Money FROM VWEradatMonths").arg(QString::fromLatin1(kNames)) +
                         where(conditions, months.join(QStringLiteral(" AND ")));
            if (hasFrom) {
                const QString f = day(from), m = month(first);
                if (f < m)  // the days of from's month from `from` on
                    parts << lines(conditions, QStringLiteral("Trans_Date >= %1 AND Trans_Date < %2").arg(quoted(f), quoted(m)), 1);
                else  // the first month's texts before its first day (a stored date of no day)
                    parts << lines(conditions, QStringLiteral("Trans_Date >= %1 AND Trans_Date < %2").arg(quoted(m), quoted(f)), -1);
            }
            if (hasTo) {
                const QString t = day(to), n = month(next);
                if (n <= t)  // the days of to's month up to `to`
                    parts << lines(conditions, QStringLiteral("Trans_Date >= %1 AND Trans_Date <= %2").arg(quoted(n), quoted(t)), 1);
                else  // the last month's texts after `to`: a time of day on its last day
                    parts << lines(conditions, QStringLiteral("Trans_Date > %1 AND Trans_Date < %2").arg(quoted(t), quoted(n)), -1);
            }
        }
    }
    return QStringLiteral("SELECT dest_id, min(Dep_Name) AS Dep_Name, Donation_Aim_ID, min(Don_Name) AS Don_Name, Cur_ID, "
                          "min(Cur_Name) AS Cur_Name, sum(Receipts) AS Receipts, "
                          "CASE WHEN sum(MoneyTerms) = 0 THEN NULL ELSE sum(Donation_Money) END AS Donation_Money FROM (") +
           parts.join(QStringLiteral(" UNION ALL ")) +
           QStringLiteral(") r GROUP BY dest_id, Donation_Aim_ID, Cur_ID HAVING sum(Receipts) <> 0");
}

} // namespace db
