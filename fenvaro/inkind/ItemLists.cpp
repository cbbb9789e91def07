#include "ItemLists.h"

#include <QRegularExpression>
#include <QStringList>
#include <cmath>

#include <ado/error.h>
#include <ado/quote.h>
#include <ado/recordset.h>

#include "Amounts.h"
#include "DataEntryScreen.h"
#include "ModDataBase.h"
#include "forms/DataCombo.h"

namespace fenvaro::inkind {

QString KeyText(long key) { return QString::number(key); }
long KeyOf(const forms::DataCombo& combo) { return dataentry::Val(combo.BoundText()); }
vb::Variant KeyOrNull(long key) { return key > 0 ? vb::Variant(key) : vb::Variant(vb::Null); }

namespace {
QString NumberOrNull(const QString& cell) {
  return cell.trimmed().isEmpty() ? QStringLiteral("NULL") : KeyText(dataentry::Val(cell));
}
QString AmountOrNull(const QString& cell) {
  const QString t = cell.trimmed();
  if (t.isEmpty()) return QStringLiteral("NULL");
  const auto amount = core::ReadAmount(t);
  if (!amount) throw ado::Error(ado::hr::RowNotFound, QStringLiteral("not an amount: ") + t);
  return ado::sqlValue(vb::Variant(*amount));
}
}  // namespace

void WriteItemLine(long header, const ItemLine& line) {
  core::Conn.Execute(
      QStringLiteral("insert into tblTransDetailsItems (Main_Item_ID,Item_ID,Item_Quantity,Item_Status_ID,Item_Value,"
                     "Trans_Header_ID) values (") +
      NumberOrNull(line.mainItem) + QStringLiteral(",") + NumberOrNull(line.subItem) + QStringLiteral(",") +
      AmountOrNull(line.quantity) + QStringLiteral(",") + NumberOrNull(line.status) + QStringLiteral(",") +
      AmountOrNull(line.value) + QStringLiteral(",") + KeyText(header) + QStringLiteral(")"));
}

void StandOnStored(ado::Recordset& rs, long key) {
  try {
    if (rs.EditMode() != ado::adEditNone) rs.CancelUpdate();
    rs.Requery();
    if (key) rs.Find(QStringLiteral("Trans_Head_ID=") + KeyText(key));
  } catch (const std::exception&) {
  }
}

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
