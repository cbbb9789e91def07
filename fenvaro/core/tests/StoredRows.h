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

inline QString StoredRows(ado::Connection& conn, const QString& sql, const QString& columns = QStringLiteral("|"),
                          const QString& rows = QStringLiteral(" ")) {
  QStringList out;
  auto rs = conn.Execute(sql);
  for (; !rs.Eof(); rs.MoveNext()) {
    QStringList row;
    const int n = rs.Fields().Count();
    for (int i = 0; i < n; ++i) {
      const vb::Variant v = rs.Fields(i).Value();
      if (v.isNull())
        row << QStringLiteral("null");
      else if (const QDateTime* d = v.dateIf())
        row << d->toString(d->time() == QTime(0, 0) ? QStringLiteral("yyyy-MM-dd") : QStringLiteral("yyyy-MM-dd HH:mm:ss"));
      else
        row << v.toString();
    }
    out << row.join(columns);
  }
  return out.join(rows);
}

}  // namespace fenvaro::testing
