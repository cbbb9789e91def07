#include "PersonNames.h"

#include <ado/quote.h>

#include "forms/RowSource.h"

namespace fenvaro::core {

QString PlainAlefName(const QString& name) {
  QString plain = name;
  for (QChar& c : plain) c = QChar(forms::PlainAlef(c.unicode()));
  return plain;
}

QString PlainAlefSql(const QString& column) {
  return QStringLiteral("replace(replace(replace(replace(%1, 'أ', 'ا'), 'إ', 'ا'), 'آ', 'ا'), 'ٱ', 'ا')").arg(column);
}

QString FoldedName(const QString& name) {
  // The same letters as the triggers that fill the index fold: the alefs, then teh marbuta
  // and alef maksura.
  QString folded = PlainAlefName(name);
  for (QChar& c : folded)
    if (c == u'\u0629') c = u'\u0647';
    else if (c == u'\u0649') c = u'\u064A';
  return folded;
}

QString PersonNameHolds(const QString& personColumn, const QString& part) {
  // A part without an alef is held by a name as stored exactly when by the name with its
  // alefs made plain: the names are compared as stored then, without working them out.
  const QString plain = PlainAlefName(part);
  const QString name = plain.contains(QChar(0x0627)) ? PlainAlefSql(QStringLiteral("Person_Name")) : QStringLiteral("Person_Name");
  const QString like = name + QStringLiteral(" like ") + ado::sqlContains(plain);
  // LIKE's wildcards and character classes are no letters the index could look up; the
  // index reads three letters at a time (a letter outside the basic plane counts as one).
  const bool wildcards = part.contains(u'%') || part.contains(u'_') || part.contains(u'[');
  if (wildcards || part.toUcs4().size() < 3)
    return personColumn + QStringLiteral(" in (select Person_ID from tblSuppClientDonator where ") + like +
           QStringLiteral(")");
  QString phrase = FoldedName(part);
  phrase.replace(u'"', QStringLiteral("\"\""));
  return personColumn +
         QStringLiteral(" in (select Person_ID from tblSuppClientDonator where Person_ID in (select rowid from "
                        "PersonNameSearch where PersonNameSearch = ") +
         ado::sqlText(u'"' + phrase + u'"') + QStringLiteral(") and ") + like + QStringLiteral(")");
}

}  // namespace fenvaro::core
