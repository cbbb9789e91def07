// What a query answers, as one text the test compares: the columns of a row joined by
// `columns`, the rows by `rows`, a missing value written "null", a date in the form the
// database holds ("yyyy-MM-dd", the time after it when not midnight). The values are read by the
// data layer and written here, so that both engines give the same text: the server would
// write an amount it concatenates with its four decimals, and refuses text in place of a
// missing number.
#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <ado/ado.h>

namespace fenvaro::testing {

// One value as the tests compare it; `null` stands for a missing value.
inline QString StoredValue(const vb::Variant& v, const QString& null = QStringLiteral("null")) {
  if (v.isNull()) return null;
  if (const QDateTime* d = v.dateIf())
    return d->toString(d->time() == QTime(0, 0) ? QStringLiteral("yyyy-MM-dd") : QStringLiteral("yyyy-MM-dd HH:mm:ss"));
  return v.toString();
}

// Every row the query answers, each its columns joined by `columns`; `limit` rows at most
// (0: all).
inline QStringList StoredRowList(ado::Connection& conn, const QString& sql, const QString& columns = QStringLiteral("|"),
                                 const QString& null = QStringLiteral("null"), int limit = 0) {
  QStringList out;
  auto rs = conn.Execute(sql);
  for (; !rs.Eof() && (limit == 0 || out.size() < limit); rs.MoveNext()) {
    QStringList row;
    const int n = rs.Fields().Count();
    for (int i = 0; i < n; ++i) row << StoredValue(rs.Fields(i).Value(), null);
    out << row.join(columns);
  }
  return out;
}

inline QString StoredRows(ado::Connection& conn, const QString& sql, const QString& columns = QStringLiteral("|"),
                          const QString& rows = QStringLiteral(" ")) {
  return StoredRowList(conn, sql, columns).join(rows);
}

// The query's first row only; empty when it finds none.
inline QString StoredRow(ado::Connection& conn, const QString& sql, const QString& columns = QStringLiteral("|"),
                         const QString& null = QStringLiteral("null")) {
  const QStringList rows = StoredRowList(conn, sql, columns, null, 1);
  return rows.isEmpty() ? QString() : rows.first();
}

}  // namespace fenvaro::testing
