// Stored procedures of the ledger reports.

#include <ado/connection.h>
#include <ado/error.h>
#include <ado/procedures.h>
#include <ado/quote.h>
#include <ado/recordset.h>
#include <db/database.h>
#include <vb/variant.h>

#include <QDate>
#include <QStringList>

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace db::reports {

namespace {

QDate dateArgument(const vb::Variant& v)
{
    if (const QDateTime* dt = v.dateIf())
        return dt->date();
    return QDate::fromString(v.toString().trimmed().left(10), QStringLiteral("yyyy-MM-dd"));
}

// Empties one of the connection's own tables before a procedure fills it anew (the embedded
// engine's: the server keeps the rows of every session in the schema owner's tables, cleared by
// its own functions).
void emptyOwnTable(ado::Connection& conn, const QString& table)
{
    conn.Execute(QStringLiteral("DELETE FROM ") + table);
}

// The start of a fiscal year `years` after the one starting on `start` (the same month and day;
// 29 February is the 28th in a common year).
QDate anniversary(const QDate& start, int years)
{
    const int year = start.year() + years;
    return QDate(year, start.month(), std::min(start.day(), QDate(year, start.month(), 1).daysInMonth()));
}

// The starts of the fiscal years (as `yearStart` gives their month and day) after `from` up to
// and including `to`: the days on which a period from `from` to `to` crosses into a new year.
std::vector<QDate> yearStartsWithin(const QDate& yearStart, const QDate& from, const QDate& to)
{
    std::vector<QDate> starts;
    if (!yearStart.isValid() || !from.isValid() || !to.isValid())
        return starts;
    for (int k = from.year() - yearStart.year() - 1; anniversary(yearStart, k) <= to; ++k)
        if (anniversary(yearStart, k) > from)
            starts.push_back(anniversary(yearStart, k));
    return starts;
}

// ColectBalanceReviewData year start, from, to: the balances of every account for the
// period, into the session's own rows of RptVWAccountBalance1 (so two copies of the program
// asking for different periods at once each read their own). The fiscal years start on the
// month and day of the year start given; the opening counts from the start of the one holding
// From. Per account: the opening balance on its side (FrstDebit or FrstCredit: that year's
// opening entries dated on or before From and its other entries from the year's start to the
// day before From, netted), the period's movement (SumDebit, SumCredit: the other entries from
// From to To, both days included, and the opening entries dated after From up to To that are
// not on a year's first day, each a line of the period) and the closing balance on its side
// (LastDebit or LastCredit). Where the period crosses the start of a fiscal year, that year's
// opening entries of its first day take the place of the old year's closing: their difference
// (nothing when they carry the old closing over as it stood) is movement on its side, so the
// closing counts from the fiscal year holding To. An account with accounts under it carries
// their sums as well, Trans_Date is the From date and YearFrom the year's start.
ado::Recordset ColectBalanceReviewData(ado::Connection& conn, const std::vector<vb::Variant>& args)
{
    if (args.size() != 3)
        throw ado::Error(ado::hr::ErrorsInCommand,
                         QStringLiteral("Procedure or function 'ColectBalanceReviewData' expects three dates."));
    const QDate givenStart = dateArgument(args[0]);
    const QDate from = dateArgument(args[1]);
    const QDate to = dateArgument(args[2]);
    if (!givenStart.isValid() || !from.isValid() || !to.isValid())
        throw ado::Error(ado::hr::ErrorsInCommand,
                         QStringLiteral("ColectBalanceReviewData: a date is not a date (yyyy-MM-dd)."));
    if (givenStart > from)
        throw ado::Error(ado::hr::ErrorsInCommand,
                         QStringLiteral("ColectBalanceReviewData: the fiscal year starts after the From date."));
    // The start of the fiscal year holding From, and those the period crosses.
    QDate yearStart = givenStart;
    for (int k = 1; anniversary(givenStart, k) <= from; ++k)
        yearStart = anniversary(givenStart, k);
    const std::vector<QDate> crossed = yearStartsWithin(givenStart, from, to);

    // On the server the session's rows of the owner's table; on the embedded engine a table of
    // the connection's own, made in the scripts' portable form.
    const bool server = db::onPostgres(conn);
    QString target = QStringLiteral("RptAccountBalanceRows");
    if (server) {
        conn.Execute(QStringLiteral("SELECT ClearAccountBalanceRows()"));
    } else {
        target = QStringLiteral("RptVWAccountBalance1");
        conn.ExecuteScript(QStringLiteral(
            "CREATE TEMP TABLE IF NOT EXISTS RptVWAccountBalance1 (AccCode NVARCHAR(50) COLLATE ARABIC_CI, "
            "AccName NVARCHAR(200) COLLATE ARABIC_CI, FrstDebit MONEY, FrstCredit MONEY, SumDebit MONEY, "
            "SumCredit MONEY, Trans_Date DATETIME, LastDebit MONEY, LastCredit MONEY, YearFrom DATETIME)"));
        emptyOwnTable(conn, target);
    }

    // Day bounds as the stored date texts compare: a day's entries at any hour are in it. An
    // opening entry dated From is of the opening, the period's other entries of that day are
    // its movement.
    const QDate afterFrom = from.addDays(1);
    const QDate afterTo = to.addDays(1);
    const QDate endDay = std::max(afterFrom, afterTo);
    const auto month = [](const QDate& d) { return ado::sqlText(d.toString(QStringLiteral("yyyy-MM"))); };

    // A month that no bound cuts lies whole on one side of each: its journal sums per account
    // and month answer for it. Only the months a bound cuts (a bound that is not the 1st)
    // are read line by line.
    std::vector<QDate> bounds{yearStart, from, afterFrom, afterTo, endDay};
    for (const QDate& s : crossed) {
        bounds.push_back(s);
        bounds.push_back(s.addDays(1));
    }
    QStringList cutMonths, cutRanges;
    for (const QDate& bound : bounds) {
        if (bound.day() == 1)
            continue;
        const QDate first(bound.year(), bound.month(), 1);
        const QString m = month(first);
        if (cutMonths.contains(m))
            continue;
        cutMonths << m;
        cutRanges << QStringLiteral("(h.Trans_Date >= %1 AND h.Trans_Date < %2)")
                         .arg(ado::sqlDate(first), ado::sqlDate(first.addMonths(1)));
    }

    // The figures of one account in 1/10000s, read from the journal's sums per month or from its
    // lines: the bounds compared as each reading holds the day, the entry's kind and its sides.
    struct Reading {
        std::function<QString(const QDate&)> since;  // the day is on or after the bound
        std::function<QString(const QDate&)> before; // the day is before the bound
        QString kind, debit, credit;
    };
    const Reading sumsReading{[&](const QDate& d) { return QStringLiteral("s.YearMonth >= ") + month(d); },
                              [&](const QDate& d) { return QStringLiteral("s.YearMonth < ") + month(d); },
                              QStringLiteral("s.MoneyType"), QStringLiteral("s.DebitUnits"),
                              QStringLiteral("s.CreditUnits")};
    const Reading linesReading{
        [](const QDate& d) { return QStringLiteral("h.Trans_Date >= ") + ado::sqlDate(d); },
        [](const QDate& d) { return QStringLiteral("h.Trans_Date < ") + ado::sqlDate(d); }, QStringLiteral("h.MoneyType"),
        QStringLiteral("CASE WHEN m.Acc_Type = 1 THEN ROUND(m.Donation_Money * 10000, 0) ELSE 0 END"),
        QStringLiteral("CASE WHEN m.Acc_Type = 0 THEN ROUND(m.Donation_Money * 10000, 0) ELSE 0 END")};
    const auto figures = [&](const Reading& r) {
        const auto within = [&](const QDate& a, const QDate& b) {
            return QStringLiteral("(%1 AND %2)").arg(r.since(a), r.before(b));
        };
        const QString others = r.kind + QStringLiteral(" IN (0, 1)");
        const QString openings = r.kind + QStringLiteral(" = 2");
        const QString opening = QStringLiteral("(%1 AND %2) OR (%3 AND %4)")
                                    .arg(openings, within(yearStart, afterFrom), others, within(yearStart, from));
        QString firstDays;
        for (const QDate& s : crossed)
            firstDays += QStringLiteral(" AND NOT ") + within(s, s.addDays(1));
        const QString movement = QStringLiteral("(%1 AND %2) OR (%3 AND %4%5)")
                                     .arg(others, within(from, afterTo), openings, within(afterFrom, afterTo), firstDays);
        const auto sumIf = [](const QString& when, const QString& value) {
            return QStringLiteral("SUM(CASE WHEN %1 THEN %2 ELSE 0 END)").arg(when, value);
        };
        QStringList columns{sumIf(opening, r.debit) + QStringLiteral(" AS OD"),
                            sumIf(opening, r.credit) + QStringLiteral(" AS OC"),
                            sumIf(movement, r.debit) + QStringLiteral(" AS MD"),
                            sumIf(movement, r.credit) + QStringLiteral(" AS MC")};
        // Per year crossed, what its first day's opening entries carry less the old year's
        // closing (its opening entries and its other entries from its start to the day before).
        for (std::size_t i = 0; i < crossed.size(); ++i) {
            const QDate& s = crossed[i];
            const QDate& previous = i == 0 ? yearStart : crossed[i - 1];
            columns << QStringLiteral("SUM(CASE WHEN %1 AND %2 THEN %4 - %5 WHEN %3 AND %6 THEN %5 - %4 ELSE 0 END) AS N%7")
                           .arg(openings, within(s, s.addDays(1)), r.kind + QStringLiteral(" IN (0, 1, 2)"), r.debit,
                                r.credit, within(previous, s))
                           .arg(i);
        }
        return columns.join(QStringLiteral(", ")) + u' ';
    };
    QString terms = QStringLiteral("SELECT s.Acc_ID AS Acc_ID, ") + figures(sumsReading) +
                    QStringLiteral("FROM tblMoneySums s WHERE s.Trans_Type IN (13, 16) AND s.Lines > 0 "
                                   "AND s.YearMonth >= %1 AND s.YearMonth < %2%3 GROUP BY s.Acc_ID")
                        .arg(month(yearStart), month(endDay.addDays(-1).addMonths(1)),
                             cutMonths.isEmpty() ? QString()
                                                 : QStringLiteral(" AND s.YearMonth NOT IN (%1)").arg(cutMonths.join(u',')));
    if (!cutRanges.isEmpty())
        terms += QStringLiteral(" UNION ALL SELECT m.Acc_ID AS Acc_ID, ") + figures(linesReading) +
                 QStringLiteral("FROM tblTransHeaders h "
                                "INNER JOIN tblTransDetailsMoney m ON m.Trans_Header_ID = h.Trans_Head_ID "
                                "WHERE h.Trans_Type IN (13, 16) AND h.Trans_Date >= %1 AND h.Trans_Date < %2 "
                                "AND (%3) GROUP BY m.Acc_ID")
                     .arg(ado::sqlDate(yearStart), ado::sqlDate(endDay), cutRanges.join(QStringLiteral(" OR ")));
    // Each year's difference goes to the side it stands on, after the account's sums and lines
    // are added up.
    QString carriedDebit, carriedCredit;
    for (std::size_t i = 0; i < crossed.size(); ++i) {
        carriedDebit += QStringLiteral(" + CASE WHEN SUM(t.N%1) > 0 THEN SUM(t.N%1) ELSE 0 END").arg(i);
        carriedCredit += QStringLiteral(" + CASE WHEN SUM(t.N%1) < 0 THEN -SUM(t.N%1) ELSE 0 END").arg(i);
    }
    const QString lines = QStringLiteral("SELECT a.Acc_Code AS Acc_Code, SUM(t.OD) / 10000.0 AS FrstDebit, "
                                         "SUM(t.OC) / 10000.0 AS FrstCredit, (SUM(t.MD)%2) / 10000.0 AS SumDebit, "
                                         "(SUM(t.MC)%3) / 10000.0 AS SumCredit FROM (%1) t "
                                         "INNER JOIN tblAccounts a ON a.Acc_ID = t.Acc_ID GROUP BY a.Acc_Code")
                              .arg(terms, carriedDebit, carriedCredit);
    // Each account with the figures of its own lines and of every account whose code
    // begins with its code; accounts with no figure at all are left out.
    // The opening and the closing are each one balance, on the side it stands (an opening of a
    // later month is what the account held then, not the year's debits and credits so far).
    conn.Execute(QStringLiteral("INSERT INTO %4 "
                                "(AccCode, AccName, FrstDebit, FrstCredit, SumDebit, SumCredit, Trans_Date, "
                                "LastDebit, LastCredit, YearFrom) "
                                "SELECT g.Acc_Code, g.Acc_Name, "
                                "CASE WHEN g.FD > g.FC THEN ROUND(g.FD - g.FC, 4) ELSE 0 END, "
                                "CASE WHEN g.FC > g.FD THEN ROUND(g.FC - g.FD, 4) ELSE 0 END, "
                                "ROUND(g.SD, 4), ROUND(g.SC, 4), %1, "
                                "CASE WHEN g.FD + g.SD > g.FC + g.SC THEN ROUND(g.FD + g.SD - g.FC - g.SC, 4) ELSE 0 END, "
                                "CASE WHEN g.FC + g.SC > g.FD + g.SD THEN ROUND(g.FC + g.SC - g.FD - g.SD, 4) ELSE 0 END, "
                                "%3 "
                                "FROM (SELECT p.Acc_Code AS Acc_Code, p.Acc_Name AS Acc_Name, "
                                "COALESCE(SUM(l.FrstDebit), 0) AS FD, COALESCE(SUM(l.FrstCredit), 0) AS FC, "
                                "COALESCE(SUM(l.SumDebit), 0) AS SD, COALESCE(SUM(l.SumCredit), 0) AS SC "
                                "FROM tblAccounts p "
                                "INNER JOIN (%2) l ON SUBSTRING(l.Acc_Code, 1, LEN(p.Acc_Code)) = p.Acc_Code "
                                "GROUP BY p.Acc_Code, p.Acc_Name "
                                "HAVING SUM(l.FrstDebit) <> 0 OR SUM(l.FrstCredit) <> 0 "
                                "OR SUM(l.SumDebit) <> 0 OR SUM(l.SumCredit) <> 0) g")
                     .arg(ado::sqlDate(from), lines, ado::sqlDate(yearStart), target));
    return {};
}

// The first day of the fiscal year that holds `day`: the month and day of the stored start
// (TblYearAccount's first row), in the year of `day` or of the year before when that day comes
// after it; 29 February is the 28th in a common year. Invalid when no start is stored.
QDate fiscalYearStart(ado::Connection& conn, const QDate& day)
{
    ado::Recordset rs = conn.Execute(QStringLiteral("SELECT MIN(YearStart) FROM TblYearAccount"));
    const QDate stored = rs.Eof() ? QDate() : dateArgument(rs.Fields(0).Value());
    rs.Close();
    if (!stored.isValid() || !day.isValid())
        return {};
    const auto inYear = [&](int year) { return anniversary(stored, year - stored.year()); };
    const QDate start = inYear(day.year());
    return start <= day ? start : inYear(day.year() - 1);
}

// The debit and credit of one account's journal lines dated in [first, end) whose entry is
// of the kinds `types` ("0, 1" or "2"): the whole months from the journal's sums per account
// and month, the days of a month the bounds cut line by line.
std::pair<vb::Currency, vb::Currency> accountSums(ado::Connection& conn, const QString& code, const QDate& first,
                                                  const QDate& end, const QString& types)
{
    vb::Currency debit, credit;
    if (!first.isValid() || !end.isValid() || first >= end)
        return {debit, credit};
    const QDate firstWhole = first.day() == 1 ? first : QDate(first.year(), first.month(), 1).addMonths(1);
    const QDate endWhole(end.year(), end.month(), 1);
    const auto month = [](const QDate& d) { return ado::sqlText(d.toString(QStringLiteral("yyyy-MM"))); };
    const auto lines = [&](const QDate& a, const QDate& b) {
        if (a >= b)
            return;
        ado::Recordset rs = conn.Execute(
            QStringLiteral("SELECT SUM(CASE WHEN m.Acc_Type = 1 THEN m.Donation_Money ELSE 0 END), "
                           "SUM(CASE WHEN m.Acc_Type = 0 THEN m.Donation_Money ELSE 0 END) "
                           "FROM tblTransHeaders h CROSS JOIN tblTransDetailsMoney m "
                           "INNER JOIN tblAccounts a ON a.Acc_ID = +m.Acc_ID "
                           "WHERE m.Trans_Header_ID = h.Trans_Head_ID AND h.Trans_Type IN (13, 16) "
                           "AND COALESCE(h.MoneyType, -1) IN (%1) AND h.Trans_Date >= %2 AND h.Trans_Date < %3 AND a.Acc_Code = %4")
                .arg(types, ado::sqlDate(a), ado::sqlDate(b), code));
        if (!rs.Fields(0).Value().isNull())
            debit += rs.Fields(0).Value().toCurrency();
        if (!rs.Fields(1).Value().isNull())
            credit += rs.Fields(1).Value().toCurrency();
        rs.Close();
    };
    if (firstWhole < endWhole) {
        ado::Recordset sums = conn.Execute(
            QStringLiteral("SELECT COALESCE(SUM(s.DebitUnits), 0), COALESCE(SUM(s.CreditUnits), 0) FROM tblMoneySums s "
                           "WHERE s.Acc_ID = (SELECT Acc_ID FROM tblAccounts WHERE Acc_Code = %1) "
                           "AND s.Trans_Type IN (13, 16) AND s.MoneyType IN (%2) "
                           "AND s.YearMonth >= %3 AND s.YearMonth < %4")
                .arg(code, types, month(firstWhole), month(endWhole)));
        debit += vb::Currency::fromScaled(sums.Fields(0).Value().toLongLong());
        credit += vb::Currency::fromScaled(sums.Fields(1).Value().toLongLong());
        sums.Close();
        lines(first, firstWhole);
        lines(endWhole, end);
    } else {
        lines(first, end);
    }
    return {debit, credit};
}

// ColectAccountStatement code [, from [, to]]: the lines of one ledger account into the
// session's own rows of RptOstazAccount3, in the order its statement lists them (date, entry,
// line), each with the account's balance after it (Balance: the opening, then debit less
// credit of its lines up to this one). Given a From date, only the lines from that day on
// (to the To day, both included, when one is given) are collected, and the answer is one row:
// the opening balance on its side (OpeningDebit or OpeningCredit, the other 0) and the day it
// counts from (OpeningFrom). The opening counts as the trial balance's does: from the start of
// the fiscal year that holds From, that year's opening entries dated on or before From and the
// other entries from its start to the day before From; an opening entry dated after From and
// not on its fiscal year's first day (one entered late) is a line of the period it falls in.
// Where the period crosses the start of a fiscal year, that year's opening entries of its first
// day take the place of the old year's closing: one line "فرق الرصيد المرحل" of that day stands for
// them, worth their difference (nothing when they carry the closing over as it stood), so the
// balance after it is what they carry.
// With no fiscal year stored the opening is every line before From. A period without lines of
// the account collects one line of its opening (see below). Without a From date every line is
// collected and nothing is answered.
ado::Recordset ColectAccountStatement(ado::Connection& conn, const std::vector<vb::Variant>& args)
{
    if (args.empty() || args.size() > 3)
        throw ado::Error(ado::hr::ErrorsInCommand,
                         QStringLiteral("Procedure or function 'ColectAccountStatement' expects an account code "
                                        "and optionally a From and a To date."));
    const QString code = ado::sqlText(args[0].toString().trimmed());
    QDate from, to;
    if (args.size() >= 2 && !(from = dateArgument(args[1])).isValid())
        throw ado::Error(ado::hr::ErrorsInCommand,
                         QStringLiteral("ColectAccountStatement: the From date is not a date (yyyy-MM-dd)."));
    if (args.size() == 3 && !(to = dateArgument(args[2])).isValid())
        throw ado::Error(ado::hr::ErrorsInCommand,
                         QStringLiteral("ColectAccountStatement: the To date is not a date (yyyy-MM-dd)."));
    // On the server the session's rows of the owner's table (its view reads them); on the
    // embedded engine a table and a view of the connection's own, made on its first statement.
    const bool server = db::onPostgres(conn);
    const QString target = server ? QStringLiteral("RptStatementRows") : QStringLiteral("AccountStatementLines");
    const QString mine = server ? QStringLiteral(" WHERE Session = ReportSessionKey()") : QString();
    if (server) {
        conn.Execute(QStringLiteral("SELECT ClearStatementRows()"));
    } else {
        conn.ExecuteScript(QStringLiteral(
            "CREATE TEMP TABLE IF NOT EXISTS AccountStatementLines (Trans_Header_ID INTEGER, "
            "Daily_Code NVARCHAR(50) COLLATE ARABIC_CI, Trans_Date DATETIME, MoneyType SMALLINT, "
            "AccCode NVARCHAR(50) COLLATE ARABIC_CI, AccName NVARCHAR(200) COLLATE ARABIC_CI, DNValue MONEY, "
            "DDNValue MONEY, Notes NVARCHAR(500) COLLATE ARABIC_CI, Trans_Details_ID INTEGER, Balance MONEY)"));
        emptyOwnTable(conn, target);
    }

    const QString debit = QStringLiteral("CASE WHEN m.Acc_Type = 1 THEN m.Donation_Money ELSE 0 END");
    const QString credit = QStringLiteral("CASE WHEN m.Acc_Type = 0 THEN m.Donation_Money ELSE 0 END");
    // The account's journal lines dated in [first, end): the headers of those days first (by
    // kind and date), then their lines of the account (not the account's lines first, each
    // looked up in its header: an account of a busy society has tens of thousands).
    const auto linesBetween = [&](const QDate& first, const QDate& end) {
        QString sql = QStringLiteral(" FROM tblTransHeaders h CROSS JOIN tblTransDetailsMoney m "
                                     "INNER JOIN tblAccounts a ON a.Acc_ID = +m.Acc_ID "
                                     "WHERE m.Trans_Header_ID = h.Trans_Head_ID AND h.Trans_Type IN (13, 16) "
                                     "AND h.Trans_Date >= ") +
                      ado::sqlDate(first);
        if (end.isValid())
            sql += QStringLiteral(" AND h.Trans_Date < ") + ado::sqlDate(end);
        return sql + QStringLiteral(" AND a.Acc_Code = ") + code;
    };
    vb::Currency openingDebit, openingCredit;
    QDate openingFrom;
    QString lines;
    // The fiscal years the period crosses into: per year, the day it starts, what its first
    // day's opening entries carry of the account (debit less credit) and by how much that
    // differs from the old year's closing, and the entry that carries it when there is one.
    struct Carried {
        QDate day;
        vb::Currency carried, difference;
        QString entry;
    };
    std::vector<Carried> carriedOver;
    if (from.isValid()) {
        openingFrom = fiscalYearStart(conn, from);
        if (openingFrom.isValid()) {
            const QDate afterFrom = from.addDays(1);
            const auto [od, oc] = accountSums(conn, code, openingFrom, afterFrom, QStringLiteral("2"));
            const auto [md, mc] = accountSums(conn, code, openingFrom, from, QStringLiteral("0, 1"));
            openingDebit = od + md;
            openingCredit = oc + mc;
            lines = linesBetween(from, to.isValid() ? to.addDays(1) : QDate()) +
                    QStringLiteral(" AND NOT (h.MoneyType = 2 AND h.Trans_Date < ") + ado::sqlDate(afterFrom) +
                    QStringLiteral(")");
            QDate last = to;
            if (!last.isValid()) {
                for (const char* kind : {"13", "16"}) {
                    ado::Recordset rs = conn.Execute(
                        QStringLiteral("SELECT MAX(Trans_Date) FROM tblTransHeaders WHERE Trans_Type = %1").arg(QLatin1String(kind)));
                    const QDate latest = rs.Eof() ? QDate() : dateArgument(rs.Fields(0).Value());
                    rs.Close();
                    if (latest.isValid() && (!last.isValid() || latest > last))
                        last = latest;
                }
            }
            QDate previous = openingFrom;
            for (const QDate& day : yearStartsWithin(openingFrom, from, last)) {
                // The first day's opening entries are no lines of the period: one line of the
                // year's carrying over stands for them.
                lines += QStringLiteral(" AND NOT (h.MoneyType = 2 AND h.Trans_Date >= %1 AND h.Trans_Date < %2)")
                             .arg(ado::sqlDate(day), ado::sqlDate(day.addDays(1)));
                const auto [cd, cc] = accountSums(conn, code, day, day.addDays(1), QStringLiteral("2"));
                const auto [pd, pc] = accountSums(conn, code, previous, day, QStringLiteral("0, 1, 2"));
                previous = day;
                if (cd == vb::Currency() && cc == vb::Currency() && pd == pc)
                    continue;
                Carried c{day, cd - cc, (cd - cc) - (pd - pc), QString()};
                ado::Recordset entry = conn.Execute(
                    QStringLiteral("SELECT MIN(h.DailyCode), MAX(h.DailyCode) FROM tblTransHeaders h "
                                   "INNER JOIN tblTransDetailsMoney m ON m.Trans_Header_ID = h.Trans_Head_ID "
                                   "INNER JOIN tblAccounts a ON a.Acc_ID = m.Acc_ID "
                                   "WHERE h.Trans_Type IN (13, 16) AND h.MoneyType = 2 AND h.Trans_Date >= %1 "
                                   "AND h.Trans_Date < %2 AND a.Acc_Code = %3")
                        .arg(ado::sqlDate(day), ado::sqlDate(day.addDays(1)), code));
                if (!entry.Eof() && !entry.Fields(0).Value().isNull() &&
                    entry.Fields(0).Value().toString() == entry.Fields(1).Value().toString())
                    c.entry = entry.Fields(0).Value().toString();
                entry.Close();
                carriedOver.push_back(c);
            }
        } else {
            // Every line before From, whatever its kind.
            const QDate beginning(1753, 1, 1);
            const auto [d, c] = accountSums(conn, code, beginning, from, QStringLiteral("-1, 0, 1, 2"));
            openingDebit = d;
            openingCredit = c;
            lines = linesBetween(from, to.isValid() ? to.addDays(1) : QDate());
        }
    } else {
        lines = QStringLiteral(" FROM tblAccounts a INNER JOIN tblTransDetailsMoney m ON m.Acc_ID = a.Acc_ID "
                               "INNER JOIN tblTransHeaders h ON h.Trans_Head_ID = m.Trans_Header_ID "
                               "WHERE a.Acc_Code = ") +
                code + QStringLiteral(" AND h.Trans_Type IN (13, 16)");
    }
    const QString columns = QStringLiteral(" (%1, Daily_Code, Trans_Date, MoneyType, AccCode, AccName, DNValue, DDNValue, "
                                           "Notes, Trans_Details_ID, Balance) ")
                                .arg(server ? QStringLiteral("Entry_ID") : QStringLiteral("Trans_Header_ID"));
    const QString insert = QStringLiteral("INSERT INTO ") + target + columns +
                           QStringLiteral("SELECT h.Trans_Head_ID, h.DailyCode, h.Trans_Date, h.MoneyType, a.Acc_Code, a.Acc_Name, ") +
                 debit + QStringLiteral(", ") + credit + QStringLiteral(", m.Notes, m.Trans_Details_ID, SUM(") + debit +
                 QStringLiteral(" - ") + credit +
                 QStringLiteral(") OVER (ORDER BY h.Trans_Date, h.Trans_Head_ID, m.Trans_Details_ID "
                                "ROWS BETWEEN UNBOUNDED PRECEDING AND CURRENT ROW)") +
                 lines;
    if (server) {
        // The headers of the period first, as on the embedded engine: costed for pages read
        // from disk, the planner would rather read every line of the account (a hundred
        // thousand in a busy society, ten times slower) than probe the lines of a few thousand
        // headers, whose pages a server in use holds in memory. And a period's few hundred
        // lines gain nothing from parallel workers: on a busy server they start slowly, and
        // each opens the text columns' collation anew.
        conn.Execute(QStringLiteral("SET random_page_cost = 1.1"));
        conn.Execute(QStringLiteral("SET max_parallel_workers_per_gather = 0"));
        const auto reset = [&] {
            conn.Execute(QStringLiteral("RESET max_parallel_workers_per_gather"));
            conn.Execute(QStringLiteral("RESET random_page_cost"));
        };
        try {
            conn.Execute(insert);
        } catch (...) {
            reset();
            throw;
        }
        reset();
    } else {
        conn.Execute(insert);
    }
    const vb::Currency opening = openingDebit - openingCredit;
    // Each year crossed: the lines from its first day on move by the difference its carrying
    // over makes, and its line, first of that day (no entry: -1), says what the year carried.
    // (Its balance is counted before the opening is added to every line below.)
    const QString andMine = server ? QStringLiteral(" AND Session = ReportSessionKey()") : QString();
    for (const Carried& c : carriedOver) {
        if (c.difference != vb::Currency())
            conn.Execute(QStringLiteral("UPDATE ") + target + QStringLiteral(" SET Balance = Balance + ") +
                         c.difference.toString() + QStringLiteral(" WHERE Trans_Date >= ") + ado::sqlDate(c.day) + andMine);
        const vb::Currency zero;
        conn.Execute(QStringLiteral("INSERT INTO ") + target + columns +
                     QStringLiteral("SELECT -1, %1, %2, 2, a.Acc_Code, a.Acc_Name, %3, %4, %5, NULL, %6 "
                                    "FROM tblAccounts a WHERE a.Acc_Code = %7")
                         .arg(c.entry.isEmpty() ? QStringLiteral("NULL") : ado::sqlText(c.entry), ado::sqlDate(c.day),
                              (c.difference > zero ? c.difference : zero).toString(),
                              (c.difference < zero ? zero - c.difference : zero).toString(),
                              ado::sqlText(QStringLiteral("فرق الرصيد المرحل")), (c.carried - opening).toString(), code));
    }
    // The opening is one balance, on the side it stands, as the trial balance prints it.
    openingDebit = opening > vb::Currency() ? opening : vb::Currency();
    openingCredit = opening < vb::Currency() ? vb::Currency() - opening : vb::Currency();
    if (opening != vb::Currency())
        conn.Execute(QStringLiteral("UPDATE ") + target + QStringLiteral(" SET Balance = Balance + ") + opening.toString() +
                     mine);
    // A period in which the account did not move still has a statement: its opening is its
    // closing. It is one line of the opening, dated From, with no entry (-1, which the
    // statement's test of an entry keeps) and no debit or credit. An account that does not
    // exist gets none.
    if (from.isValid()) {
        ado::Recordset any = conn.Execute(QStringLiteral("SELECT COUNT(*) FROM ") + target + mine);
        const bool quiet = any.Fields(0).Value().toLongLong() == 0;
        any.Close();
        if (quiet)
            conn.Execute(QStringLiteral("INSERT INTO ") + target + columns +
                         QStringLiteral("SELECT -1, NULL, %1, NULL, a.Acc_Code, a.Acc_Name, NULL, NULL, %2, NULL, %3 "
                                        "FROM tblAccounts a WHERE a.Acc_Code = %4")
                             .arg(ado::sqlDate(from), ado::sqlText(QStringLiteral("رصيد أول المدة")), opening.toString(),
                                  code));
    }
    // The connection's own view stands before the database's of the same name.
    if (!server)
        conn.ExecuteScript(QStringLiteral(
            "CREATE TEMP VIEW IF NOT EXISTS RptOstazAccount3 AS SELECT l.Trans_Header_ID, l.Daily_Code, l.Trans_Date, "
            "l.MoneyType, l.AccCode, l.AccName, l.DNValue, l.DDNValue, l.Notes, l.Trans_Details_ID, l.Balance "
            "FROM AccountStatementLines l"));
    if (!from.isValid())
        return {};
    return conn.Execute(QStringLiteral("SELECT ") + openingDebit.toString() + QStringLiteral(" AS OpeningDebit, ") +
                        openingCredit.toString() + QStringLiteral(" AS OpeningCredit, ") +
                        (openingFrom.isValid() ? ado::sqlText(openingFrom.toString(QStringLiteral("yyyy-MM-dd")))
                                               : QStringLiteral("NULL")) +
                        QStringLiteral(" AS OpeningFrom"));
}

} // namespace

void registerProcedures()
{
    // Each reads the journal as it stands at one moment and writes its session's own rows:
    // no save waits for it, however long the journal.
    ado::registerProcedure(QStringLiteral("ColectBalanceReviewData"), ColectBalanceReviewData, ado::ProcedureRuns::Gathering);
    ado::registerProcedure(QStringLiteral("ColectAccountStatement"), ColectAccountStatement, ado::ProcedureRuns::Gathering);
}

} // namespace db::reports
