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
#include <utility>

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

// ColectBalanceReviewData year start, from, to: the balances of every account for the
// period, into the session's own rows of RptVWAccountBalance1 (so two copies of the program
// asking for different periods at once each read their own). Per account: the opening
// balance on its side (FrstDebit or FrstCredit: the fiscal year's opening entries dated on or
// before From and its other entries from the year's start to the day before From, netted), the
// period's movement (SumDebit, SumCredit: the other entries from From to To, both days
// included, and the opening entries dated after From up to To: a later fiscal year's, or one
// entered late in the year) and the closing balance on its side (LastDebit or LastCredit); an
// account with accounts under it carries their sums as well, Trans_Date is the From date and
// YearFrom the year's start.
ado::Recordset ColectBalanceReviewData(ado::Connection& conn, const std::vector<vb::Variant>& args)
{
    if (args.size() != 3)
        throw ado::Error(ado::hr::ErrorsInCommand,
                         QStringLiteral("Procedure or function 'ColectBalanceReviewData' expects three dates."));
    const QDate yearStart = dateArgument(args[0]);
    const QDate from = dateArgument(args[1]);
    const QDate to = dateArgument(args[2]);
    if (!yearStart.isValid() || !from.isValid() || !to.isValid())
        throw ado::Error(ado::hr::ErrorsInCommand,
                         QStringLiteral("ColectBalanceReviewData: a date is not a date (yyyy-MM-dd)."));
    if (yearStart > from)
        throw ado::Error(ado::hr::ErrorsInCommand,
                         QStringLiteral("ColectBalanceReviewData: the fiscal year starts after the From date."));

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
    const QDate endDay = std::max(afterFrom, to.addDays(1));
    const QString ys = ado::sqlDate(yearStart);
    const QString f = ado::sqlDate(from);
    const QString f1 = ado::sqlDate(afterFrom);
    const QString afterTo = ado::sqlDate(to.addDays(1));
    const QString end = ado::sqlDate(endDay);
    const QString debit = QStringLiteral("CASE WHEN m.Acc_Type = 1 THEN m.Donation_Money ELSE 0 END");
    const QString credit = QStringLiteral("CASE WHEN m.Acc_Type = 0 THEN m.Donation_Money ELSE 0 END");
    const QString sums = QStringLiteral("SUM(CASE WHEN %1 THEN %3 ELSE 0 END) AS FrstDebit, "
                                        "SUM(CASE WHEN %1 THEN %4 ELSE 0 END) AS FrstCredit, "
                                        "SUM(CASE WHEN %2 THEN %3 ELSE 0 END) AS SumDebit, "
                                        "SUM(CASE WHEN %2 THEN %4 ELSE 0 END) AS SumCredit ");

    // A month that no bound cuts lies whole on one side of each: its journal sums per account
    // and month answer for it. Only the months a bound cuts (a bound that is not the 1st)
    // are read line by line.
    const auto month = [](const QDate& d) { return ado::sqlText(d.toString(QStringLiteral("yyyy-MM"))); };
    QStringList cutMonths, cutRanges;
    for (const QDate& bound : {yearStart, from, afterFrom, to.addDays(1), endDay}) {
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
    const QString monthOpening = QStringLiteral("((s.MoneyType = 2 AND s.YearMonth < %1) OR "
                                                "(s.MoneyType IN (0, 1) AND s.YearMonth < %2))")
                                     .arg(month(afterFrom), month(from));
    const QString monthPeriod = QStringLiteral("((s.MoneyType IN (0, 1) AND s.YearMonth >= %1 AND s.YearMonth < %3) OR "
                                               "(s.MoneyType = 2 AND s.YearMonth >= %2 AND s.YearMonth < %3))")
                                    .arg(month(from), month(afterFrom), month(to.addDays(1)));
    QString terms = QStringLiteral("SELECT s.Acc_ID AS Acc_ID, ") +
                    sums.arg(monthOpening, monthPeriod, QStringLiteral("s.DebitUnits / 10000.0"),
                             QStringLiteral("s.CreditUnits / 10000.0")) +
                    QStringLiteral("FROM tblMoneySums s WHERE s.Trans_Type IN (13, 16) AND s.Lines > 0 "
                                   "AND s.YearMonth >= %1 AND s.YearMonth < %2%3 GROUP BY s.Acc_ID")
                        .arg(month(yearStart), month(endDay.addDays(-1).addMonths(1)),
                             cutMonths.isEmpty() ? QString()
                                                 : QStringLiteral(" AND s.YearMonth NOT IN (%1)").arg(cutMonths.join(u',')));
    if (!cutRanges.isEmpty()) {
        const QString opening = QStringLiteral("((h.MoneyType = 2 AND h.Trans_Date < %1) OR "
                                               "(h.MoneyType < 2 AND h.Trans_Date < %2))")
                                    .arg(f1, f);
        const QString period =
            QStringLiteral("((h.MoneyType < 2 AND h.Trans_Date >= %1 AND h.Trans_Date < %3) OR "
                           "(h.MoneyType = 2 AND h.Trans_Date >= %2 AND h.Trans_Date < %3))")
                .arg(f, f1, afterTo);
        terms += QStringLiteral(" UNION ALL SELECT m.Acc_ID AS Acc_ID, ") + sums.arg(opening, period, debit, credit) +
                 QStringLiteral("FROM tblTransHeaders h "
                                "INNER JOIN tblTransDetailsMoney m ON m.Trans_Header_ID = h.Trans_Head_ID "
                                "WHERE h.Trans_Type IN (13, 16) AND h.Trans_Date >= %1 AND h.Trans_Date < %2 "
                                "AND (%3) GROUP BY m.Acc_ID")
                     .arg(ys, end, cutRanges.join(QStringLiteral(" OR ")));
    }
    const QString lines = QStringLiteral("SELECT a.Acc_Code AS Acc_Code, SUM(t.FrstDebit) AS FrstDebit, "
                                         "SUM(t.FrstCredit) AS FrstCredit, SUM(t.SumDebit) AS SumDebit, "
                                         "SUM(t.SumCredit) AS SumCredit FROM (%1) t "
                                         "INNER JOIN tblAccounts a ON a.Acc_ID = t.Acc_ID GROUP BY a.Acc_Code")
                              .arg(terms);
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
                                "g.SD, g.SC, %1, "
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
                     .arg(f, lines, ys, target));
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
    const auto inYear = [&](int year) {
        return QDate(year, stored.month(), std::min(stored.day(), QDate(year, stored.month(), 1).daysInMonth()));
    };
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
// other entries from its start to the day before From; an opening entry dated after From (a
// later fiscal year's, or one entered late in the year) is a line of the period it falls in.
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
    ado::registerProcedure(QStringLiteral("ColectBalanceReviewData"), ColectBalanceReviewData);
    ado::registerProcedure(QStringLiteral("ColectAccountStatement"), ColectAccountStatement);
}

} // namespace db::reports
