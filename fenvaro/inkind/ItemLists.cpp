#include "ItemLists.h"

#include <QRegularExpression>
#include <QStringList>
#include <cmath>

#include <ado/recordset.h>

#include "ModDataBase.h"

namespace fenvaro::inkind {

QString KeyedList(const QString& sql, const char* keyColumn, const char* nameColumn) {
  ado::Recordset rs;
  rs.Open(sql, core::Conn, ado::adOpenForwardOnly, ado::adLockReadOnly);
  QStringList items;
  for (; !rs.Eof(); rs.MoveNext()) {
    QString name = rs(QString::fromLatin1(nameColumn)).toString();
    name.replace(u'|', u'/');
    name.replace(u';', u',');
    items << QStringLiteral("#") + rs(QString::fromLatin1(keyColumn)).toString() + QStringLiteral(";") + name;
  }
  rs.Close();
  return items.isEmpty() ? QString() : items.join(u'|') + QStringLiteral("|");
}

double LeadingNumber(const QString& text) {
  static const QRegularExpression lead(QStringLiteral("^\\s*[-+]?(\\d+(\\.\\d*)?|\\.\\d+)"));
  const auto m = lead.match(text);
  return m.hasMatch() ? m.captured(0).trimmed().toDouble() : 0.0;
}

long WholeNumberOf(const QString& number) {
  return static_cast<long>(std::nearbyint(LeadingNumber(number)));
}

}  // namespace fenvaro::inkind
